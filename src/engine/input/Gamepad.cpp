/*
 * Keeps the one gamepad as two sets of values: raw ones written by the Set functions at any
 * moment, and frame ones that readers see. Latch joins them once per frame, moving the old frame
 * values into the previous-frame fields and shaping the sticks with ApplyDeadZone. Feeding goes
 * through device(), which exists whether or not a pad is connected, while current() follows the
 * latched connection flag.
 */
#include "engine/input/Gamepad.h"

#include "engine/core/ResetHooks.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // also NaN
    return v < 1.0f ? v : 1.0f;
}

}  // namespace

Gamepad* Gamepad::current() {
    Gamepad& pad = device();
    return pad.connected_ ? &pad : nullptr;
}

Gamepad& Gamepad::device() {
    static Gamepad pad;
    return pad;
}

// Changes raw state alone, so current() keeps its answer until the next Latch.
void Gamepad::SetConnected(bool connected) {
    rawConnected_ = connected;
    if (!connected) {  // a pad that goes away lets go of everything
        for (ButtonControl& b : buttons_) b.SetRaw(false);
        rawLeftStick_ = rawRightStick_ = Vector2::zero();
        rawLeftTrigger_ = rawRightTrigger_ = 0.0f;
    }
}
void Gamepad::SetLeftStick(Vector2 raw) {
    rawLeftStick_ = raw;
}
void Gamepad::SetRightStick(Vector2 raw) {
    rawRightStick_ = raw;
}
void Gamepad::SetLeftTrigger(float value) {
    rawLeftTrigger_ = Clamp01(value);
}
void Gamepad::SetRightTrigger(float value) {
    rawRightTrigger_ = Clamp01(value);
}

void Gamepad::SetButton(GamepadButton b, bool down) {
    const int i = static_cast<int>(b);
    // An enum can hold Count or a cast number, which would index past the array.
    if (i < 0 || i >= kGamepadButtonCount) return;
    buttons_[static_cast<std::size_t>(i)].SetRaw(down);
}

const ButtonControl& Gamepad::button(GamepadButton b) const {
    // Shared stand-by button that is never fed, so an out-of-range request gets a valid reference
    // that reads released.
    static const ButtonControl kNever{};
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kGamepadButtonCount) return kNever;
    return buttons_[static_cast<std::size_t>(i)];
}

Vector2 Gamepad::dpad(bool previousFrame) const {
    auto down = [&](GamepadButton b) {
        const ButtonControl& c = button(b);
        return (previousFrame ? c.wasDownLastFrame() : c.isPressed()) ? 1.0f : 0.0f;
    };
    // Opposite directions held together cancel to 0 on that axis.
    return {down(GamepadButton::DpadRight) - down(GamepadButton::DpadLeft),
            down(GamepadButton::DpadUp) - down(GamepadButton::DpadDown)};
}

Vector2 Gamepad::ApplyDeadZone(Vector2 raw) {
    const float length = raw.magnitude();
    // A length that passes this test is finite and above zero, which the division below needs. A
    // raw (0.525, 0) gives (0.525 - 0.125) / 0.8 = 0.5 and reads (0.5, 0).
    if (!std::isfinite(length) || length < kStickDeadZoneMin) return Vector2::zero();
    const float scaled =
        std::min(1.0f, (length - kStickDeadZoneMin) / (kStickDeadZoneMax - kStickDeadZoneMin));
    return raw * (scaled / length);
}

void Gamepad::Latch() {
    for (ButtonControl& b : buttons_) b.Latch();
    // The previous values must be taken before the current ones are overwritten below.
    prevLeftStick_ = leftStick_;
    prevRightStick_ = rightStick_;
    prevLeftTrigger_ = leftTrigger_;
    prevRightTrigger_ = rightTrigger_;
    connected_ = rawConnected_;
    if (connected_) {
        leftStick_ = ApplyDeadZone(rawLeftStick_);
        rightStick_ = ApplyDeadZone(rawRightStick_);
        leftTrigger_ = rawLeftTrigger_;
        rightTrigger_ = rawRightTrigger_;
    } else {
        // Stick values fed while disconnected stay raw and do not reach readers.
        leftStick_ = rightStick_ = Vector2::zero();
        leftTrigger_ = rightTrigger_ = 0.0f;
    }
}

void Gamepad::Reset() {
    *this = Gamepad{};
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("Gamepad", [] { Gamepad::device().Reset(); });

}  // namespace engine
