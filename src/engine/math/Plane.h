#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0. The normal is unit length (normalised
// when set) and points to the plane's positive side; `distance` is the signed distance from the plane to the
// origin along the normal, so a plane through point q has distance -Dot(normal, q).

#include <iosfwd>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

class Plane {
public:
    Plane() = default;
    Plane(const Vector3& inNormal, float d) : normal_(inNormal.normalized()), distance_(d) {}
    Plane(const Vector3& inNormal, const Vector3& inPoint);
    // Through three points, normal = Cross(b - a, c - a) normalised (clockwise when seen from the positive
    // side in this left-handed space). Collinear points give a zero normal.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    const Vector3& normal() const { return normal_; }
    float distance() const { return distance_; }
    void SetNormal(const Vector3& n) { normal_ = n.normalized(); }
    void SetDistance(float d) { distance_ = d; }
    void SetNormalAndPosition(const Vector3& inNormal, const Vector3& inPoint) {
        *this = Plane(inNormal, inPoint);
    }

    // Signed distance from the plane to point (positive on the normal's side).
    float GetDistanceToPoint(const Vector3& point) const { return Vector3::Dot(normal_, point) + distance_; }
    // True when point is strictly on the positive side.
    bool GetSide(const Vector3& point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(const Vector3& a, const Vector3& b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(const Vector3& point) const {
        return point - normal_ * GetDistanceToPoint(point);
    }

    // Intersects the ray with the plane. Returns true with enter = distance along the ray when it hits in
    // front of the origin. A ray parallel to the plane returns false with enter = 0; a plane behind the ray
    // returns false with enter the negative distance.
    bool Raycast(const Ray& ray, float& enter) const;

    void Flip() {
        normal_ = -normal_;
        distance_ = -distance_;
    }
    Plane flipped() const { return Plane(-normal_, -distance_); }
    // Moves the plane by translation.
    void Translate(const Vector3& translation) { distance_ -= Vector3::Dot(normal_, translation); }

private:
    Vector3 normal_ = Vector3::up();
    float distance_ = 0.0f;
};

std::ostream& operator<<(std::ostream& os, const Plane& p);

}  // namespace engine
