/*
 * Builds transform and projection matrices, applies them to points and directions, and takes them
 * apart again into rotation and scale. Index turns (row, col) into the flat column-major position,
 * while code that needs a fixed element uses numbers such as m[12] directly. TRS, LookAt and
 * CameraView start from Rotate and then fill in scale or translation, which avoids general matrix
 * products. The inverse and the determinant share one elimination routine that works in double and
 * reports a singular matrix as 0. Bad indices assert, and with asserts off they fall back to a
 * harmless element, a zero vector or no write.
 */
#include "engine/math/Matrix4x4.h"

#include <cassert>
#include <cmath>
#include <ostream>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

constexpr int Index(int row, int col) {
    return col * 4 + row;
}

// Gauss-Jordan elimination with partial pivoting in double. Fills `inv` (column-major) and returns the
// determinant; returns 0 (`inv` then holds nothing useful) for a singular matrix.
double Eliminate(const float* m, double* inv) {
    // Holds the input on the left and the identity on the right. Row operations that turn the left
    // half into the identity turn the right half into the inverse.
    double a[4][8];
    double scale = 0.0;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[Index(r, c)];
            a[r][c + 4] = r == c ? 1.0 : 0.0;
            scale = std::fmax(scale, std::fabs(a[r][c]));
        }
    }
    // Rejects the zero matrix and infinite elements before they can reach a division.
    if (!(scale > 0.0) || !std::isfinite(scale)) return 0.0;
    double det = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        // The limit is relative to the largest element, so multiplying the whole matrix by a
        // constant does not change the verdict. With a largest element of 1, a pivot of 1e-13
        // counts as singular and the determinant comes back as exactly 0.
        if (std::fabs(a[pivot][col]) <= 1e-12 * scale) return 0.0;
        if (pivot != col) {
            for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
            // Swapping two rows negates the determinant.
            det = -det;
        }
        // The pivot is copied first because the division below overwrites a[col][col] with 1 while
        // later columns still need the old value.
        const double p = a[col][col];
        det *= p;
        for (int c = 0; c < 8; ++c) a[col][c] /= p;
        // Clears the column above the pivot as well as below it, so no back substitution is
        // needed. f is a copy for the same reason as p: the loop overwrites its source.
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double f = a[r][col];
            if (f == 0.0) continue;
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    if (inv != nullptr) {
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) inv[Index(r, c)] = a[r][c + 4];
        }
    }
    return det;
}

}  // namespace

float& Matrix4x4::operator()(int row, int col) {
    assert(row >= 0 && row < 4 && col >= 0 && col < 4);
    if (row < 0 || row > 3 || col < 0 || col > 3) return m[0];
    return m[Index(row, col)];
}

float Matrix4x4::operator()(int row, int col) const {
    // The cast is sound because the non-const overload only hands back a reference, from which the
    // value is copied out here.
    return const_cast<Matrix4x4&>(*this)(row, col);
}

float& Matrix4x4::operator[](int index) {
    assert(index >= 0 && index < 16);
    if (index < 0 || index > 15) return m[0];
    return m[index];
}

float Matrix4x4::operator[](int index) const {
    return const_cast<Matrix4x4&>(*this)[index];
}

