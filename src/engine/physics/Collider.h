#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/physics/PhysicMaterial.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Ray;
struct RaycastHit;

// Base of the colliders. A collider takes part in its scene's physics world (Scene::Service<PhysicsWorld>)
// while it is enabled on an object active in the hierarchy. It belongs to the nearest Rigidbody on its own
// object or an ancestor (`attachedRigidbody`); several colliders on one body (on the body's object or its
// children) form one compound shape. A collider without a body is static: it never moves by physics, but game
// code may move it through its Transform.
//
// A trigger collider (isTrigger) does not block anything; it raises OnTriggerEnter/Stay/Exit instead of the
// collision callbacks. Switching a collider off ends its contacts (exit callbacks at the next fixed step);
// switching it on again raises enter again for what it overlaps.
//
// Sizes are in the object's local units and scale with the transform's lossyScale.
class Collider : public Component {
public:
    // What the physics world builds for a collider. `mesh` is only for MeshCollider.
    struct ShapeInfo {
        enum class Kind { None, Box, Sphere, Capsule, Mesh };
        Kind kind = Kind::None;
        Vector3 center;  // local offset of the shape
        Vector3 size;    // box: full edge lengths
        float radius = 0.0f;
        float height = 0.0f;  // capsule: total height including both caps
        int direction = 1;    // capsule axis: 0 = X, 1 = Y, 2 = Z
        bool convex = false;  // mesh: use the convex hull of the vertices
    };

    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value);

    const PhysicMaterial& material() const { return material_; }
    void SetMaterial(const PhysicMaterial& value);

    // World-space axis-aligned box around the collider (computed from the current transform).
    Bounds bounds() const;
    // The body this collider moves with, or nullptr (static collider, or not in a world yet).
    Rigidbody* attachedRigidbody() const;

    // Casts a ray against this collider alone (ignores layers and the trigger flag).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;
    // Nearest point of this collider's volume to `worldPoint` (the point itself when inside). Box, sphere and
    // capsule; other shapes answer with the closest point of their bounds.
    Vector3 ClosestPoint(const Vector3& worldPoint) const;

    virtual ShapeInfo shapeInfo() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Size or shape changed: the world rebuilds the collider at its next step or query.
    void MarkShapeChanged();
    PhysicsWorld* world() const { return world_; }
    void* record() const { return record_; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    PhysicsWorld* world_ = nullptr;  // the world this collider is registered in, or nullptr
    void* record_ = nullptr;         // the world's record of it (owned by the world)
    bool isTrigger_ = false;
    PhysicMaterial material_;
};

}  // namespace engine
