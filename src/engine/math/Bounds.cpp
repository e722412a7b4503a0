/*
 * Grows an axis-aligned box and answers containment, overlap, distance and ray queries on it. Only
 * centre and extents are stored, so Encapsulate derives the corners, widens them and converts back
 * through SetMinMax. The queries work on the derived corners, with SqrDistance building on
 * ClosestPoint.
 */
#include "engine/math/Bounds.h"

#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

// Corners are taken as given, so a minimum above the maximum on an axis leaves a negative extent
// there.
void Bounds::SetMinMax(const Vector3& minV, const Vector3& maxV) {
    extents_ = (maxV - minV) * 0.5f;
    center_ = minV + extents_;
}

void Bounds::Encapsulate(const Vector3& point) {
    SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

void Bounds::Expand(float amount) {
    extents_ += Vector3::one() * (amount * 0.5f);
}

void Bounds::Expand(const Vector3& amount) {
    extents_ += amount * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    const Vector3 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
    return lo.x <= ohi.x && hi.x >= olo.x && lo.y <= ohi.y && hi.y >= olo.y && lo.z <= ohi.z && hi.z >= olo.z;
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
    return Vector3::Min(Vector3::Max(p, min()), max());
}

float Bounds::SqrDistance(const Vector3& p) const {
    return (ClosestPoint(p) - p).sqrMagnitude();
}

bool Bounds::IntersectRay(const Ray& ray) const {
    float distance;
    return IntersectRay(ray, distance);
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Slab test: intersect the ray's parameter interval with each axis' pair of faces.
    distance = 0.0f;
    const Vector3 lo = min(), hi = max();
    const Vector3& o = ray.origin();
    const Vector3& d = ray.direction();
    double tEnter = -INFINITY;
    double tExit = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        const double oa = o[axis], da = d[axis], loA = lo[axis], hiA = hi[axis];
        // A ray parallel to this pair of faces never crosses them, and dividing by da would blow
        // up. It misses if it starts outside them; otherwise the axis sets no limit.
        if (std::fabs(da) < 1e-12) {
            if (oa < loA || oa > hiA) return false;
            continue;
        }
        double t1 = (loA - oa) / da;
        double t2 = (hiA - oa) / da;
        // A ray heading down the axis meets the high face first, so the swap keeps t1 as the
        // entry.
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::fmax(tEnter, t1);
        tExit = std::fmin(tExit, t2);
        if (tExit < tEnter) return false;
    }
    // A negative exit puts the whole box behind the origin. A negative entry alone means the
    // origin is inside, which gives 0. From x = -3 along +x, a box spanning -1 to 1 has entry 2
    // and exit 4, so distance is 2.
    if (tExit < 0.0) return false;
    distance = static_cast<float>(std::fmax(tEnter, 0.0));
    return true;
}

std::ostream& operator<<(std::ostream& os, const Bounds& b) {
    return os << "Center: " << b.center() << ", Extents: " << b.extents();
}

}  // namespace engine
