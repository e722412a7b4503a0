// Ad events: the parameters of each event in order, which back end each operation reaches under which
// conditions, the revenue arithmetic, the campaign counter, the SolarEngine bridge, the failure reason, and
// the buffer that holds events until the back ends are ready.

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "AnalyticsWorld.h"
#include "common/platform/FakeSolarEngine.h"
#include "engine/core/GameObject.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/Yieldra_SolarEngine.h"

namespace analyticstest {
namespace {

using platform::AdmobAdValue;
using platform::MaxAdInfo;

// Turns one parameter into "name=value". std::to_string has no overload for a std::string, so the
// string branch is split off with if constexpr and the other branch is not compiled for it.
// Doubles come out with six decimals: 0.0045 prints as "value=0.004500", the text the
// ad_impression check expects.
std::string Text(const platform::AnalyticsParameter& p) {
    return std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) {
                return p.name + "=" + v;
            } else {
                return p.name + "=" + std::to_string(v);
            }
        },
        p.value);
}

std::string Joined(const FakeFirebase::Event& e) {
    std::string out;
    // The comma goes in only once something has been written, so the first parameter has none in
    // front and an event without parameters gives an empty string. Comparing this one string
    // catches a missing, extra, renamed or reordered parameter at once.
    for (const auto& p : e.parameters) out += (out.empty() ? "" : ",") + Text(p);
    return out;
}

// A missing parameter gives NAN, which makes EXPECT_NEAR fail, because comparisons with NAN are
// false. A parameter that is present but not held as a double makes std::get throw, so the check
// covers the type as well as the value.
double Number(const FakeFirebase::Event& e, const std::string& name) {
    for (const auto& p : e.parameters)
        if (p.name == name) return std::get<double>(p.value);
    return NAN;
}

// The world of these tests: Firebase usable, a ByteBrew bridge and a SolarEngine that has started.
class AdEventsTest : public ::testing::Test {
protected:
    AdEventsTest() {
        // Starts from the services already installed and replaces just the SolarEngine pointer, so
        // the other services stay as they were. This happens before the bridge is created and
        // started below, because its start must reach this fake.
        SdkServices services = SdkServices::Get();
        services.solarEngine = &solar;
        SdkServices::Install(services);
        AdEventReporter::Reset();
        w.manager().SetByteBrewBridge(&byteBrew);
        // Set by hand, without Firebase's start-up having answered. Calls made directly on the
        // manager therefore reach Firebase at once, while AdEventReporter still reports Firebase
        // as not ready and buffers. Tests that go through the reporter and want direct delivery
        // call FirebaseAnswers() first.
        w.manager()._FirebaseOkToUse = true;
        w.manager().currentLevelNumber = 4;
        w.manager().currentLevelType = "Classic";
        w.sdk->UserDayPlayingTheGame = 2;
        w.sdk->AdFailedReason = "No fill";
        w.sdk->SolarEngineID = "key-1234";
        bridge = w.world.Create("Yieldra_SolarEngine")->AddComponent<Yieldra_SolarEngine>();
        bridge->initSolarEngine();
        // Answers the start with code 0, success, directly on the bridge. From here on
        // isSolarInitialized is true, so revenue is tracked and SolarEngine is not among the back
        // ends that hold events back.
        bridge->onInitCallback(0);
    }
    // Members are destroyed in reverse order, so byteBrew goes before w. Clearing the bridge here
    // keeps the manager from holding a pointer to a destroyed object while the world is torn down.
    ~AdEventsTest() override { w.manager().SetByteBrewBridge(nullptr); }

    // The last Firebase event of that name, or null.
    const FakeFirebase::Event* Last(const std::string& name) const {
        // Searches from the newest event backwards. The pointer returned points into
        // w.firebase.events, so it must be used before the events are cleared or another one is
        // logged.
        for (auto it = w.firebase.events.rbegin(); it != w.firebase.events.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    }
    std::size_t Events(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& e : w.firebase.events) n += e.name == name;
        return n;
    }
    // Lets Firebase's start-up have its outcome (the ad events need not wait for it any more).
    void FirebaseAnswers() { w.InitAndSettle(); }

