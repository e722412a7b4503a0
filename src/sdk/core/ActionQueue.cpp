#include "sdk/core/ActionQueue.h"

#include <exception>
#include <utility>

ActionQueue::ActionQueue() : tail_(&stub_), head_(&stub_) {}

ActionQueue::~ActionQueue() {
    Clear();
    if (head_ != &stub_) delete head_;
}

bool ActionQueue::Push(Action action) {
    if (!action) return false;
    Node* node = new Node;
    node->action = std::move(action);
    // The exchange orders this push against every other one; linking the previous newest node publishes it.
    Node* previous = tail_.exchange(node, std::memory_order_acq_rel);
    previous->next.store(node, std::memory_order_release);
    return true;
}

ActionQueue::Node* ActionQueue::PopNode() {
    Node* next = head_->next.load(std::memory_order_acquire);
    if (next == nullptr) return nullptr;
    // `next` becomes the new head (its action is taken by the caller); the old head is done with.
    Node* old = head_;
    head_ = next;
    if (old != &stub_) delete old;
    return next;
}

std::size_t ActionQueue::Drain(std::size_t maxActions, const ErrorHandler& onError) {
    std::size_t ran = 0;
    while (ran < maxActions) {
        Node* node = PopNode();
        if (node == nullptr) break;
        // Take the action out before running it: a throwing action is consumed, never repeated, and its
        // captures are released as soon as it has run.
        Action action = std::move(node->action);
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
    std::size_t count = 0;
    for (Node* n = head_->next.load(std::memory_order_acquire); n != nullptr;
         n = n->next.load(std::memory_order_acquire)) {
        ++count;
    }
    return count;
}

void ActionQueue::Clear() {
    while (Node* node = PopNode()) node->action = nullptr;
}
