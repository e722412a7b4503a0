/*
 * Carries the simulated world into the engine's static state through hooks and passes each input
 * poll on to the platform as one pump.
 */
#include "platform/ServiceSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"

namespace platform {

ServiceSystem::ServiceSystem(SimulatedPlatform& platform) : platform_(platform) {}

void ServiceSystem::Start() {
    // Every device platform other than Android is presented to the engine as the Linux player.
    engine::Application::platform = platform_.scenario().device.platform == DevicePlatform::Android
                                        ? engine::RuntimePlatform::Android
                                        : engine::RuntimePlatform::LinuxPlayer;
    platform_.Start(EngineHooks());
}

ScenarioDriver::Hooks ServiceSystem::EngineHooks() {
    ScenarioDriver::Hooks hooks;
    // The hooks capture nothing and touch only static engine state, so they do not depend on the
    // lifetime of a ServiceSystem.
    hooks.onWallClock = [](std::int64_t start, int offset) { engine::WallClock::Set(start, offset); };
    hooks.onReachability = [](bool reachable) {
        engine::Application::internetReachability =
            reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                      : engine::NetworkReachability::NotReachable;
    };
    hooks.onFocus = [](bool focused) {
        engine::Application::SetFocus(focused);
        engine::Application::SetPaused(!focused);
    };
    return hooks;
}

void ServiceSystem::PollInput() {
    platform_.Pump();
}

std::function<double()> ServiceSystem::EngineClock() {
    return [] { return engine::Time::Realtime(); };
}

}  // namespace platform
