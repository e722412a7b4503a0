#pragma once
// The templates of what the weapons fire and leave behind, built from primitives and particles:
//   Bullet        a player bullet (layer PlayerBullet): a bright slug with a short streak behind it, its
//                 BulletScript returning to "Bullet" with impacts from "FireImpact"
//   EnemyBullet   the same in red (layer EnemyBullet), returning to "EnemyBullet", impacts "ImpactParticle"
//   Impact        sparks and a puff of dust that play each time the copy is switched on (pooled)
//   Missile       a rocket on a rigid body (continuous collision) with its collider disabled until armed, a
//                 smoke trail (particle_following) and MissileScript exploding into Explosion
//   Explosion     fire and smoke, the blast sound (ExplosionScript) and DestroyYourSelf after 3 s
// Sounds come from `sounds` (the combat sound table: "pistol_shot", "bullet_impact", "explosion", ...); a
// missing clip plays nothing. Main thread only.

#include <memory>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"

namespace engine {
class AudioClipLibrary;
}

namespace MetroSandbox {

class CombatPrefabs {
public:
    using Sounds = std::shared_ptr<const engine::AudioClipLibrary>;

    static engine::Prefab Bullet(const Sounds& sounds);
    static engine::Prefab EnemyBullet(const Sounds& sounds, int enemyDamage = 2);
    static engine::Prefab Impact(const engine::Color& sparks);
    static engine::Prefab Explosion(const Sounds& sounds);
    static engine::Prefab Missile(const Sounds& sounds, int damage = 25);

    // The combat sound table (resource "combat/CombatSounds"); an empty table, with a warning, when missing.
    static Sounds LoadSounds();
};

}  // namespace MetroSandbox
