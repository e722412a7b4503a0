/*
 * Builds planes from a point or three points, intersects them with rays and prints them.
 */
#include "engine/math/Plane.h"

#include <cmath>
#include <ostream>

namespace engine {

// The distance uses the normalised normal_, so normal_ must stay declared before distance_ in the
// class.
Plane::Plane(const Vector3& inNormal, const Vector3& inPoint)
    : normal_(inNormal.normalized()), distance_(-Vector3::Dot(normal_, inPoint)) {}

Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal_(Vector3::Cross(b - a, c - a).normalized()), distance_(-Vector3::Dot(normal_, a)) {}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float vdot = Vector3::Dot(ray.direction(), normal_);
    // Putting origin + t * direction into the plane equation gives t = ndot / vdot. From 5 above
    // an upward-facing plane, looking straight down, that is -5 / -1 = 5.
    const float ndot = -Vector3::Dot(ray.origin(), normal_) - distance_;
    if (std::fabs(vdot) < 1e-6f) {
        enter = 0.0f;
        return false;
    }
    enter = ndot / vdot;
    return enter > 0.0f;
}

std::ostream& operator<<(std::ostream& os, const Plane& p) {
    return os << "(normal:" << p.normal() << ", distance:" << p.distance() << ')';
}

}  // namespace engine
