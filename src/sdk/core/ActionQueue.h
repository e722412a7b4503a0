#pragma once
// A thread-safe first-in first-out queue of actions with one consumer that runs them in bounded batches.
//
// Any thread may Push; exactly one thread (the engine's main thread) calls Drain. The queue is an intrusive
// multi-producer, single-consumer linked list: a push is one allocation and one atomic exchange on the tail,
// so producers never wait for each other behind a lock, and the consumer never blocks a producer. The order
// is the order of those exchanges: every producer's actions keep their order, and an action pushed after
// another one finished pushing runs after it.
//
// A push that is half done (exchanged but not yet linked) hides itself and everything pushed after it from
// the consumer until it is linked, a matter of instructions: those actions run at the next Drain, still in
// order.

#include <atomic>
#include <cstddef>
#include <functional>
#include <string_view>

class ActionQueue {
public:
    using Action = std::function<void()>;
    // Receives the text of an action that threw (the exception's what(), or "unknown exception").
    using ErrorHandler = std::function<void(std::string_view)>;

    ActionQueue();
    ~ActionQueue();
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    // Any thread. An empty action is not queued (returns false).
    bool Push(Action action);

    // Consumer thread only. Runs at most `maxActions` actions in arrival order and returns how many ran.
    // An action that throws is reported to `onError` and the next one runs. Actions pushed by a running
    // action are queued behind everything already waiting.
    std::size_t Drain(std::size_t maxActions, const ErrorHandler& onError = {});

    // Consumer thread only: actions that a Drain could run now (producers may add more at any moment).
    std::size_t Pending() const;

    // Consumer thread only (or with no other thread using the queue): drops every waiting action.
    void Clear();

private:
    struct Node {
        std::atomic<Node*> next{nullptr};
        Action action;
    };

    // Unlinks the oldest linked node; null when none is visible.
    Node* PopNode();

    alignas(64) std::atomic<Node*> tail_;  // the newest node; producers exchange it
    alignas(64) Node* head_;               // consumer side: the node before the oldest waiting one
    Node stub_;                            // the first head_; never deleted
};
