#pragma once
// Buttons of the gamepad device (face buttons by position: south is the bottom one).

namespace engine {

// clang-format off
enum class GamepadButton {
    South = 0, East, West, North,
    LeftShoulder, RightShoulder,
    Start, Select,
    LeftStickPress, RightStickPress,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Count  // number of buttons; not a button
};
// clang-format on

inline constexpr int kGamepadButtonCount = static_cast<int>(GamepadButton::Count);

}  // namespace engine
