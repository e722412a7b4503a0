// The simulated platform inside the engine's frame: the scenario's wall clock, platform, reachability and
// focus reach the engine, and answers arrive on the engine's (virtual) clock.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/core/Application.h"
#include "engine/core/WallClock.h"
#include "platform/ScenarioLoader.h"
#include "platform/ServiceSystem.h"

namespace platform {
namespace {

TEST(ServiceSystem, DrivesTheEngineFromTheScenario) {
    ruzo::test::TestWorld world;
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(R"({"clock": {"start": "2026-12-26T09:30:00Z", "utcOffsetMinutes": 60},
                                  "network": {"reachable": false, "changes": [{"at": 1.0, "reachable": true}]},
                                  "app": {"focus": [{"at": 2.0, "focused": false}]},
                                  "max": {"initDelay": 0.5}})",
                              scenario, error))
        << error;
    // Runs on the engine's clock, so the delays below pass only as the world is stepped and no
    // real time is spent waiting.
    SimulatedPlatform platform(scenario, ServiceSettings{}, ServiceSystem::EngineClock(), {true, false});
    ServiceSystem system(platform);
    world.engine().AddSystem(&system);
    system.Start();

    EXPECT_EQ(engine::Application::platform, engine::RuntimePlatform::Android);
    // 09:30 UTC on 26 December 2026. The 60-minute offset must not leak into UTC time.
    EXPECT_EQ(engine::WallClock::UtcNow().UnixSeconds(), 1798277400);
    EXPECT_EQ(engine::Application::internetReachability, engine::NetworkReachability::NotReachable);

    bool initialized = false;
    // Subscribed before InitializeSdk, so the answer cannot be missed.
    platform.max().sdkInitialized.Add([&](const MaxSdkConfiguration&) { initialized = true; });
    platform.max().InitializeSdk();
    // Steps to either side of the 0.5 s delay: no answer at 0.45 s, and one by 0.55 s.
    world.StepSeconds(0.45);
    EXPECT_FALSE(initialized);
    world.StepSeconds(0.1);
    EXPECT_TRUE(initialized);

    // Now about 1.15 s in, past the change at 1.0 that brings the network back but before focus is
    // lost at 2.0. The next step, to about 2.15 s, passes that too.
    world.StepSeconds(0.6);
    EXPECT_EQ(engine::Application::internetReachability,
              engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(engine::Application::isFocused);
    world.StepSeconds(1.0);
    EXPECT_FALSE(engine::Application::isFocused);
    // The engine holds a pointer to this local object, which is destroyed before the world, so it
    // has to be taken out first.
    world.engine().RemoveSystem(&system);
}

}  // namespace
}  // namespace platform
