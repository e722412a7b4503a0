#pragma once
// TestWorld: an Engine on a VirtualClock with a fixed frame time (1/60 s unless given), an empty active
// scene, a captured log and a fixed wall-clock date (2024-01-15T10:00:00Z, a Monday, UTC offset 0).
//
// Creating one resets the engine's statics (Time, Application, scene registrations and listeners, prefabs,
// wall clock, the random source, and through engine::ResetHooks the settings of every other engine library
// linked in: Screen, quality, render settings, audio listener, physics settings and layer names, input
// devices and cursor, GUI state); destroying it drops the Engine (every object gets OnDisable/OnDestroy) and
// resets them again, so tests do not leak into each other. One TestWorld at a time.
//
// Misuse of the engine (a failed RUZO_CHECK, engine/core/Check.h) fails the running test, with or without a
// TestWorld: the test executables' main installs the handler (TestMain.cpp). A test of a refusal declares
// the failure it causes with an ExpectedCheck (ExpectedCheck.h).

#include <cstdint>
#include <memory>
#include <string>

#include "ScopedLogCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/log/MemoryLogSink.h"

namespace ruzo::test {

class TestWorld {
public:
    static constexpr std::int64_t kDefaultUnixSeconds = 1705312800;  // 2024-01-15T10:00:00Z

    explicit TestWorld(double frameSeconds = 1.0 / 60.0);
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::VirtualClock& clock() { return *clock_; }
    // The active scene.
    engine::Scene& scene();

    // Runs n frames; false once the application quit.
    bool Step(int n = 1);
    // Runs frames until `seconds` of clock time have passed (whole frames, at least one).
    bool StepSeconds(double seconds);
    void SetFrameTime(double frameSeconds);

    // A new root object in the active scene.
    engine::GameObject* Create(std::string name);

    // Every log line since the world was created.
    engine::MemoryLogSink& log() { return capture_.sink(); }

    // Sets the wall clock to `unixSeconds` now.
    void SetWallClock(std::int64_t unixSeconds, int utcOffsetMinutes = 0);

private:
    static void ResetStatics();

    ScopedLogCapture capture_;
    engine::VirtualClock* clock_ = nullptr;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace ruzo::test
