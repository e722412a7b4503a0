#pragma once
// Buttons of the mouse device. Direct polling numbers them as GetMouseButton(0..4): left, right, middle,
// back, forward, the order of MouseButton's values.

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2, Back = 3, Forward = 4 };

inline constexpr int kMouseButtonCount = 5;

}  // namespace engine
