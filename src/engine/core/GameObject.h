#pragma once
// GameObject: a named node of a scene with a Transform and components.
//
// Ownership: the Scene owns the object; the object owns its Transform (always components()[0]) and its
// components. Store Ref<GameObject> across frames, never the raw pointer.
//
// Structural safety: while the engine is dispatching callbacks, a component added with AddComponent is
// constructed and awoken at once and found by GetComponent at once, but is appended to components() only at
// the next flush point (the end of the current phase), so a loop over components() in a callback never sees
// the vector change under it. Destroyed components leave components() at the end of the frame.

#include <any>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/TagRegistry.h"

namespace engine {

class Scene;
class Transform;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

namespace detail {
// Whether T (or a base between Component and T) declares the hook. A hook that cannot be named from here
// (declared private or protected in T) counts as overridden, so it is always called.
#define RUZO_DETAIL_HOOK_TEST(Hook)                                            \
    template <class T>                                                         \
    constexpr bool Overrides##Hook() {                                         \
        if constexpr (requires { &T::Hook; }) {                                \
            return !std::is_same_v<decltype(&T::Hook), void (Component::*)()>; \
        } else {                                                               \
            return true;                                                       \
        }                                                                      \
    }
RUZO_DETAIL_HOOK_TEST(Update)
RUZO_DETAIL_HOOK_TEST(LateUpdate)
RUZO_DETAIL_HOOK_TEST(FixedUpdate)
RUZO_DETAIL_HOOK_TEST(OnGUI)
#undef RUZO_DETAIL_HOOK_TEST

template <class T>
constexpr std::uint8_t HookMaskOf() {
    return static_cast<std::uint8_t>(
        (OverridesUpdate<T>() ? kHookUpdate : 0) | (OverridesLateUpdate<T>() ? kHookLateUpdate : 0) |
        (OverridesFixedUpdate<T>() ? kHookFixedUpdate : 0) | (OverridesOnGUI<T>() ? kHookOnGUI : 0));
}
}  // namespace detail

// The tag of a GameObject: reads as its text ("Untagged" by default); assigning it files the object under
// the new tag in the engine's tag index (TagRegistry.h), which FindWithTag reads.
class GameObjectTag {
public:
    GameObjectTag(const GameObjectTag&) = delete;
    GameObjectTag& operator=(const GameObjectTag& other) { return *this = other.value_; }
    GameObjectTag& operator=(std::string value);
    GameObjectTag& operator=(const char* value) { return *this = std::string(value ? value : ""); }
    GameObjectTag& operator=(std::string_view value) { return *this = std::string(value); }

    operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    const char* c_str() const { return value_.c_str(); }
    bool empty() const { return value_.empty(); }

    friend bool operator==(const GameObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const GameObjectTag& a, const GameObjectTag& b) { return a.value_ == b.value_; }
    friend std::ostream& operator<<(std::ostream& os, const GameObjectTag& t);

private:
    friend class GameObject;
    explicit GameObjectTag(GameObject* owner) : owner_(owner) {}
    GameObject* owner_;
    std::string value_ = "Untagged";
};

class GameObject final : public Object {
public:
    struct Key {  // only the engine constructs objects
    private:
        friend class Scene;
        friend class Engine;
        Key() = default;
    };
    GameObject(Key, std::string objectName, Scene* owner);
    ~GameObject() override;

    GameObjectTag tag{this};
    int layer = 0;  // 0..31; physics treats anything else as 0

