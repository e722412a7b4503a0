#pragma once
// A 4x4 float matrix for transforms and projections.
//
// Storage is column-major: m[col * 4 + row], the layout OpenGL takes directly (glUniformMatrix4fv with
// transpose = GL_FALSE, via data()). Read and write elements with (row, col): M(0, 3) is the x translation.
// Vectors are columns: `M * v` transforms v, and `A * B` applies B first, then A.
//
// Projections use the OpenGL clip convention: view space is right-handed and looks down -Z (a camera's
// view matrix flips the engine's left-handed Z, see CameraView), clip w = -z_view, and normalised device
// coordinates run from -1 to 1 on every axis, z = -1 at the near plane and +1 at the far plane.

#include <iosfwd>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {0.0f};

    // The zero matrix.
    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return Matrix4x4(); }
    static constexpr Matrix4x4 identity() {
        return Matrix4x4({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
    }

    // Element at (row, col), both 0..3. Out-of-range indices are a programming error (asserts; element 0 in
    // release builds).
    float& operator()(int row, int col);
    float operator()(int row, int col) const;
    // Element by flat column-major index 0..15 (same checks).
    float& operator[](int index);
    float operator[](int index) const;
    // The 16 floats, column-major.
    const float* data() const { return m; }
    float* data() { return m; }

    Vector4 GetColumn(int col) const;
    Vector4 GetRow(int row) const;
    void SetColumn(int col, const Vector4& v);
    void SetRow(int row, const Vector4& v);

    // A point is scaled, then rotated, then translated: TRS(p, r, s) == Translate(p) * Rotate(r) * Scale(s).
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    void SetTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        *this = TRS(position, rotation, scale);
    }
    static Matrix4x4 Translate(const Vector3& v);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& v);

    // Vertical field of view in degrees, aspect = width / height, near and far distances (> 0).
    // Degenerate arguments (fov outside (0, 180), aspect 0, near == far) give the identity.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    // Orthographic box in view space (x from left to right, y from bottom to top, looking down -Z from
    // zNear to zFar). A zero-sized box gives the identity.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix of an object at `from` looking at `to` (its +Z towards to, its up as close to
    // `up` as possible): TRS(from, LookRotation(to - from, up), one). Invert it for a view.
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
    // World-to-camera (view) matrix in the OpenGL convention for a camera at `position` with `rotation`:
    // the camera's forward becomes -Z. Equals Scale(1, 1, -1) * TRS(position, rotation, one).inverse().
    static Matrix4x4 CameraView(const Vector3& position, const Quaternion& rotation);

    // The inverse; a singular matrix (|determinant| tiny) gives the zero matrix.
    Matrix4x4 inverse() const;
    static Matrix4x4 Inverse(const Matrix4x4& mat) { return mat.inverse(); }
    Matrix4x4 transpose() const;
    static Matrix4x4 Transpose(const Matrix4x4& mat) { return mat.transpose(); }
    float determinant() const;
    bool isIdentity() const;
    // The translation column (x, y, z).
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // Rotation of the upper 3x3 with the scale taken out (a mirrored matrix reports its mirror in
    // lossyScale().x). Shear is not removed; a degenerate matrix gives the identity.
    Quaternion rotation() const;
    // Lengths of the first three columns; x negated when the upper 3x3 mirrors (negative determinant).
    Vector3 lossyScale() const;
    // True when the upper 3x3 is a rotation times a non-zero scale (no shear, no zero axis).
    bool ValidTRS() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(const Vector4& v) const;
    // Full transform with the perspective divide (by w, when w is not 0).
    Vector3 MultiplyPoint(const Vector3& p) const;
    // Affine transform: the upper 3x4 part (rotation, scale, translation), no divide.
    Vector3 MultiplyPoint3x4(const Vector3& p) const;
    // Direction transform: the upper 3x3 only (no translation).
    Vector3 MultiplyVector(const Vector3& v) const;

    // Column by column as Vector4 ==: each column closer than 1e-5 (absolute, so large translations compare
    // exactly; use a tolerance of your own for computed results).
    bool operator==(const Matrix4x4& o) const;
    bool operator!=(const Matrix4x4& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& os, const Matrix4x4& mat);

}  // namespace engine
