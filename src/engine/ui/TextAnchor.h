#pragma once
// Where text sits inside its rectangle (UI Text and immediate-mode GUI styles), and the corner an overlay is
// anchored to.

namespace engine {

// clang-format off
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// clang-format on

}  // namespace engine
