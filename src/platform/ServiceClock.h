#pragma once
// Time and thread identity for the outside-service simulations.
//
// `now` is injected: engine seconds since start on the unscaled clock (Time::realtimeSinceStartup), real in
// `ruzo play`, virtual in `ruzo autoplay` and tests. It is only ever called on the main thread. Other threads
// see either the due time of the task they are running (set by ServiceRuntime's worker through ScopedTime) or
// the time of the main thread's latest reading.

#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class ServiceClock {
public:
    // Must be constructed on the main thread: its id becomes the main thread's.
    explicit ServiceClock(std::function<double()> now);

    // Engine seconds. On the main thread a fresh reading; elsewhere see the header comment.
    double Now() const;
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    std::thread::id mainThread() const { return mainThread_; }

    // Sets the time other threads see while `this` thread runs a task due at `t`.
    class ScopedTime {
    public:
        explicit ScopedTime(double t);
        ~ScopedTime();
        ScopedTime(const ScopedTime&) = delete;
        ScopedTime& operator=(const ScopedTime&) = delete;

    private:
        bool hadPrevious_;
        double previous_;
    };

private:
    std::function<double()> now_;
    std::thread::id mainThread_;
    mutable std::atomic<double> lastMainReading_{0.0};
};

}  // namespace platform
