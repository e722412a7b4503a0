/*
 * Turns a prefab into a live object: the inputs are checked first, then the root is created,
 * parented and placed, and the build function fills it in, inside one construction scope. A
 * missing build function, a missing engine or a throwing build gives the caller nullptr. The
 * overload without a pose takes one from the parent or the origin and forwards to the full
 * version.
 */
#include "engine/core/Prefab.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {

GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    if (!prefab.valid()) {
        Debug::LogError("Instantiate: prefab '" + prefab.name + "' has no build function; nothing created");
        return nullptr;
    }
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("Instantiate('" + prefab.name + "'): no running Engine");
        return nullptr;
    }
    if (parent && parent->gameObject().isDestroyed()) {
        Debug::LogWarning("Instantiate('" + prefab.name +
                          "'): the parent is destroyed; the copy is a root object");
        parent = nullptr;
    }
    Scene* scene = parent ? parent->gameObject().scene() : &e->activeScene();
    GameObject* root = nullptr;
    bool ok = true;
    {
        Engine::ConstructionScope scope;  // Awake/OnEnable once the whole copy exists
        root = GameObject::Create(prefab.name + "(Clone)", scene);
        if (!root) return nullptr;
        // Parent first, pose second: position and rotation are world values, so they must be
        // applied once the parent is in place.
        if (parent) root->transform().SetParent(parent, false);
        root->transform().SetPositionAndRotation(position, rotation);
        try {
            prefab.build(*root);
        } catch (const std::exception& ex) {
            Debug::LogError("Instantiate: building prefab '" + prefab.name + "' threw: " + ex.what());
            ok = false;
        } catch (...) {
            Debug::LogError("Instantiate: building prefab '" + prefab.name + "' threw");
            ok = false;
        }
        // Still inside the scope, so the half-built copy is handed to Destroy before the deferred
        // Awake/OnEnable come due.
        if (!ok) Object::Destroy(root);
    }
    return ok ? root : nullptr;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    // A destroyed parent counts as none here, so its transform is not read for a pose.
    if (parent && !parent->gameObject().isDestroyed())
        return Instantiate(prefab, parent->position(), parent->rotation(), parent);
    return Instantiate(prefab, Vector3::zero(), Quaternion::identity(), nullptr);
}

}  // namespace engine
