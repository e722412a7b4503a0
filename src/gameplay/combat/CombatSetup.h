#pragma once
// CombatSetup: puts the weapons' scene data in place for a gameplay scene: the object pool with the bullet
// and impact templates and the sizes of the weapon table, and each pistol's stats and sounds. PlayerRig
// uses it for every scene with a player. Main thread only.

#include <memory>

#include "engine/core/Prefab.h"

namespace engine {
class AudioClipLibrary;
class Scene;
}  // namespace engine

namespace MetroSandbox {

class FireScript;
class GenericObjectPool;
struct WeaponTable;

class CombatSetup {
public:
    using Sounds = std::shared_ptr<const engine::AudioClipLibrary>;

    // A "GenericObjectPool" object in `scene` with the pools "Bullet", "FireImpact", "EnemyBullet" and
    // "ImpactParticle" sized by `table` (a tag the table leaves out gets a size of 8 and a capacity of 32).
    static GenericObjectPool* BuildPool(engine::Scene& scene, const WeaponTable& table, const Sounds& sounds);
    // The pistol's stats from `table` (by its weapontype), a full magazine, and its shot and reload sounds.
    static void ConfigurePistol(FireScript& fire, const WeaponTable& table, const Sounds& sounds);
    // The missile template the flown vehicles' guns fire.
    static engine::Prefab MissileTemplate(const WeaponTable& table, const Sounds& sounds);
};

}  // namespace MetroSandbox
