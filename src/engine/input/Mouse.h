#pragma once
// The mouse device. Coordinates are screen pixels with the origin at the bottom-left corner of the window, x
// to the right and y up (the screen convention of the engine; the front end converts from the window system).
// `delta` is the motion since the previous frame, `scroll` the wheel motion since the previous frame in wheel
// notches (y > 0: the wheel turned away from the user; x: horizontal wheel).
//
// Raw feed: MoveTo (absolute position; the motion is added to the frame's delta), AddMotion (relative motion
// with no change of position, as the window reports it while the cursor is locked), AddScroll and SetButton.
// The input system latches the frame state at the frame start. Main thread only.

#include <array>

#include "engine/input/ButtonControl.h"
#include "engine/input/MouseButton.h"
#include "engine/math/Vector2.h"

namespace engine {

class Mouse {
public:
    static Mouse& current();

    // Raw feed.
    void MoveTo(Vector2 position);
    void MoveBy(Vector2 delta) { MoveTo(rawPosition_ + delta); }
    void AddMotion(Vector2 delta);
    void AddScroll(Vector2 notches);
    void SetButton(MouseButton button, bool down);
    Vector2 rawPosition() const { return rawPosition_; }

    // Frame state.
    Vector2 position() const { return position_; }
    Vector2 delta() const { return delta_; }
    Vector2 scroll() const { return scroll_; }
    // The same three values as they were during the previous frame.
    Vector2 previousPosition() const { return prevPosition_; }
    Vector2 previousDelta() const { return prevDelta_; }
    Vector2 previousScroll() const { return prevScroll_; }
    const ButtonControl& button(MouseButton b) const;
    const ButtonControl& leftButton() const { return button(MouseButton::Left); }
    const ButtonControl& rightButton() const { return button(MouseButton::Right); }
    const ButtonControl& middleButton() const { return button(MouseButton::Middle); }

    void Latch();
    void Reset();

private:
    std::array<ButtonControl, kMouseButtonCount> buttons_{};
    Vector2 rawPosition_{};
    Vector2 rawDelta_{};
    Vector2 rawScroll_{};
    Vector2 position_{};
    Vector2 delta_{};
    Vector2 scroll_{};
    Vector2 prevPosition_{};
    Vector2 prevDelta_{};
    Vector2 prevScroll_{};
};

}  // namespace engine
