// Scenes (single and background loads, services, kept objects), prefabs by name, application notifications
// and the engine's system hooks.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "Probe.h"
#include "common/TestWorld.h"
#include "engine/core/Application.h"
#include "engine/core/PrefabRegistry.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using ruzo::test::EventLog;
using ruzo::test::Only;
using ruzo::test::Probe;
using ruzo::test::TestWorld;
using Events = std::vector<std::string>;

namespace {

// Checks how scenes are loaded, replaced and freed, how prefabs are built, and when application
// events and system hooks arrive within a frame. Tests register builders by name, ask for a load
// and step the world, since a load takes effect in a later frame and not in the call. Small
// components, a scene service and an engine system append strings to a shared EventLog, and the
// tests compare its contents to prove order. That log is declared before the world, so it is still
// there while the world is torn down and the last entries are written.
struct Counter : Component {
    Ref<GameObject> other;
    // Awake runs once the scene's builder has finished. If it ran inside AddComponent, the later
    // object would not exist yet and this reference would stay empty.
    void Awake() override { other = GameObject::Find("LaterInBuild"); }
};

// A scene service that notes when it goes.
struct WorldService {
    // Scene::Service builds the service with its own scene as the argument, so a service type
    // needs this constructor.
    explicit WorldService(Scene& s) : scene(&s) {}
    ~WorldService() {
        // The log is handed over after the service has been created, so it may still be null here.
        if (log) log->push_back("service gone");
    }
    Scene* scene;
    EventLog* log = nullptr;
};

struct UsesService : Component {
    EventLog* log = nullptr;
    void OnDestroy() override {
        // Uses a lookup during destruction: the entry appears only if the service can still be
        // found while the scene's components are going.
        if (gameObject().scene()->FindService<WorldService>()) log->push_back("service alive in OnDestroy");
    }
};

}  // namespace

// The request alone changes nothing; the next Step swaps the scenes. The old scene's objects go
// without another update, the new ones get Awake and OnEnable, and the kept object has a normal
// frame.
TEST(SceneManager, SingleLoadReplacesTheSceneAtTheNextFrame) {
    EventLog log;
    TestWorld world;
    SceneManager::Register("Level", 1, [&](Scene& s) {
        s.CreateGameObject("first")->AddComponent<Counter>();  // its Awake finds an object built after it
        s.CreateGameObject("LaterInBuild")->AddComponent<Probe>(log, "new");
    });
    std::string loadedName;
    SceneManager::AddSceneLoadedListener([&](Scene& s, LoadSceneMode mode) {
        loadedName = s.name;
        EXPECT_EQ(mode, LoadSceneMode::Single);
    });
    world.Create("old")->AddComponent<Probe>(log, "old");
    GameObject* kept = world.Create("kept");
    kept->AddComponent<Probe>(log, "kept");
    Object::DontDestroyOnLoad(kept);
    // Gets the start-up events of both probes out of the way, so the log cleared below holds just
    // what the load causes.
    world.Step();
    log.clear();

    SceneManager::LoadScene("Level");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");  // not before the next frame
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Level");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_EQ(loadedName, "Level");
    EXPECT_EQ(Only(log, "old"), (Events{"OnDisable", "OnDestroy"}));
    EXPECT_EQ(Only(log, "new"), (Events{"Awake", "OnEnable"}));  // Start on the frame after
    EXPECT_EQ(Only(log, "kept"), (Events{"FixedUpdate", "Update", "LateUpdate"}));
    EXPECT_TRUE(GameObject::Find("first")->GetComponent<Counter>()->other);
    EXPECT_EQ(SceneManager::GetSceneByName("Untitled"), nullptr);
    // The scene that holds the kept object is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
}

// An unknown name, an unknown build index and an unknown name in the background each log one
// error. The background call returns null instead of an operation, so callers have to check it;
// the Step shows that nothing was queued.
TEST(SceneManager, UnknownScenesAreLoggedAndLoadNothing) {
    TestWorld world;
    SceneManager::LoadScene("Nowhere");
    SceneManager::LoadScene(7);
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    EXPECT_EQ(world.log().CountLevel(LogLevel::Error), 3u);
}

