/*
 * Runs a game frame by frame: RunFrame advances the clock, takes components, systems and routines
 * through their callbacks in a fixed order, and frees destroyed objects near the end. A component
 * passes through AwakeComponent and EnableComponent into pendingStart_, from where RunStarts
 * enters it in the phase lists that DispatchPhase walks. Destruction has two steps: the Mark
 * methods take things out of lookups and dispatch at once, and TeardownAndFree later runs the last
 * callbacks and releases the memory. Scene loads wait in a queue that is handled early in a frame.
 */
#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <unordered_set>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Check.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

// typeid of the dereferenced pointer gives the concrete type, not Component. __cxa_demangle
// returns malloc'ed memory, hence the free, which accepts null when demangling failed and the raw
// name is used.
std::string TypeName(const Component* c) {
    const char* mangled = typeid(*c).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    return out;
}

std::string Describe(const Component* c) {
    return TypeName(c) + " on '" + c->gameObject().name + "'";
}

void LogHookError(const Component* c, const char* hook, const char* what) {
    Debug::LogError(std::string("Exception in ") + hook + " of " + Describe(c) + ": " + what);
}

// Runs one component hook and turns an exception into a log line, so a component that throws does
// not keep the others from their turn or end the frame. The hook is a template argument and still
// dispatches virtually.
template <void (Component::*Hook)()>
inline void Call(Component* c, const char* hook) {
    try {
        (c->*Hook)();
    } catch (const std::exception& e) {
        LogHookError(c, hook, e.what());
    } catch (...) {
        LogHookError(c, hook, "unknown exception");
    }
}

template <class F>
void Guarded(const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Exception in ") + what + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string("Exception in ") + what + ": unknown exception");
    }
}

// The bit in a component's hooks_ that says it takes part in a phase: phase 2 is bit value 4. The
// 8-bit result leaves room for phases 0 to 7.
constexpr std::uint8_t PhaseBit(int phase) {
    return static_cast<std::uint8_t>(1u << phase);
}

}  // namespace

// The object and all its descendants, parents before children, destroyed or not.
void Engine::Subtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform().children_) Subtree(&child->gameObject(), out);
}

// Returns a copy, so a caller can run code that adds components to the object without upsetting
// its own loop.
std::vector<Component*> Engine::AllOf(GameObject* go) {
    std::vector<Component*> out;
    out.reserve(go->components_.size() + go->pendingComponents_.size());
    for (auto& c : go->components_) out.push_back(c.get());
    for (auto& c : go->pendingComponents_) out.push_back(c.get());
    return out;
}

// ---- life of the engine ----

Engine* Engine::Current() {
    return gCurrent;
}

// A null clock is replaced by a VirtualClock. gCurrent is set before the scenes are made, and the
// two scenes made here exist without going through the load queue.
Engine::Engine(std::unique_ptr<ClockSource> clock)
    : clock_(clock ? std::move(clock) : std::make_unique<VirtualClock>()),
      routines_(std::make_unique<RoutineScheduler>()) {
    if (gCurrent) Debug::LogWarning("Engine: another Engine is running; the new one becomes current");
    gCurrent = this;
    Time::Reset();
    Application::isPlaying = true;
    Application::isQuitting = false;
    // The first frame measures its delta from this reading, so time the clock ran before the
    // engine existed does not count as frame time.
    lastClock_ = clock_->Now();
    Time::realtimeSinceStartup = lastClock_;
    activeScene_ = NewScene("Untitled", -1);
    activeScene_->isLoaded = true;
    ddolScene_ = NewScene("DontDestroyOnLoad", -1);
    ddolScene_->isLoaded = true;
}

Engine::~Engine() {
    tearingDown_ = true;
    for (Scene* scene : loadedScenes()) {
        DispatchGuard guard(*this);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (EngineSystem* s = systems_[i])
                Guarded("EngineSystem::OnSceneUnloading", [&] { s->OnSceneUnloading(*scene); });
    }
    // Teardown callbacks may create objects; go round until every scene is empty (bounded).
    for (int pass = 0; pass < 8; ++pass) {
        // Only roots are gathered, because marking and teardown both walk down to the descendants.
        std::vector<Object*> roots;
        for (auto& scene : scenes_)
            for (auto& go : scene->objects_)
                if (!go->transform().parent()) roots.push_back(go.get());
        if (roots.empty()) break;
        for (Object* r : roots) MarkDestroyedTree(static_cast<GameObject*>(r));
        TeardownAndFree(std::move(roots));
    }
    destroyQueue_.clear();
    for (auto& scene : scenes_) {
        scene->ClearServices();
        scene->isLoaded = false;
    }
    // The scheduler has to outlive the passes above, since marking and teardown call StopOwned on
    // it. It goes before the scenes.
    routines_.reset();
    scenes_.clear();
    Application::isPlaying = false;
    // A newer engine may have become current in the meantime; it must stay so.
    if (gCurrent == this) gCurrent = nullptr;
}

VirtualClock* Engine::virtualClock() {
    return dynamic_cast<VirtualClock*>(clock_.get());
}

void Engine::AddSystem(EngineSystem* system) {
    if (!system) return;
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    systems_.push_back(system);
}

