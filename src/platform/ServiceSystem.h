#pragma once
// Plugs the simulated platform into the engine's frame: pumps it first thing in every frame (so answers due
// by now run, or reach the worker, before any Update), and wires the scenario's world into the engine:
// WallClock::Set from the scenario's clock, Application::platform from the device platform,
// Application::internetReachability from the network, Application::SetFocus / SetPaused from focus changes
// (scripted ones and those made by full-screen ads).
//
// Register with Engine::AddSystem; the system removes itself from the engine when destroyed. Destroy it
// before the platform.

#include <functional>

#include "engine/core/EngineSystem.h"
#include "platform/ScenarioDriver.h"
#include "platform/SimulatedPlatform.h"

namespace platform {

class ServiceSystem : public engine::EngineSystem {
public:
    explicit ServiceSystem(SimulatedPlatform& platform);

    // Call once, before the first frame.
    void Start();
    void PollInput() override;

    // The scenario driver's hooks onto the engine: the wall clock, reachability, and focus (a lost focus also
    // pauses the application, as on a phone).
    static ScenarioDriver::Hooks EngineHooks();

    // The clock the simulations read: unscaled engine seconds (virtual under a virtual clock).
    static std::function<double()> EngineClock();

private:
    SimulatedPlatform& platform_;
};

}  // namespace platform
