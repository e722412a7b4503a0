#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// A triangle mesh in local units. Without `convex` it is for static geometry (no body, or a kinematic one);
// on a moving (non-kinematic) body, or with `convex`, the convex hull of the vertices is used instead.
class MeshCollider : public Collider {
public:
    // Takes vertices and triangle indices (three per triangle). Triangles naming a vertex that does not
    // exist, and a trailing incomplete triangle, are dropped with an error in the log.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    bool convex() const { return convex_; }
    void SetConvex(bool value);

    ShapeInfo shapeInfo() const override;

private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    bool convex_ = false;
};

}  // namespace engine
