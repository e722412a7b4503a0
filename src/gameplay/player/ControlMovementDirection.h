#pragma once
// Which axes an on-screen control may move on: flags, Both = Horizontal | Vertical.

namespace MetroSandbox {

enum class ControlMovementDirection { Horizontal = 1, Vertical = 2, Both = 3 };

inline bool HasAxis(ControlMovementDirection set, ControlMovementDirection axis) {
    return (static_cast<int>(set) & static_cast<int>(axis)) != 0;
}

}  // namespace MetroSandbox
