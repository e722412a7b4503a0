/*
 * Implements the non-inline Vector4 operations, treating w as an ordinary fourth component in
 * lengths, interpolation and projection.
 */
#include "engine/math/Vector4.h"

#include <cassert>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector4::operator[](int i) {
    assert(i >= 0 && i < 4);
    switch (i) {
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            return x;
    }
}

float Vector4::operator[](int i) const {
    // Reuses the switch of the mutable overload; the value is copied out and nothing is written.
    return const_cast<Vector4&>(*this)[i];
}

Vector4 Vector4::normalized() const {
    const float mag = magnitude();
    // A length of at most kEpsilon yields zero instead of a division that would magnify rounding
    // noise.
    return mag > kEpsilon ? *this / mag : zero();
}

Vector4 Vector4::Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    const Vector4 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // Returns target itself once it is within reach, which also avoids dividing by a zero
    // distance. From zero to (0, 0, 0, 4), a step of 1 gives w = 1.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector4 Vector4::Project(const Vector4& v, const Vector4& onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < 1e-15f) return zero();
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ')';
}

}  // namespace engine
