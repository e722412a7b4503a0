#pragma once
// Wiring of the simulated outside world into the game: the SDK's services bundle from a SimulatedPlatform,
// and the scenario driver's hooks onto the engine (wall clock, reachability, focus). The executable and the
// whole-system benchmarks call these once, before the splash scene loads:
//
//   platform::SimulatedPlatform sim(scenario, settings, now, options);
//   content::SimulatedServices::Install(sim, &settings);
//   sim.Start(content::SimulatedServices::EngineHooks());
//   content::RegisterScenes();
//   engine::SceneManager::LoadScene("Splash");
//   each frame: sim.Pump(); engine.RunFrame();
//
// `sim` and `settings` must outlive the SDK's use of them: call SdkServices::Clear() before destroying them.

#include "platform/ScenarioDriver.h"

namespace platform {
class SimulatedPlatform;
struct ServiceSettings;
}  // namespace platform

namespace content {

class SimulatedServices {
public:
    static void Install(platform::SimulatedPlatform& sim, const platform::ServiceSettings* settings);
    static platform::ScenarioDriver::Hooks EngineHooks();
};

}  // namespace content