    AnalyticsWorld w;
    FakeByteBrew byteBrew;
    platform::testing::FakeSolarEngine solar;
    Yieldra_SolarEngine* bridge = nullptr;
};

// Calls the manager directly, so nothing waits in the buffer. The level number 4, the type
// Classic, day 2 and the reason "No fill" in the expected strings all come from the fixture's
// constructor; changing them there changes the expectations here.
TEST_F(AdEventsTest, EachEventCarriesItsParametersInOrder) {
    const std::string common = "LevelNo=4,";
    struct Case {
        const char* what;
        std::function<void(FirebaseManager&)> log;
        const char* event;
        std::string parameters;
    };
    const std::vector<Case> cases = {
        {"AdMob request",
         [](FirebaseManager& m) {
             m.logAdmobData(AdStatus::AdRequest, AdFormats::Banner, Placeholders::Menu, "Main_Menu_Banner",
                            std::nullopt, false, true, "N.A");
         },
         "AdRequest",
         "Placeholder=Menu,SubPlaceholder=Main_Menu_Banner,LevelNo=4,AdSource=N.A,AdPlatform=Admob,"
         "LevelType=Classic,AdFormat=Banner,CurrentDay=2"},
        {"AdMob payment",
         [](FirebaseManager& m) {
             // A payment carries a value, and the expected AdSource is then Admob even though the
             // last argument is "N.A".
             m.logAdmobData(AdStatus::AdPaid, AdFormats::OpenAd, Placeholders::Revive, "OpenAd",
                            AdmobAdValue{1500, "USD"}, false, true, "N.A");
         },
         "AdPaid",
         "Placeholder=Revive,SubPlaceholder=OpenAd,LevelNo=4,AdSource=Admob,AdPlatform=Admob,LevelType="
         "Classic,"
         "AdFormat=OpenAd,CurrentDay=2"},
        {"AdMob failure",
         [](FirebaseManager& m) {
             // The last argument, "ignored", must not show up in the event: without a payment
             // value AdSource stays N.A. The failure reason is not passed in either; it is read
             // from the SDK object's AdFailedReason.
             m.logAdmobData(AdStatus::AdFailedToShow, AdFormats::Interestitial, Placeholders::GamePlay,
                            "Died", std::nullopt, false, true, "ignored");
         },
         "AdFailedToShow",
         "Placeholder=GamePlay,SubPlaceholder=Died,LevelNo=4,AdSource=N.A,AdPlatform=Admob,LevelType=Classic,"
         "AdFormat=Interestitial,CurrentDay=2,AdFailedReason=No fill,InternetAvailable=true"},
        {"AdMob null ad",
         [](FirebaseManager& m) {
             // The two flags, true and false, reappear as AdmobInterestitialAdIsNull=true and
             // AdmobInterestitialAdCanShowAd=false. This status sends them in place of
             // AdFailedReason.
             m.logAdmobData(AdStatus::AdFailedToShowIsNull, AdFormats::Interestitial, Placeholders::GamePlay,
                            "Died", std::nullopt, true, false, "N.A");
         },
         "AdFailedToShowIsNull",
         "Placeholder=GamePlay,SubPlaceholder=Died,LevelNo=4,AdSource=N.A,AdPlatform=Admob,LevelType=Classic,"
         "AdFormat=Interestitial,CurrentDay=2,AdmobInterestitialAdIsNull=true,"
         "AdmobInterestitialAdCanShowAd=false,InternetAvailable=true"},
        {"MAX click",
         [](FirebaseManager& m) {
             m.logMaxAdData(AdStatus::AdClick, AdFormats::RewardedVideo, Placeholders::GamePlay, "Get_On_Car",
                            MaxAdInfo{"max-rv", "REWARDED", "AppLovin", 0.002});
         },
         "AdClick",
         "Placeholder=GamePlay,SubPlaceholder=Get_On_Car,LevelNo=4,AdSource=AppLovin,AdPlatform=Max,"
         "AdUnitName=max-rv,LevelType=Classic,AdFormat=RewardedVideo,CurrentDay=2"},
        {"MAX failure",
         [](FirebaseManager& m) {
             // Without a MaxAdInfo the failure event is expected to carry N.A for both placement
             // parameters, although GamePlay and "Died" are passed. The null-ad case below also
             // has no ad info but keeps the placement it was given.
             m.logMaxAdData(AdStatus::AdFailedToShow, AdFormats::Interestitial, Placeholders::GamePlay,
                            "Died", std::nullopt);
         },
         "AdFailedToShow",
         "Placeholder=N.A,SubPlaceholder=N.A,LevelNo=4,AdSource=N.A,AdPlatform=Max,AdUnitName=N.A,"
         "LevelType=Classic,AdFormat=Interestitial,CurrentDay=2,AdFailedReason=No "
         "fill,InternetAvailable=true"},
        {"MAX null ad",
         [](FirebaseManager& m) {
             m.logMaxAdData(AdStatus::AdFailedToShowIsNull, AdFormats::Interestitial, Placeholders::AdBreak,
                            "Ad_Break", std::nullopt);
         },
         "AdFailedToShowIsNull",
         "Placeholder=AdBreak,SubPlaceholder=Ad_Break,LevelNo=4,AdSource=N.A,AdPlatform=Max,AdUnitName=N.A,"
         "LevelType=Classic,AdFormat=Interestitial,CurrentDay=2,InternetAvailable=true"},
        {"show request",
         [](FirebaseManager& m) {
             m.LogAdShowRequestedData(AdFormats::MedRect, Placeholders::Shop, "Shop", "Max");
         },
         "ShowAdRequested",
         "Placeholder=Shop,SubPlaceholder=Shop,LevelNo=4,LevelType=Classic,AdFormat=MedRect,CurrentDay=2,"
         "AdPlatform=Max"},
    };
    for (const Case& c : cases) {
        w.firebase.events.clear();
        c.log(w.manager());
        // Looks the event up by name instead of taking the first one, because one call may send
        // several: a payment also sends events of its own next to AdPaid.
        const FakeFirebase::Event* e = Last(c.event);
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(Joined(*e), c.parameters) << c.what;
    }
}