Vector4 Matrix4x4::GetColumn(int col) const {
    assert(col >= 0 && col < 4);
    if (col < 0 || col > 3) return Vector4::zero();
    return {m[Index(0, col)], m[Index(1, col)], m[Index(2, col)], m[Index(3, col)]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    assert(row >= 0 && row < 4);
    if (row < 0 || row > 3) return Vector4::zero();
    return {m[Index(row, 0)], m[Index(row, 1)], m[Index(row, 2)], m[Index(row, 3)]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
    assert(col >= 0 && col < 4);
    // With asserts off a bad column is ignored, unlike operator(), where the write would land in
    // m[0].
    if (col < 0 || col > 3) return;
    m[Index(0, col)] = v.x;
    m[Index(1, col)] = v.y;
    m[Index(2, col)] = v.z;
    m[Index(3, col)] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
    assert(row >= 0 && row < 4);
    if (row < 0 || row > 3) return;
    m[Index(row, 0)] = v.x;
    m[Index(row, 1)] = v.y;
    m[Index(row, 2)] = v.z;
    m[Index(row, 3)] = v.w;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 r = Rotate(rotation);
    for (int row = 0; row < 3; ++row) {
        // Scaling the columns of the rotation gives Rotate * Scale directly: column 0 is where the
        // x axis ends up, so it takes scale.x, and so on. Scaling rows instead would apply the
        // scale after the rotation.
        r.m[Index(row, 0)] *= scale.x;
        r.m[Index(row, 1)] *= scale.y;
        r.m[Index(row, 2)] *= scale.z;
    }
    r.m[12] = position.x;
    r.m[13] = position.y;
    r.m[14] = position.z;
    return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
    Matrix4x4 r = identity();
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn) {
    // The formulas below hold only for a unit quaternion. A zero quaternion normalises to the
    // identity and so gives no rotation.
    const Quaternion q = qIn.normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r = identity();
    // A 90 degree turn about Y has y = w = 0.7071, so yy = wy = 0.5. Then (0, 0) is 0, (0, 2) is 1
    // and (2, 0) is -1, which carries +Z to +X.
    r(0, 0) = 1.0f - 2.0f * (yy + zz);
    r(0, 1) = 2.0f * (xy - wz);
    r(0, 2) = 2.0f * (xz + wy);
    r(1, 0) = 2.0f * (xy + wz);
    r(1, 1) = 1.0f - 2.0f * (xx + zz);
    r(1, 2) = 2.0f * (yz - wx);
    r(2, 0) = 2.0f * (xz - wy);
    r(2, 1) = 2.0f * (yz + wx);
    r(2, 2) = 1.0f - 2.0f * (xx + yy);
    return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& v) {
    Matrix4x4 r = identity();
    r.m[0] = v.x;
    r.m[5] = v.y;
    r.m[10] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float zNear, float zFar) {
    // The range test is negated as a whole so that a NaN field of view also fails it and gives the
    // identity.
    if (!(fovDeg > 0.0f && fovDeg < 180.0f) || aspect == 0.0f || zNear == zFar || !std::isfinite(aspect)) {
        return identity();
    }
    // Cotangent of half the vertical angle: 90 degrees gives 1, and a narrower view gives a larger
    // value and so a larger image.
    const double f = 1.0 / std::tan(static_cast<double>(fovDeg) * Mathf::Deg2Rad * 0.5);
    const double n = zNear;
    const double fa = zFar;
    // Starts from zero, not the identity, because (3, 3) must stay 0 for clip w to be exactly -z.
    Matrix4x4 r;
    r(0, 0) = static_cast<float>(f / aspect);
    r(1, 1) = static_cast<float>(f);
    // With near 1 and far 3 these two are -2 and -3. A point at z = -1 gets clip z -1 and w 1, so
    // depth -1; one at z = -3 gets clip z 3 and w 3, so depth +1.
    r(2, 2) = static_cast<float>((fa + n) / (n - fa));
    r(2, 3) = static_cast<float>(2.0 * fa * n / (n - fa));
    r(3, 2) = -1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    if (left == right || bottom == top || zNear == zFar) return identity();
    Matrix4x4 r = identity();
    // Each axis is a scale plus an offset that maps the box to -1..1. For left 0 and right 10 the
    // scale is 0.2 and the offset -1, so x = 0 gives -1 and x = 10 gives 1. The z scale is
    // negative because the view looks down -Z.
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

Matrix4x4 Matrix4x4::CameraView(const Vector3& position, const Quaternion& rotation) {
    // Inverse of a rigid transform: rotate by the inverse, after translating by -position; then flip Z.
    Matrix4x4 r = Rotate(Quaternion::Inverse(rotation.normalized()));
    const Vector3 t = r.MultiplyVector(-position);
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    // Runs last because the flip must cover the translation too. A camera at (0, 0, -10) without
    // rotation has t.z = 10, which becomes -10 here, so the world origin lies in front of it on
    // -Z.
    for (int col = 0; col < 4; ++col) r.m[Index(2, col)] = -r.m[Index(2, col)];
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    if (Eliminate(m, inv) == 0.0) return zero();
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i]);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) r.m[Index(col, row)] = m[Index(row, col)];
    }
    return r;
}

