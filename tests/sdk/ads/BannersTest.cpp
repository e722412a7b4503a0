// Banners: the requests per kind and network with their positions and extras, showing a view again or
// building a new one, hides while loading, the session gate, the click rule, the fail-over from MAX to
// AdMob, the big-banner panel; and, on the simulated world, the banner coming back after an app-open ad.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StartupWorld.h"
#include "common/TestWorld.h"
#include "common/platform/FakeAdmob.h"
#include "common/platform/FakeMaxSdk.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/MaxBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/ads/showBigBannerManager.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

using platform::AdmobAdPosition;
using platform::AdmobAdSize;

// A placement document whose three banner kinds are served by `network`.
std::string BannerDocument(int network, bool adaptive = false, int startFromSession = 1) {
    // Only the simple banner gets the adaptive flag and the first session; the other two kinds
    // take just the network. In these tests network 2 is AdMob and 1 is MAX.
    return "{\"BannerAds\":{\"SimpleBanner\":{\"Enabled\":true,\"Network\":" + std::to_string(network) +
           ",\"Adaptive\":" + (adaptive ? "true" : "false") +
           ",\"StartFromSession\":" + std::to_string(startFromSession) +
           "},\"MedRect\":{\"Enabled\":true,\"Network\":" + std::to_string(network) +
           "},\"DoubleBanners\":{\"Enabled\":true,\"Network\":" + std::to_string(network) + "}}}";
}

// The splash scene's banner objects on recording fakes of both networks; the SDK object does not run its
// start-up, the facade is open and the session is the first.
class BannerWorld : public ::testing::Test {
protected:
    // The order matters: the fakes are installed before the objects that use them are created. The
    // values that a start-up would have filled in, such as the session number and the initialised
    // flags, are then set by hand.
    BannerWorld() {
        // Preferences are kept in memory, so a test neither reads nor leaves stored values on the
        // machine.
        engine::PlayerPrefs::UseMemory();
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        SdkServices services;
        services.admob = &admob;
        services.max = &max;
        SdkServices::Install(services);
        world.scene().name = "Splash";
        world.Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        openAds = world.Create("OpenAdsManager")->AddComponent<OpenAdsManager>();
        admobBanners = world.Create("AdmobBanners")->AddComponent<AdmobBanners>();
        maxBanners = world.Create("MaxBanners")->AddComponent<MaxBanners>();
        sdk = world.Create("Yieldra")->AddComponent<Yieldra>();
        sdk->SetEnabled(false);  // no start-up: the test drives the facade
        sdk->SplashSceneName = "Splash";
        sdk->AdmobBannerID = "admob-banner";
        sdk->AdmobDoubleBannerID = "admob-second";
        sdk->AdmobMrectID = "admob-mrec";
        sdk->MaxBannerUnitID = "max-banner";
        sdk->MaxDoubleBannerUnitID = "max-second";
        sdk->MaxMrectUnitID = "max-mrec";
        sdk->SDKsessionNumber = 1;
        sdk->AdsSDKInitialized = true;
        openAds->AdmobSDKInitted = true;
        // The reader is a single shared instance, so a document set by an earlier test would still
        // be there. Setting one here gives each test the same starting point.
        UseDocument(BannerDocument(2));
        world.Step();
    }
    // The installed services point at the fakes in this fixture. They are cleared in the
    // destructor's body, which runs before the members are destroyed.
    ~BannerWorld() override { SdkServices::Clear(); }

    void UseDocument(const std::string& json) { PlaceholderReader::Instance().setRemoteJson(json); }
    // The frames the dispatcher needs to run queued banner work and network events.
    void Settle() {
        // One frame is not enough for all paths, since queued work can queue more work: a MAX
        // failure is handled in one run of the queue and the fail-over follows in a later one.
        for (int i = 0; i < 3; ++i) world.Step();
    }
    // Each network has its own numbering of positions, so both are passed. Top left, for instance,
    // is 2 for AdMob and 0 for MAX in the table below.
    void MenuBanner(int admobPosition = 3, int maxPosition = 2, bool expandable = false) {
        sdk->ShowBanner(Placeholders::Menu, "Main_Menu_Banner", AdmobAdSize::Banner(), admobPosition,
                        maxPosition, expandable);
        Settle();
    }
    // The fake keeps destroyed views in its list, so an index is the order of creation and stays
    // valid after a view is replaced. A wrong index throws instead of reading past the end.
    platform::testing::FakeAdmobBannerView& View(std::size_t index) { return *admob.banners.at(index); }
    // Counts show requests still in the SDK's buffer. This fixture installs no Firebase, so the
    // events stay there and the count covers the whole test.
    std::size_t BufferedShowRequests(const std::string& network) const {
        std::size_t n = 0;
        for (const AdData& d : sdk->adDataList)
            n += d.AdStatus == AdStatus::ShowAdRequested && d.network == network;
        return n;
    }