TEST_F(AdEventsTest, EachOperationReachesTheBackEndsItsRulesAllow) {
    struct Case {
        const char* what;
        bool firebaseOk, customLogs, poor;
        std::function<void(FirebaseManager&)> log;
        bool toByteBrew;
        const char* firebaseEvent;  // null: none
        const char* warning;        // null: none expected
    };
    auto admobClick = [](FirebaseManager& m) {
        m.logAdmobData(AdStatus::AdClick, AdFormats::Banner, Placeholders::Menu, "b", std::nullopt, false,
                       true, "N.A");
    };
    auto maxClick = [](FirebaseManager& m) {
        m.logMaxAdData(AdStatus::AdClick, AdFormats::Banner, Placeholders::Menu, "b",
                       MaxAdInfo{"u", "BANNER", "AppLovin", 0.0});
    };
    auto showRequest = [](FirebaseManager& m) {
        m.LogAdShowRequestedData(AdFormats::Banner, Placeholders::Menu, "b", "Admob");
    };
    // The rules behind the table: a poor device stops both back ends. Unusable Firebase or
    // disabled custom logs stop only the Firebase event of a click, and ByteBrew still gets it. A
    // show request is stricter, since with Firebase unusable it reaches neither. A MAX request
    // goes to ByteBrew alone, while an AdMob request goes to both.
    const std::vector<Case> cases = {
        {"MAX request", true, true, false,
         [](FirebaseManager& m) {
             m.logMaxAdData(AdStatus::AdRequest, AdFormats::MedRect, Placeholders::Menu, "b", std::nullopt);
         },
         true, nullptr, "Not logging ADREQUESTS"},
        {"AdMob request", true, true, false,
         [](FirebaseManager& m) {
             m.logAdmobData(AdStatus::AdRequest, AdFormats::MedRect, Placeholders::Menu, "b", std::nullopt,
                            false, true, "N.A");
         },
         true, "AdRequest", nullptr},
        {"AdMob, Firebase unusable", false, true, false, admobClick, true, nullptr,
         "Firebase has issues, cannot log event."},
        {"MAX, Firebase unusable", false, true, false, maxClick, true, nullptr,
         "Firebase has issues cannot log Event."},
        {"AdMob, custom logs off", true, false, false, admobClick, true, nullptr,
         "Firebase Custom Logs are Disabled. No Custom event will be logged."},
        {"MAX, custom logs off", true, false, false, maxClick, true, nullptr,
         "Firebase Custom Logs are Disabled. No Custom event will be logged."},
        {"show request", true, true, false, showRequest, true, "ShowAdRequested", nullptr},
        {"show request, Firebase unusable", false, true, false, showRequest, false, nullptr, nullptr},
        {"AdMob, poor device", true, true, true, admobClick, false, nullptr, "Device Quality Poor"},
        {"MAX, poor device", true, true, true, maxClick, false, nullptr, "Device Quality Poor"},
    };
    for (const Case& c : cases) {
        w.firebase.events.clear();
        byteBrew.calls.clear();
        w.manager()._FirebaseOkToUse = c.firebaseOk;
        w.sdk->enableFirebaseLogs = c.customLogs;
        w.manager().DisableSDKOnLowMemory = c.poor;
        // The probe reports a poor device in every case, so DisableSDKOnLowMemory alone decides
        // whether the gate closes. The cases with poor set to false thus also show that a poor
        // device is let through while the switch is off.
        w.manager().SetPoorDeviceProbe([] { return true; });
        // The log is not cleared between cases and some cases expect the same text, so a warning
        // counts only if its number grows during this case. Checking for at least one would let an
        // earlier case satisfy a later one.
        const std::size_t warningsBefore = c.warning ? w.Count(c.warning) : 0;
        c.log(w.manager());
        EXPECT_EQ(!byteBrew.calls.empty(), c.toByteBrew) << c.what;
        if (c.firebaseEvent) {
            ASSERT_EQ(w.firebase.events.size(), 1u) << c.what;
            EXPECT_EQ(w.firebase.events[0].name, c.firebaseEvent) << c.what;
        } else {
            EXPECT_TRUE(w.firebase.events.empty()) << c.what;
        }
        if (c.warning) {
            EXPECT_GT(w.Count(c.warning), warningsBefore) << c.what;
        }
    }
}

