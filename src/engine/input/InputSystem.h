#pragma once
// The input system's place in the frame: at each frame start it runs the scripted devices' due steps and then
// latches every device (keyboard, mouse, gamepad, touch screen), so the whole frame reads one consistent
// state and "pressed this frame" is decided at one point.
//
// One InputSystem serves the running engine. Constructing it registers it with Engine::Current() (when an
// engine exists; otherwise call Attach later) and puts the devices and the cursor back to their start state;
// destroying it detaches it. A second InputSystem made while one is alive stays inert (logged), so the
// devices are never latched twice in a frame.
//
//   engine::TestWorld world;
//   engine::InputSystem input;          // after the world, so it goes first
//   engine::ScriptedInputDevice player;
//
// Main thread only.

#include "engine/core/EngineSystem.h"

namespace engine {

class Engine;

class InputSystem : public EngineSystem {
public:
    InputSystem();
    explicit InputSystem(Engine* engine);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Registers with `engine` (once).
    void Attach(Engine& engine);
    bool active() const { return active_; }

    void PollInput() override;

    // The live, active input system, or null.
    static InputSystem* current();
    // Devices released and cleared, cursor visible and free. Pending scripted steps are kept.
    static void ResetAll();
    // Runs the scripted steps and latches the devices once, as a frame start does (for code driving frames
    // without an engine).
    static void LatchDevices();

private:
    Engine* engine_ = nullptr;
    bool active_ = false;
};

}  // namespace engine
