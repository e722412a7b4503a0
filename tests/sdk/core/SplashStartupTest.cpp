// The whole start-up on the sample scenarios: the splash scene built by content, the simulated outside world,
// the engine log and the service log.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "content/MainMenuScene.h"
#include "content/RegisterScenes.h"
#include "content/SimulatedServices.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ScenarioLoader.h"
#include "platform/ServiceSettings.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

// One row of the scenario table. The three flags are compared with the SDK's child flag, with
// whether the service log holds a consent request, and with the fail-safe warning. handOverFrom is
// pasted into the expected log line, so it must match the logged source exactly.
struct ScenarioCase {
    const char* file;
    bool child;
    bool consentAsked;
    bool failSafe;
    const char* handOverFrom;
};

class SplashStartup : public ::testing::TestWithParam<ScenarioCase> {
protected:
    // Memory storage is selected before the wipe, so DeleteAll acts on it. Without the wipe a
    // session number left by an earlier case would break the expected value of 1.
    SplashStartup() {
        SdkServices::Clear();
        engine::PlayerPrefs::UseMemory();
        engine::PlayerPrefs::DeleteAll();
    }
    ~SplashStartup() override { SdkServices::Clear(); }

    // Matches raw text, so both fields must stand in the same line, in either order, written
    // without a space after the colon. A line counts once at most.
    static std::size_t CountCalls(const std::vector<std::string>& lines, const std::string& service,
                                  const std::string& call) {
        std::size_t n = 0;
        for (const std::string& line : lines) {
            if (line.find("\"service\":\"" + service + "\"") != std::string::npos &&
                line.find("\"call\":\"" + call + "\"") != std::string::npos) {
                ++n;
            }
        }
        return n;
    }
};

TEST_P(SplashStartup, RunsToTheHeldMainMenu) {
    const ScenarioCase& c = GetParam();
    platform::Scenario scenario;
    platform::ServiceSettings settings;
    std::string error;
    ASSERT_TRUE(
        platform::LoadScenario(std::string(RUZO_SOURCE_DIR) + "/assets/scenarios/" + c.file, scenario, error))
        << error;
    ASSERT_TRUE(platform::LoadServiceSettings(
        std::string(RUZO_SOURCE_DIR) + "/" + platform::kDefaultServiceSettingsPath, settings, error))
        << error;

    ruzo::test::TestWorld world;
    std::vector<std::string> serviceLines;
    bool handedOver = false;
    {
        // The platform lives only in this scope while the world outlives it. The captured lines
        // are therefore copied out, and the services cleared, before the scope ends.
        platform::SimulatedPlatform sim(
            scenario, settings, [] { return engine::Time::Realtime(); },
            platform::SimulatedPlatform::Options{true, false});
        // Capture is switched on before Start, so calls made early in the start-up are recorded
        // too.
        sim.runtime().log().SetCapture(true);
        content::SimulatedServices::Install(sim, &settings);
        sim.Start(content::SimulatedServices::EngineHooks());
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Splash");
        // Runs at most 1200 frames and stops early at the hand-over. A start-up that never hands
        // over leaves the flag false and fails at the assertion after the scope.
        for (int frame = 0; frame < 60 * 20 && !handedOver; ++frame) {
            sim.Pump();
            world.Step();
            // The null check comes first, so frames before the manager exists simply count as not
            // handed over.
            handedOver =
                OpenAdsManager::Instance() != nullptr && OpenAdsManager::Instance()->StartOpenAdLogic;
        }
        // A few more seconds: nothing hands over a second time.
        for (int frame = 0; frame < 60 * 3; ++frame) {
            sim.Pump();
            world.Step();
        }
        serviceLines = sim.runtime().log().CapturedLines();
        SdkServices::Clear();
    }
    ASSERT_TRUE(handedOver);

    Yieldra* sdk = Yieldra::Current();
    ASSERT_NE(sdk, nullptr);
    EXPECT_EQ(sdk->SplashSceneName, "Splash");
    EXPECT_EQ(sdk->UserTypeChild, c.child);
    EXPECT_EQ(sdk->SDKsessionNumber, 1);
    EXPECT_FALSE(sdk->MaxInterestitialUnitID.empty());  // identifiers come from the service settings
    EXPECT_NE(MainThreadDispatcher::Instance(), nullptr);

    auto& log = world.log();
    EXPECT_EQ(log.Count("CanCallStartupScene from Call from Timer Logic"), 1u);
    EXPECT_EQ(log.Count(std::string("Calling Start Logic From ") + c.handOverFrom + "."), 1u);
    EXPECT_EQ(log.Count("Consent Fail Safe Applied."), c.failSafe ? 1u : 0u);
    EXPECT_EQ(log.Count("Cannot Call StartOpenAdLogic"), 0u);

    EXPECT_EQ(CountCalls(serviceLines, "native", "checkAgeSignals"), 1u);
    // Compares presence only: one request or several both satisfy a row that expects consent to be
    // asked.
    EXPECT_EQ(CountCalls(serviceLines, "ump", "requestConsentInfoUpdate") > 0, c.consentAsked);
}

// A silent consent service still ends in NormalOperation, with the fail-safe applied on the way,
// whereas being offline or having a silent Firebase changes the source of the hand-over.
const ScenarioCase kScenarios[] = {
    {"default.json", false, true, false, "NormalOperation"},
    {"offline.json", false, false, false, "InternetCheck"},
    {"child.json", true, false, false, "NormalOperation"},
    {"consent-silent.json", false, true, true, "NormalOperation"},
    {"firebase-silent.json", false, true, false, "FirebaseFailed"},
};

// Test names may hold only letters, digits and underscores, so "consent-silent.json" is cut at its
// first dot and becomes "consent_silent".
INSTANTIATE_TEST_SUITE_P(Scenarios, SplashStartup, ::testing::ValuesIn(kScenarios), [](const auto& p) {
    std::string name = p.param.file;
    name = name.substr(0, name.find('.'));
    for (char& ch : name) {
        if (ch == '-') ch = '_';
    }
    return name;
});

// Loads by name and then reads the index, so the registered name and the constant in the scene
// class have to agree.
TEST(MainMenuScene, IsTheSceneAfterTheSplash) {
    ruzo::test::TestWorld world;
    content::RegisterScenes();
    engine::SceneManager::LoadScene("MainMenu");
    world.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex, content::MainMenuScene::kBuildIndex);
}

}  // namespace