// The eCPM is the revenue in currency units times A_Factor times 1000. AdMob reports micros: 1,500
// / 1,000,000 = 0.0015, times 2, times 1000 gives 3.0, and 2,500,000 micros at factor 1 give 2500.
// MAX already reports units, so 0.0015 at factor 2 gives 3.0 without the division.
TEST_F(AdEventsTest, RevenueReachesSolarEngineAsAnImpressionWithItsECpm) {
    struct Case {
        const char* what;
        double aFactor;
        std::function<void(Yieldra_SolarEngine&)> track;
        double ecpm;
        const char* platformName;
        const char* mediation;
        const char* adId;
        const char* currency;
        int adType;
    };
    const std::vector<Case> cases = {
        {"AdMob 1,500 micros, A 2", 2.0,
         [](Yieldra_SolarEngine& b) {
             b.trackAdmobRevenue(AdmobAdValue{1500, "USD"}, AdFormats::Banner);
         },
         3.0, "Admob", "Admob", "", "USD", 5},
        {"AdMob 2.5 EUR, A 1", 1.0,
         [](Yieldra_SolarEngine& b) {
             b.trackAdmobRevenue(AdmobAdValue{2'500'000, "EUR"}, AdFormats::RewardedInterestitial);
         },
         2500.0, "Admob", "Admob", "", "EUR", 4},
        {"MAX 0.0015 USD, A 2", 2.0,
         [](Yieldra_SolarEngine& b) {
             b.trackMaxRevenue(MaxAdInfo{"max-inter", "INTER", "NetworkB", 0.0015}, AdFormats::Interestitial);
         },
         3.0, "NetworkB", "max", "max-inter", "USD", 3},
    };
    for (const Case& c : cases) {
        solar.impressions.clear();
        w.manager().A_Factor = c.aFactor;
        c.track(*bridge);
        ASSERT_EQ(solar.impressions.size(), 1u) << c.what;
        const platform::SolarEngineImpression& i = solar.impressions[0];
        EXPECT_NEAR(i.ecpm, c.ecpm, 1e-4) << c.what;
        // For AdMob the network and the mediation are both "Admob". For MAX the network is the one
        // named in the ad info, here NetworkB, and the mediation is "max".
        EXPECT_EQ(i.adNetworkPlatform, c.platformName) << c.what;
        EXPECT_EQ(i.mediationPlatform, c.mediation) << c.what;
        EXPECT_EQ(i.adNetworkAdId, c.adId) << c.what;
        EXPECT_EQ(i.currency, c.currency) << c.what;
        EXPECT_EQ(i.adType, c.adType) << c.what;
        EXPECT_TRUE(i.isRenderSuccess) << c.what;
    }
    const std::pair<AdFormats, int> types[] = {
        {AdFormats::Banner, 5},        {AdFormats::MedRect, 10},       {AdFormats::OpenAd, 2},
        {AdFormats::Interestitial, 3}, {AdFormats::RewardedVideo, 1},  {AdFormats::RewardedInterestitial, 4},
        {AdFormats::NativeAds, 6},     {static_cast<AdFormats>(42), 0}};
    // Pins the number sent for each format. A value outside the enumeration, here 42, must map to
    // 0 and not to one of the real codes.
    for (const auto& [format, code] : types) EXPECT_EQ(Yieldra_SolarEngine::getAdType(format), code);
}

