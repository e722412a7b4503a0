// Whole start-ups from the shipped scenario files: the splash scene with its SDK and quality objects, every
// simulated service, the real clock of the scenario. They check what a player's device would see: a weak
// device stops the SDK's ads and analytics once remote configuration closes the poor-device gate, and a
// Saturday applies the weekend placement document.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/TestWorld.h"
#include "content/RegisterScenes.h"
#include "content/SimulatedServices.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "performance/QualityAdjuster.h"
#include "platform/ScenarioLoader.h"
#include "platform/ServiceSettings.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace perftest {
namespace {

// The gate's closing is recognised by finding this text inside a debug log message. It has to
// match the logged wording, or linesAtGate stays at -1 and the weak-device test stops at its first
// assertion.
constexpr const char* kGateLine = "Device Quality Poor : SDK Working Stopped.";

// Notes how many service-log lines there were when the gate first closed.
class GateWatch : public engine::LogSink {
public:
    explicit GateWatch(platform::ServiceLog& log) : log_(log) {}
    void Write(const engine::LogRecord& record) override {
        // Once linesAtGate is set the first condition is false, so a repeated gate message can't
        // move the mark. The stored count is also the index of the next captured line: with 12
        // lines captured, lines[12] is the first one after the gate closed.
        if (linesAtGate < 0 && record.message.find(kGateLine) != std::string::npos) {
            linesAtGate = static_cast<long>(log_.CapturedLines().size());
        }
    }
    // Stays -1 until the gate line is seen, so it is signed and the tests compare it with 0.
    long linesAtGate = -1;

private:
    platform::ServiceLog& log_;
};

// A call that asks a network for an ad, or that sends an analytics or attribution event.
bool IsAdRequestOrEvent(const nlohmann::json& line) {
    // The empty default makes a line without a service or call field match nothing instead of
    // throwing.
    const std::string service = line.value("service", "");
    const std::string call = line.value("call", "");
    if (service == "admob" || service == "max") {
        return call == "load" || call == "loadAd" || call == "show" || call == "showAd" ||
               call == "bannerLoadAd" || call == "bannerShow" || call == "createBannerView";
    }
    if (service == "firebase") return call == "logEvent";
    if (service == "bytebrew") return call == "newCustomEvent" || call == "trackAdEvent";
    if (service == "solarengine") return call == "trackAdImpression";
    return false;
}

class ScenarioRun {
public:
    // The order matters: old state is cleared, the platform is built, and the capture and the
    // watch are in place before the scene loads. A gate line or service call made during start-up
    // is therefore not missed.
    explicit ScenarioRun(const std::string& scenarioFile) {
        Reset();
        engine::PlayerPrefs::UseMemory();
        engine::PlayerPrefs::DeleteAll();
        std::string error;
        // ADD_FAILURE records the error and carries on, because the ASSERT macros return from the
        // function and can't be used in a constructor. After a failed load the run goes on with
        // whatever the scenario and settings hold.
        if (!platform::LoadScenario(scenarioFile, scenario_, error)) ADD_FAILURE() << error;
        if (!platform::LoadServiceSettings(platform::kDefaultServiceSettingsPath, settings_, error))
            ADD_FAILURE() << error;
        // The simulated services read the engine's own clock, so their timing and the scene's
        // follow the same time.
        sim_ = std::make_unique<platform::SimulatedPlatform>(
            scenario_, settings_, [] { return engine::Time::Realtime(); },
            platform::SimulatedPlatform::Options{true, false});
        sim_->runtime().log().SetCapture(true);
        watch_ = std::make_shared<GateWatch>(sim_->runtime().log());
        engine::Debug::AddSink(watch_);
        content::SimulatedServices::Install(*sim_, &settings_);
        sim_->Start(content::SimulatedServices::EngineHooks());
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Splash");
    }
    // The sink goes first because GateWatch refers to the log inside sim_. The SDK services are
    // cleared while the platform still exists, and only then is it destroyed.
    ~ScenarioRun() {
        engine::Debug::RemoveSink(watch_);
        SdkServices::Clear();
        sim_.reset();
        Reset();
    }

    void Run(double seconds) {
        // Counts on 60 frames to a second, with any fraction of a frame cut off: 130 seconds is
        // 7800 rounds of Pump and Step.
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            sim_->Pump();
            world.Step();
        }
    }
    std::vector<nlohmann::json> ServiceLines() const {
        std::vector<nlohmann::json> lines;
        for (const std::string& text : sim_->runtime().log().CapturedLines()) {
            // Parsing without exceptions still adds one entry for each captured line, which keeps
            // the indexes in step with linesAtGate.
            lines.push_back(nlohmann::json::parse(text, nullptr, false));
        }
        return lines;
    }
    long linesAtGate() const { return watch_->linesAtGate; }

    // Declared first, so it is built before the constructor body uses the engine and destroyed
    // after the other members.
    ruzo::test::TestWorld world;

private:
    static void Reset() { SdkServices::Clear(); }

    platform::Scenario scenario_;
    platform::ServiceSettings settings_;
    std::unique_ptr<platform::SimulatedPlatform> sim_;
    std::shared_ptr<GateWatch> watch_;
};

TEST(ScenarioRunTest, AWeakDeviceStopsAdsAndAnalyticsOnceTheGateCloses) {
    ScenarioRun run("assets/scenarios/low-end-device.json");
    run.Run(130.0);  // past the low-memory notice (60 s) and the battery drop (120 s)

    // This has to stop the test: -1 cast to size_t below would be a huge index, and the loop would
    // pass without checking a line.
    ASSERT_GE(run.linesAtGate(), 0) << "the gate never closed";
    QualityAdjuster* adjuster = QualityAdjuster::Instance();
    ASSERT_NE(adjuster, nullptr) << "the splash scene carries the quality controller";
    EXPECT_EQ(adjuster->CurrentQuality, QualityAdjuster::DeviceQualityLevel::Poor);
    EXPECT_TRUE(FirebaseManager::Instance().DisableSDKOnLowMemory);

    const auto lines = run.ServiceLines();
    for (std::size_t i = static_cast<std::size_t>(run.linesAtGate()); i < lines.size(); ++i) {
        EXPECT_FALSE(IsAdRequestOrEvent(lines[i])) << "after the gate closed: " << lines[i].dump();
    }
}

TEST(ScenarioRunTest, AnOrdinaryDeviceKeepsLoggingEvents) {
    ScenarioRun run("assets/scenarios/default.json");
    run.Run(20.0);
    EXPECT_LT(run.linesAtGate(), 0);
    std::size_t events = 0;
    for (const auto& line : run.ServiceLines()) events += IsAdRequestOrEvent(line) ? 1 : 0;
    EXPECT_GT(events, 0u) << "the check above would pass on a run that sends nothing";
}

TEST(ScenarioRunTest, ASaturdayUsesTheWeekendDocumentAndSaysSo) {
    ScenarioRun run("assets/scenarios/weekend.json");
    run.Run(10.0);
    // Exactly one match is wanted, so detecting the weekend twice in a start-up fails as well.
    EXPECT_EQ(run.world.log().Count("Firebase Weekend detected (Saturday) Using Json_Weekend"), 1u);
    ASSERT_NE(Yieldra::Current(), nullptr);
    EXPECT_EQ(Yieldra::Current()->adTimerInter, 20) << "the weekend document's gap is in force";
}

}  // namespace
}  // namespace perftest
