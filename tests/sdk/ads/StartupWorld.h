#pragma once
// StartupWorld: the whole start-up on the virtual clock, as the executable runs it: the splash scene built by
// content, the simulated outside world from the default scenario with a JSON patch on top, its service log
// captured; the SDK's statics are reset by the test world (engine::ResetHooks). Frames are 1/64 s so that
// virtual times stay exact.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/TestWorld.h"
#include "content/SimulatedServices.h"
#include "content/StartupScenes.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ScenarioLoader.h"
#include "platform/ServiceSettings.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/StartupTimeline.h"
#include "sdk/core/Yieldra.h"

namespace adstest {

inline void ResetSdkStatics() {
    SdkServices::Clear();
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::DeleteAll();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Merges `patch` onto `target` key by key; unlike a JSON merge patch a null is kept (a service that never
// answers).
inline void Merge(nlohmann::json& target, const nlohmann::json& patch) {
    if (!patch.is_object() || !target.is_object()) {
        target = patch;
        return;
    }
    for (auto it = patch.begin(); it != patch.end(); ++it) Merge(target[it.key()], it.value());
}

// One service-log entry: {"t", "service", "call", "args"}.
using ServiceCall = nlohmann::json;

class StartupWorld {
public:
    static constexpr double kFrame = 1.0 / 64.0;

    struct Options {
        std::string scenarioPatch = "{}";  // merged onto assets/scenarios/default.json
        int previousSessions = 0;          // "SDKsessionNumber" before the launch
        bool poorDevice = false;           // the quality controller rates the device Poor
        bool awaitWorker = true;           // false: worker answers land while the frame runs
        int realMicrosPerFrame = 0;        // real time given to the worker each frame (with awaitWorker off)
        bool frontEndDrawsAds = false;  // full-screen ads stay up until presenter().Close(), as in a window
    };

    explicit StartupWorld(const Options& options)
        : world_(kFrame), realMicrosPerFrame_(options.realMicrosPerFrame) {
        ResetSdkStatics();
        nlohmann::json scenario =
            nlohmann::json::parse(ReadFile(std::string(RUZO_SOURCE_DIR) + "/assets/scenarios/default.json"));
        Merge(scenario, nlohmann::json::parse(options.scenarioPatch));
        std::string error;
        if (!platform::ParseScenario(scenario.dump(), scenario_, error)) throw std::runtime_error(error);
        if (!platform::LoadServiceSettings(
                std::string(RUZO_SOURCE_DIR) + "/" + platform::kDefaultServiceSettingsPath, settings_,
                error)) {
            throw std::runtime_error(error);
        }
        if (options.previousSessions > 0)
            engine::PlayerPrefs::SetInt("SDKsessionNumber", options.previousSessions);
        if (options.poorDevice) FirebaseManager::Instance().SetPoorDeviceProbe([] { return true; });

        sim_ = std::make_unique<platform::SimulatedPlatform>(
            scenario_, settings_, [] { return engine::Time::Realtime(); },
            platform::SimulatedPlatform::Options{options.awaitWorker, options.frontEndDrawsAds});
        sim_->runtime().log().SetCapture(true);
        content::SimulatedServices::Install(*sim_, &settings_);
        sim_->Start(content::SimulatedServices::EngineHooks());
        content::RegisterStartupScenes();
        engine::SceneManager::LoadScene("Splash");
    }

    ~StartupWorld() {
        SdkServices::Clear();
        sim_.reset();
        ResetSdkStatics();
    }

    void Step() {
        sim_->Pump();
        world_.Step();
        if (realMicrosPerFrame_ > 0)
            std::this_thread::sleep_for(std::chrono::microseconds(realMicrosPerFrame_));
    }
    void RunFor(double seconds) {
        const double end = Now() + seconds;
        while (Now() + kFrame / 2 < end) Step();
    }
    // Steps until `done` holds or `seconds` have passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = Now() + seconds;
        while (!done()) {
            if (Now() >= end) return false;
            Step();
        }
        return true;
    }

    double Now() const { return engine::Time::Realtime(); }
    ruzo::test::TestWorld& world() { return world_; }
    platform::SimulatedPlatform& sim() { return *sim_; }
    Yieldra& sdk() { return *Yieldra::Current(); }
    OpenAdsManager& ads() { return *OpenAdsManager::Instance(); }
    std::size_t LogCount(const std::string& text) { return world_.log().Count(text); }
    std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }

    std::vector<ServiceCall> Calls() const {
        std::vector<ServiceCall> calls;
        for (const std::string& line : sim_->runtime().log().CapturedLines())
            calls.push_back(nlohmann::json::parse(line));
        return calls;
    }
    std::vector<ServiceCall> Calls(const std::string& service, const std::string& call) const {
        std::vector<ServiceCall> out;
        for (ServiceCall& c : Calls()) {
            if (c["service"] == service && c["call"] == call) out.push_back(std::move(c));
        }
        return out;
    }
    // Index of the first entry of service/call in the log, or -1.
    long IndexOf(const std::string& service, const std::string& call) const {
        const std::vector<ServiceCall> calls = Calls();
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i]["service"] == service && calls[i]["call"] == call) return static_cast<long>(i);
        }
        return -1;
    }
    // App-open calls only (loads, shows) of one network.
    std::size_t AppOpenCalls(const std::string& service, const std::string& call) const {
        std::size_t n = 0;
        for (const ServiceCall& c : Calls(service, call)) {
            const auto& args = c["args"];
            if (args.contains("format") && (args["format"] == "appOpen" || args["format"] == "AppOpen")) ++n;
        }
        return n;
    }

    // Virtual time of the first timeline step named `step` (and from `place`, when given), or -1.
    static double StepTime(const std::string& step, const std::string& place = "") {
        for (const StartupTimeline::Step& s : StartupTimeline::Steps()) {
            if (s.step == step && (place.empty() || s.place == place)) return s.t;
        }
        return -1.0;
    }
    static std::size_t StepCount(const std::string& step) {
        const auto steps = StartupTimeline::Steps();
        return static_cast<std::size_t>(std::count_if(
            steps.begin(), steps.end(), [&](const StartupTimeline::Step& s) { return s.step == step; }));
    }

private:
    ruzo::test::TestWorld world_;
    int realMicrosPerFrame_ = 0;
    platform::Scenario scenario_;
    platform::ServiceSettings settings_;
    std::unique_ptr<platform::SimulatedPlatform> sim_;
};

}  // namespace adstest
