#pragma once
// Engine: the frame loop and the owner of scenes, routines and the engine's queues. One per process at a
// time (tests make and drop one per test; see tests/common/TestWorld.h). Main-thread only.
//
// One frame (RunFrame), in this order:
//   0) the clock is read and Time updated; queued scene loads are carried out (a background load runs one
//      step of its preparation, SceneLoading.h, or is activated); focus/pause notifications are delivered
//   1) input devices are polled (EngineSystem::PollInput); then Start runs for components enabled before
//      this frame
//   2) fixed steps of Time::fixedDeltaTime catch up with scaled time (at most maximumDeltaTime per frame):
//      each runs every FixedUpdate, then EngineSystem::FixedStep for each loaded scene (physics and
//      contacts), then the routines waiting for the fixed step
//   3) EngineSystem::BeforeUpdate, then Update of every live component
//   4) routines due this frame (next frame, elapsed timers, satisfied predicates)
//   5) LateUpdate
//   6) EngineSystem::LayoutAndGui, every OnGUI, EngineSystem::AfterGui, EngineSystem::Render
//   7) end-of-frame routines, then EngineSystem::EndOfFrame
//   8) delayed destroys that fell due, then the destroy queue (OnDisable, OnDestroy, free), then the
//      scenes unloaded in this frame are freed; after a quit request OnApplicationQuit and the quit
//      listeners.
//
// Structural changes made inside callbacks never change a list while the engine walks it:
//   - creation takes effect at once (Awake/OnEnable run, lookups find the component), but a component
//     added during a phase joins its object's components() at the end of that phase, and gets its first
//     Start and Update in the next frame;
//   - destruction is queued: the object stops receiving callbacks at once and is freed in step 8;
//   - re-parenting takes effect at once, also inside callbacks: the engine collects the objects it will
//     call before calling any of them, so no walk sees a children list change (Transform::SetParent);
//   - scene loads are queued to step 0 of the next frame.
// Lookups by type and tag are served from registries kept as these changes happen (ComponentRegistry.h,
// TagRegistry.h), never from a walk of the world.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TagRegistry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Component;
class GameObject;
class Prefab;
class Scene;
class Transform;

class Engine {
public:
    // Takes the clock (a VirtualClock at 1/60 s when null) and becomes Engine::Current(). Resets Time,
    // sets Application::isPlaying and creates the empty active scene "Untitled".
    explicit Engine(std::unique_ptr<ClockSource> clock = nullptr);
    // Destroys every object (OnDisable/OnDestroy), scene and routine; no longer Current().
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();

    // Runs one frame. Returns false, without running anything, once a quit has completed; the frame in which
    // Application::Quit was called still runs to its end (and returns false).
    bool RunFrame();
    // Runs up to n frames; false once quit.
    bool RunFrames(int n);
    // Runs frames until the clock has advanced by `seconds` (at least one frame); false once quit.
    bool RunFor(double seconds);

    void AddSystem(EngineSystem* system);
    void RemoveSystem(EngineSystem* system);

    ClockSource& clock() { return *clock_; }
    // The clock as a VirtualClock, or nullptr for a real clock.
    VirtualClock* virtualClock();
    RoutineScheduler& routines() { return *routines_; }

    Scene& activeScene() { return *activeScene_; }
    Scene& dontDestroyOnLoadScene() { return *ddolScene_; }
    // Loaded scenes, the DontDestroyOnLoad scene last.
    std::vector<Scene*> loadedScenes() const;
    bool quitCompleted() const { return quitDone_; }
    // True while the engine is inside a callback dispatch (structural changes are queued then).
    bool isDispatching() const { return dispatchDepth_ > 0; }
    // Scenes in memory: the loaded ones, DontDestroyOnLoad, and those unloaded this frame (freed at its end).
    std::size_t scenesInMemory() const { return scenes_.size(); }
    // Live components in the Update list (after the last rebuild); for tests and benchmarks.
    std::size_t updateListSize() const;
    // The engine's work counted in entries looked at, since the Engine was made: one per hook call
    // dispatched, per registry entry a lookup looked at (ComponentRegistry, TagRegistry) and per object a
    // walk of a scene passed (GameObject::Find, Scene::GetAllGameObjects, GetRootGameObjects). The
    // difference over a frame is that frame's work; tests and benchmarks use it to show that a frame does
    // not grow with the number of objects that do nothing.
    std::uint64_t visits() const;
    ComponentRegistry& componentRegistry() { return registry_; }
    TagRegistry& tagRegistry() { return tags_; }

