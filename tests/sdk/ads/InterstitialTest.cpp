// The interstitial on recording fakes of both networks: its gates as a table, one outcome per request,
// fail-over, the app-open ads around it, loads, and the ad break with its countdown panel.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "FullScreenWorld.h"
#include "content/AdBreakPanel.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdBreakHandler.h"

namespace adstest {
namespace {

using platform::AdmobFullScreenFormat;

// ---------------------------------------------------------------- the gates

struct GateCase {
    // Becomes the last part of the generated test name, so each row needs its own name, made of
    // letters and digits only.
    const char* name;
    Placeholders placement;
    // Runs after the MAX interstitial has been made ready, so a refused row is refused by the
    // condition set here and not for want of a MAX ad.
    std::function<void(FullScreenWorld&)> setUp;
    bool shown;
};

// Moves the last-ad time back from the present instead of waiting. The world's configured gap is
// 30 s, so 5 puts a request inside it and 60 well past it.
void SecondsSinceLastAd(FullScreenWorld& w, double seconds) {
    w.sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - seconds;
}

// Each row departs from a world where a GamePlay request passes: session 1, ads initialised,
// online, last ad 100 s ago. The three time rows fix the comparison as strict: 29.5 s and exactly
// 30.0 s are refused, 30.5 s is shown. Menu starts from session 2, so the same placement is
// refused in session 1 and shown once the session number is 2.
const GateCase kGates[] = {
    {"Open", Placeholders::GamePlay, [](FullScreenWorld&) {}, true},
    {"SessionBelowTheStart", Placeholders::Menu, [](FullScreenWorld&) {}, false},
    {"SessionReached", Placeholders::Menu, [](FullScreenWorld& w) { w.sdk->SDKsessionNumber = 2; }, true},
    {"TimeGateHalfASecondShort", Placeholders::GamePlay,
     [](FullScreenWorld& w) { SecondsSinceLastAd(w, 29.5); }, false},
    {"TimeGateExactlyAtTheGap", Placeholders::GamePlay,
     [](FullScreenWorld& w) { SecondsSinceLastAd(w, 30.0); }, false},
    {"TimeGateHalfASecondPast", Placeholders::GamePlay,
     [](FullScreenWorld& w) { SecondsSinceLastAd(w, 30.5); }, true},
    {"PoorDevice", Placeholders::GamePlay,
     [](FullScreenWorld&) {
         // The probe is replaced by one that answers true, so the row does not depend on the
         // device the test runs on.
         FirebaseManager::Instance().DisableSDKOnLowMemory = true;
         FirebaseManager::Instance().SetPoorDeviceProbe([] { return true; });
     },
     false},
    {"OfflineWithTheDialog", Placeholders::GamePlay,
     [](FullScreenWorld& w) {
         // The row covers the pair of settings: no connection and the no-internet check switched
         // on. Being offline with the check off has no row here.
         w.SetOnline(false);
         w.sdk->setEnableNoInternetCheck(true);
     },
     false},
    {"BeforeInit", Placeholders::GamePlay, [](FullScreenWorld& w) { w.sdk->AdsSDKInitialized = false; },
     false},
    {"DisabledPlacement", Placeholders::Selection, [](FullScreenWorld&) {}, false},
    // A child is served by AdMob only: the MAX placement has no AdMob ad loaded.
    {"ChildOnAMaxPlacement", Placeholders::GamePlay, [](FullScreenWorld& w) { w.sdk->UserTypeChild = true; },
     false},
};

// Holds no state of its own; the test body builds a new world for each row, so one row's settings
// on the SDK object do not reach the next.
class InterstitialGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(InterstitialGate, DecidesWhetherTheRequestIsShown) {
    const GateCase& c = GetParam();
    FullScreenWorld w;
    w.MaxReady(MaxFullScreenFormat::Interstitial);
    c.setUp(w);
    int closed = 0;
    const bool shown = w.sdk->ShowInterestitial(c.placement, "Game_Pause", [&] { ++closed; });
    EXPECT_EQ(shown, c.shown);
    w.world.Step();
    EXPECT_EQ(w.max.Count("ShowAd"), c.shown ? 1u : 0u);
    // Network events are raised only for an ad that was shown. In a refused row nothing closes, so
    // the counter must still be 0 after the extra frames.
    if (c.shown) w.MaxShowsAndCloses(MaxFullScreenFormat::Interstitial);
    w.world.Step(2);
    EXPECT_EQ(closed, c.shown ? 1 : 0) << "a request that is not shown never runs its closed action";
    EXPECT_TRUE(w.world.Step()) << "the application keeps running";
}

INSTANTIATE_TEST_SUITE_P(Cases, InterstitialGate, ::testing::ValuesIn(kGates),
                         [](const auto& p) { return std::string(p.param.name); });

// Only zero is replaced on reading: 0 gives 1, while -5 comes back as -5, so the accessor is not a
// general lower limit.
TEST(InterstitialGate, TheGapAccessorReadsZeroAsOne) {
    FullScreenWorld w;
    const struct {
        int field;
        int read;
    } cases[] = {{0, 1}, {1, 1}, {30, 30}, {-5, -5}};
    for (const auto& c : cases) {
        w.sdk->setadTimerInter(c.field);
        EXPECT_EQ(w.sdk->getadTimerInter(), c.read) << c.field;
    }
}

// ---------------------------------------------------------------- one outcome per request

// The closed action of a refused request is forgotten: it never runs at a later, unrelated close.
TEST(Interstitial, ARefusedRequestsActionNeverRunsAtALaterClose) {
    FullScreenWorld w;
    // 5 s is inside the 30 s gap, and no ad has been made ready yet either, so the first request
    // must answer false.
    SecondsSinceLastAd(w, 5.0);
    int refused = 0, later = 0;
    EXPECT_FALSE(w.sdk->ShowInterestitial(Placeholders::GamePlay, "Died", [&] { ++refused; }));
    SecondsSinceLastAd(w, 60.0);
    w.MaxReady(MaxFullScreenFormat::Interstitial);
    EXPECT_TRUE(w.sdk->ShowInterestitial(Placeholders::GamePlay, "Task_Complete", [&] { ++later; }));
    w.world.Step();
    w.MaxShowsAndCloses(MaxFullScreenFormat::Interstitial);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(later, 1);
    // The last-ad time was set 60 s back before the second request, so a value less than 1 s old
    // can only have been written by that request's show or close.
    EXPECT_GT(w.sdk->lastAdShownTime, Yieldra::UtcNowSeconds() - 1.0) << "the close restarts the gap";
}

// Answered true and then not displayed: the closed action still runs once (the game goes on); with a
// failed action (a rewarded request served by an interstitial) that one runs instead.
TEST(Interstitial, ADisplayFailureAfterTrueEndsTheRequestOnce) {
    // With no failed action the display failure gives completed 1, failed 0; with one it gives
    // completed 0, failed 1. Each variant has its own world so that no pending request carries
    // over.
    for (const bool withFailed : {false, true}) {
        FullScreenWorld w;
        w.MaxReady(MaxFullScreenFormat::Interstitial);
        Outcomes heard;
        const bool shown = w.sdk->ShowInterestitialFor(Placeholders::GamePlay, "Died", heard.Completed(),
                                                       withFailed ? heard.Failed() : nullptr);
        ASSERT_TRUE(shown);
        w.world.Step();
        w.max.interstitial.displayFailed.Invoke("max-inter", platform::MaxErrorInfo{-23, "no", "no"},
                                                FakeMaxSdk::Info("max-inter"));
        w.world.Step(3);
        // The request has already ended by the failure. If the manager still held its action, this
        // close would run it again and the completed count would be 2 in the first variant.
        w.max.interstitial.hidden.Invoke("max-inter", FakeMaxSdk::Info("max-inter"));  // a stray close
        w.world.Step(3);
        EXPECT_EQ(heard.completed, withFailed ? 0 : 1) << withFailed;
        EXPECT_EQ(heard.failed, withFailed ? 1 : 0) << withFailed;
        EXPECT_FALSE(w.inters->IsShowing());
    }
}

TEST(Interstitial, FallsOverFromMaxToAdmobWhenConfigured) {
    for (const bool failOver : {false, true}) {
        FullScreenWorld w;
        w.sdk->ShowAdmobOnMaxFailOver = failOver;
        // Requests a load from both networks, but only the AdMob one is answered below. MAX stays
        // without an ad, which is what makes the GamePlay placement, set to MAX, need the
        // fail-over.
        w.inters->loadInterestitials();
        std::shared_ptr<FakeAdmobAd> ad = w.AdmobLoaded(AdmobFullScreenFormat::Interstitial);
        ASSERT_NE(ad, nullptr);
        int closed = 0;
        EXPECT_EQ(w.sdk->ShowInterestitial(Placeholders::GamePlay, "Died", [&] { ++closed; }), failOver);
        w.world.Step();
        EXPECT_EQ(ad->shows, failOver ? 1 : 0);
        if (failOver) {
            ad->opened.Invoke();
            ad->paid.Invoke(platform::AdmobAdValue{1500, "USD"});
            w.world.Step();
            // The flag is checked between the opened and closed events, then again after the
            // close, where it must be false in both variants.
            EXPECT_TRUE(w.sdk->AdShowingAtTheMoment);
            ad->closed.Invoke();
            w.world.Step(3);
        }
        EXPECT_EQ(closed, failOver ? 1 : 0);
        EXPECT_FALSE(w.sdk->AdShowingAtTheMoment);
    }
}

// App-open ads around an interstitial: a placement with ShowOpenAdOnClose lets one follow (delay timer 0, no
// pause); any other pauses them until 8 s after the close.
TEST(Interstitial, PausesOrPreparesAppOpenAdsByItsPlacement) {
    FullScreenWorld w;
    w.MaxReady(MaxFullScreenFormat::Interstitial);
    ASSERT_TRUE(w.sdk->ShowInterestitial(Placeholders::GamePlay, "Died", nullptr));
    EXPECT_TRUE(w.sdk->pauseOpenAds);
    EXPECT_EQ(w.openAds->OpenAdsDelayTimer, 30);
    w.world.Step();
    w.MaxShowsAndCloses(MaxFullScreenFormat::Interstitial);
    // The close helper has already run three frames after the hidden event, so this check falls
    // about 7.55 s after the close and the next about 8.55 s, on either side of the 8 s limit.
    w.world.StepSeconds(7.5);
    EXPECT_TRUE(w.sdk->pauseOpenAds);
    w.world.StepSeconds(1.0);
    EXPECT_FALSE(w.sdk->pauseOpenAds);

    // Revive is served by AdMob in the test document, so an AdMob ad has to be loaded before the
    // second request.
    w.inters->loadInterestitials();
    std::shared_ptr<FakeAdmobAd> ad = w.AdmobLoaded(AdmobFullScreenFormat::Interstitial);
    // The first ad's close restarted the gap and only about 8.5 s have passed, so without this the
    // 30 s gate would refuse the request.
    SecondsSinceLastAd(w, 60.0);
    ASSERT_TRUE(w.sdk->ShowInterestitial(Placeholders::Revive, "OnResume", nullptr));
    EXPECT_FALSE(w.sdk->pauseOpenAds);
    EXPECT_EQ(w.openAds->OpenAdsDelayTimer, 0);
}

// MAX interstitial load and display failures back off; AdMob loads again only when asked.
TEST(Interstitial, MaxFailuresBackOffAndAdmobWaitsForTheNextLoadCall) {
    FullScreenWorld w;
    w.inters->loadInterestitials();
    EXPECT_EQ(w.max.Count("LoadAd"), 1u);
    EXPECT_EQ(w.admob.Count("Load"), 1u);
    // The waits are bracketed: no new MAX load 1.9 s after the first failure but one by 2.1 s,
    // then none 3.9 s after the second failure but one by 4.1 s. The delay thus goes from 2 s to 4
    // s.
    w.max.interstitial.loadFailed.Invoke("max-inter", platform::MaxErrorInfo{204, "No Fill", ""});
    w.admob.FailLoad();
    w.world.StepSeconds(1.9);
    EXPECT_EQ(w.max.Count("LoadAd"), 1u);
    w.world.StepSeconds(0.2);
    EXPECT_EQ(w.max.Count("LoadAd"), 2u);
    EXPECT_EQ(w.admob.Count("Load"), 2u) << "the MAX retry's load call loads AdMob again too";
    w.max.interstitial.loadFailed.Invoke("max-inter", platform::MaxErrorInfo{204, "No Fill", ""});
    w.world.StepSeconds(3.9);
    EXPECT_EQ(w.max.Count("LoadAd"), 2u);
    w.world.StepSeconds(0.2);
    EXPECT_EQ(w.max.Count("LoadAd"), 3u);
}

// ---------------------------------------------------------------- the ad break

class AdBreakTest : public ::testing::Test {
protected:
    // The switch and the 90 s period are set before the panel is built and its first frame runs,
    // so the wait begins with these values.
    AdBreakTest() {
        w.sdk->EnableAdBreak = true;
        w.sdk->AdBreakTimer = 90;
        handler = content::AdBreakPanel::Build(w.world.scene());
        w.world.Step();
    }
    engine::GameObject* Panel() { return handler->adBreakPanel.get(); }
    engine::GameObject* Countdown() { return handler->adBreakTimer.get(); }

