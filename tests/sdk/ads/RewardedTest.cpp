// The rewarded video on recording fakes of both networks: one outcome per request whatever the network
// reports, MAX first with fail-over to AdMob, the open-ad pause and its release, loads and their back-off,
// interstitials instead of rewarded videos, and the rewarded interstitial.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FullScreenWorld.h"
#include "engine/core/Time.h"

namespace adstest {
namespace {

using platform::AdmobFullScreenFormat;

// ---------------------------------------------------------------- one outcome per request

struct RewardedCase {
    const char* name;
    Placeholders placement;
    // Copied into ShowAdmobOnMaxFailOver before the request. With it false, a MAX placement that
    // has no ad fails even when an AdMob ad is loaded, as in the MaxNotReady row.
    bool failOver;
    bool maxReady;
    bool admobLoaded;
    // What the network does once asked to show (nothing when no show is expected).
    std::function<void(FullScreenWorld&, FakeAdmobAd*)> network;
    bool shown;  // showRewardedVideoAds answered true
    // Expected runs of the caller's two actions. In each row of the table completed and failed add
    // up to 1, so a request that ends silently or pays twice breaks the test.
    int completed;
    int failed;
};

// The AdMob pointer is unused here. It is in the signature so that the handlers of both networks
// fit the same std::function field.
void MaxClosesWithoutReward(FullScreenWorld& w, FakeAdmobAd*) {
    w.MaxShowsAndCloses(MaxFullScreenFormat::Rewarded, false);
}
void MaxRewardsAndCloses(FullScreenWorld& w, FakeAdmobAd*) {
    w.MaxShowsAndCloses(MaxFullScreenFormat::Rewarded, true);
}
// The reward right behind the close, before the next frame: it still counts.
void MaxClosesThenRewards(FullScreenWorld& w, FakeAdmobAd*) {
    // The events are fired by hand because their order is the point: hidden and receivedReward
    // follow each other with no Step between them, so both land in the same frame. A manager that
    // settled the request inside hidden would report a failure here.
    w.max.rewarded.displayed.Invoke("max-rv", FakeMaxSdk::Info("max-rv"));
    w.world.Step();
    w.max.rewarded.hidden.Invoke("max-rv", FakeMaxSdk::Info("max-rv"));
    w.max.rewarded.receivedReward.Invoke("max-rv", platform::MaxReward{}, FakeMaxSdk::Info("max-rv"));
    w.world.Step(3);
}
// No displayed event comes first: the error arrives in its place, and it alone has to end the
// request with the failed action.
void MaxFailsToDisplay(FullScreenWorld& w, FakeAdmobAd*) {
    w.max.rewarded.displayFailed.Invoke("max-rv", platform::MaxErrorInfo{-23, "Failed to display ad", ""},
                                        FakeMaxSdk::Info("max-rv"));
    w.world.Step(2);
}
// The reward comes before the close, the reverse of MaxClosesThenRewards. The steps afterwards
// give the manager frames in which to run the caller's action.
void AdmobRewardsAndCloses(FullScreenWorld& w, FakeAdmobAd* ad) {
    ad->opened.Invoke();
    ad->EarnReward();
    ad->closed.Invoke();
    w.world.Step(3);
}
// Same sequence as AdmobRewardsAndCloses without EarnReward, so the missing reward alone turns the
// result from completed into failed.
void AdmobClosesEarly(FullScreenWorld& w, FakeAdmobAd* ad) {
    ad->opened.Invoke();
    ad->closed.Invoke();
    w.world.Step(3);
}
void AdmobFailsToShow(FullScreenWorld& w, FakeAdmobAd* ad) {
    ad->failedToShow.Invoke(platform::AdmobAdError{3, "Internal error."});
    w.world.Step(2);
}
// Fires no event at all. Time simply runs half a second past kShowAnswerSeconds, so the manager's
// own time limit has to end the request and run the failed action.
void NetworkNeverAnswers(FullScreenWorld& w, FakeAdmobAd*) {
    w.world.StepSeconds(RVManager::kShowAnswerSeconds + 0.5);
}

// GamePlay rows are served by MAX, Revive rows by AdMob, and Menu is switched off. Fail-over goes
// one way: AdmobNotLoaded has a MAX ad ready and still fails. The rows with nullptr are the ones
// where no show is expected, so there is nothing for a network to answer.
const RewardedCase kRewardedCases[] = {
    {"MaxClosedBeforeTheReward", Placeholders::GamePlay, false, true, false, MaxClosesWithoutReward, true, 0,
     1},
    {"MaxRewardedAndClosed", Placeholders::GamePlay, false, true, false, MaxRewardsAndCloses, true, 1, 0},
    {"MaxRewardReportedAfterTheClose", Placeholders::GamePlay, false, true, false, MaxClosesThenRewards, true,
     1, 0},
    {"MaxDisplayFailure", Placeholders::GamePlay, false, true, false, MaxFailsToDisplay, true, 0, 1},
    {"MaxNotReady", Placeholders::GamePlay, false, false, true, nullptr, false, 0, 1},
    {"FailOverToAdmob", Placeholders::GamePlay, true, false, true, AdmobRewardsAndCloses, true, 1, 0},
    {"FailOverWithNothingLoaded", Placeholders::GamePlay, true, false, false, nullptr, false, 0, 1},
    {"AdmobRewarded", Placeholders::Revive, false, true, true, AdmobRewardsAndCloses, true, 1, 0},
    {"AdmobClosedBeforeTheReward", Placeholders::Revive, false, false, true, AdmobClosesEarly, true, 0, 1},
    {"AdmobFailsToShow", Placeholders::Revive, false, false, true, AdmobFailsToShow, true, 0, 1},
    {"AdmobNotLoaded", Placeholders::Revive, false, true, false, nullptr, false, 0, 1},
    {"PlacementSwitchedOff", Placeholders::Menu, false, true, true, nullptr, false, 0, 1},
    {"NetworkNeverAnswersTheShow", Placeholders::GamePlay, false, true, false, NetworkNeverAnswers, true, 0,
     1},
};

class RewardedOutcome : public ::testing::TestWithParam<RewardedCase> {};

// Each row runs in four stages: the request, the network's answer, late events plus a second
// request, and the release of the open-ad pause. The counters of the first caller are checked
// again after the third stage, because an action kept too long would run there.
TEST_P(RewardedOutcome, IsExactlyOneActionOrNone) {
    const RewardedCase& c = GetParam();
    FullScreenWorld w;
    w.sdk->ShowAdmobOnMaxFailOver = c.failOver;
    std::shared_ptr<FakeAdmobAd> ad;
    // Without a loaded ad the pointer stays null and is passed on as null. That works because the
    // rows that use an AdMob handler all set admobLoaded, and the MAX handlers ignore the
    // argument.
    if (c.admobLoaded) {
        w.rewarded->loadRewardedVideoAds();
        ad = w.AdmobLoaded(AdmobFullScreenFormat::Rewarded);
        ASSERT_NE(ad, nullptr);
    }
    if (c.maxReady) w.MaxReady(MaxFullScreenFormat::Rewarded);

    Outcomes heard;
    w.sdk->showRewardedVideoAds(c.placement, "Cash_RV", heard.Completed(), heard.Failed());
    // Read before any frame runs: the request must already count as showing when
    // showRewardedVideoAds returns, and the open-ad pause must be set by then too.
    const bool shown = w.rewarded->IsShowing();
    EXPECT_EQ(shown, c.shown);
    if (shown) {
        EXPECT_TRUE(w.sdk->pauseOpenAds) << "app-open ads are paused around the ad";
    }
    w.world.Step();
    // A nullptr in the table makes an empty std::function, and calling that would throw.
    if (c.network) c.network(w, ad.get());
    w.world.StepSeconds(1.0);
    EXPECT_EQ(heard.completed, c.completed);
    EXPECT_EQ(heard.failed, c.failed);
    EXPECT_FALSE(w.rewarded->IsShowing());
    EXPECT_FALSE(w.sdk->AdShowingAtTheMoment);

    // Late and repeated events of that ad, and a later unrelated ad, run nothing more for this caller.
    w.max.rewarded.hidden.Invoke("max-rv", FakeMaxSdk::Info("max-rv"));
    // A late reward is the risky one: in MaxClosedBeforeTheReward the caller has already been told
    // it failed, and this must not add a completed call on top.
    w.max.rewarded.receivedReward.Invoke("max-rv", platform::MaxReward{}, FakeMaxSdk::Info("max-rv"));
    if (ad) ad->closed.Invoke();
    w.world.Step(3);
    // The second request uses GamePlay in every row, so it goes to MAX whatever the row's own
    // placement was, and needs a MAX ad made ready again.
    w.MaxReady(MaxFullScreenFormat::Rewarded);
    Outcomes later;
    w.sdk->showRewardedVideoAds(Placeholders::GamePlay, "Later", later.Completed(), later.Failed());
    w.world.Step();
    w.MaxShowsAndCloses(MaxFullScreenFormat::Rewarded);
    EXPECT_EQ(later.completed, 1);
    EXPECT_EQ(heard.completed, c.completed);
    EXPECT_EQ(heard.failed, c.failed);

    // A shown ad's pause is released 8 s after it ended, and not before.
    w.world.StepSeconds(RVManager::kPauseReleaseSeconds - 1.0f);
    // This holds for the rows whose first request showed nothing as well, because the later ad was
    // shown in all of them and set the pause. The two waits look at about 7 s and 8.5 s after its
    // close.
    EXPECT_TRUE(w.sdk->pauseOpenAds);
    w.world.StepSeconds(1.5);
    EXPECT_FALSE(w.sdk->pauseOpenAds);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedOutcome, ::testing::ValuesIn(kRewardedCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The completed mark belongs to one show: a reward reported while nothing was shown does not pay for an
// AdMob ad closed without its reward.
TEST(Rewarded, ACompletedMarkDoesNotCarryOverToTheNextShow) {
    FullScreenWorld w;
    w.max.rewarded.receivedReward.Invoke("max-rv", platform::MaxReward{}, FakeMaxSdk::Info("max-rv"));
    // Lets the stray reward be handled before the show begins. If its mark were kept, the early
    // close below would count as completed.
    w.world.Step(2);
    w.rewarded->loadRewardedVideoAds();
    std::shared_ptr<FakeAdmobAd> ad = w.AdmobLoaded(AdmobFullScreenFormat::Rewarded);
    Outcomes heard;
    w.sdk->showRewardedVideoAds(Placeholders::Revive, "Cash_RV", heard.Completed(), heard.Failed());
    w.world.Step();
    AdmobClosesEarly(w, ad.get());
    EXPECT_EQ(heard.completed, 0);
    EXPECT_EQ(heard.failed, 1);
}

// A second request while a rewarded ad is on its way is refused at once; the first one goes on.
TEST(Rewarded, ASecondRequestWhileOneIsShownFailsAtOnce) {
    FullScreenWorld w;
    w.MaxReady(MaxFullScreenFormat::Rewarded);
    Outcomes first, second;
    w.sdk->showRewardedVideoAds(Placeholders::GamePlay, "A", first.Completed(), first.Failed());
    // Made in the same frame as the first request, and the refusal is expected before the next
    // Step, so the failed action has to run inside this call.
    w.sdk->showRewardedVideoAds(Placeholders::GamePlay, "B", second.Completed(), second.Failed());
    EXPECT_EQ(second.failed, 1);
    w.world.Step();
    w.MaxShowsAndCloses(MaxFullScreenFormat::Rewarded);
    EXPECT_EQ(first.completed, 1);
    // Neither count can be negative, so a sum of 0 proves both are 0: the refused caller is never
    // paid and the first one is never told it failed.
    EXPECT_EQ(second.completed + first.failed, 0);
}

// ---------------------------------------------------------------- the facade's refusals

struct RefusalCase {
    const char* name;
    std::function<void(FullScreenWorld&)> setUp;
    const char* toast;  // empty: none
};

// Each row closes the facade by a different condition while a MAX ad stands ready, so only the
// refusal can keep that ad off the screen.
const RefusalCase kRefusals[] = {
    {"BeforeInit", [](FullScreenWorld& w) { w.sdk->AdsSDKInitialized = false; }, ""},
    {"OfflineWithTheDialog",
     [](FullScreenWorld& w) {
         // The row needs both settings: the network is down and the no-internet check is switched
         // on.
         w.SetOnline(false);
         w.sdk->setEnableNoInternetCheck(true);
     },
     "Rewarded Videos are Not Available. Check your internet connection."},
    {"PoorDevice",
     [](FullScreenWorld&) {
         FirebaseManager::Instance().DisableSDKOnLowMemory = true;
         FirebaseManager::Instance().SetPoorDeviceProbe([] { return true; });
     },
     ""},
};

class RewardedRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(RewardedRefusal, RunsTheFailedActionOnceAndNeverQuits) {
    FullScreenWorld w;
    w.MaxReady(MaxFullScreenFormat::Rewarded);
    GetParam().setUp(w);
    w.device.hasActivity = true;
    Outcomes heard;
    // Both requests share one Outcomes, so the expected 2 failures are one from the rewarded video
    // and one from the rewarded interstitial.
    w.sdk->showRewardedVideoAds(Placeholders::GamePlay, "Cash_RV", heard.Completed(), heard.Failed());
    w.sdk->showRVInter(Placeholders::GamePlay, "Cash_RVInter", heard.Completed(), heard.Failed());
    // Step answers false once the game has quit, so a true result shows that the refusal did not
    // end the application.
    EXPECT_TRUE(w.world.Step(3)) << "the application keeps running";
    EXPECT_EQ(heard.completed, 0);
    EXPECT_EQ(heard.failed, 2);
    EXPECT_FALSE(w.rewarded->IsShowing());
    EXPECT_EQ(w.max.Count("ShowAd"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, RewardedRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- loads

// MAX load failures are retried after 2, 4, 8, 16, 32 and then 64 seconds of game time.
TEST(Rewarded, MaxLoadFailuresBackOff) {
    FullScreenWorld w;
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    w.rewarded->loadRewardedVideoAds();
    // Each round looks just before and just after the retry is due. In the first, one LoadAd is
    // counted, 1.9 s after the failure there is still one, and at 2.1 s there are two. The ASSERT
    // at the top of the next round confirms that second load.
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        ASSERT_EQ(w.max.Count("LoadAd"), i + 1);
        w.max.rewarded.loadFailed.Invoke("max-rv", platform::MaxErrorInfo{204, " No Fill \r\n", ""});
        w.world.StepSeconds(expected[i] - 0.1);
        EXPECT_EQ(w.max.Count("LoadAd"), i + 1) << "retry " << i + 1 << " too early";
        w.world.StepSeconds(0.2);
    }
    // The attempt counter goes on past the cap: seven failures give 7, although the last two waits
    // were both 64 s. The spaces and line break around the network's message are trimmed before it
    // is kept.
    EXPECT_EQ(w.rewarded->retryAttempt, 7);
    EXPECT_EQ(w.sdk->AdFailedReason, "No Fill");
    // Game time: a paused game retries nothing.
    w.max.rewarded.loadFailed.Invoke("max-rv", platform::MaxErrorInfo{204, "No Fill", ""});
    w.world.Step();
    // Stopped only after a frame has passed, so that the failure is already handled and its retry
    // is waiting. The 100 s that follow exceed the longest delay of 64 s, so a retry counted in
    // real time would show up.
    engine::Time::timeScale = 0.0f;
    const std::size_t loads = w.max.Count("LoadAd");
    w.world.StepSeconds(100.0);
    EXPECT_EQ(w.max.Count("LoadAd"), loads);
    // timeScale is static and outlives this world, so leaving it at 0 would freeze the game time
    // of whatever runs next in the process.
    engine::Time::timeScale = 1.0f;
}

TEST(Rewarded, BackOffDelaysAreTwoToTheAttemptUpToSixtyFour) {
    // The index is the attempt: 0 gives 1 s, 5 gives 32 s, 6 gives 64 s and later ones stay there.
    // The first retry in the test above waits 2 s, the value for attempt 1.
    const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int attempt = 0; attempt < 9; ++attempt)
        EXPECT_EQ(RVManager::RetryDelay(attempt), expected[attempt]);
}

TEST(Rewarded, InterstitialsInsteadOfRewardedVideos) {
    FullScreenWorld w;
    // Set before the load call, because the switch also has to keep rewarded loads from being made
    // on either network.
    w.sdk->ShowInterInsteadOfRV = true;
    w.rewarded->loadRewardedVideoAds();
    EXPECT_EQ(w.max.Count("LoadAd"), 0u) << "no rewarded loads at all";
    EXPECT_EQ(w.admob.Count("Load"), 0u);
    // An interstitial closed a second ago does not hold the request back.
    w.sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - 1.0;
    w.MaxReady(MaxFullScreenFormat::Interstitial);
    Outcomes heard;
    w.sdk->showRewardedVideoAds(Placeholders::GamePlay, "Cash_RV", heard.Completed(), heard.Failed());
    w.world.Step();
    EXPECT_EQ(w.max.Count("ShowAd"), 1u);
    w.MaxShowsAndCloses(MaxFullScreenFormat::Interstitial);
    EXPECT_EQ(heard.completed, 1);
    EXPECT_EQ(heard.failed, 0);
    // One that fails to display pays nothing: the failed action runs.
    w.sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - 1.0;
    // The first interstitial has been used up by its show, so another must be made ready for the
    // failing case.
    w.MaxReady(MaxFullScreenFormat::Interstitial);
    Outcomes failedShow;
    w.sdk->showRewardedVideoAds(Placeholders::GamePlay, "Cash_RV", failedShow.Completed(),
                                failedShow.Failed());
    w.world.Step();
    w.max.interstitial.displayFailed.Invoke("max-inter", platform::MaxErrorInfo{-23, "no", ""},
                                            FakeMaxSdk::Info("max-inter"));
    w.world.Step(3);
    EXPECT_EQ(failedShow.completed, 0);
    EXPECT_EQ(failedShow.failed, 1);
}

// ---------------------------------------------------------------- rewarded interstitial

TEST(RewardedInterstitial, PaysOnlyForTheEarnedRewardAndReloadsWithAGrowingDelay) {
    FullScreenWorld w;
    EXPECT_FALSE(w.sdk->isRewardedInterestitialAvailble()) << "inactive until the format is enabled";
    w.sdk->enabelRVInterAds();
    // The manager is fetched only after a frame has followed the enabling, and the ASSERT guards
    // the calls made through it.
    w.world.Step();
    AdmobRVInter* manager = AdmobRVInter::Instance();
    ASSERT_NE(manager, nullptr);
    manager->loadAdmobRVInter();
    std::shared_ptr<FakeAdmobAd> ad = w.AdmobLoaded(AdmobFullScreenFormat::RewardedInterstitial);
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(w.sdk->isRewardedInterestitialAvailble());

    Outcomes rewarded;
    w.sdk->showRVInter(Placeholders::Revive, "Skip", rewarded.Completed(), rewarded.Failed());
    w.world.Step();
    ASSERT_EQ(ad->shows, 1);
    ad->opened.Invoke();
    ad->EarnReward();
    ad->closed.Invoke();
    w.world.Step(3);
    EXPECT_EQ(rewarded.completed, 1);
    EXPECT_EQ(rewarded.failed, 0);

    // The reload after a show waits 2 s, then 4 s after the next one.
    const std::size_t loads = w.admob.Count("Load");
    w.world.StepSeconds(1.8);
    EXPECT_EQ(w.admob.Count("Load"), loads);
    w.world.StepSeconds(0.4);
    EXPECT_EQ(w.admob.Count("Load"), loads + 1);
    // The reload brings a new ad object, and the events below must be fired on that one, not on
    // the ad already shown.
    ad = w.AdmobLoaded(AdmobFullScreenFormat::RewardedInterstitial);
    Outcomes early;
    w.sdk->showRVInter(Placeholders::Revive, "Skip", early.Completed(), early.Failed());
    w.world.Step();
    ad->opened.Invoke();
    ad->closed.Invoke();  // before the reward
    w.world.Step(3);
    EXPECT_EQ(early.completed, 0);
    EXPECT_EQ(early.failed, 1);
    // The load that succeeded in between does not bring the delay back to 2 s: nothing is loaded
    // at 3.8 s, and the next load is there by 4.2 s.
    w.world.StepSeconds(3.8);
    EXPECT_EQ(w.admob.Count("Load"), loads + 1);
    w.world.StepSeconds(0.4);
    EXPECT_EQ(w.admob.Count("Load"), loads + 2);
}

// An entry on MAX serves the rewarded interstitial request as a rewarded video.
TEST(RewardedInterstitial, OnMaxIsServedAsARewardedVideo) {
    std::string document = kDocument;
    // The search text must match kDocument character for character. If the entry's spelling there
    // changes, find returns npos and replace throws std::out_of_range, so the test fails instead
    // of running with the old network.
    document.replace(document.find(R"("RVInter": {"Enabled": true, "Network": 2})"),
                     std::string(R"("RVInter": {"Enabled": true, "Network": 2})").size(),
                     R"("RVInter": {"Enabled": true, "Network": 1})");
    FullScreenWorld w(document);
    // Only a rewarded video is made ready and the rewarded interstitial format is never enabled
    // here, so the completed action can come only from the MAX rewarded path.
    w.MaxReady(MaxFullScreenFormat::Rewarded);
    Outcomes heard;
    w.sdk->showRVInter(Placeholders::GamePlay, "Skip", heard.Completed(), heard.Failed());
    w.world.Step();
    w.MaxShowsAndCloses(MaxFullScreenFormat::Rewarded);
    EXPECT_EQ(heard.completed, 1);
    // The placement label is still recorded in the rewarded interstitial's own field, although a
    // rewarded video served the request.
    EXPECT_EQ(w.sdk->RVInter_subPlaceholder, "Skip");
}

}  // namespace
}  // namespace adstest