// The slot is set to null and not erased, because a system may be removed while a loop is walking
// systems_ by index. RunFrame drops the nulls at the start of the next frame.
void Engine::RemoveSystem(EngineSystem* system) {
    for (auto& s : systems_)
        if (s == system) s = nullptr;
}

EngineSystem::~EngineSystem() {
    if (Engine* e = Engine::Current()) e->RemoveSystem(this);
}

// The DontDestroyOnLoad scene comes last whatever its place in scenes_, so loops over the result
// handle the ordinary scenes first.
std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s->isLoaded && s.get() != ddolScene_) out.push_back(s.get());
    if (ddolScene_ && ddolScene_->isLoaded) out.push_back(ddolScene_);
    return out;
}

std::size_t Engine::updateListSize() const {
    // Counts the list as last rebuilt: a component switched off since then is still included until
    // the next Update dispatch.
    return phases_[kUpdate].live.size();
}

std::uint64_t Engine::visits() const {
    return hookVisits_ + walkVisits_ + registry_.visits() + tags_.visits();
}

// ---- the frame ----

bool Engine::RunFrame() {
    if (quitDone_) return false;
    // No loop over systems_ is running at this point, so the empty slots can be erased without
    // shifting entries under one.
    systems_.erase(std::remove(systems_.begin(), systems_.end(), nullptr), systems_.end());

    // Time comes first because the rest of the frame reads it, and the raised frameCount is what
    // lets RunStarts tell earlier enables from those of this frame.
    BeginFrameTime();
    routines_->BeginFrame(Time::time, Time::realtimeSinceStartup);
    ProcessSceneRequests();
    DeliverApplicationEvents();
    RunSystems(&EngineSystem::PollInput);
    // Starts run before the fixed steps and Update, so a component has had Start before its first
    // call in any phase.
    RunStarts();
    RunFixedSteps();
    RunSystems(&EngineSystem::BeforeUpdate);
    DispatchPhase<&Component::Update>(kUpdate, "Update");
    {
        DispatchGuard guard(*this);
        routines_->RunDue(Time::time, Time::realtimeSinceStartup);
    }
    DispatchPhase<&Component::LateUpdate>(kLateUpdate, "LateUpdate");
    RunSystems(&EngineSystem::LayoutAndGui);
    DispatchPhase<&Component::OnGUI>(kOnGUI, "OnGUI");
    RunSystems(&EngineSystem::AfterGui);
    RunSystems(&EngineSystem::Render);
    {
        DispatchGuard guard(*this);
        routines_->RunEndOfFrame();
    }
    RunSystems(&EngineSystem::EndOfFrame);
    // Delayed destroys that have come due join the queue just before it is flushed, so they are
    // freed in this same frame. Scenes go after that, as one can be freed only when it holds no
    // objects.
    RunDelayedDestroys();
    FlushDestroyQueue();
    FreeUnloadedScenes();
    // A quit asked for during the frame takes effect here, after the frame has run to its end.
    if (Application::isQuitting) {
        CompleteQuit();
        return false;
    }
    return true;
}

bool Engine::RunFrames(int n) {
    for (int i = 0; i < n; ++i)
        if (!RunFrame()) return false;
    return !quitDone_;
}

// Runs at least one frame, even for zero seconds. The small tolerance keeps rounding in the summed
// clock from costing an extra frame.
bool Engine::RunFor(double seconds) {
    const double start = clock_->Now();
    do {
        if (!RunFrame()) return false;
    } while (clock_->Now() - start < seconds - 1e-9);
    return true;
}

void Engine::BeginFrameTime() {
    // A target of 50 frames per second asks the clock for 0.02 s; no target passes 0.
    clock_->BeginFrame(Application::targetFrameRate > 0 ? 1.0 / Application::targetFrameRate : 0.0);
    const double now = clock_->Now();
    // A clock that steps back gives a delta of zero, so game time never runs backwards.
    const double dt = std::max(0.0, now - lastClock_);
    lastClock_ = now;
    ++Time::frameCount;
    const double scale = std::max(0.0f, Time::timeScale);
    // The cap applies after scaling, and only to scaled time. A 0.5 s hitch at scale 1 with a
    // maximum of 0.1 moves game time by 0.1, while the unscaled values take the full 0.5.
    const double scaled = std::min(dt * scale, static_cast<double>(std::max(0.0f, Time::maximumDeltaTime)));
    Time::unscaledDeltaTime = static_cast<float>(dt);
    Time::unscaledTime += dt;
    Time::realtimeSinceStartup = now;
    Time::deltaTime = static_cast<float>(scaled);
    timeExact_ += scaled;
    Time::time = timeExact_;
    // Moves a fifth of the way to the new delta: from 0.02 with a new delta of 0.03 it becomes
    // 0.022. The first frame has nothing to smooth and takes its delta as it is.
    Time::smoothDeltaTime = Time::frameCount <= 1
                                ? Time::deltaTime
                                : Time::smoothDeltaTime + (Time::deltaTime - Time::smoothDeltaTime) * 0.2f;
}

