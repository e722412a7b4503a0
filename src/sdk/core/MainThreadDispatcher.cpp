/*
 * Moves actions from any thread into one static queue and runs them from the owning component's
 * Update. The atomic instance pointer marks who owns the queue: Awake claims it, Execute refuses
 * work while it is null, and OnDestroy gives it up.
 */
#include "sdk/core/MainThreadDispatcher.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/ResetHooks.h"
#include "engine/log/Debug.h"

std::atomic<MainThreadDispatcher*> MainThreadDispatcher::instance_{nullptr};

ActionQueue& MainThreadDispatcher::Queue() {
    static ActionQueue queue;
    return queue;
}

// Actions queued in one test world never run in the next (engine/core/ResetHooks.h).
const engine::ResetHooks::Registrar kResetHook("MainThreadDispatcher", &MainThreadDispatcher::DiscardPending);

void MainThreadDispatcher::Execute(std::function<void()> action) {
    if (!action) return;
    if (Instance() == nullptr) {
        engine::Debug::LogError("[MainThreadDispatcher] Dispatcher not initialized! Cannot execute action.");
        return;
    }
    Queue().Push(std::move(action));
}

void MainThreadDispatcher::DiscardPending() {
    Queue().Clear();
}

std::size_t MainThreadDispatcher::PendingCount() {
    return Queue().Pending();
}

void MainThreadDispatcher::Awake() {
    MainThreadDispatcher* expected = nullptr;
    // On failure `expected` receives the current owner. A repeated Awake on the owner itself
    // therefore returns without destroying its object or clearing its queue.
    if (!instance_.compare_exchange_strong(expected, this, std::memory_order_acq_rel)) {
        if (expected != this) {
            // Keeps Update and OnDestroy of the losing object from touching the owner's queue.
            duplicate_ = true;
            engine::Object::Destroy(&gameObject());
        }
        return;
    }
    // Whatever was queued by an earlier instance belongs to a world that is gone.
    Queue().Clear();
    engine::Object::DontDestroyOnLoad(&gameObject());
}

void MainThreadDispatcher::Update() {
    if (duplicate_) return;
    RunQueued();
}

std::size_t MainThreadDispatcher::RunQueued() {
    // With 25 actions waiting, three frames are needed: 10, 10 and 5.
    return Queue().Drain(kMaxActionsPerFrame, [](std::string_view what) {
        engine::Debug::LogError(std::string("[MainThreadDispatcher] Error executing action: ").append(what));
    });
}

void MainThreadDispatcher::OnDestroy() {
    if (duplicate_) return;
    MainThreadDispatcher* expected = this;
    // The pointer is released before the queue is cleared, so Execute already refuses new actions
    // when the old ones are dropped.
    if (instance_.compare_exchange_strong(expected, nullptr, std::memory_order_acq_rel)) Queue().Clear();
}
