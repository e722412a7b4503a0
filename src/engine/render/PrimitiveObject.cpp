/*
 * Turns a primitive type into a scene object with a mesh and a coloured renderer, or returns null
 * when no object could be made.
 */
#include "engine/render/PrimitiveObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

GameObject* PrimitiveObject::Create(PrimitiveType type, std::string name, const Color& color, Scene* scene) {
    GameObject* go = GameObject::Create(name.empty() ? PrimitiveMesh::Name(type) : std::move(name), scene);
    if (!go) return nullptr;
    go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(type));
    auto* renderer = go->AddComponent<MeshRenderer>();
    // material() gives this renderer its own copy first, so the colour does not spread to others.
    renderer->material().SetColor(color);
    return go;
}

}  // namespace engine
