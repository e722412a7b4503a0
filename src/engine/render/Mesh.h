#pragma once
// Geometry: vertex positions with optional per-vertex normals, tangents, colours and texture coordinates, and
// triangles as index triples. Positions are in the owning object's local space (metres).
//
// Front faces wind clockwise seen from the front, the engine's left-handed convention: for a triangle (a, b,
// c) Cross(b - a, c - a) points out of the front side.
//
// Every attribute list is either empty or exactly one entry per vertex, and every triangle index names an
// existing vertex. A setter given data that would break that logs an error and keeps the mesh as it was
// (so a renderer never reads past the vertex list). Setting vertices with a different count drops attribute
// lists of the old length. Bounds are recalculated when vertices are set, unless set explicitly afterwards.
// version() grows with every change so a renderer re-uploads only changed meshes.
// Meshes are shared by std::shared_ptr; not thread-safe (main thread).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

class Mesh {
public:
    std::string name;

    Mesh() = default;
    explicit Mesh(std::string meshName) : name(std::move(meshName)) {}

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector4>& tangents() const { return tangents_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<int>& triangles() const { return triangles_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    // Each returns false (and logs) when it refused the data.
    bool SetVertices(std::vector<Vector3> vertices);
    bool SetNormals(std::vector<Vector3> normals);
    bool SetTangents(std::vector<Vector4> tangents);
    bool SetColors(std::vector<Color> colors);
    bool SetUVs(std::vector<Vector2> uv);
    bool SetTriangles(std::vector<int> triangles);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds);
    void RecalculateBounds();
    // Smooth normals: the area-weighted average of the faces around each vertex.
    void RecalculateNormals();
    // Tangents along increasing u, w = handedness; needs normals and uv (does nothing without them).
    void RecalculateTangents();
    // Removes everything but the name.
    void Clear();

    // A hint that the mesh changes often (the renderer streams it).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    std::uint64_t version() const { return version_; }

private:
    template <class T>
    bool SetAttribute(std::vector<T>& target, std::vector<T>&& values, const char* what);
    void Changed() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector4> tangents_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
    bool dynamic_ = false;
    std::uint64_t version_ = 0;
};

}  // namespace engine
