/*
 * Takes a missile from launch to explosion. Start sets off the arming routine and a lifetime
 * limit, and the first collision marks the missile spent, leaves the effects behind and, for
 * certain tags, hands over to AreaDamage. Tags are tested on the collider's own object and on its
 * rigid body's object, so a compound body is recognised whichever of the two carries the tag.
 * AreaDamage gathers distinct victims first and hurts them afterwards, then adds their number to
 * the shared CombatStats.
 */
#include "gameplay/combat/MissileScript.h"

#include <algorithm>
#include <any>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/player/Human.h"

namespace MetroSandbox {

using engine::GameObject;
using engine::Vector3;

namespace {

// The rigid body's object stands for the whole body, so several colliders of one car reduce to the
// same pointer; a collider without a rigid body stands for itself.
GameObject* BodyObject(engine::Collider& collider) {
    if (engine::Rigidbody* body = collider.attachedRigidbody()) return &body->gameObject();
    return &collider.gameObject();
}

bool Tagged(engine::Collider& collider, std::string_view tag) {
    return collider.gameObject().CompareTag(tag) || BodyObject(collider)->CompareTag(tag);
}

// Climbs from the collider's object towards the root, so the nearest Human wins; null when no
// ancestor has one.
Human* HumanAbove(engine::Collider& collider) {
    for (engine::Transform* t = &collider.transform(); t != nullptr; t = t->parent())
        if (Human* human = t->gameObject().GetComponent<Human>()) return human;
    return nullptr;
}

}  // namespace

void MissileScript::Awake() {
    if (!rb) rb = GetComponentInChildren<engine::Rigidbody>(true);
    if (!missileCollider) missileCollider = GetComponentInChildren<engine::Collider>(true);
}

void MissileScript::Start() {
    StartCoroutine(Arm());
    engine::Object::Destroy(&gameObject(), kLifeSeconds);
}

engine::Routine MissileScript::Arm() {
    co_await engine::WaitForSeconds(kArmSeconds);
    if (engine::Collider* c = missileCollider.get()) c->SetEnabled(true);
    if (engine::Rigidbody* body = rb.get()) body->SetUseGravity(false);
}

void MissileScript::OnCollisionEnter(engine::Collision& collision) {
    // The flag is raised before any effect, so a further contact of the same missile cannot
    // explode, count or hurt again.
    if (exploded_) return;
    exploded_ = true;
    const Vector3 centre = transform().position();
    if (explosionPrefab.valid()) engine::Instantiate(explosionPrefab, centre, engine::Quaternion::identity());
    if (engine::Transform* trail = particle_following.get()) {
        // Detaching has to come before the missile is destroyed, which would take a child trail
        // with it.
        trail->SetParent(nullptr, true);
        for (auto* ps : trail->gameObject().GetComponentsInChildren<engine::ParticleSystem>(true)) ps->Stop();
        engine::Object::Destroy(&trail->gameObject(), kTrailLingerSeconds);
    }
    ++CombatStats::Get().missiles;
    if (engine::Collider* hit = collision.collider) {
        if (Tagged(*hit, "Ground") || Tagged(*hit, "Enemy") || Tagged(*hit, "Character") ||
            Tagged(*hit, "Car"))
            AreaDamage(centre);
    }
    engine::Object::Destroy(&gameObject());
}

int MissileScript::AreaDamage(const Vector3& centre) const {
    std::vector<Human*> humans;
    std::vector<GameObject*> cars;
    for (engine::Collider* c : engine::Physics::OverlapSphere(centre, kBlastRadius)) {
        if (!c || &c->gameObject() == &gameObject()) continue;
        // The people tags are tried first: a collider that matches one but has no Human above it
        // is dropped, not tried as a car.
        if (Tagged(*c, "Enemy") || Tagged(*c, "Character")) {
            Human* human = HumanAbove(*c);
            if (human && std::find(humans.begin(), humans.end(), human) == humans.end())
                humans.push_back(human);
        } else if (Tagged(*c, "Car")) {
            GameObject* car = BodyObject(*c);
            if (std::find(cars.begin(), cars.end(), car) == cars.end()) cars.push_back(car);
        }
    }
    // Each victim once, after the search: damage can end a character's colliders.
    for (Human* human : humans) CombatStats::DamageForPlayer(*human, DamagePower, Vector3::zero());
    for (GameObject* car : cars)
        car->SendMessage("GetDamage", std::any(DamagePower), engine::SendMessageOptions::DontRequireReceiver);
    // Counts those found, not those hurt: three people and one car give 4, even if the car has no
    // receiver for the message.
    const int victims = static_cast<int>(humans.size() + cars.size());
    CombatStats::Get().missileVictims += victims;
    return victims;
}

}  // namespace MetroSandbox
