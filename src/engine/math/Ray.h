#pragma once
// A half-line from origin along a unit direction (metres). The direction is normalised when set; a zero
// direction stays zero and every point of such a ray is its origin.

#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

class Ray {
public:
    Ray() = default;
    Ray(const Vector3& origin, const Vector3& direction)
        : origin_(origin), direction_(direction.normalized()) {}

    const Vector3& origin() const { return origin_; }
    const Vector3& direction() const { return direction_; }
    void SetOrigin(const Vector3& origin) { origin_ = origin; }
    void SetDirection(const Vector3& direction) { direction_ = direction.normalized(); }

    // origin + direction * distance.
    Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

private:
    Vector3 origin_;
    Vector3 direction_ = Vector3::forward();
};

std::ostream& operator<<(std::ostream& os, const Ray& r);

}  // namespace engine
