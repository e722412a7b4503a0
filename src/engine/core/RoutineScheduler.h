#pragma once
// RoutineScheduler: runs the routines of one Engine (see Routine.h for the rules game code sees).
//
// Only due routines are touched each frame. Scaled and real timers sit in two time queues keyed by due time
// (TimerQueue: buckets of 1/128 s over a 4 s horizon, so inserting a timer and taking the due ones costs a
// constant per timer, plus a binary heap for longer waits that feeds the buckets as they come within the
// horizon). A timer that is already due when it is set (a zero wait, or one set in a fixed step that lags the
// frame) goes to the next-frame list instead, so a timer never comes up in the frame it was set. Next-frame
// waits and new predicates collect during a frame and move to the run lists at the start of the next one;
// fixed-step and end-of-frame lists are swapped out before they run. Each started routine has a slot with a
// small hot record (current coroutine, wait number, flags); a wait entry names the slot and the wait number,
// so entries of routines that were stopped or moved on are skipped when they come up. Main-thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();  // destroys every routine frame still alive
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it up to its first wait. `owner` may be null (engine-owned routines).
    Coroutine Start(Component* owner, Routine routine, bool isInvoke);
    void Stop(const Coroutine& coroutine, const Component* owner);
    // Stops the owner's routines: started ones, invokes, or both.
    void StopOwned(Component* owner, bool coroutines, bool invokes);
    bool IsRunning(const Coroutine& coroutine) const;
    bool HasInvokes(const Component* owner) const;
    std::size_t activeCount() const { return active_; }

    // Called by the awaitables of Routine.h from inside a resumed routine (the common ones inline, below).
    void WaitNextFrame(Routine::Handle h) {
        if (!Stopping(h.promise())) nextFrame_.push_back(Register(h));
    }
    void WaitScaled(Routine::Handle h, double seconds) {
        WaitTimer(h, scaled_, Time::time + (seconds > 0.0 ? seconds : 0.0), frameTime_);
    }
    // Until scaled time `due` (absolute), never earlier than the next frame.
    void WaitScaledUntil(Routine::Handle h, double due) { WaitTimer(h, scaled_, due, frameTime_); }
    void WaitRealtime(Routine::Handle h, double seconds) {
        WaitTimer(h, realtime_, Time::realtimeSinceStartup + (seconds > 0.0 ? seconds : 0.0), frameRealtime_);
    }
    void WaitFixed(Routine::Handle h) {
        if (!Stopping(h.promise())) fixed_.push_back(Register(h));
    }
    void WaitEndOfFrame(Routine::Handle h) {
        if (!Stopping(h.promise())) endOfFrame_.push_back(Register(h));
    }
    void WaitPredicate(Routine::Handle h, std::function<bool()> pred, bool resumeWhen);
    void Fault(Routine::promise_type& promise, const std::string& what);
    void Finished(Routine::promise_type& promise);
    // True when the routine that owns this promise was stopped or faulted (a finishing nested routine then
    // does not resume its parent). A routine's frame only runs while its slot is alive, so the slot is
    // enough.
    bool Stopping(const Routine::promise_type& promise) const {
        return promise.slot >= hot_.size() || hot_[promise.slot].done;
    }

    // Frame loop entry points. BeginFrame comes first in each frame, with the frame's Time::time and
    // Time::realtimeSinceStartup; RunDue is the routine phase after Update.
    void BeginFrame(double time, double realtime);
    void RunDue(double time, double realtime);
    void RunFixed();
    void RunEndOfFrame();

