/*
 * Holds a sphere's local centre and radius, reporting each change through MarkShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    center_ = value;
    MarkShapeChanged();
}
void SphereCollider::SetRadius(float value) {
    // A negative radius loses its sign: -2 becomes 2.
    radius_ = std::fabs(value);
    MarkShapeChanged();
}
Collider::ShapeInfo SphereCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Sphere;
    i.center = center_;
    i.radius = radius_;
    return i;
}

}  // namespace engine