float Matrix4x4::determinant() const {
    // Passing null skips only the copy of the inverse. Matrices that inverse() treats as singular
    // give exactly 0 here.
    return static_cast<float>(Eliminate(m, nullptr));
}

bool Matrix4x4::isIdentity() const {
    return *this == identity();
}

Quaternion Matrix4x4::rotation() const {
    // Two columns are enough: LookRotation normalises forward and rebuilds the right axis from a
    // cross product. Column 0 is ignored, so a mirror along x does not disturb the result.
    const Vector3 up(m[Index(0, 1)], m[Index(1, 1)], m[Index(2, 1)]);
    const Vector3 forward(m[Index(0, 2)], m[Index(1, 2)], m[Index(2, 2)]);
    return Quaternion::LookRotation(forward, up);
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 c0(m[Index(0, 0)], m[Index(1, 0)], m[Index(2, 0)]);
    const Vector3 c1(m[Index(0, 1)], m[Index(1, 1)], m[Index(2, 1)]);
    const Vector3 c2(m[Index(0, 2)], m[Index(1, 2)], m[Index(2, 2)]);
    // The triple product of the columns is negative when they mirror. Which axis was negated
    // cannot be recovered, so x carries the sign: a scale of (1, -2, 3) is reported as (-1, 2, 3).
    const float det3 = Vector3::Dot(Vector3::Cross(c0, c1), c2);
    return {det3 < 0.0f ? -c0.magnitude() : c0.magnitude(), c1.magnitude(), c2.magnitude()};
}

bool Matrix4x4::ValidTRS() const {
    // The bottom row is compared exactly, which turns away projections such as those of
    // Perspective.
    if (m[Index(3, 0)] != 0.0f || m[Index(3, 1)] != 0.0f || m[Index(3, 2)] != 0.0f ||
        m[Index(3, 3)] != 1.0f) {
        return false;
    }
    // With unit columns each dot product is the cosine of the angle between two axes, so the
    // tolerance does not depend on the scale.
    const Vector3 c0 = Vector3(m[Index(0, 0)], m[Index(1, 0)], m[Index(2, 0)]).normalized();
    const Vector3 c1 = Vector3(m[Index(0, 1)], m[Index(1, 1)], m[Index(2, 1)]).normalized();
    const Vector3 c2 = Vector3(m[Index(0, 2)], m[Index(1, 2)], m[Index(2, 2)]).normalized();
    if (c0 == Vector3::zero() || c1 == Vector3::zero() || c2 == Vector3::zero()) return false;
    constexpr float kTolerance = 1e-4f;
    return std::fabs(Vector3::Dot(c0, c1)) < kTolerance && std::fabs(Vector3::Dot(c0, c2)) < kTolerance &&
           std::fabs(Vector3::Dot(c1, c2)) < kTolerance;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    // The sums go into a separate matrix because o may be this very matrix, whose elements are
    // still being read.
    Matrix4x4 r;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[Index(row, k)] * o.m[Index(k, col)];
            r.m[Index(row, col)] = sum;
        }
    }
    return r;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Vector4 r = *this * Vector4(p, 1.0f);
    // Under a Perspective matrix a point in the camera's own plane (z = 0) has w = 0. It is
    // returned undivided instead of as infinities.
    if (r.w == 0.0f) return r.xyz();
    return r.xyz() / r.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    // Agrees with MultiplyPoint when the bottom row is (0, 0, 0, 1). A projection needs
    // MultiplyPoint, since w is not computed here.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    // Scale still applies, so a unit direction may change length. Surface normals under a
    // non-uniform scale need the inverse transpose instead.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int col = 0; col < 4; ++col) {
        if (GetColumn(col) != o.GetColumn(col)) return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat) {
    for (int row = 0; row < 4; ++row) {
        os << (row == 0 ? "[" : " ");
        for (int col = 0; col < 4; ++col) os << mat(row, col) << (col < 3 ? ", " : "");
        os << (row == 3 ? "]" : ";\n");
    }
    return os;
}

}  // namespace engine
