#pragma once
// The six planes of a view volume, for culling: what a camera (or a light's box) can see. Built from a
// clip matrix in the OpenGL convention of Matrix4x4 (projection * view; clip x, y and z within -w..w), so it
// works alike for perspective and orthographic views. Planes point inwards; a point is inside when it is on
// the inner side of all six.
//
// Box tests are conservative: a box reported outside is certainly not visible, a box reported inside may
// still miss the volume near its corners (the usual plane test), which only costs a draw.

#include <array>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Frustum {
public:
    enum Plane { Left, Right, Bottom, Top, Near, Far };

    Frustum() = default;
    // From a world-to-clip matrix (for a camera: projectionMatrix() * worldToCameraMatrix()).
    static Frustum FromMatrix(const Matrix4x4& worldToClip);

    // The plane as (normal, d) with |normal| = 1: a point p is on the inner side when dot(normal, p) + d >=
    // 0.
    const Vector4& plane(Plane p) const { return planes_[p]; }
    // Signed distance of a point from a plane, positive inside.
    float Distance(Plane p, const Vector3& point) const;

    bool Contains(const Vector3& point) const;
    // False when the box lies wholly outside one plane.
    bool Intersects(const Bounds& box) const;
    // False when the sphere lies wholly outside one plane.
    bool Intersects(const Vector3& center, float radius) const;

private:
    std::array<Vector4, 6> planes_{};
};

}  // namespace engine
