/*
 * Sets up and takes down everything the game needs around an engine. Load reads and checks the
 * input files without touching the engine; Start then seeds the preferences, builds the simulated
 * platform, installs its services, registers the scenes and requests the first one. A requested
 * scene is reached either directly or by way of the main menu, through a one-time listener and a
 * small redirect component. Stop undoes the wiring in an order that lets dependents go before what
 * they use.
 */
#include "app/GameSession.h"

#include "content/RegisterScenes.h"
#include "content/SimulatedServices.h"
#include "content/city/CityLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/player/ControllerType.h"
#include "platform/ScenarioLoader.h"
#include "platform/ServiceSystem.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/core/SdkServices.h"

namespace app {

namespace {

// Takes a --scene run on from the main menu one frame after the menu became active, so that the menu's
// start (which opens the SDK facade) has run before the menu goes.
class SceneRedirect : public engine::Component {
public:
    std::string target;
    void Update() override {
        engine::SceneManager::LoadScene(target);
        // The redirect is marked to survive scene loads, so it has to remove itself; left alive,
        // it would request the target again on each Update.
        engine::Object::Destroy(&gameObject());
    }
};

}  // namespace

GameSession::GameSession() = default;

// Stop may already have been called: it tests or resets each member, so a second call finds
// nothing left to undo.
GameSession::~GameSession() {
    Stop();
}

bool GameSession::Load(const RuntimePaths& paths, std::string& error) {
    // Both readers name the file in their messages.
    if (!platform::LoadScenario(paths.scenarioFile.string(), scenario_, error)) return false;
    const auto settingsFile = paths.assetsDir / "settings" / "sdk.json";
    if (!platform::LoadServiceSettings(settingsFile.string(), settings_, error)) return false;
    // The gameplay city is read and checked before anything runs: a bad city file stops the run here.
    auto city = std::make_shared<content::CityData>();
    if (!content::CityLoader::Load(paths.assetsDir / "city", *city, error)) {
        error = "city " + (paths.assetsDir / "city").string() + ": " + error;
        return false;
    }
    // Reached only when every file was good, so a failed Load never replaces the city. From here
    // on it is shared as read-only data.
    city_ = std::move(city);
    return true;
}

void GameSession::Start(engine::Engine& engine, const AppOptions& options, const RuntimePaths& paths,
                        Mode mode) {
    engine_ = &engine;

    // The scenario's preferences stand for what an earlier session left behind.
    for (const auto& pref : scenario_.prefs) {
        // Each preference is written with the setter of its own type, overwriting a stored value
        // under the same key.
        switch (pref.type) {
            case platform::Scenario::Pref::Type::Int:
                engine::PlayerPrefs::SetInt(pref.key, pref.intValue);
                break;
            case platform::Scenario::Pref::Type::Float:
                engine::PlayerPrefs::SetFloat(pref.key, pref.floatValue);
                break;
            case platform::Scenario::Pref::Type::String:
                engine::PlayerPrefs::SetString(pref.key, pref.stringValue);
                break;
        }
    }
    if (!scenario_.prefs.empty()) engine::PlayerPrefs::Save();
    // A control scheme from the command line replaces the stored choice, for this run and later ones.
    if (auto scheme = MetroSandbox::ParseControlScheme(options.controls)) {
        MetroSandbox::StoreControllerType(*scheme);
        engine::Debug::Log("ruzo: " + std::string(MetroSandbox::ControlSchemeName(*scheme)) + " controls");
    }

    platform::SimulatedPlatform::Options simOptions;
    simOptions.awaitWorker = mode.awaitWorker;
    simOptions.frontEndDrawsAds = mode.frontEndDrawsAds;
    sim_ = std::make_unique<platform::SimulatedPlatform>(scenario_, settings_,
                                                         platform::ServiceSystem::EngineClock(), simOptions);
    std::string error;
    // Failing to open the log is reported but does not stop the run.
    if (!sim_->OpenServiceLog(paths.serviceLogFile.string(), error))
        engine::Debug::LogError("ruzo: service log " + paths.serviceLogFile.string() + ": " + error);

    // The services are in place before any scene is requested. The settings are passed by address,
    // so this session has to outlive their use.
    content::SimulatedServices::Install(*sim_, &settings_);
    system_ = std::make_unique<platform::ServiceSystem>(*sim_);
    // The engine gets a plain pointer while the session keeps ownership, which is why Stop
    // detaches the system before destroying it.
    engine.AddSystem(system_.get());
    system_->Start();

    content::RegisterScenes();
    if (city_) {
        for (const std::string& w : city_->warnings) engine::Debug::LogWarning("City: " + w);
        content::CityLoader::Remember(city_);
    }

    // Scene names can be checked only after RegisterScenes. An unknown name is logged and falls
    // through to the normal start at Splash.
    if (!options.scene.empty() && !engine::SceneManager::IsRegistered(options.scene)) {
        engine::Debug::LogError("ruzo: there is no scene named '" + options.scene + "'; starting normally");
    } else if (!options.scene.empty() && options.skipSdk) {
        engine::Debug::Log(
            "ruzo: --skip-sdk: the SDK is not started this run; game requests for ads and "
            "analytics are not served");
        engine::SceneManager::LoadScene(options.scene);
        return;
    } else if (!options.scene.empty() && options.scene != "MainMenu") {
        // MainMenu needs no redirect, because the normal start-up ends there anyway.
        const std::string target = options.scene;
        sceneListener_ = engine::SceneManager::AddSceneLoadedListener(
            [this, target](engine::Scene& scene, engine::LoadSceneMode) {
                // Works once: after the first MainMenu the id is -1, so a later return to the menu
                // is not redirected.
                if (scene.name != "MainMenu" || sceneListener_ < 0) return;
                engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
                sceneListener_ = -1;
                engine::GameObject* redirect = scene.CreateGameObject("SceneRedirect");
                engine::Object::DontDestroyOnLoad(redirect);
                redirect->AddComponent<SceneRedirect>()->target = target;
            });
    }
    engine::SceneManager::LoadScene("Splash");
}

void GameSession::Stop() {
    // The listener captures this session, so it must not stay registered after the session ends.
    if (sceneListener_ >= 0) {
        engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
        sceneListener_ = -1;
    }
    // The engine may already be destroyed, so the stored pointer is only compared with the current
    // engine before it is used.
    if (system_ && engine_ && engine::Engine::Current() == engine_) engine_->RemoveSystem(system_.get());
    // The SDK lets go of the services before the simulation behind them is destroyed.
    if (sim_) SdkServices::Clear();
    // The system was built on a reference to the simulation, so it goes first.
    system_.reset();
    sim_.reset();
    engine_ = nullptr;
}

}  // namespace app
