#pragma once

#include <memory>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshInputGeometry;

// Geometry for a walkable mesh given directly instead of gathered from a scene's colliders: a scene builder
// that plans its solids before it creates them prepares its mesh from the plan (NavMeshWorld::Build) while
// the load is still running, and the scene adopts it (NavMeshWorld::Adopt). Each source has an area
// (NavMeshAreas; NavMeshAreas::NotWalkable blocks without being walked on). Points are world space; boxes
// are given by their centre, full size and rotation. Not finite numbers are dropped (counted in the build's
// warnings). Not thread-safe.
class NavMeshSources {
public:
    NavMeshSources();
    ~NavMeshSources();
    NavMeshSources(const NavMeshSources&) = delete;
    NavMeshSources& operator=(const NavMeshSources&) = delete;

    void AddBox(const Vector3& centre, const Vector3& size, const Quaternion& rotation, int area);
    // Triangles with their front faces up are walkable (Cross(b - a, c - a) pointing up).
    void AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& triangles, int area);

    int sourceCount() const;
    int triangleCount() const;
    const NavMeshInputGeometry& geometry() const { return *geometry_; }

private:
    std::unique_ptr<NavMeshInputGeometry> geometry_;
};

}  // namespace engine