    // Members are destroyed in reverse order, so the fakes go before the world and its objects.
    // This is why the destructor has to clear the services first.
    ruzo::test::TestWorld world;
    platform::testing::FakeAdmob admob;
    platform::testing::FakeMaxSdk max;
    Yieldra* sdk = nullptr;
    OpenAdsManager* openAds = nullptr;
    AdmobBanners* admobBanners = nullptr;
    MaxBanners* maxBanners = nullptr;
};

TEST_F(BannerWorld, EachKindIsRequestedFromItsNetworkAtItsPosition) {
    struct Case {
        int network;
        const char* what;
        std::function<void(Yieldra&)> request;
        const char* call;  // on the network's fake
        const char* unit;
        const char* position;
    };
    // Both positions are passed in each row, but only the one in the serving network's numbering
    // may take effect. The first row passes 3 and 2 and expects topRight from AdMob's 3; the MAX
    // banner row passes 3 and 8 and expects bottomRight from the 8.
    const std::vector<Case> cases = {
        {2, "AdMob banner",
         [](Yieldra& s) {
             s.ShowBanner(Placeholders::Menu, "Main_Menu_Banner", AdmobAdSize::Banner(), 3, 2, false);
         },
         "CreateBannerView", "admob-banner", "topRight"},
        {2, "AdMob big banner", [](Yieldra& s) { s.showBigBanner(Placeholders::Menu, "Menu", 4, 6); },
         "CreateBannerView", "admob-mrec", "bottomLeft"},
        {2, "AdMob second banner", [](Yieldra& s) { s.showSecondBanner(AdmobAdSize::Banner(), 2, 0); },
         "CreateBannerView", "admob-second", "topLeft"},
        {1, "MAX banner",
         [](Yieldra& s) { s.ShowBanner(Placeholders::GamePlay, "HUD", AdmobAdSize::Banner(), 3, 8, false); },
         "CreateBanner", "max-banner", "bottomRight"},
        {1, "MAX big banner", [](Yieldra& s) { s.showBigBanner(Placeholders::Menu, "Menu", 4, 6); },
         "CreateMRec", "max-mrec", "bottomLeft"},
        {1, "MAX second banner", [](Yieldra& s) { s.showSecondBanner(AdmobAdSize::Banner(), 2, 0); },
         "CreateBanner", "max-second", "topLeft"},
    };
    for (const Case& c : cases) {
        UseDocument(BannerDocument(c.network));
        // All rows run on the same objects, so both recorders are emptied first; otherwise an
        // earlier row's call could satisfy this one or fail the check on the other network.
        admob.ClearCalls();
        max.ClearCalls();
        c.request(*sdk);
        Settle();
        // The two fakes are different classes, so one side is cast to their common base to give
        // the conditional expression a single type.
        const platform::testing::CallRecorder& fake =
            c.network == 2 ? static_cast<platform::testing::CallRecorder&>(admob) : max;
        const auto call = fake.Last(c.call);
        // The optional is dereferenced below, so a missing call must end the test here.
        ASSERT_TRUE(call.has_value()) << c.what;
        EXPECT_EQ(call->args["adUnitId"], c.unit) << c.what;
        EXPECT_EQ(call->args["position"], c.position) << c.what;
        const platform::testing::CallRecorder& other =
            c.network == 2 ? static_cast<platform::testing::CallRecorder&>(max) : admob;
        EXPECT_TRUE(other.calls().empty()) << c.what << ": the other network is not asked";
    }
    // The standard banner and the big banner report their show requests, the second banner none.
    EXPECT_EQ(BufferedShowRequests("Admob"), 2u);
    EXPECT_EQ(BufferedShowRequests("Max"), 2u);
}

