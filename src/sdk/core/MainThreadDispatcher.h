#pragma once
// MainThreadDispatcher runs actions queued from any thread on the engine's main thread, first in, first
// out, at most ten a frame (kMaxActionsPerFrame). Ad-network and native callbacks that arrive on other
// threads reach SDK state only through here.
//
// One instance lives in the splash scene and survives scene loads; a second instance destroys its own
// object on creation. The queue itself is static, so Execute works from any thread without a reference to
// the object, but actions are accepted only while an instance exists (otherwise the error
// "[MainThreadDispatcher] Dispatcher not initialized! Cannot execute action." is logged and the action is
// dropped). An action that throws is logged as "[MainThreadDispatcher] Error executing action: " + the
// message, and the next one runs. The queue is emptied when the instance goes away.

#include <atomic>
#include <cstddef>
#include <functional>

#include "engine/core/Component.h"
#include "sdk/core/ActionQueue.h"

class MainThreadDispatcher : public engine::Component {
public:
    static constexpr std::size_t kMaxActionsPerFrame = 10;

    // The live instance, or null. Any thread may read it; only the main thread uses the object.
    static MainThreadDispatcher* Instance() { return instance_.load(std::memory_order_acquire); }

    // Any thread. Queues `action` to run on the main thread; a null action is ignored.
    static void Execute(std::function<void()> action);

    // Main thread: actions waiting to run.
    static std::size_t PendingCount();
    // Main thread: drops every waiting action (between test worlds; a new instance does it too).
    static void DiscardPending();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Runs up to kMaxActionsPerFrame waiting actions now (what Update does each frame).
    std::size_t RunQueued();

private:
    static ActionQueue& Queue();
    static std::atomic<MainThreadDispatcher*> instance_;
    bool duplicate_ = false;
};
