/*
 * Gives each engine object an ID and tracks whether it is still alive. The constructor enters its
 * address in a registry and the destructor removes it, while a token shared with Refs is created
 * on demand and turned false on destruction. Destroy and its relatives only validate here and hand
 * the work to the current Engine.
 */
#include "engine/core/Object.h"

#include <unordered_set>

#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

// Addresses of existing objects, for IsAlive on pointers that may dangle. Main thread only.
std::unordered_set<const Object*>& Registry() {
    // Never deleted, so an Object destroyed during static teardown can still erase itself.
    static auto* registry = new std::unordered_set<const Object*>();
    return *registry;
}

int NextInstanceId() {
    static int next = 0;
    return ++next;
}

}  // namespace

Object::Object() : instanceId_(NextInstanceId()) {
    Registry().insert(this);
}

Object::~Object() {
    Registry().erase(this);
    // Covers objects freed without MarkDestroyed; the token itself lives on while a Ref shares it.
    if (token_) token_->alive.store(false, std::memory_order_release);
}

void Object::MarkDestroyed() {
    destroyed_ = true;
    if (token_) token_->alive.store(false, std::memory_order_release);
}

bool Object::Exists(const Object* obj) {
    return obj && Registry().count(obj) > 0;
}

bool Object::IsAlive(const Object* obj) {
    // The lookup must come first: it keeps a dangling pointer from being dereferenced.
    return Exists(obj) && !obj->destroyed_;
}

std::shared_ptr<detail::ObjectToken> TokenOf(const Object* obj) {
    if (!obj) return nullptr;
    if (!obj->token_) {
        obj->token_ = std::make_shared<detail::ObjectToken>();
        // A token first requested after the destroy must start out false, or a new Ref would read
        // the object as alive.
        if (obj->destroyed_) obj->token_->alive.store(false);
    }
    return obj->token_;
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("Destroy: no running Engine");
        return;
    }
    RUZO_CHECK(!obj->destroyed_, "Destroy: '" + obj->name + "' is already destroyed");
    e->RequestDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    Engine* e = Engine::Current();
    if (!e) {
        Debug::LogError("DestroyImmediate: no running Engine");
        return;
    }
    e->DestroyNow(obj);
}

void Object::DontDestroyOnLoad(GameObject* obj) {
    Engine* e = Engine::Current();
    if (!obj || !e || obj->isDestroyed()) return;
    // For a chain A/B/C, passing C moves A and everything under it.
    GameObject* root = &obj->transform().root().gameObject();
    if (root != obj)
        Debug::LogWarning("DontDestroyOnLoad: '" + obj->name + "' is not a root object; its root '" +
                          root->name + "' is kept instead");
    e->MoveToScene(root, &e->dontDestroyOnLoadScene());
}

void Object::DontDestroyOnLoad(Component* component) {
    if (component) DontDestroyOnLoad(&component->gameObject());
}

}  // namespace engine
