/*
 * Builds a game object around its Transform, attaches components to it, and answers queries by
 * name, tag, message and hierarchy. World-wide work such as creation, activation and the tag index
 * goes through Engine::Current(); with no engine, the static lookups come back empty. Components
 * sit in two vectors, components_ and, for those added during a dispatch, pendingComponents_.
 * LiveComponents joins both into a snapshot, and messages run over such snapshots, so a handler
 * that adds a component does not change the list being walked.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <ostream>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// Pre-order walk. Returning before the recursion prunes the whole subtree, so nothing below a
// destroyed object is listed, even with includeInactive. With A holding active B and inactive C,
// and C holding D, a walk without inactive objects gives A, B.
void CollectHierarchy(const GameObject* go, bool includeInactive, std::vector<GameObject*>& out) {
    if (go->isDestroyed() || (!includeInactive && !go->activeInHierarchy())) return;
    out.push_back(const_cast<GameObject*>(go));
    Transform& t = go->transform();
    for (std::size_t i = 0; i < t.childCount(); ++i)
        CollectHierarchy(&t.GetChild(i)->gameObject(), includeInactive, out);
}

std::vector<Scene*> LoadedScenes() {
    Engine* e = Engine::Current();
    return e ? e->loadedScenes() : std::vector<Scene*>{};
}

}  // namespace

GameObject::GameObject(Key, std::string objectName, Scene* owner) : scene_(owner) {
    name = std::move(objectName);
    // The Transform is wired by hand rather than through AttachComponent, so the engine gets no
    // OnComponentAttached call for it. It must be pushed first to stay components()[0].
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->name = name;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

// Popping by hand fixes the order, which the vector's own destructor does not promise: pending
// components go first, then components_ from back to front, leaving the Transform at index 0 for
// last.
GameObject::~GameObject() {
    // Later components may look at earlier ones (the Transform first of all) while they go.
    while (!pendingComponents_.empty()) pendingComponents_.pop_back();
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string objectName, Scene* scene) {
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("GameObject::Create('" + objectName + "'): no running Engine");
        return nullptr;
    }
    return e->CreateObject(std::move(objectName), scene);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    if (Engine* e = Engine::Current()) {
        e->RefreshActivation(this);
    } else {
        // Without an engine only this object's flag is recomputed; its children keep the value
        // they had.
        Transform* p = transform_->parent();
        activeInHierarchy_ = activeSelf_ && (!p || p->gameObject().activeInHierarchy());
    }
}

GameObjectTag& GameObjectTag::operator=(std::string value) {
    // An unchanged tag leaves the index alone. Otherwise value_ is written before Sync, which
    // receives only the owner and so has to read the new text from it.
    if (value_ == value) return *this;
    value_ = std::move(value);
    if (Engine* e = Engine::Current(); e && owner_) e->tagRegistry().Sync(owner_);
    return *this;
}

std::ostream& operator<<(std::ostream& os, const GameObjectTag& t) {
    return os << t.value_;
}

bool GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint8_t hooks,
                                 std::uint32_t typeId) {
    RUZO_CHECK(!isDestroyed(), "AddComponent: '" + name + "' is destroyed; the component is dropped", false);
    // Kept because the unique_ptr is moved away below, while the engine still has to be told about
    // the component.
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->hooks_ = hooks;
    raw->name = name;
    Engine* e = Engine::Current();
    if (e && e->isDispatching()) {
        // Only the first pending component queues this object: if two are added in one dispatch,
        // the second finds the vector non-empty and pendingAttach_ still holds the object once.
        if (pendingComponents_.empty()) e->pendingAttach_.push_back(this);
        pendingComponents_.push_back(std::move(component));
    } else {
        components_.push_back(std::move(component));
    }
    // Comes last, when the back pointer, hooks and name are set and the component is stored, so
    // code run from here can already find it with GetComponent.
    if (e) e->OnComponentAttached(raw, typeId);
    return true;
}

std::vector<GameObject*> GameObject::Hierarchy(bool includeInactive) const {
    std::vector<GameObject*> out;
    CollectHierarchy(this, includeInactive, out);
    return out;
}

// Unlike the downward walk, a destroyed or inactive object is skipped without ending the climb, so
// its ancestors are still considered.
std::vector<GameObject*> GameObject::Ancestry(bool includeInactive) const {
    std::vector<GameObject*> out;
    for (const Transform* t = transform_; t; t = t->parent()) {
        GameObject& go = t->gameObject();
        if (go.isDestroyed()) continue;
        if (includeInactive || go.activeInHierarchy()) out.push_back(&go);
    }
    return out;
}

std::vector<Component*> GameObject::LiveComponents() const {
    std::vector<Component*> out;
    out.reserve(components_.size() + pendingComponents_.size());
    for (const auto& c : components_)
        if (!c->isDestroyed()) out.push_back(c.get());
    for (const auto& c : pendingComponents_)
        if (!c->isDestroyed()) out.push_back(c.get());
    return out;
}

GameObject* GameObject::Find(std::string_view objectName) {
    if (objectName.find('/') != std::string_view::npos) {
        std::string_view path = objectName;
        while (!path.empty() && path.front() == '/') path.remove_prefix(1);
        // "/a/b/c" loses its leading slash, then splits into rootName "a" and rest "b/c". "a/"
        // leaves rest empty and so finds the root itself.
        const std::size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        for (Scene* scene : LoadedScenes()) {
            for (GameObject* root : scene->GetRootGameObjects()) {
                // Root names may repeat, so a root that lacks the rest of the path, or holds it
                // inactive, does not end the search; the next root of that name is tried.
                if (root->name != rootName || !root->activeInHierarchy()) continue;
                if (rest.empty()) return root;
                Transform* t = root->transform().Find(rest);
                if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
            }
        }
        return nullptr;
    }
    Engine* e = Engine::Current();
    for (Scene* scene : LoadedScenes()) {
        // Adds the full scene size up front, even if the match turns up early.
        if (e) e->walkVisits_ += scene->objects_.size();
        for (auto& go : scene->objects_)
            if (go->name == objectName && go->activeInHierarchy()) return go.get();
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tagName) {
    Engine* e = Engine::Current();
    return e ? e->tags_.First(tagName) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tagName) {
    std::vector<GameObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    e->tags_.Collect(tagName, out);
    // Sorted by creation, whereas FindWithTag takes the object listed longest. If object 3
    // receives the tag after object 8, FindWithTag returns 8 but this list starts with 3.
    std::sort(out.begin(), out.end(), [](const GameObject* a, const GameObject* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

// Returns how many components handled the message; a null arg means it was sent without an
// argument.
int GameObject::SendMessageImpl(std::string_view message, const std::any* arg) {
    if (!activeInHierarchy()) return 0;
    int receivers = 0;
    for (Component* c : LiveComponents())
        if (!c->isDestroyed() && c->DeliverMessage(message, arg)) ++receivers;
    return receivers;
}

void GameObject::SendMessage(std::string_view message, SendMessageOptions opts) {
    // The send is the left operand, so it runs whatever opts says; opts only decides about the
    // warning.
    if (SendMessageImpl(message, nullptr) == 0 && opts == SendMessageOptions::RequireReceiver)
        Debug::LogWarning("SendMessage '" + std::string(message) + "' to '" + name + "' has no receiver");
}

void GameObject::SendMessage(std::string_view message, const std::any& arg, SendMessageOptions opts) {
    if (SendMessageImpl(message, &arg) == 0 && opts == SendMessageOptions::RequireReceiver)
        Debug::LogWarning("SendMessage '" + std::string(message) + "' to '" + name + "' has no receiver");
}

void GameObject::BroadcastMessage(std::string_view message, SendMessageOptions opts) {
    int receivers = 0;
    // The list is fixed before the first handler runs, but SendMessageImpl tests activity again,
    // so an object switched off midway gets nothing. One receiver anywhere in the hierarchy is
    // enough to prevent the warning.
    for (GameObject* go : Hierarchy(false)) receivers += go->SendMessageImpl(message, nullptr);
    if (receivers == 0 && opts == SendMessageOptions::RequireReceiver)
        Debug::LogWarning("BroadcastMessage '" + std::string(message) + "' to '" + name +
                          "' has no receiver");
}

void GameObject::BroadcastMessage(std::string_view message, const std::any& arg, SendMessageOptions opts) {
    int receivers = 0;
    for (GameObject* go : Hierarchy(false)) receivers += go->SendMessageImpl(message, &arg);
    if (receivers == 0 && opts == SendMessageOptions::RequireReceiver)
        Debug::LogWarning("BroadcastMessage '" + std::string(message) + "' to '" + name +
                          "' has no receiver");
}

namespace detail {
std::vector<Component*> AllComponents(bool includeInactive) {
    std::vector<Component*> out;
    if (ComponentRegistry* registry = CurrentRegistry()) registry->CollectAll(includeInactive, out);
    return out;
}

ComponentRegistry* CurrentRegistry() {
    Engine* e = Engine::Current();
    return e ? &e->componentRegistry() : nullptr;
}

// Instance IDs are handed out in rising order, so sorting by them gives creation order.
void SortByCreation(std::vector<Component*>& components) {
    std::sort(components.begin(), components.end(),
              [](const Component* a, const Component* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}
}  // namespace detail

}  // namespace engine
