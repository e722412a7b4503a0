#pragma once
// Short-lived effects built from particles: the flash at a gun's muzzle, the sparks and dust where a shot
// lands, the burst of an explosion, a puff of smoke. Each is a ParticleSystem configured for its look;
// the spawned ones remove their object once their last particle has gone. Main thread only.

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Scene;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class Effects {
public:
    // A muzzle flash on `muzzle` (its +Z is the barrel's direction), still: Play() fires it once.
    static engine::ParticleSystem* AddMuzzleFlash(engine::Transform& muzzle);
    // Sparks and a puff of dust at `point` on a surface facing `normal`.
    static engine::GameObject* SpawnImpact(engine::Scene& scene, const engine::Vector3& point,
                                           const engine::Vector3& normal);
    // Fire, smoke and debris of an explosion `radius` metres across.
    static engine::GameObject* SpawnExplosion(engine::Scene& scene, const engine::Vector3& point,
                                              float radius);
    // A looping smoke plume on `at` (a damaged car, an exhaust); `rate` puffs per second.
    static engine::ParticleSystem* AddSmoke(engine::Transform& at, float rate, float size);
};

}  // namespace MetroSandbox