TEST_F(BannerWorld, ACollapsibleAdMobBannerSaysWhichWayItOpens) {
    struct Case {
        int position;
        bool allowed;  // AreExpandableBanner
        const char* extra;
    };
    // The expected direction follows the edge the banner sits on: 0, 2 and 3 open from the top, 1,
    // 4 and 5 from the bottom. Position 6 has no edge and gets no extra, and neither does a banner
    // when expanding is switched off.
    const Case cases[] = {{0, true, "top"},    {2, true, "top"},    {3, true, "top"}, {1, true, "bottom"},
                          {4, true, "bottom"}, {5, true, "bottom"}, {6, true, ""},    {1, false, ""}};
    for (const Case& c : cases) {
        admobBanners->AreExpandableBanner = c.allowed;
        // Neighbouring rows use different positions, so each request builds a new view and the
        // last one in the list belongs to this row. Two equal positions in a row could reuse the
        // old view and its old request.
        MenuBanner(c.position, 2, true);
        ASSERT_TRUE(admob.banners.back()->lastRequest.has_value());
        EXPECT_EQ(admob.banners.back()->lastRequest->Extra("collapsible"), c.extra) << c.position;
        EXPECT_EQ(admob.banners.back()->lastRequest->Extra("npa"), "");
    }
    sdk->UserTypeChild = true;
    MenuBanner(0);
    EXPECT_EQ(admob.banners.back()->lastRequest->Extra("npa"), "1") << "a child's banner is not personalised";
}

TEST_F(BannerWorld, AnAdMobBannerIsShownAgainWhereItWasAndBuiltAnewElsewhereOrAfterAFailure) {
    MenuBanner(3);
    ASSERT_EQ(admob.banners.size(), 1u);
    // The fake does not load by itself; the test raises the network's event, and Settle lets the
    // dispatcher carry it to the main thread.
    View(0).loaded.Invoke();
    Settle();
    EXPECT_TRUE(sdk->bannerBeingShown);

    sdk->hideBanner();
    Settle();
    EXPECT_FALSE(sdk->bannerBeingShown);
    MenuBanner(3);
    EXPECT_EQ(admob.banners.size(), 1u) << "same place: the hidden view comes back";
    EXPECT_EQ(View(0).Count("Show"), 1u);
    EXPECT_TRUE(sdk->bannerBeingShown) << "a loaded banner shown again is on screen";
    EXPECT_EQ(BufferedShowRequests("Admob"), 1u) << "only a new banner is a new show request";

    MenuBanner(1);
    ASSERT_EQ(admob.banners.size(), 2u) << "another place: a new view there";
    EXPECT_TRUE(View(0).destroyed);
    EXPECT_EQ(View(1).position, AdmobAdPosition::Bottom);

    // The message has spaces and a line break around it, and the stored reason must be the trimmed
    // text.
    View(1).loadFailed.Invoke(platform::AdmobAdError{3, "  No fill\n"});
    Settle();
    EXPECT_EQ(sdk->AdFailedReason, "No fill");
    EXPECT_EQ(world.log().Count("Admob Banner Failed to Load event received with message:"), 1u);
    // The position is the same as that of the failed view, so the failure is the only reason for a
    // third view.
    MenuBanner(1);
    ASSERT_EQ(admob.banners.size(), 3u) << "a failed view is not shown again: the next request loads anew";
    EXPECT_TRUE(View(1).destroyed);
    EXPECT_EQ(View(2).Count("LoadAd"), 1u);
}

TEST_F(BannerWorld, ABannerHiddenWhileLoadingIsHiddenAtOnceWhenItLoads) {
    MenuBanner();
    // The view has not loaded yet, so the hide is remembered in bannerHideCallSent and carried out
    // when the loaded event arrives, which also resets the flag.
    sdk->hideBanner();
    Settle();
    EXPECT_TRUE(sdk->bannerHideCallSent);
    View(0).loaded.Invoke();
    Settle();
    EXPECT_FALSE(sdk->bannerBeingShown);
    EXPECT_FALSE(sdk->bannerHideCallSent) << "the request is done";
    EXPECT_FALSE(View(0).visible);
}

TEST_F(BannerWorld, TheSessionGateNamesTheFirstSessionAndThisOne) {
    // The entry starts at session 3 and the SDK is in session 2, so the log line must end in 3/2,
    // and the request must stop before any view is built.
    UseDocument(BannerDocument(2, false, 3));
    sdk->SDKsessionNumber = 2;
    MenuBanner();
    EXPECT_EQ(world.log().Count("Banners Cannot be Shown Due to Session Number.3/2"), 1u);
    EXPECT_TRUE(admob.banners.empty());
}

