/*
 * Drives one rigid body in the scene's physics world. OnEnable registers it and OnDisable takes it
 * out, keeping its velocities. Settings live in the members, and those the built Bullet body
 * depends on are passed on through Changed(). Forces, impulses and move targets wait in the
 * BodyRecord shared with the world until a step uses them, while SetVelocity and
 * SetAngularVelocity write to Bullet directly. Getters read the Bullet body when there is one and
 * otherwise fall back to the members or the Transform.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

namespace {

BodyRecord* Rec(void* r) {
    return static_cast<BodyRecord*>(r);
}

// A NaN or infinite value would spread through the whole world: such inputs are refused (logged).
bool Finite(const Vector3& v, const Rigidbody& rb, const char* what) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return true;
    Debug::LogWarning(std::string("Physics: ") + what + " on '" + rb.gameObject().name +
                      "' is not a finite vector; ignored");
    return false;
}

// Null both without a record and while the record has no built body, so callers need a fallback
// for either case.
btRigidBody* BodyOf(void* r) {
    BodyRecord* b = Rec(r);
    return b ? b->body.get() : nullptr;
}

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    if (world_) world_->impl().RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    // A body that already has a world must not be registered a second time.
    if (world_) return;
    Scene* scene = gameObject().scene();
    if (!scene) {
        Debug::LogError("Physics: rigid body on '" + gameObject().name +
                        "' has no scene; it takes no part in physics");
        return;
    }
    scene->Service<PhysicsWorld>().impl().AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) {
        // Copied before RemoveBody because both getters read the live Bullet body.
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
        world_->impl().RemoveBody(*this);
    }
}

void Rigidbody::Changed() {
    if (world_) world_->impl().BodyChanged(*this);
}

void Rigidbody::SetMass(float kg) {
    // Written as a negated test so that NaN is caught along with zero and negative mass; AddForce
    // divides by mass_.
    if (!(kg > 0.0f)) {
        Debug::LogWarning("Physics: mass " + std::to_string(kg) + " on '" + gameObject().name +
                          "' raised to 1e-7 kg");
        kg = 1e-7f;
    }
    mass_ = kg;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    // NaN also becomes 0 here, as std::max keeps its first argument when the comparison fails.
    drag_ = std::max(0.0f, value);
}
void Rigidbody::SetAngularDrag(float value) {
    angularDrag_ = std::max(0.0f, value);
}
void Rigidbody::SetUseGravity(bool value) {
    useGravity_ = value;
    // A sleeping body is not integrated, so without this it would hang in place after gravity is
    // turned on.
    WakeUp();
}
void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic_ == value) return;
    if (!value) {
        velocity_ = Vector3::zero();
        angularVelocity_ = Vector3::zero();
    }
    isKinematic_ = value;
    Changed();
}
void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    Changed();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    detectionMode_ = value;
    Changed();
}
void Rigidbody::SetMaxAngularVelocity(float radPerSecond) {
    maxAngularVelocity_ = std::max(0.0f, radPerSecond);
}

Vector3 Rigidbody::centerOfMass() const {
    if (customCenterOfMass_) return centerOfMass_;
    BodyRecord* b = Rec(record_);
    if (!b) return Vector3::zero();
    // Pending collider or body changes can move the computed centre, so they are built before
    // comOffset is read.
    world_->impl().Flush();
    Vector3 s = transform().lossyScale();
    // comOffset includes the scale, so dividing gives the local value: 1.0 at scale 2 returns 0.5.
    // An axis scaled to nearly zero gives 0 instead of a division by zero.
    auto div = [](float a, float d) { return std::fabs(d) > 1e-6f ? a / d : 0.0f; };
    return Vector3(div(b->comOffset.x, s.x), div(b->comOffset.y, s.y), div(b->comOffset.z, s.z));
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    customCenterOfMass_ = true;
    centerOfMass_ = local;
    Changed();
}

void Rigidbody::ResetCenterOfMass() {
    customCenterOfMass_ = false;
    Changed();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (world_) world_->impl().Flush();
    // Bullet places a body's origin at its centre of mass, so no offset is needed.
    if (btRigidBody* b = BodyOf(record_)) return FromBt(b->getWorldTransform().getOrigin());
    Transform& t = transform();
    return t.position() + t.rotation() * Vector3::Scale(t.lossyScale(), centerOfMass());
}

Vector3 Rigidbody::velocity() const {
    if (btRigidBody* b = BodyOf(record_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    if (!Finite(value, *this, "velocity")) return;
    // Flushed first so the velocity lands on the body as rebuilt, not on one about to be replaced.
    if (world_) world_->impl().Flush();
    if (btRigidBody* b = BodyOf(record_)) {
        if (isKinematic_) return;
        // The linear factor is 0 on frozen axes, which removes that part of the velocity.
        b->setLinearVelocity(ToBt(value) * b->getLinearFactor());
        b->activate(true);
        return;
    }
    velocity_ = value;
}

Vector3 Rigidbody::angularVelocity() const {
    if (btRigidBody* b = BodyOf(record_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (!Finite(value, *this, "angular velocity")) return;
    if (world_) world_->impl().Flush();
    Vector3 v = value;
    float len = v.magnitude();
    // Shortens the vector but keeps its direction: with a cap of 7, a speed of 14 is halved.
    if (len > maxAngularVelocity_ && len > 0.0f) v = v * (maxAngularVelocity_ / len);
    if (btRigidBody* b = BodyOf(record_)) {
        if (isKinematic_) return;
        b->setAngularVelocity(ToBt(v) * b->getAngularFactor());
        b->activate(true);
        return;
    }
    angularVelocity_ = v;
}

Vector3 Rigidbody::position() const {
    BodyRecord* b = Rec(record_);
    if (b && b->body && !b->dirty) {
        const btTransform& t = b->body->getWorldTransform();
        // Steps back from the centre of mass to the object's origin by the offset turned into
        // world axes. While the record is dirty the Transform is used instead.
        return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * b->comOffset;
    }
    return transform().position();
}

Quaternion Rigidbody::rotation() const {
    BodyRecord* b = Rec(record_);
    if (b && b->body && !b->dirty) return FromBt(b->body->getWorldTransform().getRotation());
    return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    if (!Finite(worldPosition, *this, "move position")) return;
    BodyRecord* b = Rec(record_);
    if (!b) {
        transform().SetPosition(worldPosition);
        return;
    }
    // A target always holds a full pose. The first move call fills the other half with the current
    // value, and a second call keeps what the first one set.
    if (!b->hasTarget) b->targetRotation = ToBt(rotation()).normalized();
    b->hasTarget = true;
    b->targetPosition = ToBt(worldPosition);
}

void Rigidbody::MoveRotation(const Quaternion& worldRotation) {
    BodyRecord* b = Rec(record_);
    if (!b) {
        transform().SetRotation(worldRotation);
        return;
    }
    if (!b->hasTarget) b->targetPosition = ToBt(position());
    b->hasTarget = true;
    b->targetRotation = ToBt(worldRotation).normalized();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (!Finite(force, *this, "force")) return;
    BodyRecord* b = Rec(record_);
    if (!b || isKinematic_) return;
    btVector3 f = ToBt(force);
    // Force modes add up in newtons and impulse modes in m/s. With a mass of 2, an acceleration of
    // 3 adds 6 N and an impulse of 10 adds 5 m/s.
    switch (mode) {
        case ForceMode::Force:
            b->force += f;
            break;
        case ForceMode::Acceleration:
            b->force += f * mass_;
            break;
        case ForceMode::Impulse:
            b->deltaV += f / mass_;
            break;
        case ForceMode::VelocityChange:
            b->deltaV += f;
            break;
    }
    if (b->body) b->body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!Finite(torque, *this, "torque")) return;
    BodyRecord* b = Rec(record_);
    if (!b || isKinematic_) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->torque += t;
            break;
        case ForceMode::Acceleration:
            b->angularAccel += t;
            break;
        case ForceMode::Impulse:
            // An angular impulse needs the inertia of the built body, so building comes first;
            // with no Bullet body it adds nothing.
            if (world_) world_->impl().Flush();
            if (b->body) {
                // Refreshes the world inertia for the current orientation before it is used to
                // turn the impulse into rad/s.
                b->body->updateInertiaTensor();
                b->deltaW += b->body->getInvInertiaTensorWorld() * t;
            }
            break;
        case ForceMode::VelocityChange:
            b->deltaW += t;
            break;
    }
    if (b->body) b->body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode) {
    // A mass-independent mode at a point is the same push scaled by the mass.
    Vector3 f = force;
    // For a mass of 2, a change of 3 m/s becomes an impulse of 6, which AddForce divides back to 3
    // m/s, while the torque gets the matching impulse.
    if (mode == ForceMode::Acceleration) {
        f = force * mass_;
        mode = ForceMode::Force;
    } else if (mode == ForceMode::VelocityChange) {
        f = force * mass_;
        mode = ForceMode::Impulse;
    }
    AddForce(f, mode);
    // The lever arm starts at the centre of mass, so a push through that point causes no spin.
    AddTorque(Vector3::Cross(worldPosition - worldCenterOfMass(), f), mode);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float radius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 com = worldCenterOfMass();
    float dist = Vector3::Distance(com, explosionPosition);
    if (radius > 0.0f && dist > radius) return;
    // Lowering the origin only tilts the push upwards; range and fading still use the real
    // distance.
    Vector3 origin = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 dir = (com - origin).normalized();
    // A centre of mass exactly at the origin has no direction, so it is pushed straight up.
    if (dir == Vector3::zero()) dir = Vector3::up();
    // With force 100, radius 10 and distance 4 the strength is 60.
    float strength = radius > 0.0f ? explosionForce * (1.0f - dist / radius) : explosionForce;
    AddForce(dir * strength, mode);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    // Spinning at (0, 2, 0), a point 1 m along x from the centre adds (0, 0, -2) to the linear
    // velocity.
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

Vector3 Rigidbody::GetRelativePointVelocity(const Vector3& localPoint) const {
    return GetPointVelocity(transform().position() +
                            transform().rotation() * Vector3::Scale(transform().lossyScale(), localPoint));
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = BodyOf(record_);
    return b && !b->isActive();
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = BodyOf(record_)) b->activate(true);
}

void Rigidbody::Sleep() {
    btRigidBody* b = BodyOf(record_);
    if (!b || isKinematic_) return;
    // Cleared first so that the body does not resume its old motion when woken.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

}  // namespace engine
