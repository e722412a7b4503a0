#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

// A wheel of a Rigidbody (on the body's object or a descendant): a ray-cast suspension with a simple tyre.
// It has no collision shape of its own; it is skipped by queries and never raises contacts.
//
// Geometry. The suspension hangs from `center` (local point of the wheel's transform) down the transform's
// -up axis. The wheel centre moves between `center` (fully compressed) and `suspensionDistance` below it
// (fully extended). Each fixed step a ray of length suspensionDistance + radius is cast from `center` against
// the colliders the body's layer collides with (not the body's own).
//
// Suspension. compression x = how far the wheel is pushed up from full extension (0..suspensionDistance),
// speed = how fast it is being pushed up (the body's velocity at the contact along -axis). Force along the
// suspension axis, applied at the contact point, never pulling:
//   F = sprungMass * g * (axis . up) + spring * (x - targetPosition * suspensionDistance) + damper * speed
// so that a body at rest sits with each wheel at its target position. sprungMass is the share of the body's
// mass this wheel carries: the smallest set of shares that adds up to the mass and balances about the centre
// of mass (equal shares for a symmetric car, mass / count when the wheels cannot balance it).
//
// Tyre. With v the body's velocity at the contact point, the ground frame (forward = the wheel's forward
// turned by steerAngle about the axis, sideways = its right, both on the ground plane) and omega the wheel's
// spin (rad/s, rolling forward positive):
//   forward slip  s = (omega * radius - v.forward) / max(|v.forward|, 1)
//   sideways slip a = atan2(v.sideways, |v.forward|)
//   grip limits   Fx_max = F * grip(forwardFriction, s),  Fy_max = F * grip(sidewaysFriction, a), where grip
//   is
//                 the curve's extremum value while |slip| <= extremumSlip (a gripping tyre can carry up to
//                 its peak) and the curve beyond it (a sliding tyre carries less)
//   longitudinal  the force that makes the tyre roll without slip by the end of the step given the motor
//                 torque, the wheel's inertia (mass * radius^2 / 2) and the body's effective mass at the
//                 contact shared among the grounded wheels; brake torque adds a force towards standstill (at
//                 most brakeTorque / radius, never past zero); wheelDampingRate slows omega (N·m·s)
//   lateral       the force that cancels the sideways velocity at the contact in one step, on the same
//                 shared effective mass
// both clipped to the friction ellipse (Fx/Fx_max)^2 + (Fy/Fy_max)^2 <= 1; omega then follows the applied
// force. In the air omega follows the motor, brake and damping torques alone. rpm = omega * 60 / (2 pi).
// A body that fell asleep resting on its wheels stays asleep (wheels keep their last state) until a wheel
// gets motor torque or something else wakes the body.
class WheelCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float value);
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value) { center_ = value; }
    float suspensionDistance() const { return suspensionDistance_; }
    void SetSuspensionDistance(float value);
    const JointSpring& suspensionSpring() const { return spring_; }
    void SetSuspensionSpring(const JointSpring& value);
    float mass() const { return wheelMass_; }
    void SetMass(float kg);
    float wheelDampingRate() const { return dampingRate_; }
    void SetWheelDampingRate(float value);
    float forceAppPointDistance() const { return forceAppPointDistance_; }  // metres above the contact point
    void SetForceAppPointDistance(float value) { forceAppPointDistance_ = value; }
    const WheelFrictionCurve& forwardFriction() const { return forwardFriction_; }
    void SetForwardFriction(const WheelFrictionCurve& value) { forwardFriction_ = value; }
    const WheelFrictionCurve& sidewaysFriction() const { return sidewaysFriction_; }
    void SetSidewaysFriction(const WheelFrictionCurve& value) { sidewaysFriction_ = value; }

    float motorTorque = 0.0f;  // N·m, positive drives forward
    float brakeTorque = 0.0f;  // N·m, >= 0
    float steerAngle = 0.0f;   // degrees about the suspension axis, positive turns right

    float rpm() const { return omega_ * 9.5492966f; }
    bool isGrounded() const { return grounded_; }
    float sprungMass() const { return sprungMass_; }
    // Compression of the suspension (0 fully extended .. suspensionDistance), from the last fixed step.
    float compression() const { return compression_; }

    // World pose of the wheel: its centre on the suspension and its rotation (steer and spin included).
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The contact of the last fixed step; false (hit untouched) while the wheel is in the air.
    bool GetGroundHit(WheelHit& hit) const;
    // Kept for authored data; the suspension is always solved once per fixed step.
    void ConfigureVehicleSubsteps(float speedThreshold, int stepsBelowThreshold, int stepsAboveThreshold) {
        (void)speedThreshold, (void)stepsBelowThreshold, (void)stepsAboveThreshold;
    }

    ShapeInfo shapeInfo() const override;

private:
    friend class PhysicsWorld;
    float radius_ = 0.5f;
    Vector3 center_;
    float suspensionDistance_ = 0.3f;
    JointSpring spring_;
    float wheelMass_ = 20.0f;
    float dampingRate_ = 0.25f;
    float forceAppPointDistance_ = 0.0f;
    WheelFrictionCurve forwardFriction_{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction_{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // State written by the world each fixed step.
    float omega_ = 0.0f;
    float spinDegrees_ = 0.0f;
    float compression_ = 0.0f;
    float sprungMass_ = 0.0f;
    bool grounded_ = false;
    bool hadContact_ = false;  // last step's compression is valid for the damper
    WheelHit hit_;
    Ref<Collider> hitCollider_;
};

}  // namespace engine