    FullScreenWorld w;
    AdBreakHandler* handler = nullptr;
};

TEST_F(AdBreakTest, CountsDownFromFiveThenShowsThePanelAndTheInterstitialRestartsTheWait) {
    SecondsSinceLastAd(w, 60.0);
    w.MaxReady(MaxFullScreenFormat::Interstitial);
    ASSERT_FALSE(Countdown()->activeSelf());
    w.world.StepSeconds(89.5);
    EXPECT_FALSE(Countdown()->activeSelf());
    // Brings the total to just over 90 s, so the countdown has only just started and its first
    // text is still 5.
    w.world.StepSeconds(0.6);
    ASSERT_TRUE(Countdown()->activeSelf());
    std::vector<std::string> shown{handler->countdownText->text};
    // One reading per second after the initial 5 gives six texts, ending in 0; the panel replaces
    // the countdown one frame later.
    for (int second = 0; second < 5; ++second) {
        w.world.StepSeconds(1.0);
        shown.push_back(handler->countdownText->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    w.world.Step();
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_FALSE(Countdown()->activeSelf());

    // The panel's control: the interstitial for AdBreak, and on its close the panel goes and the wait starts
    // again.
    Panel()
        ->transform()
        .Find("ContinueButton")
        ->gameObject()
        .GetComponent<engine::Button>()
        ->onClick.Invoke();
    EXPECT_EQ(w.sdk->Placeholder_Inter, Placeholders::AdBreak);
    EXPECT_EQ(w.sdk->Inter_subPlaceholder, "Ad_Break");
    w.world.Step();
    w.MaxShowsAndCloses(MaxFullScreenFormat::Interstitial);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_TRUE(handler->AdbreakCo.running());
}

// A refused request (the gap not over, nothing loaded) does not leave the panel over the game.
TEST_F(AdBreakTest, ARefusedRequestTakesThePanelDownAndWaitsAgain) {
    Panel()->SetActive(true);
    // The request is refused, so no close event will arrive to take the panel down; the handler
    // has to do it on the refusal itself.
    SecondsSinceLastAd(w, 5.0);
    handler->AdBreakClose();
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FALSE(Countdown()->activeSelf());
    EXPECT_TRUE(handler->AdbreakCo.running());
}

// Nothing ready at the check: the loop waits another period; a paused game waits with it.
TEST_F(AdBreakTest, WaitsAnotherPeriodWhenNoInterstitialIsReady) {
    SecondsSinceLastAd(w, 60.0);
    // The check at 90 s finds no ad, so a second period starts and about 5 s of it have passed
    // here.
    w.world.StepSeconds(95.0);
    EXPECT_FALSE(Countdown()->activeSelf());
    w.MaxReady(MaxFullScreenFormat::Interstitial);
    engine::Time::timeScale = 0.0f;
    w.world.StepSeconds(100.0);
    EXPECT_FALSE(Countdown()->activeSelf());
    engine::Time::timeScale = 1.0f;
    // With the 5 s before the pause this makes about 91 s of the second period, just past 90. The
    // 100 s at time scale 0 count for nothing, and 86 s alone would be too short, so the pause
    // must keep the elapsed part.
    w.world.StepSeconds(86.0);
    EXPECT_TRUE(Countdown()->activeSelf());
}

// 4.5 and 3.5 both show 4, and 0.5 shows 0, where rounding halves away from zero would give 5, 4
// and 1. A remainder slightly below zero, such as -0.5, also shows 0 and not a negative number.
TEST(AdBreakCountdown, RoundsHalvesToTheEvenNumber) {
    const struct {
        float seconds;
        int shown;
    } cases[] = {{5.0f, 5}, {4.5f, 4}, {3.5f, 4}, {0.5f, 0}, {0.0f, 0}, {-0.5f, 0}};
    for (const auto& c : cases) EXPECT_EQ(AdBreakHandler::CountdownNumber(c.seconds), c.shown) << c.seconds;
}

}  // namespace
}  // namespace adstest
