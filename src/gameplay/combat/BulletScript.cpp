/*
 * Carries a bullet from its hand-out to its return. Awake copies the template's values into
 * defaults_, OnObjectSpawn restores them, and the shooter's writes must follow that restore. The
 * sweep in FixedUpdate and the contacts in OnCollisionEnter both end in Hit, where hasCollided
 * admits the first and drops the rest. Hit deals the damage, freezes the bullet and sets a
 * deadline, which FixedUpdate polls before it calls ReturnToPool.
 */
#include "gameplay/combat/BulletScript.h"

#include <algorithm>
#include <any>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/combat/CombatSound.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/PlayerRig.h"

namespace MetroSandbox {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kImpactReturnSeconds = 2.0f;
constexpr float kHitReturnSeconds = 0.1f;
// Bits 9 and 10, 512 + 1024 = 1536; FixedUpdate takes them out of its mask whatever hitLayers
// says.
constexpr int kBulletLayers =
    (1 << BulletScript::kPlayerBulletLayer) | (1 << BulletScript::kEnemyBulletLayer);

// The object a collider stands for: its body's when it has one, else its own.
GameObject* HitObject(engine::Collider& collider) {
    if (engine::Rigidbody* body = collider.attachedRigidbody()) return &body->gameObject();
    return &collider.gameObject();
}

bool IsCharacterTag(const GameObject& object) {
    return object.CompareTag("Character") || object.CompareTag("Enemy");
}

// The Human of a hit: on the collider's object or the nearest ancestor that carries one.
Human* HumanOf(engine::Collider& collider, GameObject** carrier) {
    for (engine::Transform* t = &collider.transform(); t != nullptr; t = t->parent()) {
        // The carrier is written only when a Human is found, so callers must test the result
        // before they use it.
        if (Human* human = t->gameObject().GetComponent<Human>()) {
            *carrier = &t->gameObject();
            return human;
        }
    }
    return nullptr;
}

}  // namespace

void BulletScript::ConfigureLayers() {
    engine::LayerMask::SetLayerName(kPlayerBulletLayer, "PlayerBullet");
    engine::LayerMask::SetLayerName(kEnemyBulletLayer, "EnemyBullet");
    // Covers 9-9, 9-10 and 10-10 in either order. Each bullet's Awake comes through here, so pairs
    // already ignored are left alone.
    for (int a : {kPlayerBulletLayer, kEnemyBulletLayer})
        for (int b : {kPlayerBulletLayer, kEnemyBulletLayer})
            if (!engine::Physics::GetIgnoreLayerCollision(a, b)) engine::Physics::IgnoreLayerCollision(a, b);
    if (!engine::Physics::GetIgnoreLayerCollision(kPlayerBulletLayer, PlayerRig::kPlayerLayer))
        engine::Physics::IgnoreLayerCollision(kPlayerBulletLayer, PlayerRig::kPlayerLayer);
}

void BulletScript::Awake() {
    ConfigureLayers();
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    // A bullet on a rigid body: on a phone its body uses discrete contacts (the sweep above them keeps it
    // from passing through anything).
    if (engine::Rigidbody* body = rb.get(); body && engine::Application::isMobilePlatform())
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Discrete);
    collider_ = GetComponent<engine::Collider>();
    // The reset values are those held at Awake; a field changed on this instance later is
    // overwritten at the next hand-out.
    defaults_.damagePower = damagePower;
    defaults_.enemydamagepower = enemydamagepower;
    defaults_.poolTag = poolTag;
    defaults_.impactParticlePoolTag = impactParticlePoolTag;
    defaults_.bulletSpeed = bulletSpeed;
    defaults_.bulletLifeTime = bulletLifeTime;
    defaults_.hitLayers = hitLayers;
}

