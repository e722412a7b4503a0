/*
 * Fills one services bundle with the addresses of the simulator's parts and installs it, and
 * passes on the engine hooks that ServiceSystem supplies.
 */
#include "content/SimulatedServices.h"

#include "platform/ServiceSystem.h"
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
    // The pointer is stored as given, with no null check here.
    services.settings = settings;
    // Install comes last, so the SDK gets a bundle whose fields are already set.
    SdkServices::Install(services);
}

platform::ScenarioDriver::Hooks SimulatedServices::EngineHooks() {
    return platform::ServiceSystem::EngineHooks();
}

}  // namespace content