TEST_F(AdEventsTest, AMaxPaymentSendsItsImpressionWithTheFirebaseFactorThenAdPaidThenSolarEngine) {
    // AdEventReporter buffers until Firebase's start-up has an outcome, so this has to come before
    // the payment. The events are cleared afterwards, so that the list of names below holds only
    // what the payment itself sent.
    FirebaseAnswers();
    // The two factors differ so that a mix-up shows. Firebase's impression uses F_Factor: 0.0015 *
    // 3 = 0.0045. SolarEngine's eCPM uses A_Factor: 0.0015 * 1 * 1000 = 1.5.
    w.manager().F_Factor = 3.0;
    w.manager().A_Factor = 1.0;
    w.firebase.events.clear();
    AdEventReporter::Max(AdStatus::AdPaid, AdFormats::Banner, Placeholders::Menu, "Main_Menu_Banner",
                         MaxAdInfo{"max-banner", "BANNER", "AppLovin", 0.0015});
    std::vector<std::string> names;
    for (const auto& e : w.firebase.events) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ad_impression", "BannerShown", "AdPaid"}))
        << "a paid banner sends its stand-alone event, never an AdsWatched_ event";
    EXPECT_EQ(
        Joined(*Last("ad_impression")),
        "ad_platform=AppLovin,ad_source=AppLovin,ad_unit_name=max-banner,ad_format=BANNER,value=0.004500,"
        "currency=USD");
    EXPECT_NEAR(Number(*Last("ad_impression"), "value"), 0.0045, 1e-9);
    ASSERT_EQ(solar.impressions.size(), 1u);
    EXPECT_NEAR(solar.impressions[0].ecpm, 1.5, 1e-9);
    // A paid banner must leave the campaign counter alone; interstitials and rewarded videos are
    // what advance it.
    EXPECT_EQ(w.manager().IntersAndRVCounter, 0);
}

TEST_F(AdEventsTest, TheThirdToTheTwentiethPaidFullScreenAdSendAdsWatchedWithTheRevenueSoFar) {
    for (int ad = 1; ad <= 22; ++ad) {
        // Odd ads are interstitials and even ones rewarded videos, so the numbers run without gaps
        // only if both formats share one counter. Of the 22 ads, 11 are of each kind.
        const AdFormats format = ad % 2 ? AdFormats::Interestitial : AdFormats::RewardedVideo;
        w.manager().logAdmobData(AdStatus::AdPaid, format, Placeholders::GamePlay, "x",
                                 AdmobAdValue{1000, "USD"}, false, true, "N.A");
        const FakeFirebase::Event* watched = Last("AdsWatched_" + std::to_string(ad));
        // Ads 1, 2, 21 and 22 still count and still send their own shown event; they just send no
        // AdsWatched_ event.
        if (ad < 3 || ad > 20) {
            EXPECT_EQ(watched, nullptr) << ad;
            continue;
        }
        ASSERT_NE(watched, nullptr) << ad;
        EXPECT_EQ(std::get<std::string>(watched->parameters[0].value), EnumName(format));
        // The value is the running total, not this ad's revenue. Each ad pays 1,000 micros, or
        // 0.001, so AdsWatched_3 carries 0.003, which includes the two ads that sent no such
        // event, and AdsWatched_20 carries 0.020.
        EXPECT_NEAR(Number(*watched, "revenue_value"), ad * 0.001, 1e-6) << ad;
    }
    EXPECT_EQ(w.manager().IntersAndRVCounter, 22);
    EXPECT_EQ(Events("AdsWatched_21"), 0u);
    EXPECT_EQ(Events("InterestitialShown") + Events("RewardedVideoShown"), 22u);
}

