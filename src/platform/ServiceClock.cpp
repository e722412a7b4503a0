/*
 * Answers with the running task's time if the calling thread has one, else with the injected clock
 * on the main thread, which stores its reading for other threads to load.
 */
#include "platform/ServiceClock.h"

#include <utility>

namespace platform {
namespace {
thread_local bool tHasTaskTime = false;
thread_local double tTaskTime = 0.0;
}  // namespace

ServiceClock::ServiceClock(std::function<double()> now)
    : now_(std::move(now)), mainThread_(std::this_thread::get_id()) {
    if (!now_) now_ = [] { return 0.0; };
    // Gives other threads a real reading before the main thread first calls Now().
    lastMainReading_.store(now_());
}

double ServiceClock::Now() const {
    if (tHasTaskTime) return tTaskTime;
    if (IsMainThread()) {
        double t = now_();
        lastMainReading_.store(t, std::memory_order_relaxed);
        return t;
    }
    return lastMainReading_.load(std::memory_order_relaxed);
}

// Saving the previous pair lets scopes nest: when 7.0 ends inside 5.0, Now() returns 5.0 again.
ServiceClock::ScopedTime::ScopedTime(double t) : hadPrevious_(tHasTaskTime), previous_(tTaskTime) {
    tHasTaskTime = true;
    tTaskTime = t;
}

ServiceClock::ScopedTime::~ScopedTime() {
    tHasTaskTime = hadPrevious_;
    tTaskTime = previous_;
}

}  // namespace platform
