#pragma once
// Component: a behaviour attached to a GameObject. Subclass it and override the hooks you need.
//
// The lifecycle contract (every part of the game relies on it):
//  - Creation. GameObject::AddComponent<T>() constructs the component and runs Awake() at once, even when the
//    component starts disabled, then OnEnable() when it is enabled. On an object that is inactive in the
//    hierarchy both wait until the object is first activated. Inside a scene builder or a prefab's build
//    function, Awake/OnEnable run when the whole hierarchy has been built (every Awake of the batch before
//    any OnEnable), so Awake may look up siblings and other objects built with it.
//  - Start() runs once, on the frame after the component was first enabled, before its first FixedUpdate and
//    Update. A component created during a frame (in Update, say) gets its Start on the next frame and no
//    Update/LateUpdate before that.
//  - Each frame, in this order: fixed steps (FixedUpdate of every live component, physics, contacts, routines
//    waiting for the fixed step) as many as needed to catch up with scaled time (capped per frame), Update,
//    routines due this frame, LateUpdate, OnGUI, end-of-frame routines, the destroy queue. The order of
//    components within one phase is not defined. Inside FixedUpdate Time::deltaTime == Time::fixedDeltaTime.
//  - Only live components get per-frame hooks: started, enabled, on an object active in the hierarchy, not
//    destroyed. A hook this class does not override is never called (detected when the component is added).
//  - SetEnabled(false) calls OnDisable() but does not stop routines; switching the object off
//    (SetActive(false) on it or an ancestor) calls OnDisable() and stops its routines and invokes.
//  - Object::Destroy: callbacks stop at once and routines end; at the end of the frame OnDisable() (when it
//    was enabled) and OnDestroy() (when it had been awoken) run, then the memory is freed.
//  - Trigger and collision callbacks are delivered by physics, also to disabled components.
//  - Focus, pause and quit notifications reach every awoken component of an active object.
//  - A hook that throws is logged as an error with the component and hook name; the frame carries on.
// Everything here is main-thread only.
//
// Routines (Routine.h): StartCoroutine(Foo()) runs Foo synchronously up to its first wait and returns a
// handle; the routine belongs to this component. Invoke/InvokeRepeating are routines too (not stopped by
// StopAllCoroutines; stopped by CancelInvoke). Do not start a routine from a lambda with captures: the
// lambda object dies before the routine ends. Use a member function or pass values as parameters.

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;   // engine/physics
class Collision;  // engine/physics

namespace detail {
// Bits of the per-frame hooks a component type overrides.
enum HookBits : std::uint8_t {
    kHookUpdate = 1 << 0,
    kHookLateUpdate = 1 << 1,
    kHookFixedUpdate = 1 << 2,
    kHookOnGUI = 1 << 3,
    kHookAll = 0x0F,
};
}  // namespace detail

class Component : public Object {
public:
    Component();
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(Collision& collision) { (void)collision; }
    virtual void OnCollisionExit(Collision& collision) { (void)collision; }

    // Enabled flag of a behaviour. A Transform ignores SetEnabled and is always enabled.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    // The owning object; valid for the component's whole life.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tagName) const;

    // Forwarders to the owning GameObject (see GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T, class... A>
    T* AddComponent(A&&... args) const;

    // Routines. Starting one (or an invoke) on a destroyed component is misuse (a failed RUZO_CHECK,
    // Check.h); on an inactive object it is refused with a warning. Either way the handle is not running.
    Coroutine StartCoroutine(Routine routine);
    // Stops a routine of this component (a handle of another component's routine is ignored).
    void StopCoroutine(const Coroutine& coroutine);
    // Stops every routine of this component started with StartCoroutine (not the invokes).
    void StopAllCoroutines();
    // Calls fn after `delay` scaled seconds (at the earliest on the next frame).
    void Invoke(std::function<void()> fn, float delay);
    // Calls fn after `delay` scaled seconds, then every `rate` seconds (a rate <= 0 calls it once). The calls
    // are due at fixed times, start + delay + k * rate, so they keep their rate whatever the frame rate; each
    // comes in the first routine phase at or after its due time, several in one frame when the rate is
    // shorter than the frame (at most 256; beyond that the missed calls are skipped).
    void InvokeRepeating(std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    bool IsInvoking() const;

    // Handlers for messages by name (GameObject::SendMessage). A later registration of the same name replaces
    // the earlier one. The one-argument form receives the message's argument (empty when sent without one).
    void RegisterMessage(std::string message, std::function<void()> handler);
    void RegisterMessage(std::string message, std::function<void(const std::any&)> handler);
    void UnregisterMessage(std::string_view message);
    bool HasMessageHandler(std::string_view message) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class RoutineScheduler;
    friend class ComponentRegistry;

    struct MessageHandler {
        std::function<void()> plain;
        std::function<void(const std::any&)> withArg;
    };
    bool DeliverMessage(std::string_view message, const std::any* arg);
    void RefreshDispatchable();

    GameObject* gameObject_ = nullptr;
    std::uint8_t hooks_ = detail::kHookAll;  // per-frame hooks the concrete type overrides
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool isTransform_ = false;
    bool dispatchable_ = false;  // started && enabled && active in hierarchy && !destroyed
    std::uint32_t typeId_ = 0;   // concrete type, for the engine's ComponentRegistry
    std::int32_t allSlot_ = -1;  // places in the registry's lists, -1 when not listed
    std::int32_t activeSlot_ = -1;
    std::vector<std::uint32_t> routines_;  // scheduler slots of this component's routines
    std::unique_ptr<std::unordered_map<std::string, MessageHandler>> messages_;
};

}  // namespace engine

#include "engine/core/GameObject.h"