void Engine::RunSystems(void (EngineSystem::*hook)()) {
    if (systems_.empty()) return;
    DispatchGuard guard(*this);
    // The loop goes by index and reads the size each time, so a hook may add a system, which then
    // runs in this pass, or remove one.
    for (std::size_t i = 0; i < systems_.size(); ++i)
        if (EngineSystem* s = systems_[i]) Guarded("an engine system", [&] { (s->*hook)(); });
}

// Calls Start on components enabled in an earlier frame and enters them in the lists of the phases
// they hook. This happens once per component, guarded by started_; later switching on and off only
// changes dispatchable_ and marks the lists dirty.
void Engine::RunStarts() {
    if (pendingStart_.empty()) return;
    DispatchGuard guard(*this);
    std::vector<PendingStart> batch;
    // Swapping the queue out lets Start callbacks enable further components, which queue up for a
    // later frame, without touching the vector being walked.
    batch.swap(pendingStart_);
    for (const PendingStart& p : batch) {
        Component* c = p.component;
        if (c->isDestroyed() || c->started_) {
            c->startQueued_ = false;
            continue;
        }
        // Components enabled earlier in this very frame, for instance by a scene activated a
        // moment ago, go back in the queue. One enabled in frame 5 gets its Start in frame 6.
        if (p.frame >= Time::frameCount) {
            pendingStart_.push_back(p);
            continue;
        }
        c->startQueued_ = false;
        if (!c->enabledCalled_) continue;  // queued again by its next OnEnable
        c->started_ = true;
        for (int phase = 0; phase < kPhaseCount; ++phase) {
            if (c->hooks_ & PhaseBit(phase)) {
                phases_[phase].all.push_back(c);
                phases_[phase].dirty = true;
            }
        }
        // Done before Start is called, so that a Start which disables or destroys its own
        // component has the last word on the flag.
        c->RefreshDispatchable();
        Call<&Component::Start>(c, "Start");
    }
}

// Catches fixed time up with game time in whole steps. With a step of 0.02, fixed time 0 and game
// time 0.05 it runs the steps ending at 0.02 and 0.04, and the remaining 0.01 carries over to the
// next frame. The step length is read once, so a change made by a callback applies from the next
// frame.
void Engine::RunFixedSteps() {
    const double step =
        std::max(1e-4, static_cast<double>(Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f));
    if (fixedTimeExact_ + step > timeExact_ + 1e-9) return;
    const float savedDelta = Time::deltaTime;
    Time::inFixedTimeStep = true;
    while (fixedTimeExact_ + step <= timeExact_ + 1e-9) {
        fixedTimeExact_ += step;
        Time::fixedTime = static_cast<float>(fixedTimeExact_);
        // During a step Time::time and Time::deltaTime show the fixed values, so code shared
        // between FixedUpdate and Update can read the same fields. They are put back after the
        // loop.
        Time::time = fixedTimeExact_;
        Time::deltaTime = static_cast<float>(step);
        DispatchPhase<&Component::FixedUpdate>(kFixedUpdate, "FixedUpdate");
        if (!systems_.empty()) {
            DispatchGuard guard(*this);
            for (Scene* scene : loadedScenes())
                for (std::size_t i = 0; i < systems_.size(); ++i)
                    if (EngineSystem* s = systems_[i])
                        Guarded("EngineSystem::FixedStep",
                                [&] { s->FixedStep(*scene, static_cast<float>(step)); });
        }
        DispatchGuard guard(*this);
        routines_->RunFixed();
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = savedDelta;
    Time::time = timeExact_;
}

template <void (Component::*Hook)()>
void Engine::DispatchPhase(Phase phase, const char* hookName) {
    PhaseList& list = Rebuilt(phase);
    if (list.live.empty()) return;
    DispatchGuard guard(*this);
    // The pointer and count stay valid through the loop because callbacks do not alter `live`:
    // enabling only marks the list dirty, and destruction only marks until the queue is flushed.
    // Components enabled by a callback therefore join at the next rebuild.
    Component* const* data = list.live.data();
    const std::size_t n = list.live.size();
    hookVisits_ += n;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = data[i];
        // Checked again for each component, since one called earlier in this loop may have
        // disabled or destroyed it.
        if (c->dispatchable_) Call<Hook>(c, hookName);
    }
}

// Brings a phase's list up to date just before use, so many switches within a frame cost one
// rebuild. `all` holds the started components in order of their Start, and `live` keeps that order
// for those that can be called.
Engine::PhaseList& Engine::Rebuilt(Phase phase) {
    PhaseList& list = phases_[phase];
    if (list.dirty) {
        list.dirty = false;
        list.all.erase(
            std::remove_if(list.all.begin(), list.all.end(), [](Component* c) { return c->isDestroyed(); }),
            list.all.end());
        list.live.clear();
        for (Component* c : list.all)
            if (c->dispatchable_) list.live.push_back(c);
    }
    return list;
}

