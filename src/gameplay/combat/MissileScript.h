#pragma once
// MissileScript: a missile fired by the helicopter's and the airplane's gun (the gun gives its rigid body an
// impulse). Its collider starts disabled so the missile clears the launcher: 0.1 s after it starts the
// collider is enabled and gravity switched off, and the missile destroys itself 6 s after starting if it
// hits nothing.
//
// On its first collision it explodes: a copy of explosionPrefab at its position; the trail
// (particle_following) is detached so it stays behind, stops emitting and is removed a few seconds later;
// when what it hit is tagged "Ground", "Enemy", "Character" or "Car", everything within kBlastRadius takes
// DamagePower: each character (a Human under a collider tagged "Enemy" or "Character") once, and each car
// (tag "Car", through the message "GetDamage" with an int that the car's controller answers) once, however
// many of its colliders are in range. Then the missile is destroyed. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class Collision;
class Rigidbody;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class MissileScript : public engine::Component {
public:
    static constexpr float kBlastRadius = 15.0f;  // metres
    static constexpr float kArmSeconds = 0.1f;    // until the collider is enabled
    static constexpr float kLifeSeconds = 6.0f;   // destroyed unexploded after this
    static constexpr float kTrailLingerSeconds = 3.0f;

    engine::Prefab explosionPrefab;
    int DamagePower = 25;
    engine::Ref<engine::Transform> particle_following;
    engine::Ref<engine::Collider> missileCollider;  // disabled in the template
    engine::Ref<engine::Rigidbody> rb;

    void Awake() override;
    void Start() override;
    void OnCollisionEnter(engine::Collision& collision) override;

    // Damages what lies within kBlastRadius of `centre` (each character and car once); returns how many.
    int AreaDamage(const engine::Vector3& centre) const;
    bool exploded() const { return exploded_; }

private:
    engine::Routine Arm();
    bool exploded_ = false;
};

}  // namespace MetroSandbox
