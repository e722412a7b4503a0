#include "content/SimulatedServices.h"

#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/core/SdkServices.h"

namespace content {

void SimulatedServices::Install(platform::SimulatedPlatform& sim, const platform::ServiceSettings* settings) {
    SdkServices services;
    services.nativeHelper = &sim.native();
    services.consent = &sim.ump();
    services.device = &sim.device();
    services.firebase = &sim.firebase();
    services.admob = &sim.admob();
    services.max = &sim.max();
    services.byteBrew = &sim.byteBrew();
    services.solarEngine = &sim.solarEngine();
    services.review = &sim.review();
    services.update = &sim.update();
    services.notifications = &sim.notifications();
    services.settings = settings;
    SdkServices::Install(services);
}

platform::ScenarioDriver::Hooks SimulatedServices::EngineHooks() {
    platform::ScenarioDriver::Hooks hooks;
    hooks.onWallClock = [](std::int64_t startUnixSeconds, int utcOffsetMinutes) {
        engine::WallClock::Set(startUnixSeconds, utcOffsetMinutes);
    };
    hooks.onReachability = [](bool reachable) {
        engine::Application::internetReachability =
            reachable ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                      : engine::NetworkReachability::NotReachable;
    };
    hooks.onFocus = [](bool focused) { engine::Application::SetFocus(focused); };
    return hooks;
}

}  // namespace content
