/*
 * Collects boxes and indexed triangles into one owned triangle soup, translating each area index
 * to a build area on the way in and counting one source per call.
 */
#include "engine/navigation/NavMeshSources.h"

#include "engine/math/Matrix4x4.h"
#include "engine/navigation/NavMeshAreas.h"
#include "engine/navigation/NavMeshInputGeometry.h"

namespace engine {

namespace {

// Shifts the index by one because 0 means blocking: area 2 becomes 3, while NotWalkable and
// out-of-range indices become 0.
unsigned char BuildArea(int area) {
    if (area < 0 || area >= NavMeshAreas::kCount || area == NavMeshAreas::NotWalkable) return 0;
    return static_cast<unsigned char>(area + 1);
}

}  // namespace

NavMeshSources::NavMeshSources() : geometry_(std::make_unique<NavMeshInputGeometry>()) {}

// Defined here because the unique_ptr needs the complete NavMeshInputGeometry to delete it, and
// the header only declares that type.
NavMeshSources::~NavMeshSources() = default;

void NavMeshSources::AddBox(const Vector3& centre, const Vector3& size, const Quaternion& rotation,
                            int area) {
    geometry_->AddBox(Matrix4x4::TRS(centre, rotation, Vector3::one()), Vector3::zero(), size,
                      BuildArea(area));
    ++geometry_->sourceCount;
}

void NavMeshSources::AddTriangles(const std::vector<Vector3>& vertices, const std::vector<int>& triangles,
                                  int area) {
    const unsigned char a = BuildArea(area);
    const auto n = static_cast<int>(vertices.size());
    // Leftover indices are ignored: seven indices give two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int p = triangles[i], q = triangles[i + 1], r = triangles[i + 2];
        // Skipped before AddTriangle, so these do not add to droppedTriangles.
        if (p < 0 || q < 0 || r < 0 || p >= n || q >= n || r >= n) continue;
        geometry_->AddTriangle(vertices[static_cast<std::size_t>(p)], vertices[static_cast<std::size_t>(q)],
                               vertices[static_cast<std::size_t>(r)], a);
    }
    ++geometry_->sourceCount;
}

int NavMeshSources::sourceCount() const {
    return geometry_->sourceCount;
}

int NavMeshSources::triangleCount() const {
    return geometry_->triangleCount();
}

}  // namespace engine