    // Creates an empty active object (with a Transform) as a root of `scene` (the active scene when null).
    // Needs a running Engine; without one it logs an error and returns nullptr.
    static GameObject* Create(std::string objectName, Scene* scene = nullptr);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_ && !isDestroyed(); }
    // Switching off calls OnDisable on the enabled components of this object and its active descendants and
    // stops their routines; switching on awakens components not yet awoken, then calls OnEnable.
    void SetActive(bool value);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    bool CompareTag(std::string_view tagName) const { return tag == tagName; }

    // Constructs T(args...) on this object, runs Awake (and OnEnable when enabled) as Component.h says, and
    // returns it. Adding a component to a destroyed object is misuse (a failed RUZO_CHECK, Check.h): the
    // component is dropped and nullptr returned.
    template <class T, class... A>
    T* AddComponent(A&&... args);

    // First component of type T (or a subclass) that is not destroyed, or nullptr.
    template <class T>
    T* GetComponent() const;
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const;
    // This object, then its descendants depth first; only objects active in the hierarchy unless
    // includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object, then its ancestors; only active objects unless includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds among active, live objects of every loaded scene. Find takes a name or a path "a/b/c" (from a
    // root object down) and walks the scene (for set-up, not for every frame); the tag lookups read the
    // engine's tag index (TagRegistry.h), so they cost the number of objects with that tag. FindWithTag
    // returns the first object with the tag (the one longest listed under it).
    static GameObject* Find(std::string_view objectName);
    static GameObject* FindWithTag(std::string_view tagName);
    static GameObject* FindGameObjectWithTag(std::string_view tagName) { return FindWithTag(tagName); }
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tagName);

    // Calls the handler registered under `message` (Component::RegisterMessage) on every live component of
    // this object, enabled or not. Nothing is sent to an inactive object. With no receiver a warning is
    // logged unless DontRequireReceiver. A handler that throws is logged; the others still run.
    void SendMessage(std::string_view message, SendMessageOptions opts = SendMessageOptions::RequireReceiver);
    void SendMessage(std::string_view message, const std::any& arg,
                     SendMessageOptions opts = SendMessageOptions::RequireReceiver);
    // The same on this object and every active descendant.
    void BroadcastMessage(std::string_view message,
                          SendMessageOptions opts = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view message, const std::any& arg,
                          SendMessageOptions opts = SendMessageOptions::RequireReceiver);

    // This object and its descendants, depth first (parents before children); inactive ones only when asked.
    std::vector<GameObject*> Hierarchy(bool includeInactive) const;
    // This object's live components, then those queued during a dispatch (see above).
    std::vector<Component*> LiveComponents() const;

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend class TagRegistry;
    friend class GameObjectTag;

    // False (and the component is dropped) when this object is destroyed.
    bool AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks, std::uint32_t typeId);
    std::vector<GameObject*> Ancestry(bool includeInactive) const;  // self, then ancestors
    int SendMessageImpl(std::string_view message, const std::any* arg);

    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<Component>> pendingComponents_;  // added during a dispatch
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
    TagRegistry::List* tagList_ = nullptr;  // where the tag index lists this object, if it does
    std::int32_t tagSlot_ = -1;
};

// A live component that is a T (of type T or derived from it) on an active object of any loaded scene, or
// nullptr; with includeInactive also on inactive objects. Disabled components count. Served by the engine's
// component registry (ComponentRegistry.h): the cost is that of the number of component types that are a
// T, not of the world, so it may be called every frame (a singleton's lazy lookup, say). When several exist
// it returns the one registered first.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
// Every such component, in creation order. Costs the number of components that are a T (plus sorting
// them), so a per-frame call is fine for types with few instances (the input fields of the UI, say).
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

namespace detail {
// Every live component of every loaded scene (active objects only unless includeInactive), in no defined
// order; from the registry.
std::vector<Component*> AllComponents(bool includeInactive);
ComponentRegistry* CurrentRegistry();
void SortByCreation(std::vector<Component*>& components);
}  // namespace detail

// ---- templates ----

template <class T, class... A>
T* GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from engine::Component");
    static_assert(!std::is_same_v<T, Transform>, "every GameObject already has its Transform");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    return AttachComponent(std::move(component), detail::HookMaskOf<T>(), detail::ComponentTypeId<T>())
               ? raw
               : nullptr;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->isDestroyed())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    for (const auto& c : pendingComponents_)
        if (!c->isDestroyed())
            if (T* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (Component* c : LiveComponents())
        if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    for (GameObject* go : Hierarchy(includeInactive))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* go : Hierarchy(includeInactive))
        for (Component* c : go->LiveComponents())
            if (T* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (GameObject* go : Ancestry(includeInactive))
        if (T* t = go->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    ComponentRegistry* registry = detail::CurrentRegistry();
    return registry ? registry->First<T>(includeInactive) : nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ComponentRegistry* registry = detail::CurrentRegistry();
    if (!registry) return out;
    std::vector<Component*> found;
    registry->Collect<T>(includeInactive, found);
    detail::SortByCreation(found);
    out.reserve(found.size());
    for (Component* c : found) out.push_back(dynamic_cast<T*>(c));
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T, class... A>
T* Component::AddComponent(A&&... args) const {
    return gameObject_->AddComponent<T>(std::forward<A>(args)...);
}

}  // namespace engine

#include "engine/core/Transform.h"