TEST_F(AdEventsTest, SolarEngineAnswersAreTold) {
    struct Case {
        int code;
        const char* line;
        bool initialised;
    };
    const Case cases[] = {{0, "Initialization success", true},
                          {101, "Initialization failed, as pre-initialization is not called", false},
                          {102, "Initialization failed, due to illegal appkey", false},
                          {103, "Initialization failed, due to null context (Android only)", false},
                          {104, "Initialization failed, due to missing distinct_id (Android only)", false},
                          {7, nullptr, false}};
    for (const Case& c : cases) {
        // A fresh bridge per answer: the first one goes, the new one registers itself.
        engine::Object::Destroy(&bridge->gameObject());
        // The step runs between Destroy and the creation of the next bridge. The old pointer must
        // not be used after it, which is why the fixture's bridge is reassigned right away.
        w.world.Step();
        bridge = w.world.Create("Yieldra_SolarEngine")->AddComponent<Yieldra_SolarEngine>();
        ASSERT_EQ(Yieldra_SolarEngine::Current(), bridge);
        bridge->initSolarEngine();
        EXPECT_FALSE(bridge->hasSettled()) << c.code;
        // Each code settles the bridge, so buffered events stop waiting, but only 0 marks it
        // initialised. Code 7 stands for an answer without a known text, so no log line is
        // expected for it.
        bridge->onInitCallback(c.code);
        EXPECT_EQ(bridge->isSolarInitialized, c.initialised) << c.code;
        EXPECT_TRUE(bridge->hasSettled()) << c.code << ": no answer but success is followed by another";
        if (c.line) {
            // At least one and not exactly one: the fixture's constructor has already answered
            // with code 0, so the success line is in the log before this loop starts.
            EXPECT_GE(w.Count(c.line), 1u) << c.code;
        }
    }
    // The bridge left over from the loop was answered with 7 and is not initialised. An
    // attribution answer with code 0 is enough to mark it as initialised.
    bridge->attributionCallback(0, {});
    EXPECT_TRUE(bridge->isSolarInitialized);
    EXPECT_EQ(w.Count("Attribution Callack with Code: 0"), 1u);
}

TEST_F(AdEventsTest, SolarEngineStartsWithTheUsersModeAndAnswersOnTheMainThread) {
    struct Case {
        bool child, consent;
        bool kids, personalised;
    };
    // Kids mode follows the child flag alone, and personalisation needs consent from a user who is
    // not a child. In the third case consent is given, yet the child flag wins and both
    // personalisation settings stay off.
    const Case cases[] = {{false, true, false, true},
                          {false, false, false, false},
                          {true, true, true, false},
                          {true, false, true, false}};
    for (const Case& c : cases) {
        w.sdk->UserTypeChild = c.child;
        w.sdk->consentValue = c.consent;
        // The constructor and the previous case leave this true. Without the reset, the check that
        // the answer has not arrived before the step would fail.
        bridge->isSolarInitialized = false;
        bridge->initSolarEngine();
        ASSERT_TRUE(solar.config.has_value());
        EXPECT_TRUE(solar.config->logEnabled && solar.config->isEnable2GReporting);
        EXPECT_FALSE(solar.config->isGDPRArea || solar.config->isCoppaEnabled);
        EXPECT_EQ(solar.config->isKidsAppEnabled, c.kids);
        EXPECT_EQ(solar.config->adPersonalizationEnabled, c.personalised);
        EXPECT_EQ(solar.config->adUserDataEnabled, c.personalised);
        EXPECT_EQ(solar.preInitKey, "key-1234");
        solar.CompleteInit(0);  // SolarEngine's own thread in the game: the answer waits for the main thread
        EXPECT_FALSE(bridge->isSolarInitialized);
        w.world.Step();
        EXPECT_TRUE(bridge->isSolarInitialized);
    }
    EXPECT_TRUE(bridge->SolarInit_Sent);
}