void Engine::DeliverApplicationEvents() {
    std::vector<Application::Event> events = Application::TakeEvents();
    for (const Application::Event& ev : events) {
        DispatchGuard guard(*this);
        for (Component* c : detail::AllComponents(false)) {
            // The flags are read right before the call, because a callback for an earlier
            // component may have destroyed this one.
            if (!c->awoken_ || c->isDestroyed() || c->isTransform_) continue;
            try {
                if (ev.kind == Application::EventKind::Focus)
                    c->OnApplicationFocus(ev.value);
                else
                    c->OnApplicationPause(ev.value);
            } catch (const std::exception& e) {
                LogHookError(
                    c, ev.kind == Application::EventKind::Focus ? "OnApplicationFocus" : "OnApplicationPause",
                    e.what());
            } catch (...) {
                LogHookError(c, "OnApplicationFocus/Pause", "unknown exception");
            }
        }
    }
}

void Engine::CompleteQuit() {
    // Set first, so from here on RunFrame returns false without doing anything.
    quitDone_ = true;
    {
        DispatchGuard guard(*this);
        for (Component* c : detail::AllComponents(false))
            if (c->awoken_ && !c->isDestroyed() && !c->isTransform_)
                Call<&Component::OnApplicationQuit>(c, "OnApplicationQuit");
        Application::RunQuitListeners();
    }
    // Objects destroyed by the quit callbacks are freed here, as no further frame will flush the
    // queue.
    FlushDestroyQueue();
}

// ---- objects and components ----

GameObject* Engine::CreateObject(std::string name, Scene* scene) {
    if (!scene) scene = activeScene_;
    if (!scene->isLoaded) {
        Debug::LogWarning("GameObject: scene '" + scene->name + "' is not loaded; '" + name +
                          "' goes to the active scene");
        scene = activeScene_;
    }
    auto go = std::make_unique<GameObject>(GameObject::Key{}, std::move(name), scene);
    GameObject* raw = go.get();
    scene->Adopt(std::move(go));
    // The Transform is made with its object and filed here directly. Both indexes know the object
    // before the caller gets it.
    registry_.Add(raw->transform_, detail::ComponentTypeId<Transform>(), raw->activeInHierarchy());
    tags_.Sync(raw);
    return raw;
}

// Files the component at once, so lookups find it even before its Awake. What follows depends on
// the object: on an inactive one nothing more happens until RefreshActivation switches it on.
void Engine::OnComponentAttached(Component* c, std::uint32_t typeId) {
    registry_.Add(c, typeId, c->gameObject_->activeInHierarchy());
    if (!c->gameObject_->activeInHierarchy()) return;  // awoken when first activated
    // While a ConstructionScope is open Awake waits, so that it can see the finished hierarchy and
    // not a half-built one.
    if (constructionDepth_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    AwakeComponent(c);
    // Awake may have destroyed the component, disabled it or switched its object off, so all three
    // are tested again.
    if (!c->isDestroyed() && c->enabled_ && c->gameObject_->activeInHierarchy()) EnableComponent(c);
}

void Engine::AwakeComponent(Component* c) {
    if (c->awoken_ || c->isDestroyed()) return;
    // Set before the call, so that code in Awake which comes back here for the same component does
    // not run it twice.
    c->awoken_ = true;
    Call<&Component::Awake>(c, "Awake");
}

// Calls OnEnable and then either queues the component for Start or, if it has started before,
// returns it to its phase lists. enabledCalled_ pairs the callbacks: OnDisable follows only an
// OnEnable that was made.
void Engine::EnableComponent(Component* c) {
    if (c->enabledCalled_ || c->isDestroyed() || c->isTransform_ || !c->awoken_) return;
    c->enabledCalled_ = true;
    Call<&Component::OnEnable>(c, "OnEnable");
    if (c->isDestroyed() || !c->enabledCalled_) return;  // it switched itself off again
    if (!c->started_) {
        // Without startQueued_, switching a component off and on before its Start would queue it
        // twice.
        if (!c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.push_back({c, Time::frameCount});
        }
    } else {
        c->RefreshDispatchable();
        MarkPhasesDirty(c);
    }
}

// The flags and lists change before OnDisable runs, so the component is already out of dispatch
// when its own code is called. Routines are stopped even if OnEnable was never called.
void Engine::DisableComponent(Component* c, bool stopRoutines) {
    if (c->isTransform_) return;
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->RefreshDispatchable();
        MarkPhasesDirty(c);
        Call<&Component::OnDisable>(c, "OnDisable");
    }
    if (stopRoutines) routines_->StopOwned(c, true, true);
}

void Engine::SetComponentEnabled(Component* c, bool value) {
    if (c->isTransform_ || c->enabled_ == value) return;
    c->enabled_ = value;
    // Only the setting is stored here. On an inactive object, enabled_ is looked at when
    // RefreshActivation switches the object on.
    if (c->isDestroyed() || !c->awoken_ || !c->gameObject_->activeInHierarchy()) return;
    DispatchGuard guard(*this);
    if (value)
        EnableComponent(c);
    else
        DisableComponent(c, false);
}

void Engine::MarkPhasesDirty(const Component* c) {
    // A component that has not started is in no phase list yet, so there is nothing to rebuild.
    if (!c->started_) return;
    for (int phase = 0; phase < kPhaseCount; ++phase)
        if (c->hooks_ & PhaseBit(phase)) phases_[phase].dirty = true;
}

