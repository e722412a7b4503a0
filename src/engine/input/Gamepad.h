#pragma once
// The gamepad device: two sticks, two analog triggers and the buttons of GamepadButton.
//
// Sticks carry a radial dead zone, as readers expect a stick at rest to read exactly zero: a raw length below
// kStickDeadZoneMin reads as zero, above kStickDeadZoneMax as length 1, and lengths in between are rescaled
// linearly to 0..1 keeping the direction. Triggers read 0..1 as fed.
//
// `current()` is null while no gamepad is connected; readers of an action bound to "<Gamepad>/leftStick" then
// read zero. The front end (or the scripted device) feeds `device()` and marks it connected. Latched at the
// frame start by the input system. Main thread only.

#include <array>

#include "engine/input/ButtonControl.h"
#include "engine/input/GamepadButton.h"
#include "engine/math/Vector2.h"

namespace engine {

class Gamepad {
public:
    static constexpr float kStickDeadZoneMin = 0.125f;
    static constexpr float kStickDeadZoneMax = 0.925f;

    // The connected gamepad, or null.
    static Gamepad* current();
    // The one gamepad slot, connected or not (for feeding).
    static Gamepad& device();

    // Raw feed.
    void SetConnected(bool connected);
    void SetLeftStick(Vector2 raw);
    void SetRightStick(Vector2 raw);
    void SetLeftTrigger(float value);
    void SetRightTrigger(float value);
    void SetButton(GamepadButton button, bool down);

    // Frame state (sticks after the dead zone).
    bool connected() const { return connected_; }
    Vector2 leftStick() const { return leftStick_; }
    Vector2 rightStick() const { return rightStick_; }
    float leftTrigger() const { return leftTrigger_; }
    float rightTrigger() const { return rightTrigger_; }
    Vector2 previousLeftStick() const { return prevLeftStick_; }
    Vector2 previousRightStick() const { return prevRightStick_; }
    float previousLeftTrigger() const { return prevLeftTrigger_; }
    float previousRightTrigger() const { return prevRightTrigger_; }
    const ButtonControl& button(GamepadButton b) const;
    // The d-pad as a vector (right - left, up - down), now or during the previous frame.
    Vector2 dpad(bool previousFrame = false) const;

    // The dead-zone rule applied to one raw stick value.
    static Vector2 ApplyDeadZone(Vector2 raw);

    void Latch();
    void Reset();

private:
    std::array<ButtonControl, kGamepadButtonCount> buttons_{};
    bool rawConnected_ = false;
    Vector2 rawLeftStick_{};
    Vector2 rawRightStick_{};
    float rawLeftTrigger_ = 0.0f;
    float rawRightTrigger_ = 0.0f;
    bool connected_ = false;
    Vector2 leftStick_{};
    Vector2 rightStick_{};
    float leftTrigger_ = 0.0f;
    float rightTrigger_ = 0.0f;
    Vector2 prevLeftStick_{};
    Vector2 prevRightStick_{};
    float prevLeftTrigger_ = 0.0f;
    float prevRightTrigger_ = 0.0f;
};

}  // namespace engine
