#pragma once
// Private to engine/navigation: the triangles a walkable mesh is built from, gathered from a scene's
// colliders, and their sorting into tiles.

#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"

namespace engine {

class Scene;

// World-space triangle soup. `areas` holds the build area of each triangle: 0 for geometry that blocks but
// is never walked on, 1 + area index for walkable geometry (the slope test comes later, per triangle).
struct NavMeshInputGeometry {
    std::vector<float> verts;  // x, y, z per vertex
    std::vector<int> tris;     // three vertex indices per triangle
    std::vector<unsigned char> areas;
    std::vector<std::string> warnings;
    int sourceCount = 0;  // colliders taken

    int triangleCount() const { return static_cast<int>(areas.size()); }
    bool empty() const { return areas.empty(); }
    // Box around every vertex (zero box when empty).
    Bounds bounds() const;

    // Appends one triangle; triangles with a corner that is not finite are dropped (counted).
    void AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c, unsigned char area);
    // Appends the twelve triangles of a box of full `size` around local `center`, placed by `m`, wound
    // outwards.
    void AddBox(const Matrix4x4& m, const Vector3& center, const Vector3& size, unsigned char area);
    int droppedTriangles = 0;

    // Gathers the geometry of `scene` as `settings` says (NavMeshBuildSettings::collectGeometry).
    static NavMeshInputGeometry Collect(Scene& scene, const NavMeshBuildSettings& settings);
};

}  // namespace engine
