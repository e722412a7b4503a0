#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

// One hit of a ray or sweep query. `collider` is for immediate use (a raw pointer from the engine): keep a
// Ref<Collider> to hold on to it past the current callback.
struct RaycastHit {
    Vector3 point;          // world point where the ray (or the swept shape) touched the collider
    Vector3 normal;         // world surface normal at that point, unit length, facing the ray
    float distance = 0.0f;  // metres from the query origin along its direction
    Collider* collider = nullptr;
    int triangleIndex = -1;  // triangle of a mesh collider, else -1

    Rigidbody* rigidbody() const;  // the collider's attached body, or nullptr
    Transform* transform() const;  // the body's transform when attached, else the collider's
    GameObject* gameObject() const;
};

}  // namespace engine
