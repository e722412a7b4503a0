#pragma once
// The simulated state of the application as the operating system reports it: network reachability and window
// focus. The scenario drives both over time (ScenarioDriver), and the ad simulations take focus away while a
// full-screen ad covers the game and give it back when the ad closes, as a real ad activity does.
//
// The executable wires the handlers to the engine (Application::internetReachability, Application::SetFocus
// and SetPaused). Handlers always run on the main thread: a change made on another thread is posted to the
// next pump. Every change is written to the service log as a "device" event.

#include <atomic>
#include <functional>
#include <mutex>
#include <string_view>

namespace platform {

class ServiceRuntime;

class AppState {
public:
    explicit AppState(ServiceRuntime& runtime);

    bool reachable() const { return reachable_.load(); }
    bool focused() const { return focused_.load(); }

    // Sets reachability without a log line or a handler call (start-up value, before anything runs).
    void SetInitialReachability(bool reachable) { reachable_.store(reachable); }
    // No effect when the value does not change.
    void SetReachable(bool reachable, std::string_view reason);
    void SetFocus(bool focused, std::string_view reason);

    void SetReachabilityHandler(std::function<void(bool)> handler);
    void SetFocusHandler(std::function<void(bool)> handler);

private:
    void Deliver(bool isFocus, bool value);

    ServiceRuntime& runtime_;
    std::atomic<bool> reachable_{true};
    std::atomic<bool> focused_{true};
    std::mutex mutex_;
    std::function<void(bool)> onReachability_;
    std::function<void(bool)> onFocus_;
};

}  // namespace platform
