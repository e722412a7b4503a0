#pragma once
// A thread-safe first-in first-out queue of actions with one consumer that runs them in bounded batches.
//
// Any thread may Push. Exactly one thread (the engine's main thread) calls Drain; it takes the whole shared
// queue in one swap under the lock and runs the actions outside it, so producers never wait for an action
// to finish and the lock is held only for a push or a swap. Actions left over from a batch stay on the
// consumer's side and run first at the next Drain, which keeps the order of arrival: everything on the
// consumer's side arrived before anything still in the shared queue.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

class ActionQueue {
public:
    using Action = std::function<void()>;
    // Receives the text of an action that threw (the exception's what(), or "unknown exception").
    using ErrorHandler = std::function<void(std::string_view)>;

    ActionQueue() = default;
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    // Any thread. An empty action is not queued (returns false).
    bool Push(Action action);

    // Consumer thread only. Runs at most `maxActions` actions in arrival order and returns how many ran.
    // An action that throws is reported to `onError` and the next one runs. Actions pushed by a running
    // action are queued behind everything already waiting.
    std::size_t Drain(std::size_t maxActions, const ErrorHandler& onError = {});

    // Consumer thread only: actions waiting on both sides (producers may add more at any moment).
    std::size_t Pending() const;

    // Consumer thread only (or with no other thread using the queue): drops every waiting action.
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Action> incoming_;            // guarded by mutex_
    std::atomic<bool> hasIncoming_{false};    // lets an idle Drain skip the lock
    std::vector<Action> ready_;               // consumer side
    std::size_t readyHead_ = 0;               // next action of ready_ to run
};