namespace {

// The lists RefreshActivation works on, kept from call to call so that switching objects on and off
// allocates nothing once they have grown. Each is used as a stack: a call nested in a callback (an OnEnable
// that switches another object) appends after its caller's entries and gives them back before it returns,
// so the caller's entries keep their places (they are reached by index: a nested call may move the storage).
struct ActivationScratch {
    std::vector<GameObject*> turnedOn;
    std::vector<GameObject*> turnedOff;
    std::vector<Component*> woken;
};

ActivationScratch& Scratch() {
    static ActivationScratch scratch;
    return scratch;
}

// Gives the entries of one call back, on every way out of it.
struct ScratchMark {
    ActivationScratch& s;
    std::size_t on, off, woken;
    explicit ScratchMark(ActivationScratch& scratch)
        : s(scratch),
          on(scratch.turnedOn.size()),
          off(scratch.turnedOff.size()),
          woken(scratch.woken.size()) {}
    ~ScratchMark() {
        s.turnedOn.resize(on);
        s.turnedOff.resize(off);
        s.woken.resize(woken);
    }
};

// The components of `go` as they are now (live and pending), by index: components a callback adds
// meanwhile are left out, as a copy taken now would leave them out.
template <class F>
void ForEachComponentNow(std::vector<std::unique_ptr<Component>>& live,
                         std::vector<std::unique_ptr<Component>>& pending, F&& f) {
    // The counts are fixed up front to leave out later additions, and the second bound covers a
    // vector that has shrunk. Indexes survive a callback that makes the vector grow, where
    // iterators would not.
    const std::size_t liveCount = live.size();
    const std::size_t pendingCount = pending.size();
    for (std::size_t i = 0; i < liveCount && i < live.size(); ++i) f(live[i].get());
    for (std::size_t i = 0; i < pendingCount && i < pending.size(); ++i) f(pending[i].get());
}

}  // namespace

// Works out the new active state of a whole subtree first, then updates the indexes, and only then
// runs callbacks: disabling before awakening, and awakening before enabling.
void Engine::RefreshActivation(GameObject* root) {
    if (!root) return;
    Transform* parent = root->transform().parent();
    const bool parentActive = !parent || parent->gameObject().activeInHierarchy();
    ActivationScratch& scratch = Scratch();
    const ScratchMark mark(scratch);
    struct Walker {
        std::vector<GameObject*>& on;
        std::vector<GameObject*>& off;
        void operator()(GameObject* go, bool parentOn) {
            // An object is on only if its own switch and all its ancestors are on. Switching a
            // parent on leaves a child with activeSelf_ false off, and with it everything below
            // that child.
            const bool now = go->activeSelf_ && parentOn && !go->isDestroyed();
            if (now != go->activeInHierarchy_) {
                go->activeInHierarchy_ = now;
                (now ? on : off).push_back(go);
            }
            for (Transform* child : go->transform().children_) (*this)(&child->gameObject(), now);
        }
    } walk{scratch.turnedOn, scratch.turnedOff};
    walk(root, parentActive);
    const std::size_t onEnd = scratch.turnedOn.size();
    const std::size_t offEnd = scratch.turnedOff.size();
    // Nothing changed, so no callback is due; this is the case when an object under an inactive
    // parent is switched.
    if (onEnd == mark.on && offEnd == mark.off) return;
    // The indexes follow before any callback runs, so lookups from OnEnable/OnDisable see the new state.
    auto index = [this](GameObject* go) {
        tags_.Sync(go);
        const bool on = go->activeInHierarchy();
        ForEachComponentNow(go->components_, go->pendingComponents_, [&](Component* c) {
            if (!c->isDestroyed()) registry_.SetActive(c, on);
        });
    };
    for (std::size_t i = mark.on; i < onEnd; ++i) index(scratch.turnedOn[i]);
    for (std::size_t i = mark.off; i < offEnd; ++i) index(scratch.turnedOff[i]);

    DispatchGuard guard(*this);
    for (std::size_t i = mark.off; i < offEnd; ++i) {
        GameObject* go = scratch.turnedOff[i];
        ForEachComponentNow(go->components_, go->pendingComponents_, [&](Component* c) {
            if (!c->isDestroyed()) DisableComponent(c, true);
        });
    }

    // The first pass wakes, the second enables, so an OnEnable can count on the other components
    // switched on with it having had their Awake.
    for (std::size_t i = mark.on; i < onEnd; ++i) {
        GameObject* go = scratch.turnedOn[i];
        ForEachComponentNow(go->components_, go->pendingComponents_, [&](Component* c) {
            if (c->isDestroyed() || c->isTransform_) return;
            scratch.woken.push_back(c);
            if (c->awoken_) return;
            // FlushAwakenings will both wake and enable this one; the pass below skips it because
            // awoken_ is still false.
            if (constructionDepth_ > 0)
                pendingAwake_.push_back(c);
            else if (go->activeInHierarchy())
                AwakeComponent(c);
        });
    }
    const std::size_t wokenEnd = scratch.woken.size();
    // The tests are repeated because any Awake or OnEnable before this one may have changed the
    // component or its object.
    for (std::size_t i = mark.woken; i < wokenEnd; ++i) {
        Component* c = scratch.woken[i];
        if (c->awoken_ && c->enabled_ && !c->isDestroyed() && c->gameObject_->activeInHierarchy())
            EnableComponent(c);
    }
}

