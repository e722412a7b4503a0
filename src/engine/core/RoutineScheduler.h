#pragma once
// RoutineScheduler: runs the routines of one Engine (see Routine.h for the rules game code sees).
//
// Only due routines are touched each frame: scaled and real timers sit in two priority queues keyed by due
// time, next-frame, fixed-step and end-of-frame waits in lists that are swapped out before they are run, and
// predicates in a list polled once per frame. Each started routine has a slot; a wait entry names the slot,
// the routine's id and its wait number, so entries of routines that were stopped or moved on are skipped
// when they come up (and dropped in bulk when they pile up). Main-thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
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
        std::function<bool()> pred;
        std::uint32_t waitSeq = 0;
        bool predResumeWhen = true;
        bool isInvoke = false;
        bool resuming = false;
        bool done = false;  // finished, faulted or stop requested while resuming
    };
    struct Entry {
        std::uint32_t slot;
        std::uint32_t seq;
        std::uint64_t id;
        long frame;  // frame the wait began in
    };
    struct Timer {
        double due;
        std::uint64_t order;
        Entry entry;
        bool operator>(const Timer& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    using TimerQueue = std::priority_queue<Timer, std::vector<Timer>, std::greater<Timer>>;

    Entry Register(Routine::Handle h);
    bool Valid(const Entry& e) const;
    void Resume(std::uint32_t slot);
    void Free(std::uint32_t slot);
    void RunTimers(TimerQueue& queue, double now, long frame);
    void Compact(TimerQueue& queue);

    std::vector<Task> tasks_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<Entry> nextFrame_;
    std::vector<Entry> fixed_;
    std::vector<Entry> endOfFrame_;
    std::vector<Entry> predicates_;
    TimerQueue scaled_;
    TimerQueue realtime_;
    std::vector<Entry> swap_;
    std::uint64_t timerOrder_ = 0;
    std::size_t active_ = 0;
    std::size_t staleTimers_ = 0;
    long frame_ = 0;
    double time_ = 0.0;
    double realtimeNow_ = 0.0;
};

}  // namespace engine
