/*
 * Stores the triangle mesh of a collider after filtering its indices, and reports each change so
 * that the world can rebuild the shape.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const int count = static_cast<int>(vertices.size());
    std::vector<int> kept;
    kept.reserve(triangles.size());
    std::size_t dropped = 0;
    // Rounds down to full triples: 7 indices give 6, so the loop cannot read past the end.
    std::size_t whole = triangles.size() - triangles.size() % 3;
    for (std::size_t i = 0; i < whole; i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped > 0 || whole != triangles.size())
        Debug::LogError("Physics: mesh collider on '" + gameObject().name + "': dropped " +
                        std::to_string(dropped) + " triangle(s) naming missing vertices" +
                        (whole != triangles.size() ? " and a trailing incomplete triangle" : ""));
    // Only triangles are filtered; vertices that no kept triangle uses stay and still count
    // towards bounds(). Both arrays are replaced before the world is notified.
    vertices_ = std::move(vertices);
    triangles_ = std::move(kept);
    MarkShapeChanged();
}

void MeshCollider::SetConvex(bool value) {
    convex_ = value;
    MarkShapeChanged();
}

// Carries no vertex data; code that needs it casts to MeshCollider and reads vertices(), as the
// bounds code does.
Collider::ShapeInfo MeshCollider::shapeInfo() const {
    ShapeInfo i;
    i.kind = ShapeInfo::Kind::Mesh;
    i.convex = convex_;
    return i;
}

}  // namespace engine
