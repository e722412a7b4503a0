#pragma once
// Plays the scenario's timeline of the application's world: the wall-clock start, the starting reachability,
// reachability changes ("network.changes") and focus changes ("app.focus"). Pump() once per frame on the main
// thread, after ServiceRuntime::Pump().
//
// The executable gives the hooks: onWallClock -> WallClock::Set(start, offset); onReachability(reachable) ->
// Application::internetReachability; onFocus(focused) -> Application::SetFocus(focused) and
// SetPaused(!focused). Focus changes made by the ad simulations go through the same hook. The scenario's
// preferences (scenario.prefs) are applied by the executable to the preference store before start.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"

namespace platform {

class ScenarioDriver {
public:
    struct Hooks {
        std::function<void(std::int64_t startUnixSeconds, int utcOffsetMinutes)> onWallClock;
        std::function<void(bool reachable)> onReachability;
        std::function<void(bool focused)> onFocus;
    };

    ScenarioDriver(ServiceRuntime& runtime, const Scenario& scenario);

    // Installs the hooks, sets the wall clock and announces the starting reachability (onReachability is
    // called once with it). Call once, before the first frame.
    void Start(Hooks hooks);
    // Applies the changes that are due by now.
    void Pump();

private:
    ServiceRuntime& runtime_;
    const Scenario::Clock clock_;
    const Scenario::Network network_;
    const Scenario::App app_;
    Hooks hooks_;
    std::size_t nextReachability_ = 0;
    std::size_t nextFocus_ = 0;
    bool started_ = false;
};

}  // namespace platform
