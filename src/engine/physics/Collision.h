#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// What OnCollisionEnter/Stay/Exit receive: the contact seen from the receiving component's side. The pointers
// name the OTHER party and are valid for the duration of the callback only.
class Collision {
public:
    Collider* collider = nullptr;  // the other collider
    GameObject* gameObject =
        nullptr;  // the other collider's body object when it has a body, else its own object
    Rigidbody* rigidbody = nullptr;  // the other collider's body, or nullptr for a static collider
    // Velocity of the other party relative to this one at the contact, measured before the step that made
    // the contact resolved it (m/s). For a ball falling at 5 m/s onto the ground the ball sees (0, 5, 0).
    Vector3 relativeVelocity;
    // Total impulse the solver applied at this contact during the step (N·s), pushing this party away from
    // the other one. Zero for exits.
    Vector3 impulse;
    std::vector<ContactPoint> contacts;  // empty for exits

    Transform* transform() const;
    int contactCount() const { return static_cast<int>(contacts.size()); }
    // The i-th contact point; a default point for an index out of range.
    ContactPoint GetContact(int index) const;
};

}  // namespace engine
