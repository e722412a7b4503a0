/*
 * Plays back input by queuing closures in a map keyed by frame number and running the due ones at
 * each frame start. The scheduling calls go through At, which turns a frame counted from now into
 * an absolute one; ReleaseEverything and ClearSchedule act at once instead. Devices register
 * themselves on construction, StepAll walks that list, and Step runs what is due and then advances
 * the device's own frame count.
 */
#include "engine/input/ScriptedInputDevice.h"

#include <algorithm>
#include <vector>

#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// Non-owning pointers. The constructor calls this first, so the list outlives even a scripted
// device that is itself a static object.
std::vector<ScriptedInputDevice*>& Live() {
    static std::vector<ScriptedInputDevice*> live;
    return live;
}

}  // namespace

ScriptedInputDevice::ScriptedInputDevice() {
    Live().push_back(this);
}

ScriptedInputDevice::~ScriptedInputDevice() {
    std::erase(Live(), this);
}

void ScriptedInputDevice::StepAll() {
    // A step may create or destroy scripted devices: step a snapshot, skipping any that went away.
    const std::vector<ScriptedInputDevice*> snapshot = Live();
    // A device created by a step is not in the snapshot, so its frame 0 is the next StepAll.
    for (ScriptedInputDevice* d : snapshot) {
        if (std::find(Live().begin(), Live().end(), d) != Live().end()) d->Step();
    }
}

// stepped_ is both the number of finished steps and the index of the next one. After 10 steps,
// frame 3 becomes 13 and runs in the 14th Step. A negative frame counts as 0.
long ScriptedInputDevice::Due(int frame) const {
    return stepped_ + std::max(0, frame);
}

void ScriptedInputDevice::At(int frame, std::function<void()> action) {
    // An empty function is dropped here because calling it in Step would throw. The multimap keeps
    // equal keys in insertion order, which is what makes steps of the same frame run as scheduled.
    if (action) steps_.emplace(Due(frame), std::move(action));
}

void ScriptedInputDevice::Step() {
    // The queue is read again after each action, so a step that schedules for frame 0 has it run
    // in this same loop. A step that repeats itself must therefore ask for frame 1 or later.
    while (!steps_.empty() && steps_.begin()->first <= stepped_) {
        // Taken out of the map before the call, since the action may itself add steps or call
        // ClearSchedule.
        std::function<void()> action = std::move(steps_.begin()->second);
        steps_.erase(steps_.begin());
        action();
    }
    // Advanced only after the actions, so inside an action frame 0 still means the current frame.
    ++stepped_;
}

void ScriptedInputDevice::PressKey(Key key, int frame) {
    At(frame, [key] { Keyboard::current().SetKey(key, true); });
}

void ScriptedInputDevice::ReleaseKey(Key key, int frame) {
    At(frame, [key] { Keyboard::current().SetKey(key, false); });
}

void ScriptedInputDevice::HoldKey(Key key, int frames, int frame) {
    PressKey(key, frame);
    // The start is clamped here as well as in Due: with frame -2 and 3 frames the press lands on 0
    // and the release on 3, not on 1.
    ReleaseKey(key, std::max(0, frame) + std::max(1, frames));
}

void ScriptedInputDevice::Press(KeyCode code, int frame) {
    if (auto key = KeyCodeToKey(code)) return PressKey(*key, frame);
    if (auto button = KeyCodeToMouseButton(code)) return PressMouse(*button, frame);
    // Logged when the step is scheduled, not on the frame it was meant for.
    Debug::LogWarning("ScriptedInputDevice: key code '" + std::string(KeyCodeName(code)) +
                      "' is no key or mouse button; not pressed");
}

// An unsuitable code is ignored silently, so Hold gives one warning, from Press, and not two.
void ScriptedInputDevice::Release(KeyCode code, int frame) {
    if (auto key = KeyCodeToKey(code)) return ReleaseKey(*key, frame);
    if (auto button = KeyCodeToMouseButton(code)) return ReleaseMouse(*button, frame);
}

void ScriptedInputDevice::Hold(KeyCode code, int frames, int frame) {
    Press(code, frame);
    Release(code, std::max(0, frame) + std::max(1, frames));
}

void ScriptedInputDevice::TypeText(std::string utf8, int frame) {
    // The whole text arrives in a single frame.
    At(frame, [text = std::move(utf8)] { Keyboard::current().AddText(text); });
}

void ScriptedInputDevice::PressMouse(MouseButton button, int frame) {
    At(frame, [button] { Mouse::current().SetButton(button, true); });
}

void ScriptedInputDevice::ReleaseMouse(MouseButton button, int frame) {
    At(frame, [button] { Mouse::current().SetButton(button, false); });
}

