/*
 * Builds rotations from angles, axes, directions and bases, converts them back, and blends and
 * measures them. Many conversions widen to QuatD, compute in double, normalise and round to float
 * once at the end. LookRotation leads to FromBasis, or to FromToRotation when its up vector is no
 * help, while Slerp and RotateTowards both end in SlerpUnclamped. A quaternion and its negation
 * are the same rotation, so blending, Angle and == compensate for the sign. Inputs too short to
 * normalise generally become the identity instead of an error.
 */
#include "engine/math/Quaternion.h"

#include <cassert>
#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// Rotation arithmetic is done in double and rounded once, so chains of Euler and basis conversions stay
// within float precision of the exact result.
struct QuatD {
    double x, y, z, w;
};

QuatD ToD(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

Quaternion ToF(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

// Hamilton product: the result turns by b first and then by a.
QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

QuatD NormalizeD(const QuatD& q) {
    const double mag = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (mag < 1e-20) return {0, 0, 0, 1};
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

// The axis must already be unit length, or the result is not a unit quaternion. The half angle is
// used because a quaternion acts twice on the vector it turns.
QuatD AxisRotation(double angleDeg, double ax, double ay, double az) {
    const double half = angleDeg * (3.14159265358979323846 / 180.0) * 0.5;
    const double s = std::sin(half);
    return {ax * s, ay * s, az * s, std::cos(half)};
}

// Wraps degrees into [0, 360) after the float rounding too (and turns -0 into 0).
float WrapDegrees(double deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line makes it 270.
    deg = std::fmod(deg, 360.0);
    if (deg < 0.0) deg += 360.0;
    float f = static_cast<float>(deg) + 0.0f;
    // A tiny negative angle such as -1e-9 becomes 359.999999999, which rounds up to 360 as a float
    // and would fall outside the range.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

// A unit axis perpendicular to unit vector a, preferring the part of `up` perpendicular to a, so that turning
// a horizontal direction half way round is a turn about the vertical.
Vector3 HalfTurnAxis(const Vector3& a) {
    Vector3 axis = Vector3::up() - a * Vector3::Dot(a, Vector3::up());
    // When a is almost vertical nothing useful is left of up, so the part of right perpendicular
    // to a is used.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::right() - a * Vector3::Dot(a, Vector3::right());
    return axis.normalized();
}

}  // namespace

float& Quaternion::operator[](int i) {
    assert(i >= 0 && i < 4);
    switch (i) {
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        // Covers index 0 and, with asserts off, bad indices too.
        default:
            return x;
    }
}

float Quaternion::operator[](int i) const {
    return const_cast<Quaternion&>(*this)[i];
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    const QuatD qx = AxisRotation(xDeg, 1, 0, 0);
    const QuatD qy = AxisRotation(yDeg, 0, 1, 0);
    const QuatD qz = AxisRotation(zDeg, 0, 0, 1);
    // Read from the right: the turn about Z comes first, then X, then Y. eulerAngles assumes this
    // same order, so the two must change together.
    return ToF(Mul(Mul(qy, qx), qz));
}

Quaternion Quaternion::Euler(const Vector3& e) {
    return Euler(e.x, e.y, e.z);
}

Vector3 Quaternion::eulerAngles() const {
    const QuatD q = NormalizeD(ToD(*this));
    // Elements of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    const double r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const double r02 = 2 * (q.x * q.z + q.w * q.y);
    const double r10 = 2 * (q.x * q.y + q.w * q.z);
    const double r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const double r12 = 2 * (q.y * q.z - q.w * q.x);
    const double r20 = 2 * (q.x * q.z - q.w * q.y);
    const double r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
    // r10 and r11 are cos(pitch) times the sine and cosine of roll, so this root is the size of
    // cos(pitch). As it is never negative, pitch stays within -90..90 before wrapping: Euler(100,
    // 0, 0) comes back as (80, 180, 180), the same rotation.
    const double cosPitch = std::sqrt(r10 * r10 + r11 * r11);
    const double pitch = std::atan2(-r12, cosPitch);
    double yaw;
    double roll;
    if (cosPitch > 1e-6) {
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; report it all as yaw.
        roll = 0.0;
        // With roll fixed at 0, r20 is -sin(yaw) and r00 is cos(yaw). The pair used above is no
        // good here because both of its values shrink to nothing with cos(pitch).
        yaw = std::atan2(-r20, r00);
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angleDeg, const Vector3& axis) {
    const double mag = std::sqrt(static_cast<double>(axis.x) * axis.x + static_cast<double>(axis.y) * axis.y +
                                 static_cast<double>(axis.z) * axis.z);
    // The axis may have any usable length as it is divided by mag below; a zero axis has no
    // direction and gives no rotation.
    if (mag < 1e-12) return identity();
    return ToF(AxisRotation(angleDeg, axis.x / mag, axis.y / mag, axis.z / mag));
}

void Quaternion::ToAngleAxis(float& angleDeg, Vector3& axis) const {
    const QuatD q = NormalizeD(ToD(*this));
    // Rounding can leave w just beyond 1, where acos would return NaN.
    const double cw = Mathf::Clamp(q.w, -1.0, 1.0);
    // The angle runs from 0 to 360 and is not shortened: w = -0.7071 gives 270 degrees about the
    // stored axis.
    angleDeg = static_cast<float>(2.0 * std::acos(cw) * (180.0 / 3.14159265358979323846));
    const double s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    // Without a rotation there is no axis to recover, so a fixed unit axis is reported.
    if (s < 1e-9) {
        axis = Vector3::right();
    } else {
        axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
    }
}

Quaternion Quaternion::FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    // Columns of the rotation matrix are right, up, forward.
    const double r00 = right.x, r10 = right.y, r20 = right.z;
    const double r01 = up.x, r11 = up.y, r21 = up.z;
    const double r02 = forward.x, r12 = forward.y, r22 = forward.z;
    const double trace = r00 + r11 + r22;
    QuatD q;
    // Each branch takes a square root for one component and divides by s, four times that
    // component. The tests choose one of at least 0.5 in size for an orthonormal basis, so s is
    // not near 0. A half turn about Y has trace -1 and takes the r11 branch: s = 4, y = 1 and w =
    // 0.
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(r21 - r12) / s, (r02 - r20) / s, (r10 - r01) / s, 0.25 * s};
    } else if (r00 > r11 && r00 > r22) {
        const double s = std::sqrt(1.0 + r00 - r11 - r22) * 2.0;
        q = {0.25 * s, (r01 + r10) / s, (r02 + r20) / s, (r21 - r12) / s};
    } else if (r11 > r22) {
        const double s = std::sqrt(1.0 + r11 - r00 - r22) * 2.0;
        q = {(r01 + r10) / s, 0.25 * s, (r12 + r21) / s, (r02 - r20) / s};
    } else {
        const double s = std::sqrt(1.0 + r22 - r00 - r11) * 2.0;
        q = {(r02 + r20) / s, (r12 + r21) / s, 0.25 * s, (r10 - r01) / s};
    }
    return ToF(NormalizeD(q));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    const Vector3 z = forward.normalized();
    if (z == Vector3::zero()) return identity();
    Vector3 x = Vector3::Cross(upwards, z);
    if (x.sqrMagnitude() < 1e-10f) {
        // forward is parallel to up (or up is zero): keep a zero yaw and pitch onto forward.
        return FromToRotation(Vector3::forward(), z);
    }
    // upwards need be neither unit length nor perpendicular to forward, so x has to be normalised.
    // y is then the cross product of two perpendicular unit vectors and needs no such step.
    x = x.normalized();
    const Vector3 y = Vector3::Cross(z, x);
    return FromBasis(x, y, z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const double d =
        static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
    // For opposite directions the cross product and 1 + d both vanish, leaving nothing to
    // normalise. A perpendicular axis with w = 0 is a half turn.
    if (d < -1.0 + 1e-7) {
        const Vector3 axis = HalfTurnAxis(a);
        return {axis.x, axis.y, axis.z, 0.0f};
    }
    const double cx = static_cast<double>(a.y) * b.z - static_cast<double>(a.z) * b.y;
    const double cy = static_cast<double>(a.z) * b.x - static_cast<double>(a.x) * b.z;
    const double cz = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
    // The cross product has length sin(angle) and w is 1 + cos(angle), which stand in the same
    // ratio as the sine and cosine of the half angle. Normalising therefore gives the rotation
    // without trigonometry: at 90 degrees both are 1 and become 0.7071.
    return ToF(NormalizeD({cx, cy, cz, 1.0 + d}));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& bIn, float t) {
    const QuatD qa = NormalizeD(ToD(a));
    QuatD qb = NormalizeD(ToD(bIn));
    double dot = qa.x * qb.x + qa.y * qb.y + qa.z * qb.z + qa.w * qb.w;
    // Negating one end keeps its rotation but makes the blend take the shorter arc.
    if (dot < 0.0) {
        qb = {-qb.x, -qb.y, -qb.z, -qb.w};
        dot = -dot;
    }
    double wa;
    double wb;
    // Below about half a degree of rotation sinTheta is close to 0, so plain linear weights
    // replace the division.
    if (dot > 0.99999) {
        wa = 1.0 - t;
        wb = t;
    } else {
        const double theta = std::acos(Mathf::Clamp(dot, -1.0, 1.0));
        const double sinTheta = std::sin(theta);
        // theta is half the rotation between the ends. For ends 90 degrees apart and t = 0.5, both
        // weights are sin(22.5) / sin(45) = 0.541. A t outside 0..1 carries on along the same arc.
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return ToF(NormalizeD(
        {qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const Quaternion r(a.x + (sign * b.x - a.x) * t, a.y + (sign * b.y - a.y) * t,
                       a.z + (sign * b.z - a.z) * t, a.w + (sign * b.w - a.w) * t);
    // The blend follows a straight line and is pushed back to unit length, so the turning speed is
    // not quite even as it is with Slerp.
    return r.normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    // Avoids dividing by a zero angle in the next step.
    if (angle == 0.0f) return to.normalized();
    // With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshooting, while
    // a negative limit gives a negative t and turns away from the target.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = Dot(q, q);
    if (n < 1e-30f) return identity();
    // Dividing the conjugate by the squared length gives the true inverse for non-unit quaternions
    // too.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The angle of the relative rotation a^-1 * b, from atan2 so small angles stay accurate.
    const QuatD qa = NormalizeD(ToD(a));
    const QuatD qb = NormalizeD(ToD(b));
    const QuatD rel = Mul({-qa.x, -qa.y, -qa.z, qa.w}, qb);
    const double s = std::sqrt(rel.x * rel.x + rel.y * rel.y + rel.z * rel.z);
    // The absolute value of w treats a quaternion and its negation alike, so the result lies in
    // 0..180.
    return static_cast<float>(2.0 * std::atan2(s, std::fabs(rel.w)) * (180.0 / 3.14159265358979323846));
}

Quaternion Quaternion::normalized() const {
    const float mag = std::sqrt(Dot(*this, *this));
    // Negated so that a NaN length also gives the identity.
    if (!(mag > 1e-20f)) return identity();
    return {x / mag, y / mag, z / mag, w / mag};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    // The same product as Mul, but in float and not normalised, so long chains slowly drift from
    // unit length.
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    // v + w * t + q.xyz x t, with t = 2 * (q.xyz x v).
    const Vector3 u(x, y, z);
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    // This shortcut is a pure rotation only for a unit quaternion; nothing is normalised here.
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
    // For unit quaternions the dot product is the cosine of half the angle between them, and its
    // absolute value makes q equal to -q.
    return std::fabs(Dot(*this, o)) > 1.0f - kEpsilon;
}

std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << '(' << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ')';
}

}  // namespace engine
