/*
 * Replays the scenario's reachability and focus changes through AppState, which logs them and
 * calls the hooks. Pump does nothing until Start has installed those hooks; two cursors move
 * forward through the time-sorted lists, so each change is applied once.
 */
#include "platform/ScenarioDriver.h"

namespace platform {

ScenarioDriver::ScenarioDriver(ServiceRuntime& runtime, const Scenario& scenario)
    : runtime_(runtime), clock_(scenario.clock), network_(scenario.network), app_(scenario.app) {
    runtime_.app().SetInitialReachability(network_.reachable);
}

void ScenarioDriver::Start(Hooks hooks) {
    hooks_ = std::move(hooks);
    started_ = true;
    runtime_.app().SetReachabilityHandler(hooks_.onReachability);
    runtime_.app().SetFocusHandler(hooks_.onFocus);
    runtime_.log().Write("device", "wallClock",
                         Args{{"start", clock_.start},
                              {"startUnixSeconds", clock_.startUnixSeconds},
                              {"utcOffsetMinutes", clock_.utcOffsetMinutes}});
    if (hooks_.onWallClock) hooks_.onWallClock(clock_.startUnixSeconds, clock_.utcOffsetMinutes);
    runtime_.log().Write("device", "reachability", Args{{"reachable", runtime_.app().reachable()}});
    // Called directly because SetReachable ignores an unchanged value and would announce nothing
    // at start-up.
    if (hooks_.onReachability) hooks_.onReachability(runtime_.app().reachable());
}

void ScenarioDriver::Pump() {
    if (!started_) return;
    double now = runtime_.Now();
    // A loop, so a long frame catches up: with changes at 1.0 and 1.2 and now at 1.5, both are
    // applied in order.
    while (nextReachability_ < network_.changes.size() && network_.changes[nextReachability_].at <= now) {
        runtime_.app().SetReachable(network_.changes[nextReachability_].reachable, "scenario");
        ++nextReachability_;
    }
    while (nextFocus_ < app_.focus.size() && app_.focus[nextFocus_].at <= now) {
        runtime_.app().SetFocus(app_.focus[nextFocus_].focused, "scenario");
        ++nextFocus_;
    }
}

}  // namespace platform
