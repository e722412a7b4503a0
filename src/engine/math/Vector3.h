#pragma once
// A 3D vector of floats: positions (metres), directions, velocities, Euler angles (degrees).
// Conventions: left-handed, X right, Y up, Z forward; so Cross(right, up) == forward. Angles in degrees.
// Two vectors compare equal when they are closer than 1e-5 (squared distance below 1e-10).
// `normalized()` of a vector of length at most 1e-5 is zero.
// Constants are static functions: Vector3::zero(), Vector3::forward(), ...

#include <cmath>
#include <iosfwd>

#include "engine/math/Vector2.h"

namespace engine {

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    static constexpr float kEpsilon = 1e-5f;
    static constexpr float kEpsilonNormalSqrt = 1e-15f;

    constexpr Vector3() = default;
    constexpr Vector3(float xIn, float yIn, float zIn) : x(xIn), y(yIn), z(zIn) {}
    constexpr Vector3(float xIn, float yIn) : x(xIn), y(yIn), z(0.0f) {}
    // From a 2D vector: (v.x, v.y, zIn).
    constexpr explicit Vector3(const Vector2& v, float zIn = 0.0f) : x(v.x), y(v.y), z(zIn) {}

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }
    static constexpr Vector3 positiveInfinity() {
        return {__builtin_huge_valf(), __builtin_huge_valf(), __builtin_huge_valf()};
    }
    static constexpr Vector3 negativeInfinity() {
        return {-__builtin_huge_valf(), -__builtin_huge_valf(), -__builtin_huge_valf()};
    }

    // Index 0..2 is x, y, z; any other index is a programming error (asserts; x in release builds).
    float& operator[](int i);
    float operator[](int i) const;

    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    Vector3 normalized() const;
    void Normalize() { *this = normalized(); }
    void Set(float newX, float newY, float newZ) {
        x = newX;
        y = newY;
        z = newZ;
    }
    void Scale(const Vector3& s) {
        x *= s.x;
        y *= s.y;
        z *= s.z;
    }
    // (x, y), dropping z.
    constexpr Vector2 xy() const { return {x, y}; }

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Approximate: closer than 1e-5.
    bool operator==(const Vector3& o) const { return (*this - o).sqrMagnitude() < kEpsilon * kEpsilon; }
    bool operator!=(const Vector3& o) const { return !(*this == o); }

    static constexpr float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static float Magnitude(const Vector3& v) { return v.magnitude(); }
    static constexpr float SqrMagnitude(const Vector3& v) { return v.sqrMagnitude(); }
    static Vector3 Normalize(const Vector3& v) { return v.normalized(); }
    // t clamped to [0, 1].
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
    static constexpr Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Spherical interpolation: the direction turns at a constant rate while the length is interpolated
    // linearly. t clamped to [0, 1]. Opposite vectors turn about an arbitrary perpendicular axis.
    static Vector3 Slerp(const Vector3& a, const Vector3& b, float t);
    static Vector3 SlerpUnclamped(const Vector3& a, const Vector3& b, float t);
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
    // Turns current towards target by at most maxDegreesDelta and changes its length by at most
    // maxMagnitudeDelta.
    static Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                                 float maxMagnitudeDelta);
    static Vector3 ClampMagnitude(const Vector3& v, float maxLength);
    // Unsigned angle in degrees, [0, 180]; 0 when either vector is (near) zero.
    static float Angle(const Vector3& from, const Vector3& to);
    // Angle in degrees, (-180, 180], signed by the side of `axis` that Cross(from, to) lies on:
    // SignedAngle(forward, right, up) == +90 (a positive turn about Y, as a positive yaw).
    static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
    // Projection onto the line through onNormal (zero when onNormal is (near) zero).
    static Vector3 Project(const Vector3& v, const Vector3& onNormal);
    // v minus its component along planeNormal.
    static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
    static Vector3 Reflect(const Vector3& inDirection, const Vector3& inNormal);
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static constexpr Vector3 Min(const Vector3& a, const Vector3& b) {
        return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
    }
    static constexpr Vector3 Max(const Vector3& a, const Vector3& b) {
        return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
    }
    // Makes normal unit length and tangent unit length and perpendicular to it (Gram-Schmidt). A zero normal
    // becomes forward; a tangent parallel to the normal is replaced by some perpendicular.
    static void OrthoNormalize(Vector3& normal, Vector3& tangent);
    // Critically damped spring, as Mathf::SmoothDamp, on the vector as a whole (maxSpeed caps its length).
    // deltaTime is the caller's step (Time::deltaTime); a step <= 0 returns current unchanged.
    static Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                              float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vector3 operator*(float s, const Vector3& v) {
    return v * s;
}
std::ostream& operator<<(std::ostream& os, const Vector3& v);

// Explicit conversions between the 2D and 3D vectors: z is dropped, or set to 0.
constexpr Vector2 ToVector2(const Vector3& v) {
    return {v.x, v.y};
}
constexpr Vector3 ToVector3(const Vector2& v) {
    return {v.x, v.y, 0.0f};
}

}  // namespace engine