private:
    // Touched on every resume: kept small and dense.
    struct Hot {
        std::coroutine_handle<> current;
        std::uint32_t waitSeq = 0;  // number of the current wait (unique across routines; 0: none)
        bool done = false;          // finished, faulted or stop requested while busy
        bool resuming = false;      // busy: its frame or its wait predicate is running; never freed then
        bool used = false;
    };
    struct Cold {
        std::uint64_t id = 0;  // 0: free slot
        Component* owner = nullptr;
        std::uint32_t ownerIndex = 0;  // position in owner->routines_
        Routine root;
        std::unique_ptr<std::function<bool()>> pred;  // heap-held: stays put while it runs
        bool predResumeWhen = true;
        bool isInvoke = false;
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t seq;
    };
    struct Timer {
        double due;
        Entry entry;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : o.entry.seq < entry.seq; }
    };
    class TimerQueue {
    public:
        static constexpr std::uint64_t kBuckets = 512;  // a power of two
        static constexpr double kBucketsPerSecond = 128.0;
        void Insert(const Timer& timer) {
            ++count_;
            std::uint64_t b = BucketOf(timer.due);
            if (b < cursor_) b = cursor_;
            if (b >= cursor_ + kBuckets) {
                InsertFar(timer);
                return;
            }
            buckets_[b & (kBuckets - 1)].push_back(timer);
        }
        // Calls take(timer) for every timer with due <= now, in bucket order; take returns false to keep it.
        template <class F>
        void TakeDue(double now, F&& take);
        std::size_t size() const { return count_; }

    private:
        static std::uint64_t BucketOf(double due) {
            // Through a signed conversion: one instruction, where an unsigned one is a branchy sequence.
            // Waits beyond ~2e12 s (or infinite) saturate: they stay in the heap and never come up.
            constexpr double kLast = 1.0e15;
            if (!(due > 0.0)) return 0;
            return static_cast<std::uint64_t>(
                static_cast<std::int64_t>((due < kLast ? due : kLast) * kBucketsPerSecond));
        }
        void InsertFar(const Timer& timer) { overflow_.push(timer); }
        std::vector<Timer> buckets_[kBuckets];
        std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> overflow_;
        std::vector<Timer> scratch_;
        std::uint64_t cursor_ = 0;  // absolute index of the first bucket not yet fully taken
        std::size_t count_ = 0;
    };

    Entry Register(Routine::Handle h) {
        Hot& t = hot_[h.promise().slot];
        t.current = h;
        if (++nextSeq_ == 0) ++nextSeq_;  // 0 means "no wait"
        t.waitSeq = nextSeq_;
        return Entry{h.promise().slot, t.waitSeq};
    }
    void WaitTimer(Routine::Handle h, TimerQueue& queue, double due, double frameNow) {
        if (Stopping(h.promise())) return;
        if (due <= frameNow)
            nextFrame_.push_back(Register(h));  // already due: the next frame is the earliest
        else
            queue.Insert(Timer{due, Register(h)});
    }
    bool Valid(const Entry& e) const { return hot_[e.slot].waitSeq == e.seq && !hot_[e.slot].done; }
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void DetachOwner(std::uint32_t slot);
    void RunTimers(TimerQueue& queue, double now);

    std::vector<Hot> hot_;
    std::vector<Cold> cold_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry> nextFrame_;  // set this frame, run next frame
    std::vector<Entry> dueNow_;     // run in this frame's routine phase
    std::vector<Entry> newPredicates_;
    std::vector<Entry> predicates_;
    std::vector<Entry> fixed_;
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> batch_;
    TimerQueue scaled_;
    TimerQueue realtime_;
    double frameTime_ = 0.0;
    double frameRealtime_ = 0.0;
    std::uint32_t nextSeq_ = 0;
    std::size_t active_ = 0;
};

// ---- the awaitables' waits (declared in Routine.h) ----

namespace detail {
void StrayWait();  // logs a wait reached outside a started routine
}  // namespace detail

inline void NextFrame::await_suspend(Routine::Handle h) const {
    if (auto* s = h.promise().scheduler)
        s->WaitNextFrame(h);
    else
        detail::StrayWait();
}
inline void WaitForSeconds::await_suspend(Routine::Handle h) const {
    if (auto* s = h.promise().scheduler)
        s->WaitScaled(h, seconds);
    else
        detail::StrayWait();
}
inline void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    if (auto* s = h.promise().scheduler)
        s->WaitRealtime(h, seconds);
    else
        detail::StrayWait();
}
inline void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
    if (auto* s = h.promise().scheduler)
        s->WaitFixed(h);
    else
        detail::StrayWait();
}
inline void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
    if (auto* s = h.promise().scheduler)
        s->WaitEndOfFrame(h);
    else
        detail::StrayWait();
}

namespace detail {

// Engine-internal waits (the invokes): until an absolute scaled time, and "was this routine stopped?" (never
// suspends).
struct WaitForScaledTime {
    double due;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        if (auto* s = h.promise().scheduler)
            s->WaitScaledUntil(h, due);
        else
            StrayWait();
    }
    void await_resume() const noexcept {}
};
struct StopRequested {
    const Routine::promise_type* promise = nullptr;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h) noexcept {
        promise = &h.promise();
        return false;
    }
    bool await_resume() const noexcept {
        return !promise->scheduler || promise->scheduler->Stopping(*promise);
    }
};

}  // namespace detail

}  // namespace engine
