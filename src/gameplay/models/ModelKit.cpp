/*
 * Creates the child objects that the procedural models are made of. Node makes an empty pivot,
 * Part adds a mesh and material to a Node, and Limb works out the placement of a capsule and
 * passes it to Part. Shade is a separate colour helper.
 */
#include "gameplay/models/ModelKit.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

GameObject* ModelKit::Node(engine::Transform& parent, std::string name, const Vector3& localPosition,
                           const Quaternion& localRotation) {
    // The child joins its parent's scene and copies its layer as it is now, so a later layer
    // change on the parent is not passed on by this code.
    GameObject* node = GameObject::Create(std::move(name), parent.gameObject().scene());
    node->layer = parent.gameObject().layer;
    // Parented first, so that the position and rotation set next are in the parent's space.
    node->transform().SetParent(&parent, false);
    node->transform().SetLocalPosition(localPosition);
    node->transform().SetLocalRotation(localRotation);
    return node;
}

GameObject* ModelKit::Part(engine::Transform& parent, std::string name, engine::PrimitiveType mesh,
                           const Vector3& localPosition, const Vector3& size, const Look& look,
                           const Quaternion& localRotation) {
    GameObject* part = Node(parent, std::move(name), localPosition, localRotation);
    part->transform().SetLocalScale(size);
    part->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(mesh));
    auto* renderer = part->AddComponent<engine::MeshRenderer>();
    if (look.surface == engine::SurfaceKind::Plain) {
        renderer->material().SetColor(look.color);
    } else {
        engine::Material& m = renderer->material();
        // The colour is set after the surface kind, so the look's own colour is the last one
        // applied.
        m.SetSurface(look.surface);
        m.SetColor(look.color);
    }
    return part;
}

// Centres a capsule between the points and turns its Y axis along them. From (0, 0, 0) to (0,
// -0.4, 0) the centre is (0, -0.2, 0) and the Y scale 0.2, which makes the 2 m mesh 0.4 m tall. A
// limb shorter than its thickness is drawn as tall as it is thick.
GameObject* ModelKit::Limb(engine::Transform& parent, std::string name, const Vector3& from,
                           const Vector3& to, float thickness, const Look& look) {
    const Vector3 along = to - from;
    const float length = along.magnitude();
    // Points that coincide give no direction, and dividing by their length would be a division by
    // zero, so the capsule stays upright.
    const Quaternion turn =
        length > 1e-5f ? Quaternion::FromToRotation(Vector3::up(), along / length) : Quaternion::identity();
    // A capsule is 2 m tall with its round ends inside that height: half the length is its Y scale, less
    // nothing, so the ends meet the joints.
    return Part(parent, std::move(name), engine::PrimitiveType::Capsule, (from + to) * 0.5f,
                {thickness, std::max(length, thickness) * 0.5f, thickness}, look, turn);
}

Color ModelKit::Shade(const Color& c, float factor) {
    if (factor <= 1.0f) return Color(c.r * factor, c.g * factor, c.b * factor, c.a);
    // The part above 1 is the share of the way to white: a factor of 1.5 takes a channel from 0.5
    // to 0.75, and 2 or more gives white.
    const float t = std::min(1.0f, factor - 1.0f);
    return Color(c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a);
}

}  // namespace MetroSandbox
