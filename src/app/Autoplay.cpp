#include "app/Autoplay.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/AdRequestScript.h"
#include "app/AutopilotSet.h"
#include "app/AutoplayReport.h"
#include "app/GameSession.h"
#include "app/GameplayReport.h"
#include "app/MemoryWatch.h"
#include "app/RandomInput.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/TextFile.h"
#include "engine/ui/UISystem.h"
#include "frontend/MenuAutopilot.h"
#include "frontend/MenuJournal.h"
#include "frontend/UrlOpener.h"
#include "gameplay/combat/CombatReport.h"
#include "gameplay/combat/NpcReport.h"
#include "gameplay/missions/ObjectiveTimeline.h"
#include "gameplay/player/GrowthReport.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "gameplay/player/PlayerReport.h"
#include "gameplay/vehicles/RideJournal.h"
#include "gameplay/vehicles/bike_physics/BikeReport.h"
#include "platform/ServiceLog.h"
#include "platform/ServiceRuntime.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/core/StartupTimeline.h"
#ifdef RUZO_HAVE_DESKTOP
#include "app/desktop/ScreenshotRecorder.h"
#endif

namespace app {

namespace {
int RunFrames(const AppOptions& options, const RuntimePaths& paths, GameSession& session,
              engine::RealClock& wall);
}  // namespace

int RunAutoplay(const AppOptions& options, const RuntimePaths& paths) {
    engine::RealClock wall;  // only to report how long the run took in real seconds
    GameSession session;
    std::string error;
    if (!session.Load(paths, error)) {
        std::cerr << "ruzo autoplay: " << error << "\n";
        return 2;
    }
    const int status = RunFrames(options, paths, session, wall);
    session.Stop();
    return status;
}

namespace {

int RunFrames(const AppOptions& options, const RuntimePaths& paths, GameSession& session,
              engine::RealClock& wall) {
    const double frameSeconds = 1.0 / options.frameRate;
    engine::Engine engine(std::make_unique<engine::VirtualClock>(frameSeconds));
    // Headless, the input devices are fed by scripts and the UI and GUI pass runs as in a window, so what
    // the game shows is laid out and recorded even when nothing draws it.
    engine::InputSystem input;
    engine::UISystem ui;
    engine::Application::targetFrameRate = -1;

    AutoplayReport report;
    bool reachedScene = false;
    const int listener =
        engine::SceneManager::AddSceneLoadedListener([&](engine::Scene& scene, engine::LoadSceneMode) {
            report.scenes.push_back({scene.name, engine.clock().Now()});
            if (!options.untilScene.empty() && scene.name == options.untilScene) reachedScene = true;
            // --screenshot-camera overview: the scene's overview camera (off in play) draws over the others.
            if (options.screenshotCamera == "overview") {
                engine::Camera* overview = nullptr;
                for (engine::GameObject* go : scene.GetRootGameObjects())
                    if (go->name == "OverviewCamera") overview = go->GetComponent<engine::Camera>();
                if (overview)
                    overview->SetEnabled(true);
                else
                    engine::Debug::LogWarning("ruzo: scene '" + scene.name +
                                              "' has no OverviewCamera to draw from");
            }
        });

    session.Start(engine, options, paths, GameSession::Mode{true, false});

    // The autopilot: a script of inputs that plays the player once a player exists, or (a script marked
    // "menu") the menus once the main menu is up, or a set of such scripts that plays the whole game
    // (AutopilotSet); "--scene MainMenu" plays the menu's own script. "--autopilot none" plays nothing.
    std::filesystem::path script = AutopilotSet::Resolve(options.autopilotFile, paths.assetsDir);
    if (script.empty() && !options.scene.empty()) {
        std::string lower = options.scene;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto candidate = paths.assetsDir / "autoplay" / (lower + ".json");
        if (std::filesystem::exists(candidate)) script = candidate;
    }
    if (script == "none") script.clear();
    AutopilotSet autopilots;
    if (!script.empty()) {
        std::string error;
        if (!autopilots.Spawn(script, error)) {
            std::cerr << "ruzo autoplay: autopilot " << script.string() << ": " << error << "\n";
            engine::SceneManager::RemoveSceneLoadedListener(listener);
            return 2;
        }
        engine::Debug::Log("ruzo: the autopilot plays " + script.string());
    }
    const bool autopilot = !autopilots.empty();
    // --random-input: random valid inputs on top of the autopilot.
    RandomInput* randomInput =
        options.randomInputSeed ? RandomInput::Spawn(*options.randomInputSeed) : nullptr;
    engine::Ref<RandomInput> randomInputRef(randomInput);

#ifdef RUZO_HAVE_DESKTOP
    // --screenshots: pictures of the run drawn off-screen (desktop front end).
    desktop::ScreenshotRecorder shots;
    if (!options.screenshotsDir.empty()) {
        std::string error;
        if (!shots.Start(options.screenshotsDir, options.screenshotEvery, options.width, options.height,
                         error)) {
            std::cerr << "ruzo autoplay: screenshots: " << error << "\n";
            engine::SceneManager::RemoveSceneLoadedListener(listener);
            return 1;
        }
        if (platform::SimulatedPlatform* sim = session.platform())
            shots.ShowAdsOf(&sim->presenter(), &sim->banners(), [sim] { return sim->runtime().Now(); });
        shots.ShowInspector(options.inspector);
    }
#endif
    // The menu autopilot asks for a picture of each screen it reaches; it is taken after that frame.
    std::vector<std::string> pictures;
    MenuAutopilot::SetScreenshotHook([&pictures](const std::string& name) { pictures.push_back(name); });
    // Links the menu opens land in the service log: the simulated phone's browser.
    UrlOpener::SetHandler([&session](const std::string& url) {
        if (platform::SimulatedPlatform* sim = session.platform())
            sim->runtime().log().Write("device", "openURL", {{"url", url}});
    });

    // --ad-request: the debug requests, sent at their virtual times.
    AdRequestScript adScript(AdRequestScript::FromOptions(options.adRequests));

    // The report's gameplay section: frame times, a look at the player each frame, the ads from the
    // networks' answers in the service log.
    GameplayReport gameplay;
    platform::ServiceLog* serviceLog = session.platform() ? &session.platform()->runtime().log() : nullptr;
    if (serviceLog)
        serviceLog->SetObserver(
            [&gameplay](std::string_view service, std::string_view call, const nlohmann::ordered_json& args) {
                gameplay.Observe(service, call, args);
            });

    // What the run holds in memory over its length (a long run looks for leaks with it).
    MemoryWatch memory;

    report.stopReason = "seconds";
    while (engine.clock().Now() + frameSeconds * 0.5 < options.seconds) {
        adScript.Tick(engine.clock().Now());
        const double frameStart = wall.Now();
        const bool running = engine.RunFrame();
        gameplay.AfterFrame((wall.Now() - frameStart) * 1e6);
        memory.AfterFrame(engine.clock().Now());
        if (!running) {
            report.stopReason = "quit";
            break;
        }
#ifdef RUZO_HAVE_DESKTOP
        if (options.screenshotCamera == "overview") {
            // Seen from far above, the whole scene is in the picture: no draw-distance cut and no haze.
            engine::QualitySettings::SetLodBias(10.0f);
            engine::RenderSettings::SetFog(false);
        }
        for (const std::string& name : pictures) shots.TakeNamed(engine.clock().Now(), name);
        shots.AfterFrame(engine.clock().Now());
#endif
        pictures.clear();
        if (reachedScene) {
            report.stopReason = "until-scene";
            break;
        }
        // Random input plays on to --seconds: a long run looks for faults after the scripts are done too.
        if (autopilots.endsRun() && !randomInputRef && autopilots.finished()) {
            report.stopReason = "autopilot-done";
            break;
        }
    }
    memory.Finish(engine.clock().Now());

#ifdef RUZO_HAVE_DESKTOP
    shots.Finish(engine.clock().Now());
    if (shots.started())
        std::cout << "screenshots: " << shots.files().size() << " in " << options.screenshotsDir << "\n";
#else
    if (!options.screenshotsDir.empty())
        std::cerr << "ruzo autoplay: this build has no desktop front end; no screenshots\n";
#endif
    engine::SceneManager::RemoveSceneLoadedListener(listener);
    if (serviceLog) serviceLog->SetObserver(nullptr);
    MenuAutopilot::SetScreenshotHook(nullptr);
    UrlOpener::SetHandler(nullptr);
    report.frames = engine::Time::frameCount;
    report.virtualSeconds = engine.clock().Now();
    report.realSeconds = wall.Now();
    report.warnings = engine::Debug::WarningCount();
    report.errors = engine::Debug::ErrorCount();
    // The start-up from the splash scene to the main menu, step by step with its calling places.
    if (autopilot || !options.scene.empty()) {
        report.extra["player"] = MetroSandbox::PlayerReport::EndState();
        // What the weapons did (shots, hits, kills, pools' high-water marks) and each character's growth.
        report.extra["combat"] = MetroSandbox::CombatReport::ToJson();
        report.extra["growth"] = MetroSandbox::GrowthReport::ToJson();
        // The enemies (killed, the damage the player took) and the civilians (alive, fleeing).
        report.extra["enemies"] = MetroSandbox::NpcReport::Enemies();
        report.extra["crowd"] = MetroSandbox::NpcReport::Crowd();
        // The motorbike rides: distance, speed, gears, lean, wheelies, skid marks, crashes.
        if (MotoDyn::BikeReport::Seen()) report.extra["bike"] = MotoDyn::BikeReport::ToJson();
        // The rides in boats, helicopters and airplanes (each leg: from, to, distance, top speed and height,
        // how it ended) and what the water swallowed.
        if (nlohmann::ordered_json rides = MetroSandbox::RideJournal::ToJson();
            !rides["legs"].empty() || !rides["water"].empty())
            report.extra["rides"] = std::move(rides);
    }
    // The menu: what its autopilot did step by step, what the menu did, and the gameplay load's bar.
    if (MenuAutopilot* menu = MenuAutopilot::Current(); menu != nullptr || !MenuJournal::empty()) {
        nlohmann::ordered_json section = MenuJournal::ToJson();
        if (menu != nullptr) section["autopilot"] = menu->ToJson();
        report.extra["menu"] = std::move(section);
    }
    report.extra["startupTimeline"] = StartupTimeline::ToJson();
    report.extra["gameplay"] = gameplay.ToJson(engine::Time::time);
    // Each objective's start, done and claim (with the cash before and after), as the chain ran.
    if (!MetroSandbox::ObjectiveTimeline::Entries().empty())
        report.extra["objectives"] = MetroSandbox::ObjectiveTimeline::ToJson();
    if (!adScript.empty()) report.extra["adRequests"] = adScript.Report();
    if (randomInputRef) report.extra["randomInput"] = randomInputRef->ToJson();
    report.extra["memory"] = memory.ToJson();

    report.Print(std::cout);
    if (!options.reportFile.empty() && !report.WriteJson(options.reportFile)) return 1;
    if (!options.untilScene.empty() && !reachedScene) {
        std::cerr << "ruzo autoplay: scene '" << options.untilScene << "' did not become active within "
                  << options.seconds << " virtual seconds\n";
        return 1;
    }
    return 0;
}

}  // namespace

}  // namespace app
