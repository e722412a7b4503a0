/*
 * Checks and stores vertex data, and derives bounds, normals and tangents from it. Setters test
 * their input before moving it in, so a refused call changes neither the lists nor the version.
 * Positions have to come first, because attribute lengths and triangle indices are judged against
 * the current vertex count. The tangent pass also reads the stored normals and texture
 * coordinates, so it belongs last.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/log/Debug.h"

namespace engine {

namespace {

std::string Label(const std::string& name) {
    return "Mesh '" + name + "': ";
}

}  // namespace

bool Mesh::SetVertices(std::vector<Vector3> vertices) {
    // The -1 for an empty triangle list lets any vertex count through, even zero. With 5 as the
    // highest index used, 5 vertices are refused and 6 accepted.
    const int maxIndex = triangles_.empty() ? -1 : *std::max_element(triangles_.begin(), triangles_.end());
    if (maxIndex >= static_cast<int>(vertices.size())) {
        Debug::LogError(Label(name) + "the " + std::to_string(vertices.size()) +
                        " vertices given are fewer than the triangles use; vertices unchanged");
        return false;
    }
    const std::size_t n = vertices.size();
    vertices_ = std::move(vertices);
    // Lists of the same length survive although the positions moved, so normals and tangents stay
    // out of date until they are recalculated.
    if (normals_.size() != n) normals_.clear();
    if (tangents_.size() != n) tangents_.clear();
    if (colors_.size() != n) colors_.clear();
    if (uv_.size() != n) uv_.clear();
    // This counts as a change too, so one call raises the version by two; compare versions for
    // difference, not by how far they moved.
    RecalculateBounds();
    Changed();
    return true;
}

template <class T>
bool Mesh::SetAttribute(std::vector<T>& target, std::vector<T>&& values, const char* what) {
    // An empty list passes at any vertex count, which is how an attribute is removed.
    if (!values.empty() && values.size() != vertices_.size()) {
        Debug::LogError(Label(name) + std::to_string(values.size()) + " " + what + " given for " +
                        std::to_string(vertices_.size()) + " vertices; " + what + " unchanged");
        return false;
    }
    target = std::move(values);
    Changed();
    return true;
}

bool Mesh::SetNormals(std::vector<Vector3> normals) {
    return SetAttribute(normals_, std::move(normals), "normals");
}
bool Mesh::SetTangents(std::vector<Vector4> tangents) {
    return SetAttribute(tangents_, std::move(tangents), "tangents");
}
bool Mesh::SetColors(std::vector<Color> colors) {
    return SetAttribute(colors_, std::move(colors), "colours");
}
bool Mesh::SetUVs(std::vector<Vector2> uv) {
    return SetAttribute(uv_, std::move(uv), "texture coordinates");
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        Debug::LogError(Label(name) + "the triangle list length " + std::to_string(triangles.size()) +
                        " is not a multiple of 3; triangles unchanged");
        return false;
    }
    const int count = vertexCount();
    // Every index is tested before the list is replaced, so a bad one near the end cannot leave
    // half-updated triangles.
    for (int index : triangles) {
        if (index < 0 || index >= count) {
            Debug::LogError(Label(name) + "triangle index " + std::to_string(index) + " is outside the " +
                            std::to_string(count) + " vertices; triangles unchanged");
            return false;
        }
    }
    triangles_ = std::move(triangles);
    Changed();
    return true;
}

// Holds until SetVertices, RecalculateBounds or Clear replaces it.
void Mesh::SetBounds(const Bounds& bounds) {
    bounds_ = bounds;
    Changed();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
    } else {
        // Starting from a vertex rather than zero keeps the origin out of the box when the mesh
        // lies away from it.
        Vector3 lo = vertices_.front();
        Vector3 hi = lo;
        for (const auto& v : vertices_) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
        bounds_.SetMinMax(lo, hi);
    }
    Changed();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
        // Cross of the edges: out of the front face, length = twice the area (area weighting).
        const Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += n;
        sums[b] += n;
        sums[c] += n;
    }
    // Scaling to unit length has to wait until all faces are summed, or the area weights would be
    // lost.
    for (auto& n : sums) n = n.normalized();
    normals_ = std::move(sums);
    Changed();
}

void Mesh::RecalculateTangents() {
    if (normals_.size() != vertices_.size() || uv_.size() != vertices_.size()) return;
    std::vector<Vector3> tan(vertices_.size(), Vector3::zero());
    std::vector<Vector3> bit(vertices_.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const int i[3] = {triangles_[t], triangles_[t + 1], triangles_[t + 2]};
        const Vector3 e1 = vertices_[i[1]] - vertices_[i[0]];
        const Vector3 e2 = vertices_[i[2]] - vertices_[i[0]];
        const Vector2 d1 = uv_[i[1]] - uv_[i[0]];
        const Vector2 d2 = uv_[i[2]] - uv_[i[0]];
        // Solves e1 = sdir * d1.x + tdir * d1.y, and the same for e2, for the directions of
        // growing u and v. With d1 = (2, 0) and d2 = (0, 1), det is 2, sdir is e1 / 2 and tdir is
        // e2.
        const float det = d1.x * d2.y - d2.x * d1.y;
        // A triangle without area in texture space has no u direction, and dividing by its det
        // would blow up; its vertices can still gain from other triangles.
        if (std::fabs(det) < 1e-12f) continue;
        const float r = 1.0f / det;
        const Vector3 sdir = (e1 * d2.y - e2 * d1.y) * r;
        const Vector3 tdir = (e2 * d1.x - e1 * d2.x) * r;
        for (int k : i) {
            tan[k] += sdir;
            bit[k] += tdir;
        }
    }
    // Vertices that get no usable direction below keep this default, so the list stays one entry
    // per vertex.
    tangents_.assign(vertices_.size(), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    for (std::size_t v = 0; v < vertices_.size(); ++v) {
        const Vector3& n = normals_[v];
        // Removes the part along the normal so that the tangent lies in the surface: n = (0, 0, 1)
        // and a sum of (3, 0, 4) give (1, 0, 0).
        Vector3 t = (tan[v] - n * Vector3::Dot(n, tan[v])).normalized();
        if (t.sqrMagnitude() == 0.0f) continue;
        // Mirrored texture coordinates make the summed v direction oppose Cross(n, t), which gives
        // -1.
        const float w = Vector3::Dot(Vector3::Cross(n, t), bit[v]) < 0.0f ? -1.0f : 1.0f;
        tangents_[v] = Vector4(t.x, t.y, t.z, w);
    }
    Changed();
}

// The dynamic hint stays as well, and the version keeps rising instead of restarting, so a
// renderer holding an older number notices the change.
void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    tangents_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = Bounds();
    Changed();
}

}  // namespace engine
