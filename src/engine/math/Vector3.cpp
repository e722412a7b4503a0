/*
 * Implements the Vector3 operations that need square roots, trigonometry or guards against tiny
 * lengths. The turning functions split each vector into a length and a unit direction, rotate the
 * direction through TurnTowards and multiply the length back in; vectors too short to have a
 * direction are handled by straight-line movement instead. Projection, plane projection and
 * orthonormalisation build on one another in that order. The functions hold no state between
 * calls, so SmoothDamp keeps its velocity in a variable of the caller.
 */
#include "engine/math/Vector3.h"

#include <cassert>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector3::operator[](int i) {
    assert(i >= 0 && i < 3);
    switch (i) {
        case 1:
            return y;
        case 2:
            return z;
        default:
            return x;
    }
}

float Vector3::operator[](int i) const {
    // The cast lets both overloads share one switch; the element is just read and copied, so the
    // const object is not modified.
    return const_cast<Vector3&>(*this)[i];
}

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero();
}

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

namespace {

// Some unit vector perpendicular to the unit vector n.
Vector3 AnyPerpendicular(const Vector3& n) {
    Vector3 p = Vector3::Cross(n, Vector3::up());
    // Cross(n, up) shrinks to nothing as n nears vertical. Below a sine of about 1e-3 the X axis
    // is used, which is then almost perpendicular to n and gives a well-conditioned result.
    if (p.sqrMagnitude() < 1e-6f) p = Vector3::Cross(n, Vector3::right());
    return p.normalized();
}

// Turns the unit vector `from` towards unit `to` by `radians` in their common plane (about an arbitrary
// perpendicular axis when they are opposite). Works in double so small angles stay accurate.
Vector3 TurnTowards(const Vector3& from, const Vector3& to, double radians) {
    Vector3 axis = Vector3::Cross(from, to);
    // For unit vectors the squared cross product is the squared sine of the angle, so 1e-12 means
    // a sine of 1e-6. Parallel and opposite directions both land here, and the sign of the dot
    // product tells them apart.
    if (axis.sqrMagnitude() < 1e-12f) {
        if (Vector3::Dot(from, to) > 0.0f) return from;  // same direction: nothing to turn through
        axis = AnyPerpendicular(from);
    }
    axis = axis.normalized();
    // Rodrigues with axis perpendicular to from: from * cos + (axis x from) * sin.
    const Vector3 ortho = Vector3::Cross(axis, from);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    return Vector3(static_cast<float>(from.x * c + ortho.x * s), static_cast<float>(from.y * c + ortho.y * s),
                   static_cast<float>(from.z * c + ortho.z * s));
}

}  // namespace

// Example: a = (2, 0, 0), b = (0, 4, 0), t = 0.5 turns 45 of the 90 degrees and gives length 3,
// about (2.12, 2.12, 0).
Vector3 Vector3::SlerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    const float magA = a.magnitude();
    const float magB = b.magnitude();
    if (magA < kEpsilon || magB < kEpsilon) return LerpUnclamped(a, b, t);
    const Vector3 dirA = a / magA;
    const Vector3 dirB = b / magB;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos would
    // return NaN.
    const double angle = std::acos(Mathf::Clamp(static_cast<double>(Dot(dirA, dirB)), -1.0, 1.0));
    const float mag = magA + (magB - magA) * t;
    return TurnTowards(dirA, dirB, angle * t) * mag;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // The zero test prevents a division by zero below. A negative step moves away from target, so
    // its square must not count as reach: at distance 1 a step of -2 would otherwise snap to
    // target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::RotateTowards(const Vector3& current, const Vector3& target, float maxDegreesDelta,
                               float maxMagnitudeDelta) {
    const float magCurrent = current.magnitude();
    const float magTarget = target.magnitude();
    if (magCurrent < kEpsilon || magTarget < kEpsilon) return MoveTowards(current, target, maxMagnitudeDelta);
    const Vector3 dirCurrent = current / magCurrent;
    const Vector3 dirTarget = target / magTarget;
    const float angle = Angle(dirCurrent, dirTarget);
    const float mag = Mathf::MoveTowards(magCurrent, magTarget, maxMagnitudeDelta);
    // Within the allowed angle the exact target direction is used, so a turn of 45 degrees allowed
    // over a gap of 30 does not overshoot.
    if (angle <= maxDegreesDelta) return dirTarget * mag;
    return TurnTowards(dirCurrent, dirTarget, static_cast<double>(maxDegreesDelta) * Mathf::Deg2Rad) * mag;
}

Vector3 Vector3::ClampMagnitude(const Vector3& v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
    return v;
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    // A zero dot product keeps the positive sign, so opposite vectors give +180.
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::Project(const Vector3& v, const Vector3& onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < kEpsilonNormalSqrt) return zero();
    // Dividing by the squared length means onNormal need not be unit: v = (3, 4, 0) on (2, 0, 0)
    // gives 6 / 4 = 1.5, hence (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(const Vector3& inDirection, const Vector3& inNormal) {
    // inNormal must be unit length, but its sign does not matter: (1, -1, 0) against (0, 1, 0)
    // gives (1, 1, 0).
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    // The normal must be final first, because the tangent is made perpendicular to it.
    normal = normal.normalized();
    if (normal == zero()) normal = forward();
    tangent = ProjectOnPlane(tangent, normal).normalized();
    if (tangent == zero()) tangent = AnyPerpendicular(normal);
}

Vector3 Vector3::SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN step is refused too.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Rational approximation of exp(-x), which stays between 0 and 1 for positive x, however long
    // the step.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    const Vector3 originalTarget = target;
    // Limits the gap the spring sees: maxSpeed 10 and smoothTime 0.3 let it pull over at most 3
    // units.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    const Vector3 clampedTarget = current - change;
    const Vector3 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector3 output = clampedTarget + (change + temp) * decay;
    // Never pass the target: land on it and stop.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

}  // namespace engine
