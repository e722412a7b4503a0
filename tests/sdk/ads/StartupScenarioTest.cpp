// The start-up from the splash scene to the main menu on the simulated outside world: for each situation,
// when the main menu activates and why, what the ad networks were asked, and the "SDKStartTime" event.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StartupWorld.h"
#include "engine/core/GameObject.h"

namespace {

using adstest::StartupWorld;

constexpr double kNoAdWait = OpenAdsManager::kNoAdWaitSeconds;
constexpr double kLongestWait = 7.0;  // "SDKmaxWaitToShowOpenAd" of the shipped placement document
constexpr double kSlack = 0.25;       // a few frames of dispatch and scene activation

// Little memory free: the quality controller rates the device Poor and the SDK-wide gate closes.
constexpr const char* kLowMemory = R"({"device": {"freeMemoryMB": 420}})";

struct StartupCase {
    const char* name;
    const char* patch;     // onto the default scenario
    int previousSessions;  // 1: this launch is session 2, where the shipped document has the launch ad due
    bool poorDevice;
    const char* menuPlace;    // the calling place the main menu is activated with
    double minAfterHandOver;  // the main menu is set this long after the hand-over, within kSlack
    double maxAfterHandOver;
    bool launchAdShown;
    bool maxStarted;      // MAX was asked to initialise
    bool firebaseUsable;  // the "SDKStartTime" event reaches Firebase
};

const StartupCase kCases[] = {
    // Session 1: the launch ad is not due. AdMob (the app-open network) answers 0.4 s after MAX, then 0.3 s.
    {"FirstLaunchNoLaunchAd", "{}", 0, false, "DelayedLoadMenu", 0.7, 1.3, false, true, true},
    {"LaunchAdShownAndClosed", R"({"admob": {"units": {"*": {"duration": 2.0}}}})", 1, false,
     "OnAdFullScreenContentClosed", 4.5, 5.3, true, true, true},
    // Closing after the longest wait: the menu comes from the wait, behind the ad.
    {"LaunchAdLongerThanTheWait", "{}", 1, false, "MaxWaitToSwitchScenes", kLongestWait, kLongestWait, true,
     true, true},
    {"LaunchAdFailsToLoad", R"({"admob": {"units": {"*": {"fill": false}}}})", 1, false,
     "openAdLoadCallbackFailed", 1.7, 2.2, false, true, true},
    {"LaunchAdFailsToShow", R"({"admob": {"units": {"*": {"show": "fail"}}}})", 1, false,
     "OnAdFullScreenContentFailed", 2.2, 2.9, true, true, true},
    {"LaunchAdLoadsAfterTheWait", R"({"admob": {"units": {"*": {"loadDelay": 9.0}}}})", 1, false,
     "MaxWaitToSwitchScenes", kLongestWait, kLongestWait, false, true, true},
    {"Offline", R"({"network": {"reachable": false}})", 1, false, "FailSafeAppOpenAd", 0.0, 0.1, false, true,
     false},
    {"MaxInitFails", R"({"max": {"init": "fail"}})", 0, false, "DelayedLoadMenu", 0.7, 1.3, false, true,
     true},
    {"AdmobInitFails", R"({"admob": {"init": "fail"}})", 0, false, "Default", kNoAdWait, kNoAdWait, false,
     true, true},
    {"AdmobInitFailsLaunchAdDue", R"({"admob": {"init": "fail"}})", 1, false, "MaxWaitToSwitchScenes",
     kLongestWait, kLongestWait, false, true, true},
    {"AdmobNeverAnswers", R"({"admob": {"initDelay": null}})", 0, false, "Default", kNoAdWait, kNoAdWait,
     false, true, true},
    {"ChildUser", R"({"ageSignals": {"answer": "SUPERVISED"}})", 0, false, "DelayedLoadMenu", 0.25, 0.9,
     false, false, false},
    {"PoorDeviceLaunchAdDue", kLowMemory, 1, true, "QualityPoor", 0.3, 1.3, false, true, true},
    {"PoorDeviceNoLaunchAd", kLowMemory, 0, true, "DelayedLoadMenu", 0.7, 1.3, false, true, true},
};

class StartupScenario : public ::testing::TestWithParam<StartupCase> {};

TEST_P(StartupScenario, ActivatesTheMainMenuOnceInTime) {
    const StartupCase& c = GetParam();
    StartupWorld run({c.patch, c.previousSessions, c.poorDevice});

    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0))
        << "still in " << run.ActiveScene();
    // Long enough for every wait and a late launch ad to have run out.
    run.RunFor(12.0);

    EXPECT_EQ(run.ActiveScene(), "MainMenu");
    EXPECT_EQ(StartupWorld::StepCount("main menu set"), 1u);
    EXPECT_EQ(run.LogCount("Call sent to Show MainMenu from "), 1u);
    EXPECT_EQ(run.LogCount(std::string("Call sent to Show MainMenu from ") + c.menuPlace), 1u);

    const double handOver = StartupWorld::StepTime("ad start-up begins");
    const double menuSet = StartupWorld::StepTime("main menu set", c.menuPlace);
    ASSERT_GE(handOver, 0.0);
    ASSERT_GE(menuSet, 0.0) << "no main menu from " << c.menuPlace;
    EXPECT_GE(menuSet - handOver, c.minAfterHandOver - kSlack);
    EXPECT_LE(menuSet - handOver, c.maxAfterHandOver + kSlack);
    // However silent the services, the splash gives way within the longest wait after the hand-over.
    EXPECT_LE(menuSet - handOver, kLongestWait + kSlack);

    // "SDKStartTime": written once, through to Firebase when it is usable and the device gate is open.
    EXPECT_EQ(run.LogCount("SDK Start Time is "), 1u);
    std::size_t sent = 0;
    for (const auto& call : run.Calls("firebase", "logEvent")) {
        if (call["args"]["name"] == "SDKStartTime") {
            ++sent;
            EXPECT_TRUE(call["args"]["parameters"].contains("Seconds"));
        }
    }
    EXPECT_EQ(sent, c.firebaseUsable && !c.poorDevice ? 1u : 0u);

    // The networks: MAX first; AdMob told to raise its events on the main thread before it initialises.
    const long maxInit = run.IndexOf("max", "initializeSdk");
    const long admobMainThread = run.IndexOf("admob", "setRaiseAdEventsOnMainThread");
    const long admobInit = run.IndexOf("admob", "initialize");
    ASSERT_GE(admobInit, 0);
    ASSERT_GE(admobMainThread, 0);
    EXPECT_LT(admobMainThread, admobInit);
    EXPECT_EQ(run.Calls("admob", "initialize").size(), 1u);
    if (c.maxStarted) {
        ASSERT_GE(maxInit, 0);
        EXPECT_LT(maxInit, admobInit);
        EXPECT_EQ(run.Calls("max", "initializeSdk").size(), 1u);
    } else {
        EXPECT_EQ(maxInit, -1);
    }

    // The launch ad: shown at most once, and the cover is down over the menu whatever happened.
    EXPECT_EQ(run.AppOpenCalls("admob", "show") + run.AppOpenCalls("max", "showAd"),
              c.launchAdShown ? 1u : 0u);
    engine::GameObject* cover = run.sdk().OpenAdBG.get();
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_FALSE(run.ads().isShowingOpenAd);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupScenario, ::testing::ValuesIn(kCases),
                         [](const auto& p) { return std::string(p.param.name); });

