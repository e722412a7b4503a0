#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::FromMatrix(const Matrix4x4& m) {
    // Each plane is a sum or difference of the matrix's last row with one of the others (clip-space
    // conditions -w <= x <= w and so on, written in world coordinates).
    const Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    const Vector4 raw[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = raw[i];
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        f.planes_[static_cast<std::size_t>(i)] =
            length > 1e-12f ? Vector4(p.x / length, p.y / length, p.z / length, p.w / length)
                            : Vector4(0, 0, 0, 1);
    }
    return f;
}

float Frustum::Distance(Plane p, const Vector3& point) const {
    const Vector4& q = planes_[p];
    return q.x * point.x + q.y * point.y + q.z * point.z + q.w;
}

bool Frustum::Contains(const Vector3& point) const {
    for (int i = 0; i < 6; ++i)
        if (Distance(static_cast<Plane>(i), point) < 0.0f) return false;
    return true;
}

bool Frustum::Intersects(const Bounds& box) const {
    const Vector3 c = box.center();
    const Vector3 e = box.extents();
    for (const Vector4& q : planes_) {
        // The box's reach towards the plane's normal: its corner farthest inside.
        const float reach = std::fabs(q.x) * e.x + std::fabs(q.y) * e.y + std::fabs(q.z) * e.z;
        if (q.x * c.x + q.y * c.y + q.z * c.z + q.w + reach < 0.0f) return false;
    }
    return true;
}

bool Frustum::Intersects(const Vector3& center, float radius) const {
    for (int i = 0; i < 6; ++i)
        if (Distance(static_cast<Plane>(i), center) < -radius) return false;
    return true;
}

}  // namespace engine
