// App-open ads after the start-up: the resume gates, preloading, the launch ad on MAX, and the cover that
// must never stay up over the game.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "StartupWorld.h"
#include "engine/core/GameObject.h"
#include "sdk/ads/OpenAdBG.h"
#include "sdk/analytics/IQualityControl.h"
#include "sdk/core/PlaceholderReader.h"

namespace {

using adstest::StartupWorld;

// Launch ads of two seconds, so that the start-up (session 2: launch ad due) is over quickly.
constexpr const char* kShortAds =
    R"({"admob": {"units": {"*": {"duration": 2.0}}}, "max": {"units": {"*": {"duration": 2.0}}}})";

class PoorDevice : public IQualityControl {
public:
    void SetRemoteSwitches(bool, bool, bool) override {}
    bool IsQualityAdjusterEnabled() const override { return true; }
    bool IsQualityPoor() const override { return true; }
    void AdjustQualitySettings(const std::string&) override {}
};

// The start-up of session 2 run to its end: launch ad shown and closed, main menu up, nothing in progress.
void RunStartUp(StartupWorld& run) {
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    run.RunFor(3.0);
    ASSERT_FALSE(run.ads().IsOpenAdInProgress());
    ASSERT_FALSE(run.sdk().OpenAdBG->activeSelf());
}

AdType& OpenAdEntry() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    return reader.getPlceHolderObj(std::string_view(reader.OpenAdPlaceHolder))->OpenAd;
}

bool CoverUp(StartupWorld& run) {
    return run.sdk().OpenAdBG->activeSelf();
}

struct GateCase {
    const char* name;
    std::function<void(StartupWorld&)> arrange;  // lastAdShownTime is 31 s ago unless arranged otherwise
    bool focus;
    bool adShown;
};

PoorDevice gPoorDevice;

const GateCase kGates[] = {
    {"Open", [](StartupWorld&) {}, true, true},
    {"TwentySecondsAfterAnAd",
     [](StartupWorld& r) { r.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 20.0; }, true, false},
    {"DelayTimerZero",
     [](StartupWorld& r) {
         r.ads().OpenAdsDelayTimer = 0;
         r.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 20.0;
     },
     true, true},
    {"Paused", [](StartupWorld& r) { r.sdk().pauseOpenAds = true; }, true, false},
    {"SessionBeforeResumeSession", [](StartupWorld&) { OpenAdEntry().ResumeOpenAdSessionNumber = 3; }, true,
     false},
    {"FullScreenAdOnScreen", [](StartupWorld& r) { r.sdk().AdShowingAtTheMoment = true; }, true, false},
    {"FocusLost", [](StartupWorld&) {}, false, false},
    {"DisabledInTheDocument", [](StartupWorld&) { OpenAdEntry().ShowOnResume = false; }, true, false},
    {"PoorDevice", [](StartupWorld&) { FirebaseManager::Instance().SetQualityControl(&gPoorDevice); }, true,
     false},
};

class ResumeGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(ResumeGate, ShowsAnAdOnlyWhenEveryGateIsOpen) {
    const GateCase& c = GetParam();
    StartupWorld run({kShortAds, 1, false});
    RunStartUp(run);
    const std::size_t loadsBefore = run.AppOpenCalls("admob", "load");
    run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 31.0;
    c.arrange(run);

    run.ads().checkForOpenAdsOnStateChanged(c.focus);
    EXPECT_EQ(CoverUp(run), c.adShown) << "the cover goes up exactly when an ad is on its way";
    EXPECT_EQ(run.LogCount("Cannot Show AppOpenAd on State Changed."),
              c.adShown || std::string(c.name) == "PoorDevice" ? 0u : 1u);
    run.RunFor(6.0);

    EXPECT_EQ(run.AppOpenCalls("admob", "load") - loadsBefore, c.adShown ? 1u : 0u);
    EXPECT_EQ(run.AppOpenCalls("admob", "show"), c.adShown ? 2u : 1u);  // the launch ad, and the resume ad
    EXPECT_FALSE(CoverUp(run));
    EXPECT_FALSE(run.ads().IsOpenAdInProgress());
    if (c.adShown) {
        EXPECT_EQ(run.sdk().Placeholder_OpenAd, Placeholders::Revive);
    }
}

INSTANTIATE_TEST_SUITE_P(Gates, ResumeGate, ::testing::ValuesIn(kGates),
                         [](const auto& p) { return std::string(p.param.name); });

