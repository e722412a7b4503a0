/*
 * Collects raw button changes and publishes them at each Latch(), so a press and release between
 * two latches still shows both edges.
 */
#include "engine/input/ButtonControl.h"

namespace engine {

void ButtonControl::SetRaw(bool down) {
    // A repeated report makes no new edge.
    if (down == raw_) return;
    raw_ = down;
    if (down) {
        rawPressed_ = true;
    } else {
        rawReleased_ = true;
    }
}

void ButtonControl::Latch() {
    prevDown_ = down_;
    down_ = raw_;
    pressed_ = rawPressed_;
    released_ = rawReleased_;
    rawPressed_ = false;
    rawReleased_ = false;
}

void ButtonControl::Reset() {
    *this = ButtonControl{};
}

}  // namespace engine
