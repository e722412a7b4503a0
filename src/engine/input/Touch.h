#pragma once
// One finger on the touch screen during a frame. Positions in screen pixels, origin bottom-left, y up.

#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    // Motion since the previous frame (zero in the frame the touch began).
    Vector2 deltaPosition{};
    // Where the finger first touched.
    Vector2 startPosition{};
    TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
