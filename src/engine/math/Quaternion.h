#pragma once
// A rotation as a unit quaternion (x, y, z, w), w the scalar part.
//
// Conventions: left-handed, X right, Y up, Z forward; angles in degrees. A positive angle about an axis
// turns clockwise when looking along the axis: a positive yaw (about Y) turns forward towards right, a
// positive pitch (about X) turns forward towards down.
// Euler angles (x = pitch, y = yaw, z = roll) apply Z first, then X, then Y:
//   Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)
// and eulerAngles() reads them back in [0, 360) (at +-90 pitch the roll reads 0 and the yaw carries it).
// `a * b` rotates by b first, then by a; `q * v` rotates the vector v.
// Two quaternions compare equal when they describe the same rotation (|Dot| > 1 - 1e-6), so q == -q.
// Functions that build rotations return unit quaternions; the operators do not renormalise.

#include <iosfwd>

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr float kEpsilon = 1e-6f;

    // The default quaternion is the identity.
    constexpr Quaternion() = default;
    constexpr Quaternion(float xIn, float yIn, float zIn, float wIn) : x(xIn), y(yIn), z(zIn), w(wIn) {}

    static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

    // Index 0..3 is x, y, z, w; any other index is a programming error (asserts; x in release builds).
    float& operator[](int i);
    float operator[](int i) const;

    // Rotation by z degrees about forward, then x about right, then y about up.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(const Vector3& eulerDeg);
    // The Euler angles of this rotation, each in [0, 360).
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& eulerDeg) { *this = Euler(eulerDeg); }

    // Rotation by angleDeg about axis (need not be unit length; a zero axis gives the identity).
    static Quaternion AngleAxis(float angleDeg, const Vector3& axis);
    // Angle in degrees [0, 360] and unit axis of this rotation; the identity gives 0 about right.
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    // The rotation whose forward is `forward` and whose up lies as close to `upwards` as possible.
    // A zero forward gives the identity. A forward parallel to upwards keeps a zero yaw and pitches to it
    // (straight up is pitch -90, straight down pitch +90).
    static Quaternion LookRotation(const Vector3& forward, const Vector3& upwards = Vector3::up());
    // The shortest rotation turning direction `from` onto direction `to` (identity when either is zero;
    // opposite directions turn 180 degrees about some perpendicular axis).
    static Quaternion FromToRotation(const Vector3& from, const Vector3& to);
    // The rotation that maps right, up and forward onto the given orthonormal axes (the columns of a rotation
    // matrix). Axes that are not orthonormal give the nearest rotation only approximately.
    static Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);
    void SetLookRotation(const Vector3& view, const Vector3& up = Vector3::up()) {
        *this = LookRotation(view, up);
    }
    void SetFromToRotation(const Vector3& from, const Vector3& to) { *this = FromToRotation(from, to); }

    // Spherical interpolation along the shorter arc, t clamped to [0, 1]; the result is unit length.
    static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Normalised linear interpolation along the shorter arc, t clamped to [0, 1]: cheaper than Slerp,
    // not constant speed.
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
    static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Turns from towards to by at most maxDegreesDelta (never past to; a negative value turns away).
    static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

    // The inverse rotation (conjugate over squared norm; a zero quaternion gives the identity).
    static Quaternion Inverse(const Quaternion& q);
    static constexpr float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Angle in degrees [0, 180] between two rotations.
    static float Angle(const Quaternion& a, const Quaternion& b);

    // Unit length copy; a (near) zero quaternion gives the identity.
    Quaternion normalized() const;
    void Normalize() { *this = normalized(); }
    static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
    bool operator==(const Quaternion& o) const;
    bool operator!=(const Quaternion& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Quaternion& q);

}  // namespace engine
