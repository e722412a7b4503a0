/*
 * Implements the 2D vector operations that need square roots, angles or guards against tiny
 * lengths. Functions that divide by a length or its square test it first and return a fallback
 * such as zero or the target. The static functions return new vectors; SmoothDamp also updates the
 * caller's velocity, which must be passed back in on the next step.
 */
#include "engine/math/Vector2.h"

#include <cassert>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

float& Vector2::operator[](int i) {
    assert(i >= 0 && i < 2);
    return i == 1 ? y : x;
}

float Vector2::operator[](int i) const {
    assert(i >= 0 && i < 2);
    return i == 1 ? y : x;
}

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero();
}

Vector2 Vector2::Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // Equal points return early because there is no direction to normalise. From (0, 0) to (3, 4),
    // a delta of 2 gives (1.2, 1.6) and one of 5 or more gives the target; a negative delta skips
    // the second test and moves away.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(const Vector2& v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    if (sqrMag > maxLength * maxLength) return v / std::sqrt(sqrMag) * maxLength;
    return v;
}

float Vector2::Angle(const Vector2& from, const Vector2& to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < kEpsilonNormalSqrt) return 0.0f;
    // Rounding can push the quotient just past 1 or -1, where acos would return NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(const Vector2& from, const Vector2& to) {
    const float unsignedAngle = Angle(from, to);
    // The sign of the 2D cross product gives the turning direction: (1, 0) to (0, 1) has cross 1
    // and yields +90, the reverse yields -90.
    const float cross = from.x * to.y - from.y * to.x;
    return cross < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector2 Vector2::Project(const Vector2& v, const Vector2& onNormal) {
    const float sqrMag = onNormal.sqrMagnitude();
    if (sqrMag < kEpsilonNormalSqrt) return zero();
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector2 Vector2::Reflect(const Vector2& inDirection, const Vector2& inNormal) {
    // Holds for a unit-length normal: (1, -1) against (0, 1) has dot -1 and becomes (1, 1).
    return inDirection - inNormal * (2.0f * Dot(inNormal, inDirection));
}

Vector2 Vector2::SmoothDamp(const Vector2& current, const Vector2& target, Vector2& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
    // Written as a negation so that a NaN step also returns here, with currentVelocity unchanged.
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector2 change = current - target;
    const Vector2 originalTarget = target;
    // Capping the remaining offset limits the speed, so the spring chases the nearer clampedTarget
    // while the overshoot test still uses the real target.
    change = ClampMagnitude(change, maxSpeed * smoothTime);
    const Vector2 clampedTarget = current - change;
    const Vector2 temp = (currentVelocity + change * omega) * deltaTime;
    currentVelocity = (currentVelocity - temp * omega) * decay;
    Vector2 output = clampedTarget + (change + temp) * decay;
    // Never pass the target: land on it and stop.
    if (Dot(originalTarget - current, output - originalTarget) > 0.0f) {
        output = originalTarget;
        currentVelocity = zero();
    }
    return output;
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace engine
