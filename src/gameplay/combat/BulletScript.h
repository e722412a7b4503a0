#pragma once
// BulletScript: a pooled bullet, fired by the player's pistols (FireScript) and by shooter enemies. It
// implements IPooledObject: every hand-out from the pool resets it (OnObjectSpawn) before the shooter
// writes its values.
//
// Flight. A bullet is a swept projectile: at every physics step it casts a sphere of `radius` along the way
// it will travel in that step and takes the first thing in the way as its hit, so a fast bullet never passes
// through a thin or moving target. Without a rigid body (the shipped templates) the bullet moves itself by
// its own velocity; with one (a template that has a Rigidbody and a collider) the body carries it and its
// collision contacts count as hits too. Casts ignore trigger volumes, the shooter's own body (`shooter`)
// and the layers outside `hitLayers`.
//
// Hit, once (`hasCollided` latches the first): an enemy bullet hurts only the player (tag "Player"), by the
// damage its shooter gave it (EnemyShooted), or `enemydamagepower` when the shooter gave none; a player
// bullet damages a character (a Human on an object tagged "Character" or "Enemy", or below one) by
// `damagePower` at the hit point, and a car tagged "AICar" through the message "GetDamage" (an int) that the
// car's controller answers. Then the impact effect comes from `impactParticlePoolTag` at the hit, facing
// along the surface normal, and goes back to its pool 2 s later; ImpactSFX plays; the bullet stops and
// returns to its pool 0.1 s later.
//
// Life: a bullet that hits nothing returns to its pool `bulletLifeTime` seconds after it was handed out.
// Being switched off stops both timers. Timers count game time at physics steps. Main thread only.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "gameplay/combat/IPooledObject.h"

namespace engine {
class AudioClip;
class Collider;
class Collision;
class GameObject;
class Rigidbody;
}  // namespace engine

namespace MetroSandbox {

class BulletScript : public engine::Component, public IPooledObject {
public:
    // Layers of the shipped bullets: they never collide with each other, and the player's bullets pass the
    // player's own layer.
    static constexpr int kPlayerBulletLayer = 9;
    static constexpr int kEnemyBulletLayer = 10;
    // Names the bullet layers and sets their rows of the collision matrix (idempotent).
    static void ConfigureLayers();

    float bulletLifeTime = 5.0f;  // seconds
    int damagePower = 0;          // written by the gun per shot
    int enemydamagepower = 2;     // damage to the player when the shooter gave none
    std::shared_ptr<const engine::AudioClip> ImpactSFX;
    bool isEnemyBullet = false;
    std::string poolTag;
    std::string impactParticlePoolTag;
    float bulletSpeed = 50.0f;  // m/s
    bool hasCollided = false;
    engine::Ref<engine::Rigidbody> rb;

    float radius = 0.05f;                     // metres, of the swept sphere
    float mass = 0.8f;                        // kg, for impulses on a bullet without a rigid body
    int hitLayers = ~0;                       // layers it can hit (the bullet layers are never hit)
    engine::Ref<engine::GameObject> shooter;  // never hit by its own bullet

    void SetPoolTag(const std::string& tag) { poolTag = tag; }
    void SetImpactParticlePoolTag(const std::string& tag) { impactParticlePoolTag = tag; }
    void SetBulletSpeed(float speed) { bulletSpeed = speed; }
    void OnObjectSpawn() override;
    // Makes this an enemy bullet that hurts the player by `Damage`.
    void EnemyShooted(int Damage);

    // The bullet's velocity (its rigid body's when it has one).
    engine::Vector3 velocity() const;
    void SetVelocity(const engine::Vector3& value);
    // A push of `impulse` newton-seconds: the velocity changes by impulse / mass.
    void AddImpulse(const engine::Vector3& impulse);

    void Awake() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;

    // Returns the bullet to its pool now (or only switches it off without a pool or tag).
    void ReturnToPool();
    bool lifeTimerRunning() const { return lifeTimerRunning_; }

    // What the bullet last hit (for tests and the report): the object, and the point.
    engine::GameObject* lastHitObject() const { return lastHit_.get(); }
    const engine::Vector3& lastHitPoint() const { return lastHitPoint_; }

private:
    struct Defaults {
        int damagePower = 0;
        int enemydamagepower = 2;
        std::string poolTag;
        std::string impactParticlePoolTag;
        float bulletSpeed = 50.0f;
        float bulletLifeTime = 5.0f;
        int hitLayers = ~0;
    };

    void Hit(engine::Collider* collider, bool hasContact, const engine::Vector3& point,
             const engine::Vector3& normal);
    void DealDamage(engine::Collider* collider, const engine::Vector3& point);
    bool IsShooter(const engine::Collider& collider) const;

    Defaults defaults_;
    engine::Ref<engine::Collider> collider_;
    engine::Vector3 velocity_;  // without a rigid body
    bool lifeTimerRunning_ = false;
    double lifeEndsAt_ = 0.0;
    bool returnPending_ = false;
    double returnAt_ = 0.0;
    engine::Ref<engine::GameObject> lastHit_;
    engine::Vector3 lastHitPoint_;
};

}  // namespace MetroSandbox
