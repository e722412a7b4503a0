#pragma once
// An axis-aligned box: a centre and extents (half the size), in metres. Contains and Intersects include the
// faces. A box with negative extents is not normalised; build boxes with SetMinMax or Encapsulate.

#include <iosfwd>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Bounds {
public:
    Bounds() = default;
    // From a centre and a full size.
    Bounds(const Vector3& center, const Vector3& size) : center_(center), extents_(size * 0.5f) {}

    const Vector3& center() const { return center_; }
    const Vector3& extents() const { return extents_; }
    Vector3 size() const { return extents_ * 2.0f; }
    Vector3 min() const { return center_ - extents_; }
    Vector3 max() const { return center_ + extents_; }
    void SetCenter(const Vector3& c) { center_ = c; }
    void SetExtents(const Vector3& e) { extents_ = e; }
    void SetSize(const Vector3& s) { extents_ = s * 0.5f; }
    void SetMin(const Vector3& v) { SetMinMax(v, max()); }
    void SetMax(const Vector3& v) { SetMinMax(min(), v); }
    void SetMinMax(const Vector3& min, const Vector3& max);

    // Grows the box to hold point, or the whole of other.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Adds amount to the size along every axis (half of it on each side); a negative amount shrinks it.
    void Expand(float amount);
    void Expand(const Vector3& amount);

    bool Contains(const Vector3& point) const;
    bool Intersects(const Bounds& other) const;
    // The point of the box closest to point (point itself when inside).
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance from point to the box (0 inside).
    float SqrDistance(const Vector3& point) const;
    // True when the ray meets the box; distance is where it enters (0 when the origin is inside).
    bool IntersectRay(const Ray& ray) const;
    bool IntersectRay(const Ray& ray, float& distance) const;

    bool operator==(const Bounds& o) const { return center_ == o.center_ && extents_ == o.extents_; }
    bool operator!=(const Bounds& o) const { return !(*this == o); }

private:
    Vector3 center_;
    Vector3 extents_;
};

std::ostream& operator<<(std::ostream& os, const Bounds& b);

}  // namespace engine
