#pragma once
// The UI's place in the frame:
//  - BeforeUpdate (after the devices are latched and the fixed steps): lays out every canvas and lets the
//    current EventSystem route this frame's pointer input, so pointer handlers have run when Update starts;
//  - LayoutAndGui (after LateUpdate): lays out the canvases again (for changes made in Update) and opens the
//    immediate-mode GUI pass;
//  - AfterGui: closes the pass, leaving GUI::Commands() complete for the front end and tests.
//
// Like InputSystem: constructing it registers it with Engine::Current() (or call Attach), and only one is
// active at a time. It reads the devices latched by the InputSystem, so a frame loop with UI has both.
//
//   engine::TestWorld world;
//   engine::InputSystem input;
//   engine::UISystem ui;
//
// Main thread only.

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class UISystem : public EngineSystem {
public:
    UISystem();
    explicit UISystem(Engine* engine);
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    void Attach(Engine& engine);
    bool active() const { return active_; }

    void BeforeUpdate() override;
    void LayoutAndGui() override;
    void AfterGui() override;

    static UISystem* current();

private:
    Engine* engine_ = nullptr;
    bool active_ = false;
};

}  // namespace engine