// The focus an app-open ad gives back when it closes does not bring another one, even with no delay: on
// AdMob the return comes while the ad is still on screen, on MAX the SDK object asks half a second later.
TEST(ResumeAds, TheirOwnFocusReturnBringsNoFurtherAd) {
    for (const int network : {kNetworkAdmob, kNetworkMax}) {
        SCOPED_TRACE(network);
        StartupWorld run({kShortAds, 1, false});
        RunStartUp(run);
        OpenAdEntry().Network = network;
        run.ads().OpenAdsDelayTimer = 0;
        run.sdk().initYieldra(3, 2, false);  // the facade is open, as the main menu leaves it
        run.ads().checkForOpenAdsOnStateChanged(true);
        ASSERT_TRUE(run.RunUntil([&] { return run.ads().isShowingOpenAd; }, 4.0));
        // The simulated ad takes the focus while it is up and gives it back when it closes; the SDK object
        // hears both and asks for a resume ad.
        ASSERT_TRUE(run.RunUntil([&] { return !run.ads().isShowingOpenAd; }, 4.0));
        run.RunFor(4.0);
        EXPECT_EQ(run.AppOpenCalls("admob", "show") + run.AppOpenCalls("max", "showAd"), 2u);
        EXPECT_EQ(run.LogCount("Cannot Show AppOpenAd on State Changed."), 1u);
        if (network == kNetworkMax) {
            EXPECT_EQ(run.LogCount("Focus came back from the app-open ad that just ended."), 1u);
        }
        EXPECT_FALSE(CoverUp(run));
    }
}

// Backgrounding and foregrounding from the scenario's focus timeline, through the SDK object's focus
// handling, once the main menu has opened the facade: the resume ad shows when its gap has passed, and a
// second return 20 s after it does not bring another.
TEST(ResumeAds, FocusTimelineOfTheScenario) {
    StartupWorld run({R"({"admob": {"units": {"*": {"duration": 2.0}}},
                          "app": {"focus": [{"at": 20.0, "focused": false}, {"at": 22.0, "focused": true},
                                            {"at": 44.0, "focused": false}, {"at": 46.0, "focused": true}]}})",
                      1, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 19.0));
    run.sdk().initYieldra(3, 2, false);
    ASSERT_TRUE(run.RunUntil([&] { return run.Now() >= 30.0; }, 31.0));
    EXPECT_EQ(run.AppOpenCalls("admob", "show"), 2u) << "the launch ad and the resume ad at 22 s";
    EXPECT_FALSE(CoverUp(run));
    ASSERT_TRUE(run.RunUntil([&] { return run.Now() >= 50.0; }, 21.0));
    EXPECT_EQ(run.AppOpenCalls("admob", "show"), 2u);
    EXPECT_EQ(run.LogCount("Cannot Show AppOpenAd on State Changed.True : False : True"), 1u);
    EXPECT_FALSE(CoverUp(run));
}

// Preloading: the resume shows the kept ad; when none is ready (MAX), only the warning and a new load follow
// outside the splash scene, and the next resume shows what that load brought.
TEST(ResumeAds, PreloadedMaxAdServesTheNextResume) {
    StartupWorld run({kShortAds, 1, false});
    RunStartUp(run);
    OpenAdEntry().Network = kNetworkMax;
    run.ads().preLoadOpenAd = true;
    run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 31.0;

    run.ads().checkForOpenAdsOnStateChanged(true);
    run.RunFor(0.5);
    EXPECT_EQ(run.LogCount("Cannot Show AppOpenAd, Either its Null of Its Not Loaded."), 1u);
    EXPECT_FALSE(CoverUp(run));
    EXPECT_EQ(StartupWorld::StepCount("main menu set"), 1u);
    run.RunFor(2.0);
    EXPECT_EQ(run.AppOpenCalls("max", "loadAd"), 1u);
    EXPECT_EQ(run.AppOpenCalls("max", "showAd"), 0u) << "a preloaded ad waits for the next resume";

    run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 31.0;
    run.ads().checkForOpenAdsOnStateChanged(true);
    ASSERT_TRUE(run.RunUntil([&] { return run.ads().isShowingOpenAd; }, 3.0));
    EXPECT_EQ(run.AppOpenCalls("max", "showAd"), 1u);
    ASSERT_TRUE(run.RunUntil([&] { return !run.ads().isShowingOpenAd; }, 4.0));
    run.RunFor(2.0);
    EXPECT_FALSE(CoverUp(run));
    // Closed with preloading on: the next one is loaded to be kept.
    EXPECT_EQ(run.AppOpenCalls("max", "loadAd"), 2u);
}

// A launch ad on MAX closed in the splash scene: the main menu follows and the interstitial gap counts as
// elapsed, so an interstitial may come at once.
TEST(LaunchAdOnMax, ClosedInTheSplashOpensTheInterstitialGap) {
    nlohmann::json document = nlohmann::json::parse(
        adstest::ReadFile(std::string(RUZO_SOURCE_DIR) + "/assets/resources/AdsConfig.json"));
    document["OpenAds"]["OpenAd"]["Network"] = kNetworkMax;
    nlohmann::json patch = nlohmann::json::parse(kShortAds);
    patch["firebase"]["remoteConfig"]["values"]["AdsConfig"] = document;
    StartupWorld run({patch.dump(), 1, false});

    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    EXPECT_EQ(run.LogCount("Call sent to Show MainMenu from HandleAdDidDismissFullScreenContent"), 1u);
    EXPECT_EQ(run.AppOpenCalls("max", "showAd"), 1u);
    EXPECT_EQ(run.AppOpenCalls("admob", "load"), 0u);
    EXPECT_TRUE(run.sdk().canShowInterBecauseOfTimeCheck());
    EXPECT_FALSE(CoverUp(run));
}