void BulletScript::OnObjectSpawn() {
    // Everything a shot or a hit changed goes back to the template's values; the shooter writes its own
    // values after this.
    damagePower = defaults_.damagePower;
    enemydamagepower = defaults_.enemydamagepower;
    poolTag = defaults_.poolTag;
    impactParticlePoolTag = defaults_.impactParticlePoolTag;
    bulletSpeed = defaults_.bulletSpeed;
    bulletLifeTime = defaults_.bulletLifeTime;
    hitLayers = defaults_.hitLayers;
    isEnemyBullet = false;
    shooter.reset();
    hasCollided = false;
    lastHit_.reset();
    returnPending_ = false;
    velocity_ = Vector3::zero();
    // Undoes Hit, which left the collider off and the body kinematic; a reused bullet would
    // otherwise make no contacts and not fly.
    if (engine::Collider* c = collider_.get()) c->SetEnabled(true);
    if (engine::Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
    }
    lifeTimerRunning_ = true;
    // The end is fixed here from the template's life time, so a bulletLifeTime written afterwards
    // does not move it.
    lifeEndsAt_ = engine::Time::time + bulletLifeTime;
}

// Call after OnObjectSpawn, which clears isEnemyBullet. A Damage of zero or less makes DealDamage
// fall back to enemydamagepower.
void BulletScript::EnemyShooted(int Damage) {
    damagePower = Damage;
    isEnemyBullet = true;
}

Vector3 BulletScript::velocity() const {
    if (engine::Rigidbody* body = rb.get()) return body->velocity();
    return velocity_;
}

void BulletScript::SetVelocity(const Vector3& value) {
    if (engine::Rigidbody* body = rb.get())
        body->SetVelocity(value);
    else
        velocity_ = value;
}

void BulletScript::AddImpulse(const Vector3& impulse) {
    if (engine::Rigidbody* body = rb.get()) {
        body->AddForce(impulse, engine::ForceMode::Impulse);
        return;
    }
    // With the default mass of 0.8, an impulse of 40 adds 50 m/s. The floor keeps a zero mass from
    // dividing by zero.
    velocity_ += impulse / std::max(mass, 1e-4f);
}

void BulletScript::OnDisable() {
    lifeTimerRunning_ = false;
    returnPending_ = false;
}

// Climbs from the collider to the root, so a collider on any child of the shooter counts as the
// shooter. With no shooter set, nothing is exempt.
bool BulletScript::IsShooter(const engine::Collider& collider) const {
    const GameObject* own = shooter.get();
    if (!own) return false;
    for (const engine::Transform* t = &collider.transform(); t != nullptr; t = t->parent())
        if (&t->gameObject() == own) return true;
    return false;
}

void BulletScript::FixedUpdate() {
    const double now = engine::Time::time;
    if (!hasCollided) {
        const float dt = engine::Time::deltaTime;
        const Vector3 v = velocity();
        const float speed = v.magnitude();
        const float step = speed * dt;
        // A resting bullet has no direction, and v / speed would divide by zero. At 50 m/s, a 0.02
        // s step sweeps 1 m.
        if (step > 1e-6f) {
            const Vector3 direction = v / speed;
            const Vector3 from = transform().position();
            // A layer must pass both hitLayers and this layer's row of the collision matrix. That
            // is how a player bullet skips the player's layer even when hitLayers is ~0.
            const int mask =
                hitLayers & engine::Physics::GetLayerCollisionMask(gameObject().layer) & ~kBulletLayers;
            engine::RaycastHit hit;
            if (engine::Physics::SphereCast(from, radius, direction, hit, step, mask,
                                            engine::QueryTriggerInteraction::Ignore) &&
                hit.collider != nullptr && !IsShooter(*hit.collider)) {
                // Stops the bullet where the cast met the surface, not at the end of the step.
                transform().SetPosition(from + direction * hit.distance);
                Hit(hit.collider, true, hit.point, hit.normal);
            } else if (!rb) {
                // With a rigid body the physics does the moving; a move here as well would count
                // the step twice.
                transform().SetPosition(from + v * dt);
            }
        }
    }
    if (returnPending_ && now >= returnAt_) {
        returnPending_ = false;
        ReturnToPool();
        return;
    }
    // After a hit this timer only lapses. A hit 4.95 s into a 5 s life returns the bullet at about
    // 5.05 s, not at 5 s.
    if (lifeTimerRunning_ && now >= lifeEndsAt_) {
        lifeTimerRunning_ = false;
        if (!hasCollided) ReturnToPool();
    }
}

