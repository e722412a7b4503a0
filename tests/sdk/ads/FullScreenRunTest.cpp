// Rewarded videos and interstitials on the simulated networks of the default scenario, after the start-up
// and the menu have opened the facade: what the service log shows, and a rewarded ad closed by the user
// before its reward (a window's close button) pays nothing.

#include <string>

#include <gtest/gtest.h>

#include "StartupWorld.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/RVManager.h"

namespace {

using adstest::StartupWorld;

struct Heard {
    int completed = 0;
    int failed = 0;
};

class FullScreenRun : public ::testing::Test {
protected:
    explicit FullScreenRun(bool frontEnd = false) : run(Options(frontEnd)) {}
    static StartupWorld::Options Options(bool frontEnd) {
        StartupWorld::Options options;
        options.frontEndDrawsAds = frontEnd;
        return options;
    }
    // Up to the menu, the facade open and MAX's rewarded video and interstitial loaded.
    void ReachTheMenu() {
        ASSERT_TRUE(run.RunUntil(
            [] { return Yieldra::Current() != nullptr && Yieldra::Current()->AdsSDKInitialized; }, 30.0));
        ASSERT_TRUE(run.RunUntil(
            [] {
                return RVManager::Instance()->isMaxRVAvailable &&
                       InterestitialsManager::Instance()->MaxAdAvailable;
            },
            10.0));
        // The interstitial gap from the start-up is over.
        run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 100.0;
    }
    void Request(Heard& heard) {
        run.sdk().showRewardedVideoAds(
            Placeholders::GamePlay, "Cash_RV", [&heard] { ++heard.completed; }, [&heard] { ++heard.failed; });
    }
    StartupWorld run;
};

TEST_F(FullScreenRun, ARewardedVideoAndAnInterstitialPlayOutOnTheNetworks) {
    ReachTheMenu();
    Heard rewarded;
    Request(rewarded);
    run.RunFor(7.0);
    EXPECT_EQ(rewarded.completed, 1);
    EXPECT_EQ(rewarded.failed, 0);
    int closed = 0;
    run.sdk().lastAdShownTime = Yieldra::UtcNowSeconds() - 100.0;
    EXPECT_TRUE(run.sdk().ShowInterestitial(Placeholders::GamePlay, "Died", [&] { ++closed; }));
    run.RunFor(7.0);
    EXPECT_EQ(closed, 1);
    for (const char* format : {"rewarded", "interstitial"}) {
        std::size_t shows = 0, hidden = 0;
        for (const auto& call : run.Calls("max", "showAd")) shows += call["args"]["format"] == format;
        for (const auto& call : run.Calls("max", "onAdHidden")) hidden += call["args"]["format"] == format;
        EXPECT_EQ(shows, 1u) << format;
        EXPECT_EQ(hidden, 1u) << format;
    }
    EXPECT_EQ(run.Calls("max", "onAdReceivedReward").size(), 1u);
}

class FullScreenInAWindow : public FullScreenRun {
protected:
    FullScreenInAWindow() : FullScreenRun(true) {}
};

TEST_F(FullScreenInAWindow, ARewardedVideoClosedEarlyPaysNothingAndOneWatchedToTheEndPays) {
    ReachTheMenu();
    platform::FullScreenPresenter& presenter = run.sim().presenter();
    Heard early;
    Request(early);
    ASSERT_TRUE(run.RunUntil([&] { return presenter.Current().has_value(); }, 2.0));
    EXPECT_EQ(presenter.Current()->format, "rewarded");
    run.RunFor(1.0);
    EXPECT_TRUE(presenter.Close());  // the close button, before the reward
    run.RunFor(1.0);
    EXPECT_EQ(early.completed, 0);
    EXPECT_EQ(early.failed, 1);

    ASSERT_TRUE(run.RunUntil([&] { return RVManager::Instance()->isMaxRVAvailable; }, 10.0));
    Heard watched;
    Request(watched);
    ASSERT_TRUE(run.RunUntil([&] { return presenter.Current().has_value(); }, 2.0));
    run.RunFor(5.5);
    EXPECT_TRUE(presenter.CurrentElapsed());
    EXPECT_TRUE(presenter.Close());
    run.RunFor(1.0);
    EXPECT_EQ(watched.completed, 1);
    EXPECT_EQ(watched.failed, 0);
}

}  // namespace