TEST_F(AdEventsTest, AMissingSolarEngineKeyLeavesAttributionOffAndTheGameGoesOn) {
    Yieldra_SolarEngine* fresh = bridge;
    // The constructor has already started SolarEngine with a key. The flags and the recorded
    // configuration are put back first, so that what is found after the second start can only come
    // from the start without a key.
    fresh->SolarInit_Sent = false;
    fresh->isSolarInitialized = false;
    solar.config.reset();
    w.sdk->SolarEngineID.clear();
    fresh->initSolarEngine();
    EXPECT_EQ(w.Count("Solar Engine ID not Provided."), 1u);
    EXPECT_FALSE(solar.config.has_value()) << "nothing is sent to SolarEngine";
    EXPECT_FALSE(fresh->SolarInit_Sent);
    EXPECT_TRUE(fresh->hasSettled()) << "ad events do not wait for an attribution that cannot start";
    // Settled does not mean usable: revenue tracked now must send no impression and leave one line
    // in the log.
    fresh->trackAdmobRevenue(AdmobAdValue{1500, "USD"}, AdFormats::Banner);
    EXPECT_TRUE(solar.impressions.empty());
    EXPECT_EQ(
        w.Count("Either SolarEngine SDK is not Inited or SolarEngine Yieldra Obj is Not Placed in Scene"),
        1u);
    EXPECT_TRUE(w.world.StepSeconds(1.0)) << "the game goes on";
}

TEST(AdFailureReason, IsTheMessageOnOneTrimmedLineOfAtMostAHundredCharacters) {
    // Runs of blanks, tabs and line breaks become one space, the ends are trimmed, and a message
    // with nothing left becomes N.A. The limit counts bytes: in the last case 99 letters and a
    // two-byte UTF-8 character make 101, so the character is dropped whole and 99 bytes remain.
    const std::pair<std::string, std::string> cases[] = {
        {"", "N.A"},
        {" \t\r\n ", "N.A"},
        {"  No fill  ", "No fill"},
        {"Network\terror\r\nretry later\n", "Network error retry later"},
        {std::string(150, 'x'), std::string(100, 'x')},
        {std::string(99, 'x') + "\xC3\xA9" + "tail", std::string(99, 'x')},  // never half a character
    };
    for (const auto& [message, reason] : cases)
        EXPECT_EQ(AdEventReporter::FailureReason(message), reason) << message;
}

// ---- the buffer

class AdEventBufferTest : public AdEventsTest {
protected:
    // Firebase's start-up has not answered yet: ad events wait.
    std::vector<std::string> AdEventNames() const {
        std::vector<std::string> names;
        for (const auto& e : w.firebase.events) {
            // Keeps only the events the buffer tests log themselves; a payment also produces
            // others, such as ad_impression. Each of these four has its placeholder as first
            // parameter, always a string, so the result reads like "AdPaid:Revive".
            if (e.name == "AdRequest" || e.name == "ShowAdRequested" || e.name == "AdPaid" ||
                e.name == "AdClick")
                names.push_back(e.name + ":" + std::get<std::string>(e.parameters[0].value));
        }
        return names;
    }
};