void BulletScript::OnCollisionEnter(engine::Collision& collision) {
    if (collision.collider && IsShooter(*collision.collider)) return;
    // Without contacts the bullet's own position and the up direction stand in, and the false flag
    // makes Hit skip the impact effect.
    const bool contact = !collision.contacts.empty();
    const Vector3 point = contact ? collision.contacts[0].point : transform().position();
    const Vector3 normal = contact ? collision.contacts[0].normal : Vector3::up();
    Hit(collision.collider, contact, point, normal);
}

void BulletScript::Hit(engine::Collider* collider, bool hasContact, const Vector3& point,
                       const Vector3& normal) {
    // The sweep and a physics contact can report the same impact; only the first may deal damage.
    if (hasCollided) return;
    hasCollided = true;
    lastHitPoint_ = point;
    lastHit_ = collider ? HitObject(*collider) : nullptr;
    CombatStats& stats = CombatStats::Get();
    if (isEnemyBullet)
        ++stats.enemyBulletHits;
    else
        ++stats.bulletHits;
    if (collider) DealDamage(collider, point);

    GenericObjectPool* pool = GenericObjectPool::Get();
    if (hasContact && pool && !impactParticlePoolTag.empty()) {
        const Vector3 n = normal.sqrMagnitude() > 1e-8f ? normal.normalized() : Vector3::up();
        // LookRotation needs an up vector that is not parallel to the facing. On a floor n is (0,
        // 1, 0), so forward takes the place of up.
        const engine::Quaternion facing =
            engine::Quaternion::LookRotation(n, std::abs(n.y) > 0.9f ? Vector3::forward() : Vector3::up());
        // Set 2 cm off the surface along the normal.
        if (GameObject* effect = pool->SpawnFromPool(impactParticlePoolTag, point + n * 0.02f, facing))
            pool->ReturnToPoolAfter(impactParticlePoolTag, effect, kImpactReturnSeconds);
    }
    combat_sound::Play(ImpactSFX, 1.0f);

    if (engine::Collider* own = collider_.get()) own->SetEnabled(false);
    velocity_ = Vector3::zero();
    if (engine::Rigidbody* body = rb.get()) {
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
        body->SetIsKinematic(true);
    }
    returnPending_ = true;
    // The bullet stays frozen at the hit until this time passes, while the effect runs on its own
    // longer timer.
    returnAt_ = engine::Time::time + kHitReturnSeconds;
}

void BulletScript::DealDamage(engine::Collider* collider, const Vector3& point) {
    GameObject* object = HitObject(*collider);
    if (isEnemyBullet) {
        if (object->CompareTag("Player")) {
            if (HeroController* hero = HeroController::instance.get()) {
                // With the default enemydamagepower of 2, a damagePower of 5 costs the player 5
                // and a damagePower of 0 costs 2.
                hero->GetDamagePlayer(damagePower > 0 ? damagePower : enemydamagepower);
                ++CombatStats::Get().playerHitByEnemy;
            }
        }
        // An enemy bullet ends here whatever it struck, so characters and cars take no damage from
        // it.
        return;
    }
    GameObject* carrier = nullptr;
    Human* human = HumanOf(*collider, &carrier);
    // The body's object and the Human's object can differ, so the tag may sit on either.
    if (human && (IsCharacterTag(*object) || IsCharacterTag(*carrier))) {
        ++CombatStats::Get().targetHits;
        CombatStats::DamageForPlayer(*human, damagePower, point);
    } else if (object->CompareTag("AICar")) {
        // Counted even when no component answers the message.
        ++CombatStats::Get().targetHits;
        object->SendMessage("GetDamage", std::any(damagePower),
                            engine::SendMessageOptions::DontRequireReceiver);
    }
}

// Serves both timers and outside callers; clearing the timers first leaves no old deadline for the
// next use.
void BulletScript::ReturnToPool() {
    lifeTimerRunning_ = false;
    returnPending_ = false;
    GenericObjectPool* pool = GenericObjectPool::Get();
    if (poolTag.empty() || !pool) {
        gameObject().SetActive(false);
        return;
    }
    pool->ReturnToPool(poolTag, &gameObject());
}

}  // namespace MetroSandbox
