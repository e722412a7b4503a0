#pragma once
// Prefab: a named recipe that builds an object hierarchy, and Instantiate, which builds a copy.
//
// The build function receives the new root object and adds components and children to it. The copy's
// Awake/OnEnable run when the build function returns, for the whole hierarchy at once (every Awake before any
// OnEnable), as Component.h says. A field that holds a "template" or "prefab" holds a Prefab (or a name
// looked up in PrefabRegistry).

#include <functional>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class GameObject;
class Transform;

class Prefab {
public:
    using BuildFn = std::function<void(GameObject& root)>;
    Prefab() = default;
    Prefab(std::string prefabName, BuildFn buildFn)
        : name(std::move(prefabName)), build(std::move(buildFn)) {}

    std::string name;
    BuildFn build;

    bool valid() const { return static_cast<bool>(build); }
};

// Builds a copy named "<prefab name>(Clone)" in the parent's scene (else the active scene), placed at the
// world `position` and `rotation`, under `parent` when given. A prefab without a build function is logged
// and gives nullptr, and so does a call without an Engine. A build function that throws is logged; the
// copy is destroyed and nullptr returned.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// At the origin (or at the parent's origin, as a child).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);

}  // namespace engine
