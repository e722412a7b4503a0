/*
 * Keeps a wheel's settings within usable ranges and turns its suspension state into a drawable
 * pose and a ground hit.
 */
#include "engine/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void WheelCollider::SetRadius(float value) {
    radius_ = std::max(0.01f, std::fabs(value));
}
void WheelCollider::SetSuspensionDistance(float value) {
    suspensionDistance_ = std::max(0.0f, value);
}
void WheelCollider::SetSuspensionSpring(const JointSpring& value) {
    spring_ = value;
    spring_.spring = std::max(0.0f, spring_.spring);
    spring_.damper = std::max(0.0f, spring_.damper);
    spring_.targetPosition = std::clamp(spring_.targetPosition, 0.0f, 1.0f);
}
void WheelCollider::SetMass(float kg) {
    wheelMass_ = std::max(0.01f, kg);
}
void WheelCollider::SetWheelDampingRate(float value) {
    dampingRate_ = std::max(0.0f, value);
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    Transform& t = transform();
    Quaternion q = t.rotation();
    Vector3 mount = t.position() + q * Vector3::Scale(t.lossyScale(), center_);
    // The wheel hangs at full travel in the air. With a distance of 0.3 and compression of 0.1 it
    // sits 0.2 below the mount.
    float drop = grounded_ ? suspensionDistance_ - compression_ : suspensionDistance_;
    position = mount - (q * Vector3::up()) * drop;
    // Steering comes before spin, so the wheel rolls about its already steered axle.
    rotation = q * Quaternion::Euler(0.0f, steerAngle, 0.0f) * Quaternion::Euler(spinDegrees_, 0.0f, 0.0f);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    // The collider is taken from hitCollider_ at call time, replacing the copied pointer.
    hit.collider = hitCollider_.get();
    return true;
}

Collider::ShapeInfo WheelCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::None;
    i.center = center_;
    i.radius = radius_;
    return i;
}

}  // namespace engine
