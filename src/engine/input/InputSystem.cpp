/*
 * Ties the devices to the engine's frame: the constructor claims the single live slot, resets the
 * devices and registers with the engine, whose PollInput call then latches them. ResetAll and
 * LatchDevices are static and work on the shared devices without an instance.
 */
#include "engine/input/InputSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/input/Touchscreen.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

InputSystem* gCurrent = nullptr;

}  // namespace

InputSystem::InputSystem() : InputSystem(Engine::Current()) {}

// When the slot is taken, the early return leaves active_ false, which turns PollInput and Attach
// into no-ops.
InputSystem::InputSystem(Engine* engine) {
    if (gCurrent != nullptr) {
        Debug::LogWarning("InputSystem: another input system is already running; this one stays inactive");
        return;
    }
    gCurrent = this;
    active_ = true;
    ResetAll();
    if (engine != nullptr) Attach(*engine);
}

// EngineSystem's destructor takes the system out of the current engine.
InputSystem::~InputSystem() {
    // An inert instance must not clear the slot of the running one.
    if (gCurrent == this) gCurrent = nullptr;
}

void InputSystem::Attach(Engine& engine) {
    if (!active_ || engine_ == &engine) return;
    // The old engine is touched only while it is still the current one.
    if (engine_ != nullptr && Engine::Current() == engine_) engine_->RemoveSystem(this);
    engine_ = &engine;
    engine.AddSystem(this);
}

void InputSystem::PollInput() {
    if (active_) LatchDevices();
}

InputSystem* InputSystem::current() {
    return gCurrent;
}

void InputSystem::ResetAll() {
    Keyboard::current().Reset();
    Mouse::current().Reset();
    Gamepad::device().Reset();
    Touchscreen::current().Reset();
    Cursor::visible = true;
    Cursor::lockState = CursorLockMode::None;
}

void InputSystem::LatchDevices() {
    // Must come first, so that steps due now are latched in this same frame.
    ScriptedInputDevice::StepAll();
    Keyboard::current().Latch();
    Mouse::current().Latch();
    Gamepad::device().Latch();
    Touchscreen::current().Latch();
}

}  // namespace engine
