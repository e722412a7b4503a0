#include "sdk/core/ActionQueue.h"

#include <exception>
#include <utility>

bool ActionQueue::Push(Action action) {
    if (!action) return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        incoming_.push_back(std::move(action));
    }
    hasIncoming_.store(true, std::memory_order_release);
    return true;
}

std::size_t ActionQueue::Drain(std::size_t maxActions, const ErrorHandler& onError) {
    std::size_t ran = 0;
    while (ran < maxActions) {
        if (readyHead_ == ready_.size()) {
            ready_.clear();
            readyHead_ = 0;
            if (!hasIncoming_.load(std::memory_order_acquire)) break;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The emptied consumer buffer goes back to the producers with its capacity, so a steady
                // stream of actions allocates nothing once both buffers have grown.
                ready_.swap(incoming_);
                hasIncoming_.store(false, std::memory_order_relaxed);
            }
            if (ready_.empty()) break;
        }
        // Take the action out before running it: a throwing action is consumed, never repeated.
        Action action = std::move(ready_[readyHead_]);
        ready_[readyHead_] = nullptr;
        ++readyHead_;
        ++ran;
        try {
            action();
        } catch (const std::exception& e) {
            if (onError) onError(e.what());
        } catch (...) {
            if (onError) onError("unknown exception");
        }
    }
    return ran;
}

std::size_t ActionQueue::Pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return (ready_.size() - readyHead_) + incoming_.size();
}

void ActionQueue::Clear() {
    std::vector<Action> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(incoming_);
        hasIncoming_.store(false, std::memory_order_relaxed);
    }
    ready_.clear();
    readyHead_ = 0;
    // `dropped` is destroyed here, outside the lock: an action's captures may run arbitrary destructors.
}