// Goes round until nothing is waiting, waking a whole batch before enabling any of it. Components
// whose object is inactive by now are dropped, and RefreshActivation picks them up when it is
// switched on. A component queued twice does no harm, as the flags let each callback through once.
void Engine::FlushAwakenings() {
    while (!pendingAwake_.empty()) {
        DispatchGuard guard(*this);
        std::vector<Component*> batch;
        batch.swap(pendingAwake_);
        for (Component* c : batch)
            if (!c->isDestroyed() && !c->awoken_ && c->gameObject_->activeInHierarchy()) AwakeComponent(c);
        for (Component* c : batch)
            if (c->awoken_ && c->enabled_ && !c->isDestroyed() && c->gameObject_->activeInHierarchy())
                EnableComponent(c);
    }
}

// Remembers the engine that was current when the scope opened, so the count goes down on the same
// one it went up on.
Engine::ConstructionScope::ConstructionScope() : engine_(Engine::Current()) {
    if (engine_) ++engine_->constructionDepth_;
}

Engine::ConstructionScope::~ConstructionScope() {
    if (!engine_) return;
    // Scopes may nest; only the outermost one lets the waiting Awakes run.
    if (--engine_->constructionDepth_ > 0) return;
    engine_->FlushAwakenings();
}

// Moves newly added components into the main list of their object, but not while callbacks are
// being dispatched, when a loop may be walking that list. pendingAttach_ names the objects that
// have some.
void Engine::MergePendingComponents() {
    if (pendingAttach_.empty() || dispatchDepth_ > 0) return;
    std::vector<GameObject*> batch;
    batch.swap(pendingAttach_);
    for (GameObject* go : batch) {
        for (auto& c : go->pendingComponents_) go->components_.push_back(std::move(c));
        go->pendingComponents_.clear();
    }
}

// ---- destruction ----

void Engine::MarkObjectDestroyed(GameObject* go) {
    if (go->isDestroyed()) return;
    go->MarkDestroyed();
    tags_.Remove(go);
}

// Takes a component out of lookups, dispatch and routines at once but leaves its memory alone, so
// pointers held by running loops stay valid. OnDisable and OnDestroy come later, in
// TeardownAndFree.
void Engine::MarkComponentDestroyed(Component* c) {
    if (c->isDestroyed()) return;
    c->MarkDestroyed();
    registry_.Remove(c);
    c->dispatchable_ = false;
    MarkPhasesDirty(c);
    routines_->StopOwned(c, true, true);
}

void Engine::MarkDestroyedTree(GameObject* go) {
    std::vector<GameObject*> all;
    // The tree is collected before anything is marked, parents first.
    Subtree(go, all);
    for (GameObject* g : all) {
        MarkObjectDestroyed(g);
        for (Component* c : AllOf(g)) MarkComponentDestroyed(c);
    }
}

void Engine::RequestDestroy(Object* obj, float delay) {
    if (!obj || obj->isDestroyed()) return;
    auto* c = dynamic_cast<Component*>(obj);
    RUZO_CHECK(!(c && c->isTransform_), "Destroy: a Transform cannot be destroyed; destroy its GameObject '" +
                                            c->gameObject().name + "' instead");
    if (delay > 0.0f) {
        // Due times are in scaled game time, so a time scale of 0 holds a delayed destroy back.
        // Only a Ref is kept and nothing is marked, so the object works as normal until then.
        delayed_.push(DelayedDestroy{timeExact_ + delay, ++delayedOrder_, Ref<Object>(obj)});
        return;
    }
    if (c)
        MarkComponentDestroyed(c);
    else
        MarkDestroyedTree(static_cast<GameObject*>(obj));
    // Only the requested object is queued; TeardownAndFree walks its subtree again when the time
    // comes.
    destroyQueue_.push_back(obj);
}

void Engine::RunDelayedDestroys() {
    while (!delayed_.empty() && delayed_.top().due <= timeExact_ + 1e-9) {
        // The Ref is copied out before the pop discards the entry. If the object has been freed in
        // the meantime the request lapses.
        Ref<Object> target = delayed_.top().target;
        delayed_.pop();
        if (Object* o = target.get()) RequestDestroy(o, 0.0f);
    }
}

// Frees an object before returning, but only outside callbacks. During one, a loop further up the
// stack may still hold the pointer, so the request becomes an ordinary destroy.
void Engine::DestroyNow(Object* obj) {
    if (!obj || !Object::Exists(obj)) return;
    if (dispatchDepth_ > 0) {
        Debug::LogWarning(
            "DestroyImmediate during a callback; the object is destroyed at the end of the frame");
        RequestDestroy(obj, 0.0f);
        return;
    }
    if (auto* c = dynamic_cast<Component*>(obj); c && c->isTransform_) {
        RequestDestroy(obj, 0.0f);  // logs the refusal
        return;
    }
    if (!obj->isDestroyed()) RequestDestroy(obj, 0.0f);
    // RequestDestroy has just queued the object, or an earlier call did. It has to leave the
    // queue, or the next flush would reach freed memory.
    destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), obj), destroyQueue_.end());
    TeardownAndFree({obj});
}

