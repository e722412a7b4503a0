/*
 * Resolves what a collision or ray hit refers to, preferring the body over the single collider,
 * and yields null or a default value when there is nothing to name.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Transform* Collision::transform() const {
    if (rigidbody) return &rigidbody->transform();
    return collider ? &collider->transform() : nullptr;
}

ContactPoint Collision::GetContact(int index) const {
    if (index < 0 || index >= static_cast<int>(contacts.size())) return ContactPoint{};
    return contacts[static_cast<std::size_t>(index)];
}

// Asks the collider on each call, which flushes its world; transform() and gameObject() go through
// here too.
Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

Transform* RaycastHit::transform() const {
    if (Rigidbody* rb = rigidbody()) return &rb->transform();
    return collider ? &collider->transform() : nullptr;
}

// For a collider on a child of a body this is the body's object, not the child.
GameObject* RaycastHit::gameObject() const {
    Transform* t = transform();
    return t ? &t->gameObject() : nullptr;
}

}  // namespace engine
