/*
 * Fills traffic up to a target count and moves far or stuck cars to places near the focus. Update
 * runs two timers, one for the statistics and one for Check. Check counts the cars, collects the
 * usable spawners and spends a limited number of moves, first on new cars, then on recycling. Both
 * steps walk the same shuffled list with one shared position, so an entry is used at most once per
 * check.
 */
#include "traffic/TrafficDensity.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "traffic/CarAIController.h"
#include "traffic/TrafficStats.h"
#include "traffic/carspawnerscript.h"

void TrafficDensity::Update() {
    const float dt = engine::Time::deltaTime;
    sampleTimer_ += dt;
    if (sampleTimer_ >= 1.0f) {
        // Subtracting keeps the overshoot, so samples average one per second. After a frame of 2.5
        // s one sample is taken now and the next in the following frame. The check timer below
        // drops its overshoot instead.
        sampleTimer_ -= 1.0f;
        TrafficStats::Sample(engine::Time::time);
    }
    checkTimer_ += dt;
    if (checkTimer_ < checkInterval) return;
    checkTimer_ = 0.0f;
    Check();
}

int TrafficDensity::TargetCars() const {
    if (carsByQuality.empty()) return std::max(0, maxCars);
    // A level past the list takes its last entry: with three entries, level 5 reads index 2. The
    // empty list has to return first, because the clamp would otherwise have an upper bound of -1,
    // below its lower one.
    const int level =
        std::clamp(engine::QualitySettings::GetQualityLevel(), 0, static_cast<int>(carsByQuality.size()) - 1);
    return std::max(0, carsByQuality[static_cast<std::size_t>(level)]);
}

// The focus object comes first, then the main camera. With neither, `out` is left untouched and
// Check does nothing.
bool TrafficDensity::FocusPosition(engine::Vector3& out) const {
    if (engine::Transform* f = focus.get()) {
        out = f->position();
        return true;
    }
    if (engine::Camera* camera = engine::Camera::main()) {
        out = camera->transform().position();
        return true;
    }
    return false;
}

// Decides by distance and view frame only, so a point behind a building still counts as in sight.
// Without a main camera nothing does, and beyond `hiddenDistance` a point counts as hidden even
// when it is in the frame.
bool TrafficDensity::InSight(const engine::Vector3& point) const {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector3 eye = camera->transform().position();
    if (engine::Vector3::Distance(eye, point) > hiddenDistance) return false;
    const engine::Vector3 v = camera->WorldToViewportPoint(point);
    // The picture spans 0 to 1 on both axes. The margin of 0.15 covers a car whose centre is just
    // outside while its body still shows, and z > 0 rules out points behind the camera.
    return v.z > 0.0f && v.x > -0.15f && v.x < 1.15f && v.y > -0.15f && v.y < 1.15f;
}

std::vector<carspawnerscript*> TrafficDensity::FreeSpawnersNear(const engine::Vector3& at) const {
    std::vector<carspawnerscript*> out;
    for (carspawnerscript* s : carspawnerscript::Active()) {
        if (s->isDestroyed() || s->cars.empty()) continue;
        const engine::Vector3 p = s->transform().position();
        const float d = engine::Vector3::Distance(p, at);
        // These tests come first so that the overlap query in LaneClear runs only for spawners at
        // a usable distance and out of sight.
        if (d < spawnMinDistance || d > spawnMaxDistance || InSight(p)) continue;
        if (!s->RefreshCanSpawn() || !LaneClear(*s)) continue;
        out.push_back(s);
    }
    // A seeded shuffle: spread the cars over the spawners, the same way in every run.
    for (std::size_t i = out.size(); i > 1; --i) {
        // Swaps the last open place with one drawn from the places up to it: for four entries the
        // bounds are 0 to 3, 0 to 2, then 0 to 1.
        const int j = engine::Random::Range(0, static_cast<int>(i) - 1);
        std::swap(out[i - 1], out[static_cast<std::size_t>(j)]);
    }
    return out;
}

bool TrafficDensity::LaneClear(const carspawnerscript& spawner) const {
    // The spawner's volume only covers the car it makes: a car arriving from behind, or one just ahead,
    // would be run into by (or run into) the new one.
    const engine::Transform& t = spawner.transform();
    // The centre is shifted by half the difference so that the box reaches exactly kClearBehind
    // back and kClearAhead forward. With 6 and 10, say, it lies 2 ahead with a half length of 8,
    // from -6 to 10. In height it spans 0.1 to 1.9 above the spawner, which keeps it off a flat
    // road.
    const engine::Vector3 centre =
        t.position() + t.up() * 1.0f + t.forward() * ((kClearAhead - kClearBehind) * 0.5f);
    const engine::Vector3 half{1.8f, 0.9f, (kClearAhead + kClearBehind) * 0.5f};
    for (engine::Collider* c : engine::Physics::OverlapBox(
             centre, half, t.rotation(), engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
        if (c->attachedRigidbody() || dynamic_cast<engine::CharacterController*>(c)) return false;
    return true;
}

void TrafficDensity::Check() {
    engine::Vector3 at;
    if (!FocusPosition(at)) return;
    // A copy: moving a car switches it off and on, which changes the registry.
    std::vector<engine::Ref<CarAIController>> cars;
    int alive = 0;
    for (CarAIController* car : CarAIController::Active()) {
        if (car->isDestroyed()) continue;
        // Counts taxis and paused cars as well, although the recycling below passes them over.
        ++alive;
        cars.emplace_back(car);
    }
    int pending = 0;  // cars the spawners are still to release of their own
    for (const carspawnerscript* s : carspawnerscript::Active())
        if (!s->isDestroyed() && !s->cars.empty())
            pending += std::max(0, s->numberOfCarsToSpawn - s->spawned());

    std::vector<carspawnerscript*> free = FreeSpawnersNear(at);
    std::size_t nextSpawner = 0;
    int moves = movesPerCheck;
    const int target = TargetCars();
    while (alive + pending < target && moves > 0 && nextSpawner < free.size()) {
        if (free[nextSpawner++]->SpawnCar()) {
            ++alive;
            TrafficStats::CountReplaced();
        }
        // A failed spawn also costs a move and its spawner, so the loop ends even when no spawner
        // delivers.
        --moves;
    }
    for (const auto& ref : cars) {
        if (moves <= 0 || nextSpawner >= free.size()) break;
        CarAIController* car = ref.get();
        // Taxis, paused cars, cars not driven by the AI and cars in the middle of a reset stay
        // where they are. The Ref is tested too, in case the car is gone since it was copied.
        if (!car || car->taxiMode || car->aiPausedByPlayer || !car->isCarControlledByAI || car->isResetting)
            continue;
        const engine::Vector3 p = car->transform().position();
        const bool far = engine::Vector3::Distance(p, at) > keepRadius;
        const bool stuck = car->standingSeconds() > stuckRecycleSeconds ||
                           engine::Time::time - car->lastMovedTime() > jamRecycleSeconds;
        if (!far && !stuck) continue;
        // A far or stuck car is left in place while the player could see it vanish; a later check
        // can take it. Its new place was tested for sight when the spawner list was made.
        if (InSight(p)) continue;
        free[nextSpawner++]->Recycle(*car);
        TrafficStats::CountRecycled();
        --moves;
    }
}