// Every path that drops, fails or skips a resume ad takes the cover down.
struct CoverCase {
    const char* name;
    const char* patch;
    std::function<void(StartupWorld&)> afterResume;  // while the resume ad loads
    const char* line;                                // what the path writes
};

const CoverCase kCoverPaths[] = {
    {"NoFill", R"({"admob": {"units": {"*": {"fill": false}}}})", [](StartupWorld&) {},
     "Failed to load AppOpenAd."},
    {"ShowFails", R"({"admob": {"units": {"*": {"show": "fail"}}}})", [](StartupWorld&) {},
     "Failed to present AppOpenAd"},
    // The networks restart after the no-internet dialog while the ad loads: the show is dropped.
    {"ManualRestartWhileLoading", "{}", [](StartupWorld& r) { r.ads().InitSDKManually = true; },
     "Timer Over For AppOpenAd To Show"},
    {"DeviceTurnsPoorWhileLoading", "{}",
     [](StartupWorld&) { FirebaseManager::Instance().SetQualityControl(&gPoorDevice); },
     "SDK Working Stopped."},
    {"LoadNeverAnswers", R"({"admob": {"units": {"*": {"loadDelay": null}}}})", [](StartupWorld&) {},
     "OpenAdBG was up too long without an app-open ad on screen."},
};

class CoverPath : public ::testing::TestWithParam<CoverCase> {};

TEST_P(CoverPath, TakesTheCoverDown) {
    const CoverCase& c = GetParam();
    // The launch ad of this session is not due (session 1): only the resume ad is involved.
    nlohmann::json patch = nlohmann::json::parse(c.patch);
    StartupWorld run({patch.dump(), 0, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
    run.RunFor(2.0);
    OpenAdEntry().ResumeOpenAdSessionNumber = 1;
    run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 31.0;

    run.ads().checkForOpenAdsOnStateChanged(true);
    ASSERT_TRUE(CoverUp(run));
    c.afterResume(run);
    run.RunFor(OpenAdBG::kMaxSecondsWithoutAd + 1.0);
    EXPECT_FALSE(CoverUp(run));
    EXPECT_GE(run.LogCount(c.line), 1u);
    EXPECT_FALSE(run.ads().isShowingOpenAd);
}

INSTANTIATE_TEST_SUITE_P(Paths, CoverPath, ::testing::ValuesIn(kCoverPaths),
                         [](const auto& p) { return std::string(p.param.name); });

// Banners shown before an app-open ad are hidden for it and asked back when it closes or fails to show.
TEST(ResumeAds, BannersComeBackAfterTheAd) {
    for (const char* show : {"ok", "fail"}) {
        SCOPED_TRACE(show);
        nlohmann::json patch = nlohmann::json::parse(kShortAds);
        patch["admob"]["units"]["*"]["show"] = show;
        StartupWorld run({patch.dump(), 0, false});
        ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 30.0));
        run.RunFor(2.0);
        OpenAdEntry().ResumeOpenAdSessionNumber = 1;
        run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 31.0;
        run.sdk().bannerBeingShown = true;
        run.sdk().BigbannerBeingShown = true;

        run.ads().checkForOpenAdsOnStateChanged(true);
        ASSERT_TRUE(run.RunUntil([&] { return run.sdk().OpenAdCheck_BannerBeingShown; }, 3.0));
        EXPECT_TRUE(run.sdk().OpenAdCheck_BigBannerBeingShown);
        ASSERT_TRUE(run.RunUntil([&] { return !run.sdk().OpenAdCheck_BannerBeingShown; }, 5.0));
        EXPECT_FALSE(run.sdk().OpenAdCheck_BigBannerBeingShown);
        run.RunFor(0.1);
        EXPECT_FALSE(run.ads().showBanner) << "the banner request was made";
        EXPECT_FALSE(run.ads().showBigBanner);
        EXPECT_FALSE(CoverUp(run));
    }
}

// A resume whose ad is still loaded from before (a launch ad held back by the longest wait) shows that ad
// rather than leaving the cover up waiting for a load that is never made.
TEST(ResumeAds, AnAdLeftLoadedIsShownOnResume) {
    StartupWorld run({R"({"admob": {"units": {"*": {"loadDelay": 9.0, "duration": 2.0}}}})", 1, false});
    ASSERT_TRUE(run.RunUntil([&] { return run.LogCount("Timer Over For AppOpenAd To Show") > 0; }, 30.0));
    run.RunFor(1.0);
    ASSERT_TRUE(run.ads().appOpenAd);
    run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 31.0;

    run.ads().checkForOpenAdsOnStateChanged(true);
    ASSERT_TRUE(run.RunUntil([&] { return run.ads().isShowingOpenAd; }, 2.0));
    EXPECT_EQ(run.AppOpenCalls("admob", "load"), 1u);
    ASSERT_TRUE(run.RunUntil([&] { return !run.ads().isShowingOpenAd; }, 4.0));
    run.RunFor(0.5);
    EXPECT_FALSE(CoverUp(run));
}

}  // namespace
