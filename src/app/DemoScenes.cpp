#include "app/DemoScenes.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"

namespace app {
namespace {

using namespace engine;

// Lives across scenes; a second copy destroys itself, as the game's managers do.
class DemoDirector : public Component {
public:
    static Ref<DemoDirector> instance;

    void Awake() override {
        if (instance) {
            Object::Destroy(&gameObject());
            return;
        }
        instance = this;
        Object::DontDestroyOnLoad(&gameObject());
    }

    void Start() override { StartCoroutine(Boot()); }

private:
    // Loads the menu in the background with activation held, as the splash of the game does, and lets it
    // activate after a short real-time wait.
    Routine Boot() {
        Debug::Log("demo: splash started, loading DemoMenu with activation held");
        load_ = SceneManager::LoadSceneAsync("DemoMenu");
        if (!load_) co_return;
        load_->allowSceneActivation = false;
        co_await WaitUntil([this] { return load_->progress >= 0.9f; });
        Debug::Log(fmt::format("demo: DemoMenu ready at {:.2f}s (progress {:.1f})", Time::realtimeSinceStartup,
                               load_->progress));
        co_await WaitForSecondsRealtime(1.5f);
        load_->allowSceneActivation = true;
        co_await WaitUntil([this] { return load_->isDone; });
        Debug::Log(fmt::format("demo: DemoMenu active at {:.2f}s", Time::realtimeSinceStartup));
    }

    std::shared_ptr<AsyncOperation> load_;
};
Ref<DemoDirector> DemoDirector::instance;

// Spawns short-lived objects on a timer and reports every ten seconds of game time.
class DemoSpawner : public Component {
public:
    void Start() override {
        InvokeRepeating([this] { Spawn(); }, 0.5f, 0.5f);
        StartCoroutine(Report());
    }

private:
    void Spawn() {
        GameObject* go = GameObject::Create(fmt::format("Spark{}", spawned_++));
        Object::Destroy(go, 2.0f);
    }

    Routine Report() {
        for (;;) {
            co_await WaitForSeconds(10.0f);
            Debug::Log(fmt::format("demo: {} sparks spawned by {:.1f}s", spawned_, Time::time));
        }
    }

    int spawned_ = 0;
};

}  // namespace

void RegisterDemoScenes() {
    DemoDirector::instance.reset();
    SceneManager::Register("DemoSplash", 0, [](Scene& scene) {
        scene.CreateGameObject("DemoDirector")->AddComponent<DemoDirector>();
    });
    SceneManager::Register("DemoMenu", 1, [](Scene& scene) {
        scene.CreateGameObject("Spawner")->AddComponent<DemoSpawner>();
        // A second director in the menu scene: it must remove itself, leaving the one from the splash.
        scene.CreateGameObject("DemoDirector (copy)")->AddComponent<DemoDirector>();
    });
}

}  // namespace app