TEST_F(BannerWorld, AClickPausesAppOpenAdsOrLetsOneGreetTheUserAsTheEntrySays) {
    // Without greeting, a click sets both flags and leaves the delay timer at 30. With greeting,
    // both flags stay false and the timer drops to 0, so no delay holds back the next app-open ad.
    for (bool greet : {false, true}) {
        UseDocument(
            "{\"BannerAds\":{\"SimpleBanner\":{\"Enabled\":true,\"Network\":2,\"ShowOpenAdsAfterClick\":" +
            std::string(greet ? "true" : "false") + "}}}");
        sdk->pauseOpenAds = false;
        sdk->isBannerClicked = false;
        openAds->OpenAdsDelayTimer = 30;
        // The two rounds use different positions, so the second one builds a new view under the
        // new document instead of showing the first view again.
        MenuBanner(greet ? 1 : 0);
        // The view's opened event is what the SDK takes as the click, as the AdClick entry checked
        // below shows.
        admob.banners.back()->opened.Invoke();
        Settle();
        EXPECT_EQ(sdk->pauseOpenAds, !greet) << greet;
        EXPECT_EQ(sdk->isBannerClicked, !greet) << greet;
        EXPECT_EQ(openAds->OpenAdsDelayTimer, greet ? 0 : 30) << greet;
        ASSERT_FALSE(sdk->adDataList.empty());
        EXPECT_EQ(sdk->adDataList.back().AdStatus, AdStatus::AdClick);
    }
}

TEST_F(BannerWorld, AFailedMaxBannerFallsOverToAdMobUnlessTheGameHidItMeanwhile) {
    UseDocument(BannerDocument(1));
    sdk->ShowAdmobOnMaxFailOver = true;
    MenuBanner(3, 2);
    max.banner.loadFailed.Invoke("max-banner", platform::MaxErrorInfo{204, "No Fill", ""});
    Settle();
    ASSERT_EQ(admob.banners.size(), 1u) << "AdMob takes over with the stored size and position";
    // The MAX request carried AdMob's position 3 along with MAX's 2, and the fail-over must use
    // the stored 3, which is top right.
    EXPECT_EQ(View(0).position, AdmobAdPosition::TopRight);
    EXPECT_EQ(max.Count("DestroyBanner"), 1u) << "the failed MAX banner goes";
    EXPECT_FALSE(maxBanners->showAdmobBannerOnMaxFailed);

    // The game hides the banner before the fail-over frame: no AdMob banner.
    MenuBanner(3, 5);
    max.banner.loadFailed.Invoke("max-banner", platform::MaxErrorInfo{204, "No Fill", ""});
    // The queue is run by hand instead of stepping the world, so the test can place the hide
    // exactly between the handling of the failure and the fail-over that it queues.
    MainThreadDispatcher::Instance()->RunQueued();
    sdk->hideBanner();
    MainThreadDispatcher::Instance()->RunQueued();  // the hide lands before the fail-over's frame
    Settle();
    // The one view is from the first half of the test; the log line below shows that the second
    // fail-over was stopped by the hide and did not simply fail to start.
    EXPECT_EQ(admob.banners.size(), 1u);
    EXPECT_EQ(
        world.log().Count("Tried to Show Admob Banner on Max Banner Fail but Hide Call is Already Sent."),
        1u);
}

TEST_F(BannerWorld, AFallOverStartsAdMobFirstWhenItHasNotBeen) {
    UseDocument(BannerDocument(1));
    sdk->ShowAdmobOnMaxFailOver = true;
    // This undoes the fixture's setting, so the fail-over meets an AdMob that has not started.
    openAds->AdmobSDKInitted = false;
    MenuBanner();
    max.banner.loadFailed.Invoke("max-banner", platform::MaxErrorInfo{204, "No Fill", ""});
    Settle();
    EXPECT_TRUE(admob.banners.empty()) << "no AdMob request before AdMob has started";
    EXPECT_EQ(admob.Count("Initialize"), 1u) << "the ad start-up was asked to start AdMob";
    admob.CompleteInit(true);
    // The game makes no second request. The waiting fail-over has to notice the completed start
    // within this second and build the banner itself.
    world.StepSeconds(1.0);
    EXPECT_TRUE(openAds->AdmobSDKInitted);
    EXPECT_EQ(admob.banners.size(), 1u);
}

