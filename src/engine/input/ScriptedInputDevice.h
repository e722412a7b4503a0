#pragma once
// A scripted player for tests and the autopilot: it feeds the keyboard, mouse, gamepad and touch screen
// through their raw entry points, on chosen frames.
//
// Frames are counted from now: frame 0 is the next frame, 1 the one after, and so on. At each frame start the
// input system first applies every step due by then, in the order they were scheduled, and then latches the
// devices, so a step scheduled for frame 0 is seen by every reader of the next frame.
//
//   ScriptedInputDevice player;
//   player.TapKey(Key::E);                  // E down next frame, up the frame after
//   player.HoldKey(Key::W, 30, 5);          // W held during frames 5..34
//   player.SetLeftStick({1, 0}, 2);         // connects the gamepad if needed
//   player.Drag(MouseButton::Left, {10, 10}, {110, 10}, 10);  // press, 10 frames of motion, release
//
// While it exists it is stepped by the input system; destroying it stops its steps (what it pressed stays
// pressed until released: call ReleaseEverything first when that matters). Main thread only.

#include <functional>
#include <map>
#include <string>

#include "engine/input/GamepadButton.h"
#include "engine/input/Key.h"
#include "engine/input/KeyCode.h"
#include "engine/input/MouseButton.h"
#include "engine/math/Vector2.h"

namespace engine {

class ScriptedInputDevice {
public:
    ScriptedInputDevice();
    ~ScriptedInputDevice();
    ScriptedInputDevice(const ScriptedInputDevice&) = delete;
    ScriptedInputDevice& operator=(const ScriptedInputDevice&) = delete;

    // Any step: `action` runs at the start of frame `frame`, before the devices are latched.
    void At(int frame, std::function<void()> action);

    // Keyboard.
    void PressKey(Key key, int frame = 0);
    void ReleaseKey(Key key, int frame = 0);
    // Down from `frame` for `frames` frames (at least 1), then up.
    void HoldKey(Key key, int frames, int frame = 0);
    // Down for exactly one frame.
    void TapKey(Key key, int frame = 0) { HoldKey(key, 1, frame); }
    // Key codes: keyboard keys and the mouse buttons Mouse0..Mouse4; other key codes log a warning.
    void Press(KeyCode code, int frame = 0);
    void Release(KeyCode code, int frame = 0);
    void Hold(KeyCode code, int frames, int frame = 0);
    void Tap(KeyCode code, int frame = 0) { Hold(code, 1, frame); }
    void TypeText(std::string utf8, int frame = 0);

    // Mouse (pixels, origin bottom-left).
    void PressMouse(MouseButton button, int frame = 0);
    void ReleaseMouse(MouseButton button, int frame = 0);
    void Click(MouseButton button, Vector2 position, int frame = 0);  // move there, down one frame, up
    void MoveMouseTo(Vector2 position, int frame = 0);
    void MoveMouseBy(Vector2 delta, int frame = 0);
    void Scroll(Vector2 notches, int frame = 0);
    // Press at `from` on frame `frame`, move in equal steps over the next `frames` frames to `to`, release on
    // the frame after the last step.
    void Drag(MouseButton button, Vector2 from, Vector2 to, int frames, int frame = 0);

    // Gamepad (setting anything connects it).
    void ConnectGamepad(bool connected, int frame = 0);
    void SetLeftStick(Vector2 value, int frame = 0);
    void SetRightStick(Vector2 value, int frame = 0);
    void PressGamepad(GamepadButton button, int frame = 0);
    void ReleaseGamepad(GamepadButton button, int frame = 0);

    // Touch screen.
    void BeginTouch(int fingerId, Vector2 position, int frame = 0);
    void MoveTouch(int fingerId, Vector2 position, int frame = 0);
    void EndTouch(int fingerId, int frame = 0);
    // Finger down at `from`, moved in equal steps over `frames` frames to `to`, lifted on the next frame.
    void Swipe(int fingerId, Vector2 from, Vector2 to, int frames, int frame = 0);

    // Releases every key and button and centres the sticks, now (before the next latch).
    void ReleaseEverything();
    // Drops the steps not yet run.
    void ClearSchedule();

    // Steps not yet run, and frames stepped so far.
    std::size_t pendingSteps() const { return steps_.size(); }
    bool idle() const { return steps_.empty(); }
    long framesStepped() const { return stepped_; }

    // Runs the steps due at this frame start (the input system calls it before latching the devices).
    void Step();
    // Steps every live scripted device (the input system's hook).
    static void StepAll();

private:
    long Due(int frame) const;

    std::multimap<long, std::function<void()>> steps_;
    long stepped_ = 0;
};

}  // namespace engine
