#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
//
// sharedMesh() is the mesh as assigned (a primitive or an asset shared with other objects; never modified
// through here). mesh() gives this object's own mesh to modify: on first use a copy of the shared one (or a
// new empty mesh when there is none), which then becomes the object's mesh.

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
    Mesh& mesh();
    // Uses `mesh` as this object's own modifiable mesh (no copy).
    void SetMesh(std::shared_ptr<Mesh> mesh);

private:
    std::shared_ptr<const Mesh> mesh_;
    std::shared_ptr<Mesh> own_;
};

}  // namespace engine
