/*
 * Reachability and focus each live in an atomic flag that reports a change once: the setter swaps
 * the value, logs it and hands it to Deliver, which runs the matching handler on the main thread.
 * The mutex guards the two handler slots, not the flags.
 */
#include "platform/AppState.h"

#include <string>

#include "platform/ServiceRuntime.h"

namespace platform {

AppState::AppState(ServiceRuntime& runtime) : runtime_(runtime) {}

void AppState::SetReachable(bool reachable, std::string_view reason) {
    // The exchange stores and compares in one step, so two threads setting the same value produce
    // one notification.
    if (reachable_.exchange(reachable) == reachable) return;
    runtime_.log().Write("device", "onReachabilityChanged",
                         Args{{"reachable", reachable}, {"reason", std::string(reason)}});
    Deliver(false, reachable);
}

void AppState::SetFocus(bool focused, std::string_view reason) {
    if (focused_.exchange(focused) == focused) return;
    runtime_.log().Write("device", "onFocusChanged",
                         Args{{"focused", focused}, {"reason", std::string(reason)}});
    Deliver(true, focused);
}

void AppState::SetReachabilityHandler(std::function<void(bool)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    onReachability_ = std::move(handler);
}

void AppState::SetFocusHandler(std::function<void(bool)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    onFocus_ = std::move(handler);
}

void AppState::Deliver(bool isFocus, bool value) {
    auto call = [this, isFocus, value] {
        std::function<void(bool)> handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Copied under the lock and called outside it, so a handler may itself replace
            // handlers without deadlock.
            handler = isFocus ? onFocus_ : onReachability_;
        }
        if (handler) handler(value);
    };
    if (runtime_.IsMainThread()) {
        call();
    } else {
        runtime_.Post(this, 0.0, CallbackThread::Main, call);
    }
}

}  // namespace platform
