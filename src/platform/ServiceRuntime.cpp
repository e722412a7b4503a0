/*
 * Keeps callbacks in a map sorted by due time and runs those that are due when the main thread
 * calls Pump. A main-thread task runs inside the pump; a worker task moves on to workerQueue_,
 * from which WorkerLoop takes the oldest first. mutex_ guards the containers, counters and flags,
 * but is released while a callback runs, so a callback may post or cancel. Shutdown sets
 * stopping_, which ends the worker's loop and makes later posts return 0.
 */
#include "platform/ServiceRuntime.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/log/Debug.h"

namespace platform {
namespace {
// A guard against a chain of zero-delay tasks that would keep one pump from ever returning.
constexpr int kMaxTasksPerPump = 100000;
}  // namespace

ServiceRuntime::ServiceRuntime(std::function<double()> now) : ServiceRuntime(std::move(now), Options{}) {}

ServiceRuntime::ServiceRuntime(std::function<double()> now, Options options)
    : clock_(std::move(now)), options_(options), log_(clock_), app_(*this) {}

ServiceRuntime::~ServiceRuntime() {
    Shutdown();
}

ServiceRuntime::TaskId ServiceRuntime::Post(const void* owner, Delay delay, CallbackThread thread,
                                            std::function<void()> fn) {
    if (!delay) return 0;
    // A negative delay counts as 0: -1.5 posted at 10.0 is due at 10.0, not 8.5, so it cannot jump
    // ahead of tasks already due.
    double d = *delay > 0.0 ? *delay : 0.0;
    return PostAt(owner, Now() + d, thread, std::move(fn));
}

ServiceRuntime::TaskId ServiceRuntime::PostAt(const void* owner, double time, CallbackThread thread,
                                              std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return 0;
    // Ids start at 1, which leaves 0 free to mean that nothing was posted. They also break ties in
    // the key: tasks 7 and 9, both due at 2.0, run in that order.
    TaskId id = ++lastId_;
    Key key{time, id};
    tasks_.emplace(key, Task{owner, thread, std::move(fn)});
    index_.emplace(id, key);
    return id;
}

// A worker task sits first in tasks_ and later in workerQueue_, so both are searched. A task that
// has already started is in neither, and the call returns without waiting for it.
void ServiceRuntime::Cancel(TaskId id) {
    if (id == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = index_.find(id);
    if (it != index_.end()) {
        tasks_.erase(it->second);
        index_.erase(it);
        return;
    }
    for (auto w = workerQueue_.begin(); w != workerQueue_.end(); ++w) {
        if (w->id == id) {
            // Count it as finished so a pump waiting for it does not wait forever.
            workerQueue_.erase(w);
            ++finished_;
            doneCv_.notify_all();
            return;
        }
    }
}

void ServiceRuntime::CancelOwner(const void* owner) {
    // It is declared before the lock because locals are destroyed in reverse order. A captured
    // object whose destructor calls this runtime would otherwise lock mutex_ a second time.
    std::vector<std::function<void()>> dropped;  // Destroyed after the lock is released.
    std::unique_lock<std::mutex> lock(mutex_);
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        if (it->second.owner == owner) {
            index_.erase(it->first.second);
            dropped.push_back(std::move(it->second.fn));
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto w = workerQueue_.begin(); w != workerQueue_.end();) {
        if (w->owner == owner) {
            dropped.push_back(std::move(w->fn));
            w = workerQueue_.erase(w);
            ++finished_;
        } else {
            ++w;
        }
    }
    doneCv_.notify_all();
    // A callback on the worker may cancel its own owner; waiting there for itself to finish would
    // never end.
    if (std::this_thread::get_id() == worker_.get_id()) return;
    // workerBusy_ is cleared only after the callback's captures are destroyed, so they are gone
    // too when this wait ends.
    doneCv_.wait(lock, [&] { return !(workerBusy_ && workerOwner_ == owner); });
}

void ServiceRuntime::Pump() {
    if (!IsMainThread()) {
        engine::Debug::LogError("platform: ServiceRuntime::Pump called off the main thread; ignored");
        return;
    }
    const double now = Now();
    for (int count = 0;; ++count) {
        if (count >= kMaxTasksPerPump) {
            engine::Debug::LogWarning(
                "platform: too many service tasks due in one frame; the rest wait a frame");
            return;
        }
        Task task;
        TaskId id;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (tasks_.empty() || tasks_.begin()->first.first > now) return;
            auto it = tasks_.begin();
            id = it->first.second;
            task = std::move(it->second);
            index_.erase(id);
            tasks_.erase(it);
        }
        if (task.thread == CallbackThread::Main) {
            RunGuarded(task.fn);
            continue;
        }
        std::uint64_t ticket;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Shutdown may have run since the task was taken out of the map; going on could start
            // a worker after the stop.
            if (stopping_) return;
            ticket = ++handedOff_;
            // The item carries the pump's time, not its due time: a task due at 4.98 and pumped at
            // 5.0 gets 5.0.
            workerQueue_.push_back(WorkerItem{id, task.owner, now, ticket, std::move(task.fn)});
            if (!worker_.joinable()) worker_ = std::thread([this] { WorkerLoop(); });
        }
        workerCv_.notify_one();
        if (options_.awaitWorker) {
            std::unique_lock<std::mutex> lock(mutex_);
            // Shutdown empties the queue without raising finished_, so stopping_ has to end this
            // wait as well.
            doneCv_.wait(lock, [&] { return finished_ >= ticket || stopping_; });
        }
    }
}

void ServiceRuntime::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        workerCv_.wait(lock, [&] { return stopping_ || !workerQueue_.empty(); });
        if (stopping_) return;
        WorkerItem item = std::move(workerQueue_.front());
        workerQueue_.pop_front();
        workerBusy_ = true;
        workerOwner_ = item.owner;
        lock.unlock();
        {
            ServiceClock::ScopedTime scoped(item.time);
            RunGuarded(item.fn);
        }
        item.fn = nullptr;  // Captured state dies here, off the lock.
        lock.lock();
        workerBusy_ = false;
        workerOwner_ = nullptr;
        ++finished_;
        doneCv_.notify_all();
    }
}

void ServiceRuntime::WaitForWorkerIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    doneCv_.wait(lock, [&] { return stopping_ || (workerQueue_.empty() && !workerBusy_); });
}

std::size_t ServiceRuntime::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tasks_.size() + workerQueue_.size() + (workerBusy_ ? 1 : 0);
}

// The dropped tasks are swapped into locals so that their captures are destroyed after the lock is
// released. A second call after the join finds empty containers and no thread to join.
void ServiceRuntime::Shutdown() {
    std::map<Key, Task> droppedTasks;
    std::deque<WorkerItem> droppedItems;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        droppedTasks.swap(tasks_);
        droppedItems.swap(workerQueue_);
        index_.clear();
    }
    workerCv_.notify_all();
    doneCv_.notify_all();
    if (worker_.joinable() && std::this_thread::get_id() != worker_.get_id()) worker_.join();
}

// An exception that leaves a thread's top function ends the process, so the callbacks of both
// threads are run through here.
void ServiceRuntime::RunGuarded(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("platform: a service callback threw: ") + e.what());
    } catch (...) {
        engine::Debug::LogError("platform: a service callback threw an unknown exception");
    }
}

}  // namespace platform
