/*
 * Tracks ownership through two pointers: while both name one mesh it is the object's own,
 * otherwise mesh() makes one.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Dropped even when the own mesh is passed back in, so mesh() copies it next time.
    own_.reset();
}

Mesh& MeshFilter::mesh() {
    if (!own_ || own_ != mesh_) {
        own_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>("Mesh");
        mesh_ = own_;
    }
    return *own_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
    own_ = std::move(mesh);
    mesh_ = own_;
}

}  // namespace engine
