#pragma once
// Draws the mesh of the MeshFilter on the same object with its material.

#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class MeshRenderer : public Renderer {
public:
    // The mesh drawn (the object's MeshFilter's), or nullptr.
    const Mesh* drawnMesh() const;
    // The mesh's bounds through the object's transform; a zero box at the object's position without a mesh.
    Bounds bounds() const override;
};

}  // namespace engine
