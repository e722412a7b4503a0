#pragma once
// Object: the base of GameObject and Component.
//
// Ownership: a Scene owns its GameObjects, a GameObject owns its Transform and components. Everything else
// holds a Ref<T> (Ref.h), a weak handle that reads null once its target is destroyed. A raw pointer handed
// out by the engine is for immediate use only.
//
// Destruction is deferred. Destroy(obj) takes effect at once as far as the game can see: the object stops
// receiving callbacks, its routines stop, Refs to it (and, for a GameObject, to its components and children)
// read null, finds and GetComponent no longer return it, IsAlive() is false. Its memory stays valid until the
// end of the frame, when OnDisable/OnDestroy run and it is freed, so raw pointers taken earlier in the same
// frame may still be dereferenced until then. Destroy(obj, t) does the same after t scaled seconds.
//
// All of this is main-thread only, except Ref<T>::get(), which may be read from any thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Component;
class Engine;

namespace detail {
// Shared between an Object and the Refs to it; `alive` drops to false when the destroy takes effect.
struct ObjectToken {
    std::atomic<bool> alive{true};
};
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // For a GameObject, its name; a component takes its object's name when it is added.
    std::string name;

    // Unique for the process (never reused).
    int GetInstanceID() const { return instanceId_; }

    // Deferred destruction (see above). Null is ignored. Destroying an object that is already destroyed, or a
    // Transform (destroy its GameObject instead), is misuse: a failed RUZO_CHECK (Check.h) that changes
    // nothing. Hold a Ref and destroy what it reads (null once destroyed). A delay counts scaled seconds.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void Destroy(Object& obj, float delaySeconds = 0.0f) { Destroy(&obj, delaySeconds); }
    // Runs OnDisable/OnDestroy and frees now. For tests and teardown: called while the engine is dispatching
    // callbacks it falls back to Destroy (logged), since the object may be in a list being walked.
    static void DestroyImmediate(Object* obj);
    // Moves the object's root (with its whole hierarchy) into the engine's DontDestroyOnLoad scene, so that
    // single-mode scene loads do not destroy it.
    static void DontDestroyOnLoad(GameObject* obj);
    static void DontDestroyOnLoad(Component* component);
    // True while `obj` exists and its destroy has not taken effect. Safe on a dangling pointer (it is looked
    // up, not dereferenced), but an address can be reused by a newer object: store a Ref instead.
    static bool IsAlive(const Object* obj);

    // True once a destroy took effect on this object (its memory is valid until the end of the frame).
    bool isDestroyed() const { return destroyed_; }

protected:
    Object();

private:
    friend class Engine;
    friend class GameObject;
    friend class Component;
    friend std::shared_ptr<detail::ObjectToken> TokenOf(const Object* obj);

    void MarkDestroyed();
    // Whether `obj` is an existing object (destroyed or not); looks the address up.
    static bool Exists(const Object* obj);

    mutable std::shared_ptr<detail::ObjectToken> token_;  // created on the first Ref
    int instanceId_ = 0;
    bool destroyed_ = false;
};

// The liveness token of `obj` (created on first use); null for a null object. Used by Ref.
std::shared_ptr<detail::ObjectToken> TokenOf(const Object* obj);

}  // namespace engine