// A launch ad that loads after the longest wait stays loaded and unseen; the wait's mark is spent on it.
TEST(StartupLateLaunchAd, IsNotShownOverTheMenu) {
    StartupWorld run({R"({"admob": {"units": {"*": {"loadDelay": 9.0}}}})", 1, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    EXPECT_TRUE(run.ads().TimerOverForOpenAdToShow);
    ASSERT_TRUE(run.RunUntil([&] { return run.LogCount("Timer Over For AppOpenAd To Show") > 0; }, 6.0));
    run.RunFor(1.0);
    EXPECT_FALSE(run.ads().TimerOverForOpenAdToShow);
    EXPECT_EQ(run.AppOpenCalls("admob", "show"), 0u);
    EXPECT_FALSE(run.sdk().OpenAdBG->activeSelf());
}

// Child user: AdMob in child mode, its app-open load non-personalised; MAX never started.
TEST(StartupChildUser, ConfiguresAdmobForChildren) {
    StartupWorld run({R"({"ageSignals": {"answer": "SUPERVISED"}})", 1, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    run.RunFor(2.0);
    const auto configuration = run.Calls("admob", "setRequestConfiguration");
    ASSERT_EQ(configuration.size(), 1u);
    EXPECT_EQ(configuration[0]["args"]["tagForChildDirectedTreatment"], true);
    EXPECT_EQ(configuration[0]["args"]["maxAdContentRating"], "G");
    bool appOpenLoad = false;
    for (const auto& load : run.Calls("admob", "load")) {
        if (load["args"]["format"] != "appOpen") continue;
        appOpenLoad = true;
        EXPECT_EQ(load["args"]["extras"]["npa"], "1");
    }
    EXPECT_TRUE(appOpenLoad);
    EXPECT_FALSE(run.ads().MaxSDKInitted);
}

// The timeline names each step of the start-up in order, with its calling place.
TEST(StartupTimelineReport, ListsTheStepsInOrder) {
    StartupWorld run({"{}", 0, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    const nlohmann::ordered_json timeline = StartupTimeline::ToJson();
    std::vector<std::string> steps;
    double last = -1.0;
    for (const auto& entry : timeline) {
        steps.push_back(entry["step"].get<std::string>());
        EXPECT_GE(entry["t"].get<double>(), last);
        last = entry["t"].get<double>();
    }
    const std::vector<std::string> expected = {"main menu loading, activation held",
                                               "user type known",
                                               "Firebase start",
                                               "hand-over fired",
                                               "ad start-up begins",
                                               "MAX initialised",
                                               "AdMob initialised",
                                               "main menu set",
                                               "scene active"};
    auto at = steps.begin();
    for (const std::string& step : expected) {
        at = std::find(at, steps.end(), step);
        EXPECT_NE(at, steps.end()) << "missing or out of order: " << step;
    }
    EXPECT_EQ(timeline.back()["step"], "scene active");
    EXPECT_EQ(timeline.back()["detail"], "MainMenu");
    EXPECT_GE(StartupWorld::StepTime("main menu set", "DelayedLoadMenu"), 0.0);
}

}  // namespace

namespace {

// MAX answering with a failed initialisation is not taken for an initialised MAX: nothing is loaded on it,
// and AdMob starts all the same.
TEST(StartupMaxInitFails, ServesNothingOnMax) {
    StartupWorld run({R"({"max": {"init": "fail"}})", 0, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    run.RunFor(2.0);
    EXPECT_FALSE(run.ads().MaxSDKInitted);
    EXPECT_TRUE(run.ads().AdmobSDKInitted);
    EXPECT_TRUE(run.Calls("max", "loadAd").empty());
    EXPECT_EQ(run.LogCount("Max SDK Initialization Failed."), 1u);
}

// The networks started again after the no-internet dialog: each network stays initialised once per
// process (AdMob keeps its state), an AdMob start that had failed is asked again, and the next show
// request is dropped.
TEST(StartupManualRestart, KeepsInitialisedNetworksAndRetriesAFailedOne) {
    for (const bool admobFails : {false, true}) {
        SCOPED_TRACE(admobFails);
        StartupWorld run({admobFails ? R"({"admob": {"init": "fail"}})" : "{}", 0, false});
        ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
        run.RunFor(1.0);
        run.ads().InitSDKManually = true;
        run.RunFor(2.0);
        EXPECT_TRUE(run.ads().TimerOverForOpenAdToShow);
        EXPECT_EQ(run.Calls("max", "initializeSdk").size(), 1u);
        EXPECT_EQ(run.Calls("admob", "initialize").size(), admobFails ? 2u : 1u);
        EXPECT_EQ(run.ads().AdmobSDKInitted, !admobFails);
        EXPECT_EQ(StartupWorld::StepCount("main menu set"), 1u);
    }
}

}  // namespace

namespace {

// Each network that initialises gets its first interstitial and rewarded loads, whatever the other one does:
// AdMob failing does not hold MAX's loads back, and a MAX that never answers does not keep AdMob from
// starting.
struct FirstLoadsCase {
    const char* name;
    const char* patch;
    bool maxLoads;    // MAX was asked for its first interstitial and rewarded loads
    bool admobLoads;  // AdMob for its first interstitial and rewarded loads
};

const FirstLoadsCase kFirstLoadsCases[] = {
    {"BothUp", "{}", true, true},
    {"AdmobInitFails", R"({"admob": {"init": "fail"}})", true, false},
    {"AdmobNeverAnswers", R"({"admob": {"initDelay": null}})", true, false},
    {"MaxInitFails", R"({"max": {"init": "fail"}})", false, true},
    {"MaxNeverAnswers", R"({"max": {"initDelay": null}})", false, true},
    {"MaxAnswersLate", R"({"max": {"initDelay": 8.0}})", true, true},
};

class StartupFirstLoads : public ::testing::TestWithParam<FirstLoadsCase> {};

TEST_P(StartupFirstLoads, ComeForEveryNetworkThatIsUp) {
    const FirstLoadsCase& c = GetParam();
    StartupWorld run({c.patch, 0, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    run.RunFor(12.0);
    auto firstLoads = [](const char* network) {
        std::size_t n = 0;
        for (const StartupTimeline::Step& s : StartupTimeline::Steps()) {
            if (s.step == "first loads" && s.detail == network) ++n;
        }
        return n;
    };
    EXPECT_EQ(firstLoads("Max"), c.maxLoads ? 1u : 0u);
    EXPECT_EQ(firstLoads("Admob"), c.admobLoads ? 1u : 0u);
    // The first loads reach the networks (their interstitial and rewarded units).
    std::size_t maxLoads = 0, admobLoads = 0;
    for (const auto& load : run.Calls("max", "loadAd")) maxLoads += load["args"]["format"] != "appOpen";
    for (const auto& load : run.Calls("admob", "load")) admobLoads += load["args"]["format"] != "appOpen";
    EXPECT_EQ(maxLoads > 0, c.maxLoads);
    EXPECT_EQ(admobLoads > 0, c.admobLoads);
    // AdMob is asked to start in every case, at most once.
    EXPECT_EQ(run.Calls("admob", "initialize").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupFirstLoads, ::testing::ValuesIn(kFirstLoadsCases),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
