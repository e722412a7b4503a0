#pragma once
// The touch screen device: the fingers down during the frame.
//
// Raw feed: BeginTouch, MoveTouch, EndTouch, CancelTouch by finger id. At each latch every known finger
// becomes a Touch of the frame: Began in the first frame after it touched, then Moved or Stationary, and
// Ended (or Canceled) in the frame after it lifted, after which it is gone. A finger that touches and lifts
// between two latches is reported as Began in one frame and Ended in the next, so a short tap is seen.
// Touches are listed in the order the fingers touched. Main thread only.

#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"

namespace engine {

class Touchscreen {
public:
    static Touchscreen& current();

    // Raw feed. Beginning a finger id that is already down moves it instead; moving or ending an unknown id
    // does nothing.
    void BeginTouch(int fingerId, Vector2 position);
    void MoveTouch(int fingerId, Vector2 position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

    // Frame state.
    const std::vector<Touch>& touches() const { return touches_; }
    // The first finger of the frame, or null when none is down.
    const Touch* primaryTouch() const { return touches_.empty() ? nullptr : &touches_.front(); }
    // The primary touch's position and motion, now or during the previous frame; zero without a touch.
    Vector2 primaryPosition(bool previousFrame = false) const;
    Vector2 primaryDelta(bool previousFrame = false) const;
    // A finger is down (its touch is neither Ended nor Canceled), now or during the previous frame.
    bool primaryPressed(bool previousFrame = false) const;

    void Latch();
    void Reset();

private:
    struct RawFinger {
        int fingerId = 0;
        Vector2 position{};
        Vector2 start{};
        Vector2 lastLatched{};
        bool reportedBegan = false;
        bool lifted = false;
        bool canceled = false;
    };
    RawFinger* FindRaw(int fingerId);

    std::vector<RawFinger> raw_;
    std::vector<Touch> touches_;
    Vector2 prevPrimaryPosition_{};
    Vector2 prevPrimaryDelta_{};
    bool prevPrimaryPressed_ = false;
};

}  // namespace engine