void Engine::FlushDestroyQueue() {
    // OnDestroy callbacks may destroy more objects, so the queue is taken in rounds. After 64 of
    // them the rest waits for the next flush, which keeps a chain that feeds itself from hanging
    // the frame.
    for (int guard = 0; !destroyQueue_.empty() && guard < 64; ++guard) {
        std::vector<Object*> batch;
        batch.swap(destroyQueue_);
        TeardownAndFree(std::move(batch));
    }
}

// The single place where objects and components are freed. It settles what dies, runs the last
// callbacks while everything still exists, clears the engine's pointers to it, and only then
// unlinks and releases the memory.
void Engine::TeardownAndFree(std::vector<Object*> batch) {
    std::unordered_set<const Object*> freeing;
    std::vector<GameObject*> objects;
    std::vector<Component*> solo;
    for (Object* o : batch) {
        if (auto* go = dynamic_cast<GameObject*>(o)) {
            std::vector<GameObject*> tree;
            Subtree(go, tree);
            // The set drops duplicates: if a parent and its child are both in the batch, the child
            // is reached twice but listed once.
            for (GameObject* g : tree)
                if (freeing.insert(g).second) objects.push_back(g);
        }
    }
    // Runs after the whole batch has been searched for objects, so a component whose object dies
    // too is left to that object, whichever came first.
    for (Object* o : batch)
        if (auto* c = dynamic_cast<Component*>(o))
            if (!freeing.count(c->gameObject_) && freeing.insert(c).second) solo.push_back(c);
    if (objects.empty() && solo.empty()) return;

    // Objects parented into a dying tree after it was destroyed are marked now.
    for (GameObject* g : objects) {
        MarkObjectDestroyed(g);
        for (Component* c : AllOf(g)) MarkComponentDestroyed(c);
    }

    {
        DispatchGuard guard(*this);
        std::vector<Component*> all;
        for (GameObject* g : objects)
            for (Component* c : AllOf(g))
                if (!c->isTransform_) all.push_back(c);
        all.insert(all.end(), solo.begin(), solo.end());
        // All OnDisable calls come before the first OnDestroy. A component that never had Awake
        // gets no OnDestroy.
        for (Component* c : all) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                Call<&Component::OnDisable>(c, "OnDisable");
            }
        }
        for (Component* c : all)
            if (c->awoken_) Call<&Component::OnDestroy>(c, "OnDestroy");
        // Routines started from those callbacks are refused; stop any that slipped through.
        for (Component* c : all) routines_->StopOwned(c, true, true);
    }

    // Nothing the engine holds may point at freed memory.
    auto dead = [](const Component* c) { return c->isDestroyed(); };
    // These filters go by the destroyed mark and so also drop components that are waiting in the
    // queue for a later teardown; those need no Start or phase call any more. The last two go by
    // `freeing`, because an object that is queued but not in this batch must stay queued.
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const PendingStart& p) { return p.component->isDestroyed(); }),
                        pendingStart_.end());
    pendingAwake_.erase(std::remove_if(pendingAwake_.begin(), pendingAwake_.end(), dead),
                        pendingAwake_.end());
    for (PhaseList& list : phases_) {
        list.all.erase(std::remove_if(list.all.begin(), list.all.end(), dead), list.all.end());
        list.live.erase(std::remove_if(list.live.begin(), list.live.end(), dead), list.live.end());
    }
    pendingAttach_.erase(std::remove_if(pendingAttach_.begin(), pendingAttach_.end(),
                                        [&](GameObject* g) { return freeing.count(g) > 0; }),
                         pendingAttach_.end());
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](Object* o) { return freeing.count(o) > 0; }),
                        destroyQueue_.end());

    // Ownership moves here first and the components are released further down, so their
    // destructors do not run while the object's list is being edited.
    std::vector<std::unique_ptr<Component>> deadComponents;
    for (Component* c : solo) {
        GameObject* go = c->gameObject_;
        for (auto* list : {&go->components_, &go->pendingComponents_}) {
            auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == c; });
            if (it != list->end()) {
                deadComponents.push_back(std::move(*it));
                list->erase(it);
                break;
            }
        }
    }
    std::unordered_set<Scene*> scenes;
    for (GameObject* g : objects) {
        Transform* t = g->transform_;
        // Only the link to a surviving parent needs cutting; a parent that is freed as well takes
        // its child list with it.
        if (t->parent_ && !freeing.count(t->parent_->gameObject_)) {
            auto& siblings = t->parent_->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        }
        t->parent_ = nullptr;
        scenes.insert(g->scene_);
    }
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    for (Scene* scene : scenes) {
        auto& v = scene->objects_;
        // A stable partition keeps the surviving objects in their order within the scene.
        auto it = std::stable_partition(v.begin(), v.end(), [&](auto& p) { return !freeing.count(p.get()); });
        for (auto k = it; k != v.end(); ++k) deadObjects.push_back(std::move(*k));
        v.erase(it, v.end());
    }
    // The objects are released one after another, so child links between them would soon point at
    // freed ones.
    for (auto& go : deadObjects) go->transform_->children_.clear();
    deadComponents.clear();
    deadObjects.clear();
}

