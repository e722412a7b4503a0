/*
 * Joins the weapon table and the sound table to the combat templates. BuildPool creates the pool
 * object and fills its list of tagged templates, while the other two functions pass table values
 * to a pistol or a missile.
 */
#include "gameplay/combat/CombatSetup.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/CombatPrefabs.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/combat/WeaponTable.h"

namespace MetroSandbox {

GenericObjectPool* CombatSetup::BuildPool(engine::Scene& scene, const WeaponTable& table,
                                          const Sounds& sounds) {
    BulletScript::ConfigureLayers();
    engine::GameObject* object = scene.CreateGameObject("GenericObjectPool");
    // The pool's list is still empty when the component is attached; the add calls below fill it
    // before the pool is returned.
    auto* pool = object->AddComponent<GenericObjectPool>();
    auto add = [&](const char* tag, engine::Prefab prefab) {
        GenericObjectPool::Pool p;
        p.tag = tag;
        p.prefab = std::move(prefab);
        if (const PoolSize* size = table.PoolOf(tag)) {
            p.size = size->size;
            p.capacity = size->capacity;
        } else {
            p.size = 8;
            p.capacity = 32;
        }
        pool->pools.push_back(std::move(p));
    };
    add("Bullet", CombatPrefabs::Bullet(sounds));
    // Both impacts use one template in different tints. Their tags are those the player and enemy
    // bullets name for their impacts.
    add("FireImpact", CombatPrefabs::Impact(engine::Color(1.0f, 0.8f, 0.4f)));
    add("EnemyBullet", CombatPrefabs::EnemyBullet(sounds, table.enemyBulletDamage));
    add("ImpactParticle", CombatPrefabs::Impact(engine::Color(1.0f, 0.45f, 0.3f)));
    return pool;
}

void CombatSetup::ConfigurePistol(FireScript& fire, const WeaponTable& table, const Sounds& sounds) {
    table.Apply(fire);
    // The stats are already applied here, so without a sound table the pistol still works and
    // keeps the clips it had.
    if (!sounds) return;
    fire.firingSoundEffect = sounds->Find("pistol_shot");
    fire.emptySoundEffect = sounds->Find("pistol_empty");
    fire.reloadSoundEffect = sounds->Find("pistol_reload");
}

engine::Prefab CombatSetup::MissileTemplate(const WeaponTable& table, const Sounds& sounds) {
    return CombatPrefabs::Missile(sounds, table.missileDamage);
}

}  // namespace MetroSandbox
