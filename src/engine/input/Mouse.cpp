/*
 * Accumulates motion and scroll between frames and publishes the sums at Latch, keeping the former
 * frame's values beside them.
 */
#include "engine/input/Mouse.h"

#include "engine/core/ResetHooks.h"

namespace engine {

Mouse& Mouse::current() {
    static Mouse mouse;
    return mouse;
}

void Mouse::MoveTo(Vector2 position) {
    // Moves add up: x going 10, 15, 12 leaves a delta of 5 - 3 = 2.
    rawDelta_ += position - rawPosition_;
    rawPosition_ = position;
}

void Mouse::AddMotion(Vector2 delta) {
    // Leaves the position alone, so delta and position may disagree.
    rawDelta_ += delta;
}

void Mouse::AddScroll(Vector2 notches) {
    rawScroll_ += notches;
}

void Mouse::SetButton(MouseButton b, bool down) {
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kMouseButtonCount) return;
    buttons_[static_cast<std::size_t>(i)].SetRaw(down);
}

const ButtonControl& Mouse::button(MouseButton b) const {
    // Static because a reference to it is returned.
    static const ButtonControl kNever{};
    const int i = static_cast<int>(b);
    if (i < 0 || i >= kMouseButtonCount) return kNever;
    return buttons_[static_cast<std::size_t>(i)];
}

void Mouse::Latch() {
    for (ButtonControl& b : buttons_) b.Latch();
    prevPosition_ = position_;
    prevDelta_ = delta_;
    prevScroll_ = scroll_;
    position_ = rawPosition_;
    delta_ = rawDelta_;
    scroll_ = rawScroll_;
    // Only the sums restart; the raw position carries over, so a still mouse keeps its place.
    rawDelta_ = Vector2::zero();
    rawScroll_ = Vector2::zero();
}

void Mouse::Reset() {
    *this = Mouse{};
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("Mouse", [] { Mouse::current().Reset(); });

}  // namespace engine
