// The component lifecycle: creation, enabling, Start on the next frame, per-frame hooks, switching off,
// deferred destruction and structural changes made from inside callbacks.

#include <gtest/gtest.h>

#include <stdexcept>

#include "Probe.h"
#include "common/TestWorld.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using ruzo::test::EventLog;
using ruzo::test::Only;
using ruzo::test::Probe;
using ruzo::test::TestWorld;
using Events = std::vector<std::string>;

namespace {

// Runs a function from its Update (once, or every frame).
class Hook : public Component {
public:
    std::function<void(Hook&)> onUpdate;
    std::function<void(Hook&)> onLateUpdate;
    // Applies to onUpdate; onLateUpdate runs in every frame while it is set.
    bool once = true;
    void Update() override {
        if (!onUpdate) return;
        // The copy keeps the function alive while it runs, so it can be cleared first and the
        // callback may even set a new onUpdate.
        auto fn = onUpdate;
        if (once) onUpdate = nullptr;
        fn(*this);
    }
    void LateUpdate() override {
        if (onLateUpdate) onLateUpdate(*this);
    }
};

}  // namespace

TEST(Lifecycle, AwakeAndEnableAtCreationStartOnNextFrameThenEveryFrame) {
    EventLog log;
    TestWorld world;
    world.Create("a")->AddComponent<Probe>(log, "a");
    EXPECT_EQ(log, (Events{"a:Awake", "a:OnEnable"}));

    world.Step();  // t = 1/60: no fixed step yet
    // Only picks the events of one name and drops the prefix, so "a:Start" reads as "Start".
    EXPECT_EQ(Only(log, "a"), (Events{"Awake", "OnEnable", "Start", "Update", "LateUpdate"}));

    log.clear();
    world.Step();  // t = 2/60 > 0.02: one fixed step, before Update
    EXPECT_EQ(log, (Events{"a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

namespace {
// A behaviour that starts disabled, as one switched off in its scene data would.
struct StartsDisabled : Probe {
    // Runs in the constructor, before AddComponent can send any event, so the component is already
    // disabled when OnEnable would be due.
    explicit StartsDisabled(EventLog& log) : Probe(log, "a") { SetEnabled(false); }
};
}  // namespace

TEST(Lifecycle, DisabledComponentIsAwokenButNotEnabledOrStarted) {
    EventLog log;
    TestWorld world;
    auto* probe = world.Create("a")->AddComponent<StartsDisabled>(log);
    EXPECT_EQ(log, (Events{"a:Awake"}));
    world.Step(3);
    EXPECT_EQ(log, (Events{"a:Awake"}));

    probe->SetEnabled(true);
    // OnEnable comes inside SetEnabled itself, while Start waits for the next frame.
    EXPECT_EQ(log, (Events{"a:Awake", "a:OnEnable"}));
    world.Step();  // frame 4 holds a fixed step: Start comes before it
    EXPECT_EQ(Only(log, "a"), (Events{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectIsAwokenOnFirstActivationOnly) {
    EventLog log;
    TestWorld world;
    GameObject* parent = world.Create("parent");
    GameObject* child = world.Create("child");
    child->transform().SetParent(&parent->transform());
    // Switched off before the probe is added, so AddComponent finds an inactive hierarchy and
    // Awake is held back.
    parent->SetActive(false);
    child->AddComponent<Probe>(log, "c");
    world.Step(2);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child->activeInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(log, (Events{"c:Awake", "c:OnEnable"}));
    // Off and on again between two frames: the log gains OnDisable and OnEnable but no second
    // Awake. Start was still due and comes once, in the next frame.
    parent->SetActive(false);
    parent->SetActive(true);
    world.Step();
    EXPECT_EQ(Only(log, "c"), (Events{"Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "FixedUpdate",
                                      "Update", "LateUpdate"}));
}

TEST(Lifecycle, SwitchingOffStopsHooksAndSwitchingOnDoesNotRestart) {
    EventLog log;
    TestWorld world;
    GameObject* go = world.Create("a");
    go->AddComponent<Probe>(log, "a");
    world.Step();
    log.clear();
    go->SetActive(false);
    world.Step(2);
    // OnDisable is sent by SetActive; the two frames that follow add nothing.
    EXPECT_EQ(log, (Events{"a:OnDisable"}));
    go->SetActive(true);
    world.Step();
    // Start already ran in the first frame, so enabling again resumes the per-frame hooks without
    // it.
    EXPECT_EQ(log, (Events{"a:OnDisable", "a:OnEnable", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    EventLog log;
    TestWorld world;
    GameObject* go = world.Create("a");
    auto* hook = go->AddComponent<Hook>();
    std::size_t countInside = 0;
    bool foundInside = false;
    hook->onUpdate = [&](Hook& h) {
        // Awake and OnEnable run inside this call, and GetComponent finds the probe at once. The
        // components list does not count it until the phase ends, so inside a callback the two can
        // disagree.
        h.AddComponent<Probe>(log, "new");
        countInside = h.gameObject().components().size();
        foundInside = h.GetComponent<Probe>() != nullptr;
    };
    world.Step();  // the hook has its Start in this frame, then Update adds the probe
    EXPECT_EQ(log, (Events{"new:Awake", "new:OnEnable"}));
    EXPECT_TRUE(foundInside);
    EXPECT_EQ(countInside, 2u);  // Transform + Hook: the new one joins after the phase
    EXPECT_EQ(go->components().size(), 3u);
    world.Step();
    EXPECT_EQ(Only(log, "new"),
              (Events{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

TEST(Lifecycle, DestroyStopsCallbacksAtOnceAndFreesAtEndOfFrame) {
    EventLog log;
    TestWorld world;
    GameObject* victim = world.Create("victim");
    auto* victimProbe = victim->AddComponent<Probe>(log, "v");
    GameObject* child = world.Create("child");
    child->transform().SetParent(&victim->transform());
    // A Ref tests as null as soon as its object is destroyed, even though the object is freed
    // later. The three cover the object, its component and its child, since destroying the parent
    // takes both along.
    Ref<GameObject> victimRef = victim;
    Ref<Probe> probeRef = victimProbe;
    Ref<GameObject> childRef = child;
    auto* killer = world.Create("killer")->AddComponent<Hook>();
    world.Step();
    log.clear();

    bool nullInside = false;
    std::size_t rootsInside = 0;
    // Set after the first frame, whose Update therefore did nothing; the Destroy happens in the
    // second.
    killer->onUpdate = [&](Hook&) {
        Object::Destroy(victim);
        nullInside = !victimRef && !probeRef && !childRef;
        rootsInside = world.scene().GetRootGameObjects().size();
    };
    world.Step();
    EXPECT_TRUE(nullInside);
    EXPECT_EQ(rootsInside, 1u);  // finds no longer see it
    // No Update/LateUpdate after the Destroy (the order inside a phase is not defined, so Update may have
    // run before it); OnDisable and OnDestroy at the end of the frame.
    ASSERT_GE(log.size(), 2u);
    // Checked from the end of the log, because the second frame's FixedUpdate, and perhaps Update,
    // are logged before these two.
    EXPECT_EQ(log[log.size() - 2], "v:OnDisable");
    EXPECT_EQ(log.back(), "v:OnDestroy");
    for (const auto& e : log) EXPECT_NE(e, "v:LateUpdate");
    EXPECT_EQ(world.scene().GetAllGameObjects().size(), 1u);
}

TEST(Lifecycle, DelayedDestroyCountsScaledSeconds) {
    TestWorld world(1.0 / 64);
    GameObject* go = world.Create("a");
    Ref<GameObject> ref = go;
    Object::Destroy(go, 0.25f);  // 16 frames of 1/64 s
    // 15/64 is about 0.234 s, one frame short of the delay.
    world.Step(15);
    EXPECT_TRUE(ref);
    Time::timeScale = 0.0f;
    // At scale 0 these 20 frames add no scaled time, so the countdown stands still. The single
    // frame after them is the 16th that counts.
    world.Step(20);
    EXPECT_TRUE(ref);
    Time::timeScale = 1.0f;
    world.Step(1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, InstantiateInsideCallbackWakesTheWholeCopyAtOnce) {
    EventLog log;
    TestWorld world;
    struct Needy : Component {
        bool sawSibling = false;
        // True only if the whole copy is built before anything in it wakes. If Awake ran as the
        // prefab function adds components, the probe would not exist yet.
        void Awake() override { sawSibling = GetComponentInChildren<Probe>() != nullptr; }
    };
    Prefab prefab("Crate", [&](GameObject& root) {
        root.AddComponent<Needy>();  // its Awake looks for the probe added after it
        GameObject* inner = GameObject::Create("inner");
        inner->transform().SetParent(&root.transform(), false);
        inner->AddComponent<Probe>(log, "p");
    });
    GameObject* copy = nullptr;
    auto* hook = world.Create("spawner")->AddComponent<Hook>();
    hook->onUpdate = [&](Hook&) {
        copy = Instantiate(prefab, Vector3(1, 2, 3), Quaternion::identity());
        // Checked inside the callback, to show that the copy is awake when Instantiate returns and
        // not just by the end of the frame.
        EXPECT_EQ(log, (Events{"p:Awake", "p:OnEnable"}));
    };
    world.Step();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Crate(Clone)");
    EXPECT_TRUE(copy->GetComponent<Needy>()->sawSibling);
    EXPECT_EQ(copy->transform().position(), Vector3(1, 2, 3));
    world.Step();
    EXPECT_EQ(Only(log, "p"), (Events{"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate"}));
}

namespace {
// A manager that lives across scenes; a second copy removes itself.
struct Manager : Component {
    // Static, so it outlasts the world of a single test; the test below resets it at the end.
    static inline Ref<Manager> Instance;
    int updates = 0;
    void Awake() override {
        // A Ref to a destroyed manager tests as null, so a new one can take its place. Returning
        // early keeps the second copy from claiming Instance or being carried into other scenes.
        if (Instance && Instance.get() != this) {
            Destroy(gameObject());
            return;
        }
        Instance = this;
        DontDestroyOnLoad(&gameObject());
    }
    void Update() override { ++updates; }
};
}  // namespace

TEST(Lifecycle, SecondCopyOfCrossSceneManagerDestroysItselfInAwake) {
    TestWorld world;
    SceneManager::Register("Next", 1, [](Scene& s) { s.CreateGameObject("thing"); });
    Manager* first = world.Create("m1")->AddComponent<Manager>();
    Manager* second = world.Create("m2")->AddComponent<Manager>();
    // Already true here, because Awake runs inside AddComponent.
    EXPECT_TRUE(second->isDestroyed());
    SceneManager::LoadScene("Next");
    world.Step(3);
    EXPECT_EQ(Manager::Instance.get(), first);
    // An update in each of the three frames shows that the first manager kept running through the
    // scene change.
    EXPECT_EQ(first->updates, 3);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Next");
    EXPECT_EQ(FindObjectsOfType<Manager>().size(), 1u);
    EXPECT_EQ(world.log().CountLevel(LogLevel::Error), 0u);
    Manager::Instance.reset();
}

TEST(Lifecycle, ThrowingHookIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    EventLog log;
    TestWorld world;
    world.Create("bad")->AddComponent<Thrower>();
    world.Create("good")->AddComponent<Probe>(log, "g");
    world.Step(2);
    // One error for each of the two frames: a component that throws is logged and called again in
    // the next frame, not switched off.
    EXPECT_EQ(world.log().Count("boom", LogLevel::Error), 2u);
    EXPECT_EQ(Only(log, "g").back(), "LateUpdate");
}

TEST(Lifecycle, OnlyComponentsOverridingUpdateAreDispatched) {
    struct Quiet : Component {};
    struct Busy : Component {
        void Update() override {}
    };
    struct Derived : Busy {};
    TestWorld world;
    GameObject* go = world.Create("a");
    go->AddComponent<Quiet>();
    go->AddComponent<Busy>();
    go->AddComponent<Derived>();
    world.Step();
    // Busy and Derived count, Quiet does not. Derived has no Update of its own, so an inherited
    // override has to be recognised too.
    EXPECT_EQ(world.engine().updateListSize(), 2u);
}
