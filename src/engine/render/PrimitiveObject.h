#pragma once
// Builds a drawable object from a built-in mesh: a new object with a MeshFilter holding the shared primitive
// mesh and a MeshRenderer with its own material of the given colour. Colliders are added by the caller (the
// physics library owns them). Main thread only.

#include <string>

#include "engine/math/Color.h"
#include "engine/render/PrimitiveMesh.h"

namespace engine {

class GameObject;
class Scene;

class PrimitiveObject {
public:
    // `scene` nullptr = the active scene; an empty name uses the primitive's ("Cube", "Sphere", ...).
    static GameObject* Create(PrimitiveType type, std::string name = {}, const Color& color = Color::white(),
                              Scene* scene = nullptr);
};

}  // namespace engine
