/*
 * Turns raw finger events into a per-frame list of touches. The feed calls only edit raw_; Latch
 * saves the old primary values, rebuilds touches_ from raw_ and then forgets fingers whose end was
 * reported. Readers see the latched list, so events fed between two latches stay invisible until
 * the next one.
 */
#include "engine/input/Touchscreen.h"

#include "engine/core/ResetHooks.h"

#include <algorithm>

namespace engine {
namespace {

bool IsDown(const Touch& t) {
    return t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
}

}  // namespace

Touchscreen& Touchscreen::current() {
    static Touchscreen screen;
    return screen;
}

// Lifted fingers are skipped, so an id reused before the next latch starts a new entry and leaves
// the finished touch alone.
Touchscreen::RawFinger* Touchscreen::FindRaw(int fingerId) {
    for (RawFinger& f : raw_) {
        if (f.fingerId == fingerId && !f.lifted) return &f;
    }
    return nullptr;
}

void Touchscreen::BeginTouch(int fingerId, Vector2 position) {
    if (RawFinger* f = FindRaw(fingerId)) {
        f->position = position;
        return;
    }
    RawFinger f;
    f.fingerId = fingerId;
    f.position = f.start = f.lastLatched = position;
    raw_.push_back(f);
}

void Touchscreen::MoveTouch(int fingerId, Vector2 position) {
    if (RawFinger* f = FindRaw(fingerId)) f->position = position;
}

void Touchscreen::EndTouch(int fingerId) {
    if (RawFinger* f = FindRaw(fingerId)) f->lifted = true;
}

void Touchscreen::CancelTouch(int fingerId) {
    if (RawFinger* f = FindRaw(fingerId)) {
        f->lifted = true;
        f->canceled = true;
    }
}

// The primary touch stays in the list during its Ended frame, so its last position can still be
// read then.
Vector2 Touchscreen::primaryPosition(bool previousFrame) const {
    if (previousFrame) return prevPrimaryPosition_;
    return touches_.empty() ? Vector2::zero() : touches_.front().position;
}

Vector2 Touchscreen::primaryDelta(bool previousFrame) const {
    if (previousFrame) return prevPrimaryDelta_;
    return touches_.empty() ? Vector2::zero() : touches_.front().deltaPosition;
}

bool Touchscreen::primaryPressed(bool previousFrame) const {
    if (previousFrame) return prevPrimaryPressed_;
    return !touches_.empty() && IsDown(touches_.front());
}

void Touchscreen::Latch() {
    // Must come before touches_ is cleared, because these getters read the list of the frame now
    // ending.
    prevPrimaryPosition_ = primaryPosition();
    prevPrimaryDelta_ = primaryDelta();
    prevPrimaryPressed_ = primaryPressed();

    touches_.clear();
    for (RawFinger& f : raw_) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        t.startPosition = f.start;
        // Checked before `lifted`, so a quick tap is still reported as Began. The delta stays zero
        // here even if the finger has already moved.
        if (!f.reportedBegan) {
            t.phase = TouchPhase::Began;
            f.reportedBegan = true;
        } else {
            t.deltaPosition = f.position - f.lastLatched;
            if (f.lifted) {
                t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            } else {
                t.phase = (t.deltaPosition == Vector2::zero()) ? TouchPhase::Stationary : TouchPhase::Moved;
            }
        }
        // Also set in the Began frame, so a touch first reported at x 10 and next at x 14 has a
        // delta of 4.
        f.lastLatched = f.position;
        touches_.push_back(t);
    }
    // A finger whose end has now been reported is gone.
    std::erase_if(raw_, [this](const RawFinger& f) {
        if (!f.lifted) return false;
        for (const Touch& t : touches_) {
            // A finger that lifted but was reported as Began in this latch fails the test and
            // stays for one more, which reports its end.
            if (t.fingerId == f.fingerId && !IsDown(t)) return true;
        }
        return false;
    });
}

void Touchscreen::Reset() {
    *this = Touchscreen{};
}

// Back to the defaults between test worlds (engine/core/ResetHooks.h).
const ResetHooks::Registrar kResetHook("Touchscreen", [] { Touchscreen::current().Reset(); });

}  // namespace engine
