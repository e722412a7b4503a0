/*
 * Holds a capsule's local shape values and copies them into a ShapeInfo on request; a setter that
 * stores a value also calls MarkShapeChanged.
 */
#include "engine/physics/CapsuleCollider.h"

#include <cmath>
#include <string>

#include "engine/log/Debug.h"

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}
void CapsuleCollider::SetRadius(float value) {
    radius_ = std::fabs(value);
    MarkShapeChanged();
}
void CapsuleCollider::SetHeight(float value) {
    height_ = std::fabs(value);
    MarkShapeChanged();
}
void CapsuleCollider::SetDirection(int axis) {
    // Checked before anything is stored, so a refused axis leaves the shape unmarked and the log
    // can name the direction still in force.
    if (axis < 0 || axis > 2) {
        Debug::LogError("Physics: capsule direction " + std::to_string(axis) + " is not 0, 1 or 2; kept " +
                        std::to_string(direction_));
        return;
    }
    direction_ = axis;
    MarkShapeChanged();
}
Collider::ShapeInfo CapsuleCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Capsule;
    i.center = center_;
    i.radius = radius_;
    i.height = height_;
    i.direction = direction_;
    return i;
}

}  // namespace engine
