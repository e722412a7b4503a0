/*
 * Drives canvas layout, pointer events and the GUI pass from the engine's frame callbacks. The
 * first instance claims gCurrent and becomes active; a later one stays unattached, and its
 * callbacks return at once.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"

namespace engine {
namespace {

UISystem* gCurrent = nullptr;

}  // namespace

UISystem::UISystem() : UISystem(Engine::Current()) {}

UISystem::UISystem(Engine* engine) {
    if (gCurrent != nullptr) {
        Debug::LogWarning("UISystem: another UI system is already running; this one stays inactive");
        return;
    }
    gCurrent = this;
    active_ = true;
    GUI::Reset();
    if (engine != nullptr) Attach(*engine);
}

// EngineSystem's destructor takes the system out of the current engine.
UISystem::~UISystem() {
    // An instance that never became active must leave the running system's pointer and GUI state
    // alone.
    if (gCurrent == this) {
        gCurrent = nullptr;
        GUI::Reset();
    }
}

void UISystem::Attach(Engine& engine) {
    if (!active_ || engine_ == &engine) return;
    // The old engine is touched only while it is still the current one; otherwise the stored
    // pointer is merely replaced.
    if (engine_ != nullptr && Engine::Current() == engine_) engine_->RemoveSystem(this);
    engine_ = &engine;
    engine.AddSystem(this);
}

UISystem* UISystem::current() {
    return gCurrent;
}

void UISystem::BeforeUpdate() {
    if (!active_) return;
    // Layout comes first so that events are routed against up-to-date rectangles.
    Canvas::ForceUpdateCanvases();
    if (EventSystem* es = EventSystem::current()) es->Process();
}

void UISystem::LayoutAndGui() {
    if (!active_) return;
    Canvas::ForceUpdateCanvases();
    GUI::BeginPass(static_cast<float>(Screen::height()));
}

void UISystem::AfterGui() {
    if (active_) GUI::EndPass();
}

}  // namespace engine