TEST_F(AdEventBufferTest, EventsBeforeTheBackEndsAreReadyArriveOnceInOrderWithTheirOwnPlacement) {
    EXPECT_FALSE(AdEventReporter::AnalyticsReady());
    // Firebase alone is named, because the fixture has already set the ByteBrew bridge and
    // answered for SolarEngine.
    EXPECT_EQ(AdEventReporter::NotReadyBackEnds(), "Firebase");
    AdEventReporter::Admob(AdStatus::AdRequest, AdFormats::OpenAd, Placeholders::Revive, "OpenAd");
    AdEventReporter::ShowRequested(AdFormats::OpenAd, Placeholders::Revive, "OpenAds", "Admob");
    AdEventReporter::Admob(AdStatus::AdPaid, AdFormats::OpenAd, Placeholders::Revive, "OpenAd",
                           AdmobAdValue{1500, "USD"});
    AdEventReporter::Max(AdStatus::AdClick, AdFormats::Banner, Placeholders::Menu, "Main_Menu_Banner",
                         MaxAdInfo{"max-banner", "BANNER", "AppLovin", 0.0});
    EXPECT_EQ(w.sdk->adDataList.size(), 4u);
    EXPECT_EQ(w.Count("Object Added to Buffer"), 4u);
    EXPECT_TRUE(AdEventNames().empty());
    EXPECT_TRUE(solar.impressions.empty());

    FirebaseAnswers();  // the start-up has its outcome; the watcher flushes within half a second
    w.world.StepSeconds(1.0);
    EXPECT_TRUE(w.sdk->adDataList.empty());
    EXPECT_EQ(AdEventNames(), (std::vector<std::string>{"AdRequest:Revive", "ShowAdRequested:Revive",
                                                        "AdPaid:Revive", "AdClick:Menu"}))
        << "in order, each once, each under the placement it happened for";
    // Of the four buffered events only the payment yields an impression, and a second one would
    // mean that it had been flushed twice.
    EXPECT_EQ(solar.impressions.size(), 1u);

    // Later events go straight through; a scheduled flush finds nothing to send again.
    AdEventReporter::Admob(AdStatus::AdClick, AdFormats::OpenAd, Placeholders::Revive, "OpenAd");
    w.sdk->CallPushBufferDataAfterDelay(0.1f);
    w.world.StepSeconds(1.0);
    EXPECT_EQ(AdEventNames().size(), 5u);
    EXPECT_EQ(AdEventNames().back(), "AdClick:Revive");
}

TEST_F(AdEventBufferTest, EveryBackEndStillStartingHoldsTheEventsBack) {
    // With Firebase out of the way, one back end at a time is made unready, so NotReadyBackEnds()
    // must name exactly that one. SolarEngine stays switched off from the middle of the test on,
    // which leaves ByteBrew as the only possible cause at the end.
    FirebaseAnswers();
    EXPECT_TRUE(AdEventReporter::AnalyticsReady());
    bridge->isSolarInitialized = false;
    // A fresh attribution start that has not answered yet.
    bridge->initSolarEngine();
    EXPECT_FALSE(AdEventReporter::AnalyticsReady());
    EXPECT_EQ(AdEventReporter::NotReadyBackEnds(), "SolarEngine");
    w.sdk->EnableSolarEngine = false;  // off: nothing to wait for
    EXPECT_TRUE(AdEventReporter::AnalyticsReady());
    w.sdk->EnableByteBrew = true;
    w.manager().SetByteBrewBridge(nullptr);  // enabled, but its bridge has not started yet
    EXPECT_EQ(AdEventReporter::NotReadyBackEnds(), "ByteBrew");
    w.manager().SetByteBrewBridge(&byteBrew);
    EXPECT_TRUE(AdEventReporter::AnalyticsReady());
}

TEST_F(AdEventBufferTest, AFullBufferCountsWhatItDropsAndSaysSoOnce) {
    const std::size_t cap = Yieldra::kMaxBufferedAdEvents;
    // Logs 256 + 44 = 300 events: 256 are kept and 44 dropped. The full-buffer warning comes once,
    // not 44 times, and the number dropped is reported after the flush. Both expected texts spell
    // out their numbers, so a change of the cap needs the first one changed too.
    for (std::size_t i = 0; i < cap + 44; ++i)
        AdEventReporter::Admob(AdStatus::AdRequest, AdFormats::Banner, Placeholders::Menu, "b");
    EXPECT_EQ(w.sdk->adDataList.size(), cap);
    EXPECT_EQ(w.Count("Ad event buffer is full (256 events) while waiting for Firebase"), 1u);
    FirebaseAnswers();
    w.world.StepSeconds(1.0);
    EXPECT_EQ(Events("AdRequest"), cap);
    EXPECT_EQ(w.Count("44 ad events were dropped while the ad event buffer was full."), 1u);
}

}  // namespace
}  // namespace analyticstest