TEST(SceneManager, HeldBackgroundLoadStopsAtNinetyPercent) {
    TestWorld world;
    SceneManager::Register("Menu", 2, [](Scene& s) { s.CreateGameObject("menu root"); });
    auto op = SceneManager::LoadSceneAsync("Menu");
    ASSERT_NE(op, nullptr);
    // Has to be set before the next Step, or the load would be free to finish.
    op->allowSceneActivation = false;
    bool completed = false;
    // Copies isDone rather than just noting the call, so it also proves that the operation is
    // marked done before its listeners run.
    op->AddCompletedListener([&](AsyncOperation& o) { completed = o.isDone; });

    world.Step();  // a plain builder has nothing to prepare
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // However many frames pass, a held load stays at 0.9 and the old scene stays active.
    world.Step(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");

    op->allowSceneActivation = true;
    world.Step();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
    EXPECT_NE(GameObject::Find("menu root"), nullptr);
}

// The step weights are 1, 2 and 1, and preparation fills the first 0.9 of the progress. One step
// runs per frame: 0.9 * 1/4 = 0.225, then 0.9 * 3/4 = 0.675, then 0.9, and the fourth frame builds
// the scene and reports 1.
TEST(SceneManager, StagedLoadProgressFollowsItsStepsAndBuildsAtActivation) {
    TestWorld world;
    std::vector<std::string> done;
    SceneManager::RegisterStaged("City", 4, [&](SceneLoading& loading) {
        // Shared between a step and the build, which both run after this callback has returned; a
        // reference to a local here would dangle. The step stores 3 and the build reads it to
        // create three blocks.
        auto blocks = std::make_shared<int>(0);
        loading.AddStep(
            "layout", [&done] { done.push_back("layout"); }, 1.0f);
        // This step throws, yet its weight still counts and the later steps and the build still
        // run. The failure shows up just as one logged error.
        loading.AddStep(
            "roads", [&done] { throw std::runtime_error("bad road"); }, 2.0f);
        loading.AddStep(
            "blocks", [&done, blocks] { done.push_back("blocks"), *blocks = 3; }, 1.0f);
        loading.SetBuild([&done, blocks](Scene& s) {
            done.push_back("build");
            for (int i = 0; i < *blocks; ++i) s.CreateGameObject("block");
        });
    });
    auto op = SceneManager::LoadSceneAsync("City");
    ASSERT_NE(op, nullptr);
    const float expected[] = {0.9f * 1 / 4, 0.9f * 3 / 4, 0.9f, 1.0f};
    for (float progress : expected) {
        world.Step();
        EXPECT_FLOAT_EQ(op->progress, progress);
        EXPECT_EQ(op->isDone, progress == 1.0f);
    }
    EXPECT_EQ(done, (std::vector<std::string>{"layout", "blocks", "build"}));
    EXPECT_EQ(world.log().Count("step 'roads' of scene 'City' threw: bad road", LogLevel::Error), 1u);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "City");
    EXPECT_EQ(SceneManager::GetActiveScene().GetAllGameObjects().size(), 3u);

    done.clear();
    SceneManager::LoadScene("City");  // at once: every step, then the build, in the next frame
    world.Step();
    EXPECT_EQ(done, (std::vector<std::string>{"layout", "blocks", "build"}));
    // The second City replaces the first, so there are 3 blocks again and not 6.
    EXPECT_EQ(SceneManager::GetActiveScene().GetAllGameObjects().size(), 3u);
}

