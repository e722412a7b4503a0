/*
 * Stores a box's local centre and edge lengths and hands them out as a ShapeInfo.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}
void BoxCollider::SetSize(const Vector3& value) {
    // Signs are dropped: (-1, 2, 3) is kept as (1, 2, 3).
    size_ = Vector3(std::fabs(value.x), std::fabs(value.y), std::fabs(value.z));
    MarkShapeChanged();
}
Collider::ShapeInfo BoxCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Box;
    i.center = center_;
    i.size = size_;
    return i;
}

}  // namespace engine
