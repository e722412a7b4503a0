#pragma once
// The building blocks of the procedural models: child objects that draw a built-in mesh at a size, place
// and turn, in a colour and surface kind. The size is the drawn part's scale (the built-in meshes are about
// 1 m: a cube of 1 m, a sphere of 1 m across, a capsule and a cylinder 1 m wide and 2 m tall), so a
// model's joints keep scale 1 and its parts can be resized without moving what hangs below them.
// Main thread only.

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/SurfaceKind.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class ModelKit {
public:
    struct Look {
        engine::Color color = engine::Color::white();
        engine::SurfaceKind surface = engine::SurfaceKind::Plain;
    };

    // An empty child of `parent` at `localPosition` turned by `localRotation` (a joint or a pivot).
    static engine::GameObject* Node(engine::Transform& parent, std::string name,
                                    const engine::Vector3& localPosition,
                                    const engine::Quaternion& localRotation = engine::Quaternion::identity());
    // A drawn part: a child of `parent` with the `mesh` at `size`, centred at `localPosition`.
    static engine::GameObject* Part(engine::Transform& parent, std::string name, engine::PrimitiveType mesh,
                                    const engine::Vector3& localPosition, const engine::Vector3& size,
                                    const Look& look,
                                    const engine::Quaternion& localRotation = engine::Quaternion::identity());
    // A capsule from `from` to `to` (local points of `parent`), `thickness` across: a limb between two
    // joints.
    static engine::GameObject* Limb(engine::Transform& parent, std::string name, const engine::Vector3& from,
                                    const engine::Vector3& to, float thickness, const Look& look);
    // A colour scaled towards black (factor < 1) or white (factor > 1), alpha kept.
    static engine::Color Shade(const engine::Color& c, float factor);
};

}  // namespace MetroSandbox