void Engine::MoveToScene(GameObject* go, Scene* scene) {
    if (!go || !scene || go->scene_ == scene) return;
    std::vector<GameObject*> tree;
    Subtree(go, tree);
    // The whole subtree moves, so parents and children stay in one scene. Parts already there are
    // skipped.
    for (GameObject* g : tree) {
        if (g->scene_ == scene) continue;
        // Ownership passes from the old scene to the new one; if the old scene does not hand it
        // over, the object stays as it was.
        std::unique_ptr<GameObject> owned = g->scene_->Release(g);
        if (!owned) continue;
        g->scene_ = scene;
        g->dontDestroyOnLoad_ = (scene == ddolScene_);
        scene->Adopt(std::move(owned));
    }
}

// ---- scenes ----

Scene* Engine::NewScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
    return scenes_.back().get();
}

void Engine::QueueSceneLoad(SceneRequest request) {
    sceneRequests_.push_back(std::move(request));
}

// Handles loads strictly in the order they were queued. A request with an `op` is a background
// load and is spread over frames, and while it is being prepared or held back those behind it
// wait. One without is completed in a single go.
void Engine::ProcessSceneRequests() {
    while (!sceneRequests_.empty()) {
        SceneRequest& front = sceneRequests_.front();
        if (!front.loading && !StartLoading(front)) {
            SceneRequest failed = std::move(front);
            sceneRequests_.pop_front();
            if (failed.op) {  // nothing to load: the operation ends at once
                failed.op->progress = 1.0f;
                failed.op->isDone = true;
                failed.op->Complete();
            }
            continue;
        }
        if (front.op) {
            if (!front.prepared) {
                // One step of preparation a frame; activation comes at the earliest in the frame after the
                // last one, so 0.9 is seen for a frame even with activation allowed.
                front.loading->RunNextStep(front.name);
                // Preparation fills the first 0.9 of the progress: half the steps done shows as
                // 0.45. The rest is added on activation.
                front.op->progress = 0.9f * front.loading->fraction();
                front.prepared = front.loading->finished();
                return;
            }
            if (!front.op->allowSceneActivation) return;  // held at 0.9
        } else {
            while (front.loading->RunNextStep(front.name)) {
            }
        }
        // Taken off the queue before activation, because the build and its callbacks run game code
        // that may queue further loads.
        SceneRequest request = std::move(front);
        sceneRequests_.pop_front();
        ActivateScene(request);
        if (request.op) {
            request.op->progress = 1.0f;
            request.op->isDone = true;
            request.op->Complete();
            return;  // at most one background activation per frame
        }
    }
}

bool Engine::StartLoading(SceneRequest& request) {
    const SceneManager::Registration* reg = SceneManager::FindRegistration(request.name);
    if (!reg) {
        Debug::LogError("SceneManager: scene '" + request.name + "' is not registered; nothing loaded");
        return false;
    }
    request.buildIndex = reg->buildIndex;
    request.loading = SceneManager::StartLoading(*reg);
    return true;
}

// Swaps in or adds a scene whose loading steps are done. Single mode unloads the old scenes first,
// sparing the DontDestroyOnLoad one; Additive leaves them.
void Engine::ActivateScene(SceneRequest& request) {
    if (request.mode == LoadSceneMode::Single) {
        for (Scene* s : loadedScenes())
            if (s != ddolScene_) UnloadScene(s);
    }
    Scene* scene = NewScene(request.name, request.buildIndex);
    scene->isLoaded = true;
    Scene* previous = activeScene_;
    // Made active for the time of the build, so objects created without naming a scene land in the
    // new one.
    activeScene_ = scene;
    {
        // Closing this scope runs the Awake and OnEnable calls of the built objects, still with
        // the new scene active and before listeners hear of the load.
        ConstructionScope scope;
        request.loading->RunBuild(*scene, request.name);
    }
    if (request.mode == LoadSceneMode::Additive && previous && previous->isLoaded) activeScene_ = previous;
    SceneManager::NotifyLoaded(*scene, request.mode);
}

void Engine::UnloadScene(Scene* scene) {
    if (!scene->isLoaded) return;
    {
        // Systems are told while the scene's objects still exist, so they can let go of what they
        // hold for them.
        DispatchGuard guard(*this);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            if (EngineSystem* s = systems_[i])
                Guarded("EngineSystem::OnSceneUnloading", [&] { s->OnSceneUnloading(*scene); });
    }
    // Teardown callbacks may create new objects in this scene, hence the repeated passes with a
    // limit.
    for (int pass = 0; pass < 8 && !scene->objects_.empty(); ++pass) {
        std::vector<Object*> roots;
        for (auto& go : scene->objects_)
            if (!go->transform().parent()) roots.push_back(go.get());
        for (Object* r : roots) MarkDestroyedTree(static_cast<GameObject*>(r));
        TeardownAndFree(std::move(roots));
    }
    scene->ClearServices();
    scene->isLoaded = false;
}

void Engine::FreeUnloadedScenes() {
    // An unloaded scene is kept until it is empty and no longer the active one, because objects
    // and activeScene_ point to scenes directly.
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) {
        return !s->isLoaded && s.get() != activeScene_ && s.get() != ddolScene_ && s->objects_.empty();
    });
}

}  // namespace engine
