#pragma once

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

namespace engine {

class PhysicsWorld;

// A body moved by its scene's physics world. Its colliders are those on its object and on descendants that
// have no nearer Rigidbody. After each fixed step the world writes the body's pose into its Transform; a pose
// set on the Transform by game code teleports the body at the next step (velocity kept).
//
// Each fixed step of dt seconds a non-kinematic, awake body integrates, in this order:
//   v += (gravity if useGravity) * dt + accumulated forces / mass * dt + accumulated velocity changes
//   w += accumulated torques through the inverse world inertia * dt + accumulated angular velocity changes
//   v *= max(0, 1 - drag * dt);   w *= max(0, 1 - angularDrag * dt)     (the damping rule)
//   |w| is capped at maxAngularVelocity; frozen axes (constraints) are zeroed
// then contacts are solved and the pose advances with the new velocities.
//
// A kinematic body is not moved by forces, gravity or contacts; it follows its Transform (or MovePosition /
// MoveRotation), pushing dynamic bodies out of its way with the velocity of that motion. A Transform jump of
// more than 2 m or 45 degrees in one step is a teleport (no velocity). A body that stops being kinematic
// starts at rest.
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void SetMass(float kg);  // values <= 0 are raised to 1e-7 kg (logged)
    float drag() const { return drag_; }
    void SetDrag(float value);  // 1/s, >= 0
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float value);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void SetInterpolation(RigidbodyInterpolation value) { interpolation_ = value; }
    CollisionDetectionMode collisionDetectionMode() const { return detectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float radPerSecond);

    // Centre of mass in the object's local space (before scale). Computed from the colliders' volumes until
    // set; ResetCenterOfMass goes back to the computed one.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    // Linear velocity (m/s, world) and angular velocity (rad/s, world axes).
    Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    // Pose of the body (the object's world pose as physics sees it).
    Vector3 position() const;
    Quaternion rotation() const;
    // Moves a kinematic body to the pose by the next step, with the velocity that motion implies; on a
    // non-kinematic body it teleports.
    void MovePosition(const Vector3& worldPosition);
    void MoveRotation(const Quaternion& worldRotation);

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition,
                            ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition` fading linearly to zero at `radius` (no fade when radius is 0),
    // applied at the body's closest point; `upwardsModifier` lowers the apparent centre of the explosion.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float radius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Velocity of the body at a world point (linear plus angular about the centre of mass).
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;
    Vector3 GetRelativePointVelocity(const Vector3& localPoint) const;

    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Changed();  // pushes the settings into the world's body

    PhysicsWorld* world_ = nullptr;
    void* record_ = nullptr;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool customCenterOfMass_ = false;
    Vector3 centerOfMass_;  // local, before scale; valid when customCenterOfMass_
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode detectionMode_ = CollisionDetectionMode::Discrete;
    // Velocities set while not in a world (kept for when it joins one).
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace engine