void ScriptedInputDevice::Click(MouseButton button, Vector2 position, int frame) {
    // The move is queued before the press, so the cursor is already in place when the button goes
    // down. The release waits a frame so that one latch sees the button down.
    MoveMouseTo(position, frame);
    PressMouse(button, frame);
    ReleaseMouse(button, std::max(0, frame) + 1);
}

void ScriptedInputDevice::MoveMouseTo(Vector2 position, int frame) {
    At(frame, [position] { Mouse::current().MoveTo(position); });
}

void ScriptedInputDevice::MoveMouseBy(Vector2 delta, int frame) {
    // The offset applies to the raw position at the time the step runs, so it adds to moves made
    // earlier in that frame.
    At(frame, [delta] { Mouse::current().MoveBy(delta); });
}

void ScriptedInputDevice::Scroll(Vector2 notches, int frame) {
    At(frame, [notches] { Mouse::current().AddScroll(notches); });
}

void ScriptedInputDevice::Drag(MouseButton button, Vector2 from, Vector2 to, int frames, int frame) {
    const int start = std::max(0, frame);
    const int steps = std::max(1, frames);
    MoveMouseTo(from, start);
    PressMouse(button, start);
    // Starts at 1 because `from` was set on the start frame. From x 10 to 110 in 10 steps, i = 1
    // gives x 20 one frame after the start, and i = 10 gives 110.
    for (int i = 1; i <= steps; ++i) {
        MoveMouseTo(Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)),
                    start + i);
    }
    // One frame after the last move, so the end position is latched with the button still down.
    ReleaseMouse(button, start + steps + 1);
}

void ScriptedInputDevice::ConnectGamepad(bool connected, int frame) {
    At(frame, [connected] { Gamepad::device().SetConnected(connected); });
}

void ScriptedInputDevice::SetLeftStick(Vector2 value, int frame) {
    At(frame, [value] {
        Gamepad::device().SetConnected(true);
        Gamepad::device().SetLeftStick(value);
    });
}

void ScriptedInputDevice::SetRightStick(Vector2 value, int frame) {
    At(frame, [value] {
        Gamepad::device().SetConnected(true);
        Gamepad::device().SetRightStick(value);
    });
}

void ScriptedInputDevice::PressGamepad(GamepadButton button, int frame) {
    At(frame, [button] {
        Gamepad::device().SetConnected(true);
        Gamepad::device().SetButton(button, true);
    });
}

void ScriptedInputDevice::ReleaseGamepad(GamepadButton button, int frame) {
    // Unlike a press, a release does not connect the gamepad.
    At(frame, [button] { Gamepad::device().SetButton(button, false); });
}

void ScriptedInputDevice::BeginTouch(int fingerId, Vector2 position, int frame) {
    At(frame, [fingerId, position] { Touchscreen::current().BeginTouch(fingerId, position); });
}

void ScriptedInputDevice::MoveTouch(int fingerId, Vector2 position, int frame) {
    At(frame, [fingerId, position] { Touchscreen::current().MoveTouch(fingerId, position); });
}

void ScriptedInputDevice::EndTouch(int fingerId, int frame) {
    At(frame, [fingerId] { Touchscreen::current().EndTouch(fingerId); });
}

void ScriptedInputDevice::Swipe(int fingerId, Vector2 from, Vector2 to, int frames, int frame) {
    const int start = std::max(0, frame);
    const int steps = std::max(1, frames);
    BeginTouch(fingerId, from, start);
    for (int i = 1; i <= steps; ++i) {
        MoveTouch(fingerId,
                  Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(steps)),
                  start + i);
    }
    // Lifting must come after the last move, since the touch screen ignores moves of a lifted
    // finger.
    EndTouch(fingerId, start + steps + 1);
}

// Writes to the raw feeds directly. Queued steps stay and can press things again unless
// ClearSchedule is called too, and touches in progress are not ended.
void ScriptedInputDevice::ReleaseEverything() {
    Keyboard::current().ReleaseAllKeys();
    for (int b = 0; b < kMouseButtonCount; ++b)
        Mouse::current().SetButton(static_cast<MouseButton>(b), false);
    Gamepad& pad = Gamepad::device();
    for (int b = 0; b < kGamepadButtonCount; ++b) pad.SetButton(static_cast<GamepadButton>(b), false);
    pad.SetLeftStick({});
    pad.SetRightStick({});
    pad.SetLeftTrigger(0.0f);
    pad.SetRightTrigger(0.0f);
}

void ScriptedInputDevice::ClearSchedule() {
    // The frame count is kept, so later steps are still counted from the current frame.
    steps_.clear();
}

}  // namespace engine
