#pragma once
// RoutineScheduler: runs the routines of one Engine (see Routine.h for the rules game code sees).
//
// Only due routines are touched each frame. Scaled and real timers sit in two time queues keyed by due time
// (TimerQueue: buckets of 1/128 s over a 4 s horizon, so inserting and taking the due ones is constant
// time per timer, plus a binary heap for longer waits that moves them into the buckets as they come within
// the horizon); next-frame, fixed-step and end-of-frame waits sit in lists that are swapped out before they
// run; predicates in a list polled once per frame. Each started routine has a slot; a wait entry names the
// slot and the wait's number, so entries of routines that were stopped are skipped when they come up.
// Main-thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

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

    // Called by the awaitables of Routine.h from inside a resumed routine.
    void WaitNextFrame(Routine::Handle h);
    void WaitScaled(Routine::Handle h, double seconds);
    void WaitRealtime(Routine::Handle h, double seconds);
    void WaitFixed(Routine::Handle h);
    void WaitEndOfFrame(Routine::Handle h);
    void WaitPredicate(Routine::Handle h, std::function<bool()> pred, bool resumeWhen);
    void Fault(Routine::promise_type& promise, const std::string& what);
    void Finished(Routine::promise_type& promise);
    // True when the routine that owns this promise was stopped or faulted (a finishing nested routine then
    // does not resume its parent).
    bool Stopping(const Routine::promise_type& promise) const;

    // Frame loop entry points. `frame` is Time::frameCount, `time` Time::time, `realtime`
    // Time::realtimeSinceStartup.
    void RunDue(long frame, double time, double realtime);
    void RunFixed();
    void RunEndOfFrame();

private:
    struct Task {
        std::uint64_t id = 0;  // 0: free slot
        Component* owner = nullptr;
        Routine root;
        std::coroutine_handle<> current;
        std::unique_ptr<std::function<bool()>> pred;  // heap-held: stays put while it runs
        std::uint32_t waitSeq = 0;  // number of the current wait (unique across routines)
        long waitFrame = 0;         // frame the current wait began in
        bool predResumeWhen = true;
        bool isInvoke = false;
        bool resuming = false;
        bool done = false;  // finished, faulted or stop requested while resuming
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
        static constexpr int kBuckets = 512;
        static constexpr double kBucketSeconds = 1.0 / 128.0;
        void Insert(const Timer& timer);
        // Calls take(timer) for every timer with due <= now, in bucket order; take returns false to keep it.
        template <class F>
        void TakeDue(double now, F&& take);
        std::size_t size() const { return count_; }

    private:
        std::int64_t BucketOf(double due) const;
        std::vector<Timer> buckets_[kBuckets];
        std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>> overflow_;
        std::vector<Timer> scratch_;
        std::int64_t cursor_ = 0;  // absolute index of the first bucket not yet fully taken
        std::size_t count_ = 0;
    };

    Entry Register(Routine::Handle h);
    bool Valid(const Entry& e) const;
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void RunTimers(TimerQueue& queue, double now, long frame);

    std::vector<Task> tasks_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> fixed_;
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> predicates_;
    std::vector<Entry> batch_;
    TimerQueue scaled_;
    TimerQueue realtime_;
    std::uint32_t nextSeq_ = 0;
    std::size_t active_ = 0;
};

}  // namespace engine