    // Batches object creation: inside a scope, components added to objects are awoken when the outermost
    // scope closes, every Awake of the batch before any OnEnable. Scene builders and Instantiate use one.
    class ConstructionScope {
    public:
        ConstructionScope();
        ~ConstructionScope();
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine* engine_;
    };

private:
    friend class Object;
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    friend class Scene;
    friend class Application;

    enum Phase { kUpdate, kLateUpdate, kFixedUpdate, kOnGUI, kPhaseCount };
    struct PhaseList {
        std::vector<Component*> all;   // started components overriding the hook
        std::vector<Component*> live;  // the dispatchable ones, rebuilt when dirty
        bool dirty = false;
    };
    struct DelayedDestroy {
        double due;
        std::uint64_t order;
        Ref<Object> target;
        bool operator>(const DelayedDestroy& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    struct SceneRequest {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> op;     // null for LoadScene
        std::shared_ptr<SceneLoading> loading;  // made when the load starts
        int buildIndex = -1;
        bool prepared = false;  // every step has run, in an earlier frame
    };
    // Marks a callback dispatch; when the outermost one ends, components added meanwhile join their objects.
    class DispatchGuard {
    public:
        explicit DispatchGuard(Engine& e) : e_(e) { ++e_.dispatchDepth_; }
        ~DispatchGuard() {
            if (--e_.dispatchDepth_ == 0) e_.MergePendingComponents();
        }

    private:
        Engine& e_;
    };

    // Objects and components.
    static void Subtree(GameObject* go, std::vector<GameObject*>& out);
    static std::vector<Component*> AllOf(GameObject* go);
    GameObject* CreateObject(std::string name, Scene* scene);
    void OnComponentAttached(Component* c, std::uint32_t typeId);
    void MarkObjectDestroyed(GameObject* go);
    void AwakeComponent(Component* c);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c, bool stopRoutines);
    void SetComponentEnabled(Component* c, bool value);
    void RefreshActivation(GameObject* root);
    void MarkPhasesDirty(const Component* c);
    void RequestDestroy(Object* obj, float delay);
    void DestroyNow(Object* obj);
    void MarkDestroyedTree(GameObject* go);
    void MarkComponentDestroyed(Component* c);
    void FlushAwakenings();
    void FlushDestroyQueue();
    void TeardownAndFree(std::vector<Object*> roots);
    void MoveToScene(GameObject* root, Scene* scene);
    void MergePendingComponents();
    void LogHookException(Component* c, const char* hookName, const char* what);

    // Frame phases.
    void BeginFrameTime();
    void RunStarts();
    void RunFixedSteps();
    template <void (Component::*Hook)()>
    void DispatchPhase(Phase phase, const char* hookName);
    void RunSystems(void (EngineSystem::*hook)());
    PhaseList& Rebuilt(Phase phase);
    void DeliverApplicationEvents();
    void RunDelayedDestroys();
    void CompleteQuit();

    // Scenes.
    Scene* NewScene(std::string name, int buildIndex);
    void QueueSceneLoad(SceneRequest request);
    void ProcessSceneRequests();
    bool StartLoading(SceneRequest& request);
    void ActivateScene(SceneRequest& request);
    void UnloadScene(Scene* scene);
    void FreeUnloadedScenes();

    ComponentRegistry registry_;  // declared first: destroyed last, after every object
    TagRegistry tags_;
    std::uint64_t walkVisits_ = 0;
    std::uint64_t hookVisits_ = 0;
    std::unique_ptr<ClockSource> clock_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* ddolScene_ = nullptr;
    std::vector<EngineSystem*> systems_;  // null entries are removed systems, compacted between frames
    int dispatchDepth_ = 0;
    int constructionDepth_ = 0;
    std::vector<Component*> pendingAwake_;
    struct PendingStart {
        Component* component;
        long frame;  // Start runs in a later frame than this one
    };
    std::vector<PendingStart> pendingStart_;
    std::vector<GameObject*> pendingAttach_;
    std::vector<Object*> destroyQueue_;
    std::priority_queue<DelayedDestroy, std::vector<DelayedDestroy>, std::greater<DelayedDestroy>> delayed_;
    std::uint64_t delayedOrder_ = 0;
    std::deque<SceneRequest> sceneRequests_;
    PhaseList phases_[kPhaseCount];
    double lastClock_ = 0.0;
    double fixedTimeExact_ = 0.0;
    double timeExact_ = 0.0;
    bool quitDone_ = false;
    bool tearingDown_ = false;
};

}  // namespace engine
