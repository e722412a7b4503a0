/*
 * Brings the engine's static state to a known start, runs an Engine on a clock the test controls,
 * and clears the statics again at the end.
 */
#include "TestWorld.h"

#include "engine/core/Application.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/math/Random.h"

namespace ruzo::test {

TestWorld::TestWorld(double frameSeconds) {
    ResetStatics();
    auto clock = std::make_unique<engine::VirtualClock>(frameSeconds);
    // Kept before the move: the Engine owns the clock, so this pointer is valid only as long as
    // engine_.
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    // Has to follow ResetStatics, which resets the wall clock as well.
    engine::WallClock::Set(kDefaultUnixSeconds, 0);
}

TestWorld::~TestWorld() {
    // Goes first so that callbacks run by the teardown still find the statics as the test left
    // them, and their log lines are still captured.
    engine_.reset();
    ResetStatics();
}

void TestWorld::ResetStatics() {
    engine::Time::Reset();
    engine::Application::Reset();
    engine::SceneManager::Reset();
    engine::PrefabRegistry::Clear();
    engine::WallClock::Reset();
    engine::Random::Reset();
    engine::ResetHooks::RunAll();  // the other engine libraries linked into the test
}

engine::Scene& TestWorld::scene() {
    return engine_->activeScene();
}

bool TestWorld::Step(int n) {
    return engine_->RunFrames(n);
}

bool TestWorld::StepSeconds(double seconds) {
    return engine_->RunFor(seconds);
}

void TestWorld::SetFrameTime(double frameSeconds) {
    clock_->SetFrameTime(frameSeconds);
}

engine::GameObject* TestWorld::Create(std::string name) {
    return scene().CreateGameObject(std::move(name));
}

void TestWorld::SetWallClock(std::int64_t unixSeconds, int utcOffsetMinutes) {
    engine::WallClock::Set(unixSeconds, utcOffsetMinutes);
}

}  // namespace ruzo::test
