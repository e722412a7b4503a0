/*
 * Hands out random spawn positions and walk targets from two lists of scene points. Both getters
 * choose through Pick, and both share warned_, so only the first failed pick of either kind is
 * logged.
 */
#include "gameplay/hud/CityPointsManager.h"

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"

namespace MetroSandbox {

engine::Ref<CityPointsManager> CityPointsManager::Instance;

namespace {

// Points that are gone are filtered out before the draw, so they cannot be picked: four live
// points give Range(0, 3).
engine::Transform* Pick(const std::vector<engine::Ref<engine::Transform>>& points) {
    std::vector<engine::Transform*> live;
    live.reserve(points.size());
    for (const auto& p : points)
        if (engine::Transform* t = p.get()) live.push_back(t);
    if (live.empty()) return nullptr;
    return live[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(live.size()) - 1))];
}

}  // namespace

void CityPointsManager::Awake() {
    Instance = this;
}

// A newer manager may have taken the slot, and must keep it.
void CityPointsManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

engine::Vector3 CityPointsManager::GetRandomSpawnPoint() {
    engine::Transform* point = Pick(SpawnPoints);
    if (!point) {
        if (!warned_) engine::Debug::LogWarning("CityPointsManager: no spawn points; using the origin");
        warned_ = true;
        return engine::Vector3::zero();
    }
    // A point at x = 10 gives an x between 8.5 and 11.5.
    engine::Vector3 p = point->position();
    p.x += engine::Random::Range(-kSpawnSpread, kSpawnSpread);
    p.z += engine::Random::Range(-kSpawnSpread, kSpawnSpread);
    return p;
}

engine::Transform* CityPointsManager::GetRandomTargetPoint() {
    engine::Transform* point = Pick(TargetPoints);
    if (!point && !warned_) {
        engine::Debug::LogWarning("CityPointsManager: no target points");
        warned_ = true;
    }
    return point;
}

}  // namespace MetroSandbox
