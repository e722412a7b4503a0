#pragma once
// The shared machinery of the outside-service simulations: the engine-time scheduler that delays answers, the
// worker thread that delivers answers whose real service calls back on another thread, the service log and
// the simulated application state (reachability, focus).
//
// Contract:
// - Construct on the main thread; call Pump() on the main thread once per frame (ServiceSystem or the
//   executable does). Work becomes due on the injected clock, so a 5-second wait costs no real time on the
//   virtual clock.
// - Main-thread work runs inside Pump(). Worker work is handed, at its due time, to one long-lived worker
//   thread and so truly arrives on another thread. With Options::awaitWorker the pump waits for each
//   handed-off task before going on, which makes runs with the same scenario repeatable (autoplay); without
//   it the worker runs concurrently with the frame (play, thread tests).
// - A task of one owner is cancelled with Cancel/CancelOwner; CancelOwner also waits for a task of that owner
//   that the worker is running, so an owner may call it from its destructor. Destroy every simulation before
//   the runtime.
// - Nothing here throws to callers; a callback that throws is caught and reported in the engine log.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>

#include "platform/AppState.h"
#include "platform/ServiceClock.h"
#include "platform/ServiceLog.h"

namespace platform {

enum class CallbackThread { Main, Worker };

// Seconds of engine time until an answer; std::nullopt means the service never answers.
using Delay = std::optional<double>;

class ServiceRuntime {
public:
    struct Options {
        bool awaitWorker = false;
    };
    using TaskId = std::uint64_t;

    explicit ServiceRuntime(std::function<double()> now);
    ServiceRuntime(std::function<double()> now, Options options);
    ~ServiceRuntime();
    ServiceRuntime(const ServiceRuntime&) = delete;
    ServiceRuntime& operator=(const ServiceRuntime&) = delete;

    const ServiceClock& clock() const { return clock_; }
    double Now() const { return clock_.Now(); }
    bool IsMainThread() const { return clock_.IsMainThread(); }
    ServiceLog& log() { return log_; }
    AppState& app() { return app_; }
    const Options& options() const { return options_; }

    // Runs `fn` on `thread` once `delay` seconds have passed (at the next pump for 0). A null delay posts
    // nothing and returns 0. Any thread may post.
    TaskId Post(const void* owner, Delay delay, CallbackThread thread, std::function<void()> fn);
    // The same at an absolute engine time.
    TaskId PostAt(const void* owner, double time, CallbackThread thread, std::function<void()> fn);
    // Drops a task that has not started yet.
    void Cancel(TaskId id);
    void CancelOwner(const void* owner);

    // Runs (main) or hands off (worker) every task due by now, in due order.
    void Pump();
    // Blocks until the worker has run everything handed to it (tests).
    void WaitForWorkerIdle();
    std::size_t pendingCount() const;

    // Stops the worker; tasks not run yet are dropped. Called by the destructor.
    void Shutdown();

private:
    struct Task {
        const void* owner;
        CallbackThread thread;
        std::function<void()> fn;
    };
    struct WorkerItem {
        TaskId id;
        const void* owner;
        double time;
        std::uint64_t ticket;
        std::function<void()> fn;
    };
    using Key = std::pair<double, TaskId>;

    void WorkerLoop();
    static void RunGuarded(const std::function<void()>& fn);

    ServiceClock clock_;
    Options options_;
    ServiceLog log_;
    AppState app_;

    mutable std::mutex mutex_;
    std::condition_variable workerCv_;
    std::condition_variable doneCv_;
    std::map<Key, Task> tasks_;
    std::unordered_map<TaskId, Key> index_;
    TaskId lastId_ = 0;
    std::deque<WorkerItem> workerQueue_;
    std::uint64_t handedOff_ = 0;
    std::uint64_t finished_ = 0;
    bool workerBusy_ = false;
    const void* workerOwner_ = nullptr;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace platform