// Taking the count before the first load gives the level to return to. If replaced scenes were
// kept, it would grow by one with each of the five loads.
TEST(SceneManager, AnUnloadedSceneIsFreedAtTheEndOfItsFrame) {
    TestWorld world;
    SceneManager::Register("Level", 5, [](Scene& s) { s.CreateGameObject("ground"); });
    const std::size_t held = world.engine().scenesInMemory();  // "Untitled" and DontDestroyOnLoad
    for (int i = 0; i < 5; ++i) {
        SceneManager::LoadScene("Level");
        world.Step();
        EXPECT_EQ(world.engine().scenesInMemory(), held);  // the new one in, the old one freed
    }
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_NE(GameObject::Find("ground"), nullptr);
}

// Both scenes stay loaded, so objects of either can be found by name, but the active scene does
// not change.
TEST(SceneManager, AdditiveLoadKeepsTheActiveScene) {
    TestWorld world;
    SceneManager::Register("Overlay", 3, [](Scene& s) { s.CreateGameObject("hud"); });
    world.Create("player");
    SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
    world.Step();
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Untitled");
    EXPECT_NE(GameObject::Find("player"), nullptr);
    EXPECT_NE(GameObject::Find("hud"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
}

TEST(Scene, ServicesAreCreatedOnceAndOutliveTheObjects) {
    EventLog log;
    {
        TestWorld world;
        WorldService& service = world.scene().Service<WorldService>();
        EXPECT_EQ(service.scene, &world.scene());
        // A second request must give back the same object, not build another.
        EXPECT_EQ(&world.scene().Service<WorldService>(), &service);
        service.log = &log;
        world.Create("user")->AddComponent<UsesService>()->log = &log;
    }
    EXPECT_EQ(log, (Events{"service alive in OnDestroy", "service gone"}));
}

TEST(Prefab, RegistryAndInstantiateUnderAParent) {
    TestWorld world;
    PrefabRegistry::Register("Bullet", [](GameObject& root) { root.tag = "Projectile"; });
    const Prefab* bullet = PrefabRegistry::Find("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(PrefabRegistry::Find("Rocket"), nullptr);

    GameObject* gun = world.Create("gun");
    gun->transform().SetPosition(Vector3(5, 0, 0));
    // The position is given in world space: (6, 1, 0) under a gun at (5, 0, 0) becomes the local
    // position (1, 1, 0).
    GameObject* shot = Instantiate(*bullet, Vector3(6, 1, 0), Quaternion::identity(), &gun->transform());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->tag, "Projectile");
    EXPECT_EQ(shot->transform().parent(), &gun->transform());
    EXPECT_EQ(shot->transform().localPosition(), Vector3(1, 1, 0));

    // A prefab without a builder yields null and one logged error.
    EXPECT_EQ(Instantiate(Prefab("Empty", nullptr)), nullptr);
    // A builder that throws is caught by Instantiate, which returns null and leaves no half-built
    // clone in the scene.
    Prefab broken("Broken", [](GameObject&) { throw std::runtime_error("bad part"); });
    EXPECT_EQ(Instantiate(broken), nullptr);
    world.Step();
    EXPECT_EQ(GameObject::Find("Broken(Clone)"), nullptr);
    // The two errors are those of the failed Instantiate calls; looking up the unknown name
    // "Rocket" returned null without logging one.
    EXPECT_EQ(world.log().CountLevel(LogLevel::Error), 2u);
}

// isFocused changes at once, while components hear of it at the start of the next frame, before
// its FixedUpdate and in the order of the calls. Pausing does not hold back the updates of that
// frame.
TEST(Application, FocusAndPauseReachComponentsAtTheNextFrameStart) {
    EventLog log;
    TestWorld world;
    world.Create("a")->AddComponent<Probe>(log, "a");
    world.Step();
    log.clear();
    Application::SetFocus(false);
    Application::SetPaused(true);
    Application::SetPaused(true);  // no change: nothing more
    EXPECT_FALSE(Application::isFocused);
    EXPECT_TRUE(log.empty());
    world.Step();
    EXPECT_EQ(log, (Events{"a:Focus:0", "a:Pause:1", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

// The frame after Quit still runs in full, but its Step returns false. The third Step runs
// nothing: there are two updates and one listener call, and Quit is the probe's last event.
TEST(Application, QuitEndsTheLoopAfterTheFrame) {
    EventLog log;
    TestWorld world;
    world.Create("a")->AddComponent<Probe>(log, "a");
    int listenerRuns = 0;
    Application::AddQuitListener([&] { ++listenerRuns; });
    EXPECT_TRUE(world.Step());
    Application::Quit();
    EXPECT_FALSE(world.Step());
    EXPECT_FALSE(world.Step());
    EXPECT_EQ(listenerRuns, 1);
    const Events events = Only(log, "a");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Update"), 2);
    EXPECT_EQ(events.back(), "Quit");
}

namespace {
struct RecordingSystem : EngineSystem {
    EventLog* log;
    explicit RecordingSystem(EventLog& l) : log(&l) {}
    void PollInput() override { log->push_back("sys:PollInput"); }
    void FixedStep(Scene& scene, float dt) override {
        // std::to_string gives "0.020000"; the first four characters keep the expected text short.
        log->push_back("sys:FixedStep " + scene.name + " " + std::to_string(dt).substr(0, 4));
    }
    void BeforeUpdate() override { log->push_back("sys:BeforeUpdate"); }
    void LayoutAndGui() override { log->push_back("sys:LayoutAndGui"); }
    void AfterGui() override { log->push_back("sys:AfterGui"); }
    void Render() override { log->push_back("sys:Render"); }
    void EndOfFrame() override { log->push_back("sys:EndOfFrame"); }
};
struct Gui : Component {
    // Has to be set right after AddComponent, because OnGUI writes through it without a check.
    EventLog* log = nullptr;
    void OnGUI() override { log->push_back("gui:OnGUI"); }
};
}  // namespace

// The first Step lets the start-up events pass, and the log is then cleared, so the second holds
// one plain frame. The whole log is compared, which means an extra or missing event fails as well
// as a wrong order.
TEST(Engine, FramePhasesRunInOrder) {
    EventLog log;
    // With steps of 0.02 s the first frame leaves 0.005 s over, and the second has 0.03 s to use,
    // which is again one step.
    TestWorld world(0.025);  // one fixed step per frame
    RecordingSystem system(log);
    world.engine().AddSystem(&system);
    GameObject* go = world.Create("a");
    go->AddComponent<Probe>(log, "a");
    go->AddComponent<Gui>()->log = &log;
    // Serves just as a component to start the routine on.
    auto* host = go->AddComponent<Counter>();
    world.Step();
    log.clear();
    // Runs to its first wait without logging. In the next frame it resumes after Update and before
    // LateUpdate, then once more after Render.
    host->StartCoroutine([](EventLog& l) -> Routine {
        co_await NextFrame();
        l.push_back("routine:NextFrame");
        co_await WaitForEndOfFrame();
        l.push_back("routine:EndOfFrame");
    }(log));
    world.Step();
    // FixedStep runs for every loaded scene, the one of kept objects last.
    const Events expected{"sys:PollInput",
                          "a:FixedUpdate",
                          "sys:FixedStep Untitled 0.02",
                          "sys:FixedStep DontDestroyOnLoad 0.02",
                          "sys:BeforeUpdate",
                          "a:Update",
                          "routine:NextFrame",
                          "a:LateUpdate",
                          "sys:LayoutAndGui",
                          "gui:OnGUI",
                          "sys:AfterGui",
                          "sys:Render",
                          "routine:EndOfFrame",
                          "sys:EndOfFrame"};
    EXPECT_EQ(log, expected);
}

// AddSystem is given the address of a local, so the engine does not own the system. When the inner
// block ends, the system's destruction has to take it off the engine's list, or the next Step
// would call into a dead object.
TEST(Engine, SystemRemovesItselfWhenDestroyed) {
    EventLog log;
    TestWorld world;
    {
        RecordingSystem system(log);
        world.engine().AddSystem(&system);
        world.Step();
    }
    log.clear();
    world.Step();
    EXPECT_TRUE(log.empty());
}
