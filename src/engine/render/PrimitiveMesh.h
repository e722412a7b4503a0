#pragma once
// The built-in meshes, centred on the local origin, with normals, tangents and texture coordinates:
//   Cube      1 x 1 x 1 m, 24 vertices (flat faces)
//   Sphere    radius 0.5 m
//   Capsule   radius 0.5 m, total height 2 m along Y
//   Cylinder  radius 0.5 m, height 2 m along Y, with flat caps
//   Plane     10 x 10 m in XZ, facing +Y, 10 x 10 quads
//   Quad      1 x 1 m in XY, facing -Z (towards a default camera looking along +Z)
// Shared(type) hands out one immutable copy per type; Create(type) makes a fresh mesh to modify.
// Low detail: the round ones (sphere, capsule, cylinder) with 10 segments around and fewer rings, the same
// size, for drawing them small or far away (SharedLow, LowDetailOf); cube, plane and quad are the same.

#include <memory>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

class PrimitiveMesh {
public:
    enum class Detail { Full, Low };

    static std::shared_ptr<Mesh> Create(PrimitiveType type);
    static std::shared_ptr<Mesh> Create(PrimitiveType type, Detail detail);
    static std::shared_ptr<const Mesh> Shared(PrimitiveType type);
    static std::shared_ptr<const Mesh> SharedLow(PrimitiveType type);
    // The low-detail copy of `mesh` when it is the shared sphere, capsule or cylinder; nullptr otherwise.
    static std::shared_ptr<const Mesh> LowDetailOf(const Mesh* mesh);
    static const char* Name(PrimitiveType type);
};

}  // namespace engine