TEST_F(BannerWorld, MaxHidesALoadedBannerAndDestroysOneThatNeverLoaded) {
    UseDocument(BannerDocument(1));
    // No second banner was ever requested, let alone loaded, and the hide still goes to MAX as a
    // destroy and not as a hide.
    sdk->hideSecondBanner();
    Settle();
    EXPECT_EQ(max.Count("DestroyBanner"), 1u);
    EXPECT_EQ(world.log().Count("Destroying Max Double Banner"), 1u);

    MenuBanner();
    // The loaded event is what changes the outcome of the next hide: from here on the banner is
    // kept and hidden, so it can be shown again.
    max.banner.loaded.Invoke("max-banner", platform::MaxAdInfo{"max-banner", "BANNER", "AppLovin", 0.0});
    Settle();
    EXPECT_TRUE(sdk->bannerBeingShown);
    sdk->hideBanner();
    Settle();
    EXPECT_EQ(max.Count("HideBanner"), 1u);
    MenuBanner();  // loaded and at the same place: shown again, not created again
    EXPECT_EQ(max.Count("CreateBanner"), 1u);
    EXPECT_TRUE(sdk->bannerBeingShown);
}

TEST_F(BannerWorld, TheBigBannerPanelShowsItWhileEnabled) {
    engine::GameObject* panel = world.Create("PausePanel");
    auto* manager = panel->AddComponent<showBigBannerManager>();
    manager->BigBannerAdPlaceHolder = Placeholders::Revive;
    // The component was added to an active panel before its placeholder was set. Switching the
    // panel off and on enables it again, this time with Revive in place.
    panel->SetActive(false);
    panel->SetActive(true);
    Settle();
    ASSERT_FALSE(admob.banners.empty());
    EXPECT_EQ(admob.banners.back()->adUnitId, "admob-mrec");
    EXPECT_EQ(admob.banners.back()->position, AdmobAdPosition::BottomLeft);
    EXPECT_EQ(sdk->Placeholder_BigBanner, Placeholders::Revive);
    EXPECT_EQ(sdk->Bigbanner_subPlaceholder, "Revive");
    // Switching the panel off is the only action here, so the hide must come from the component
    // being disabled.
    panel->SetActive(false);
    Settle();
    EXPECT_TRUE(sdk->bigBannerHideCallSent);
    EXPECT_FALSE(admob.banners.back()->visible);
}

// ---- on the simulated world

bool MenuBannerOnScreen(adstest::StartupWorld& w) {
    // Asks the simulated screen and not the SDK's own flag, so a test can tell a banner that is
    // really visible from one the SDK merely believes to be shown.
    for (const platform::OnScreenBanner& b : w.sim().banners().OnScreen())
        if (b.adUnitId == w.sdk().AdmobBannerID) return true;
    return false;
}

TEST(BannerWithAppOpenAds, TheMenuBannerGoesForTheResumeAdAndComesBackAfterIt) {
    // A second session: resume app-open ads are on; the player leaves the game at 45 s (more than the 30 s
    // the resume gate wants after the launch ad) and comes back.
    adstest::StartupWorld::Options options;
    options.previousSessions = 1;
    // The focus script is in seconds of simulated time, so the player leaves and returns at fixed
    // points however long the waits below take.
    options.scenarioPatch =
        R"({"app": {"focus": [{"at": 45, "focused": false}, {"at": 46, "focused": true}]}})";
    adstest::StartupWorld w(options);
    ASSERT_TRUE(w.RunUntil([&] { return w.ActiveScene() == "MainMenu"; }, 15.0));
    ASSERT_TRUE(w.RunUntil([&] { return MenuBannerOnScreen(w); }, 5.0)) << "the menu shows its banner";
    EXPECT_TRUE(w.sdk().bannerBeingShown);

    // Focus comes back at 46 s, so the wait, which starts once the menu banner is up, must be long
    // enough to reach past that time.
    ASSERT_TRUE(w.RunUntil([&] { return w.ads().isShowingOpenAd; }, 40.0)) << "the resume ad";
    EXPECT_FALSE(MenuBannerOnScreen(w)) << "hidden while the app-open ad is up";
    // Each wait starts where the last one ended. The banner is looked for only after the ad has
    // closed, and then has 2 seconds to return.
    ASSERT_TRUE(w.RunUntil([&] { return !w.ads().isShowingOpenAd; }, 10.0));
    ASSERT_TRUE(w.RunUntil([&] { return MenuBannerOnScreen(w); }, 2.0)) << "back after it";
    // The count covers the whole run, so a single creation shows that the banner was hidden and
    // shown again, not rebuilt.
    EXPECT_EQ(w.Calls("admob", "createBannerView").size(), 1u) << "the same view comes back";
    EXPECT_GE(w.Calls("admob", "bannerHide").size(), 1u);
}

}  // namespace
