#pragma once
// The whole game around one engine: the scenario's simulated outside world, the SDK's services, the game's
// scenes, the scenario's seeded preferences, and the first scene. Both `ruzo play` and `ruzo autoplay` run a
// GameSession; the scenario is read before anything runs so that a bad file stops the run with status 2.
//
// Order: Load (before the Engine exists) -> construct the Engine -> Start(engine) -> frames -> destroy the
// Engine (the SDK's objects still reach their services while they are torn down) -> Stop.

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/Runtime.h"
#include "platform/Scenario.h"
#include "platform/ServiceSettings.h"

namespace engine {
class Engine;
}
namespace content {
struct CityData;
}
namespace platform {
class SimulatedPlatform;
class ServiceSystem;
}  // namespace platform

namespace app {

class GameSession {
public:
    struct Mode {
        bool awaitWorker = true;        // repeatable runs (autoplay); play answers as the worker goes
        bool frontEndDrawsAds = false;  // play: the window draws full-screen ads and closes them
    };

    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Reads the scenario and the service settings. False with `error` set for a bad file.
    bool Load(const RuntimePaths& paths, std::string& error);

    // Seeds the preference store from the scenario, builds the simulations, hands them to the SDK, registers
    // the scenes and asks for the first one: "Splash", or `options.scene` directly with --skip-sdk (with the
    // SDK start-up, `options.scene` is loaded one frame after "MainMenu" has become active, once the menu's
    // start has opened the SDK facade; "MainMenu" itself is simply where the start-up arrives).
    void Start(engine::Engine& engine, const AppOptions& options, const RuntimePaths& paths, Mode mode);

    // Takes the services away from the SDK and stops the simulations. Call after the Engine is gone (or it
    // is detached from the still running one).
    void Stop();

    platform::SimulatedPlatform* platform() { return sim_.get(); }

private:
    platform::Scenario scenario_;
    std::shared_ptr<const content::CityData> city_;  // the gameplay city, read and checked by Load
    platform::ServiceSettings settings_;
    std::unique_ptr<platform::SimulatedPlatform> sim_;
    std::unique_ptr<platform::ServiceSystem> system_;
    engine::Engine* engine_ = nullptr;
    int sceneListener_ = -1;
};

}  // namespace app
