// The ByteBrew bridge: how game and ad events map onto ByteBrew custom events (string parameters, tracked ad
// events with their types and providers), the level timer and per-level ad counts, the switches that stop
// it, and the bounded remote-configuration retry.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "AnalyticsWorld.h"
#include "common/platform/FakeByteBrew.h"
#include "sdk/analytics/ByteBrewHelper.h"

namespace analyticstest {
namespace {

using platform::ByteBrewAdType;
using Event = platform::testing::FakeByteBrew::CustomEvent;

// Keeps the order in which the parameters were sent, so the comparisons below check the order as
// well as the presence of each name.
std::vector<std::string> Names(const Event& e) {
    std::vector<std::string> names;
    for (const auto& p : e.parameters) names.push_back(p.first);
    return names;
}

// A parameter that was not sent gives a marker text, so it cannot be mistaken for one sent with an
// empty value.
std::string Param(const Event& e, const std::string& name) {
    for (const auto& p : e.parameters)
        if (p.first == name) return p.second;
    return "<missing>";
}

// The amount is in millionths of the currency unit: 1500 stands for 0.0015. The currency is EUR so
// that it differs from the USD expected of MAX ads.
platform::AdmobAdValue Paid(std::int64_t micros) {
    platform::AdmobAdValue value;
    value.valueMicros = micros;
    value.currencyCode = "EUR";
    return value;
}

// Revenue is in whole currency units here, not in micros, and no currency is set.
platform::MaxAdInfo MaxInfo(double revenue) {
    platform::MaxAdInfo info;
    info.adUnitIdentifier = "max-inter-1";
    info.networkName = "Mintegral";
    info.revenue = revenue;
    return info;
}

// Brings up the bridge on top of an AnalyticsWorld and steps one frame, so each test begins with a
// bridge that has already started. Whether the ByteBrew service counts as ready is chosen by the
// constructor argument.
class ByteBrewTest : public ::testing::Test {
protected:
    explicit ByteBrewTest(bool initialized = true) {
        // Has to be set before the frame below, because the bridge tries its first remote fetch in
        // that frame and finds the service ready or not.
        byteBrew.initialized = initialized;
        // Starts from the services the world has installed, so that its fake Firebase stays in
        // place beside ByteBrew.
        SdkServices services = SdkServices::Get();
        services.byteBrew = &byteBrew;
        SdkServices::Install(services);
        w.sdk->EnableByteBrew = true;
        w.sdk->UserDayPlayingTheGame = 4;
        w.sdk->AdFailedReason = "No fill";
        w.manager().SendRevDataToBB = true;
        helper = w.world.Create("ByteBrewHelper")->AddComponent<ByteBrewHelper>();
        w.world.Step();  // Start: initialise, fetch the remote configuration
        // Drops what the start itself recorded, so the counts in the tests begin at zero. The
        // world's log is not cleared and still holds the lines written during the start.
        byteBrew.customEvents.clear();
        byteBrew.ClearCalls();
    }

    // The reference leads into customEvents, so it holds only until the next event is logged or
    // the list is cleared.
    const Event& Last() {
        EXPECT_FALSE(byteBrew.customEvents.empty());
        return byteBrew.customEvents.back();
    }

    AnalyticsWorld w;
    platform::testing::FakeByteBrew byteBrew;
    ByteBrewHelper* helper = nullptr;
};

TEST_F(ByteBrewTest, RegistersAsTheBridgeWhileEnabledAndGameEventsArriveAsStringParameters) {
    EXPECT_EQ(ByteBrewHelper::Instance(), helper);
    EXPECT_EQ(w.manager().byteBrewBridge(), helper);
    w.manager().logEvent("Opened");
    w.manager().logEventWithIntValueParameter("Coins", "amount", 250);
    w.manager().LogEventWithStringValueParameter("Hero", "name", "rex");
    ASSERT_EQ(byteBrew.customEvents.size(), 3u);
    EXPECT_EQ(byteBrew.customEvents[0].name, "Opened");
    EXPECT_TRUE(byteBrew.customEvents[0].parameters.empty());
    EXPECT_EQ(byteBrew.customEvents[1].parameters, (ByteBrewHelper::Parameters{{"amount", "250"}}));
    EXPECT_EQ(byteBrew.customEvents[2].parameters, (ByteBrewHelper::Parameters{{"name", "rex"}}));

    // Switching the object off takes the bridge away from the manager, so the next event has no
    // way to ByteBrew and the count stays at three.
    helper->gameObject().SetActive(false);
    EXPECT_EQ(w.manager().byteBrewBridge(), nullptr);
    w.manager().logEvent("Hidden");
    EXPECT_EQ(byteBrew.customEvents.size(), 3u);
}

TEST_F(ByteBrewTest, LevelEventsCarryTheTimeAndTheAdsPaidSinceTheLevelStarted) {
    helper->logLevelProgression(LevelStatus::LevelStart, LevelType::Boss, 3, LevelFailReason::NotApplicable);
    EXPECT_EQ(Last().name, "LevelStart");
    EXPECT_EQ(Names(Last()), (std::vector<std::string>{"LevelNo", "LevelType", "CurrentDay"}));
    EXPECT_EQ(Param(Last(), "LevelNo"), "3");
    EXPECT_EQ(Param(Last(), "LevelType"), "Boss");
    EXPECT_EQ(Param(Last(), "CurrentDay"), "4");

    w.world.StepSeconds(12.5);
    // Two paid interstitials, one from each ad platform, and one paid rewarded video: both
    // platforms feed the same counts, giving 2 and 1 below. The banner goes into neither.
    helper->logAdmobData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", Paid(1500), false,
                         true);
    helper->logMaxAdData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", MaxInfo(0.002));
    helper->logAdmobData(AdStatus::AdPaid, AdFormats::RewardedVideo, "GamePlay", "Cash_RV", Paid(1500), false,
                         true);
    helper->logAdmobData(AdStatus::AdPaid, AdFormats::Banner, "Menu", "Main_Menu_Banner", Paid(100), false,
                         true);

    struct Case {
        LevelStatus status;
        std::vector<std::string> names;
    };
    const std::vector<std::string> done{"LevelNo",      "LevelType", "TimeTaken",
                                        "InterWatched", "RVWatched", "CurrentDay"};
    // Same as the list for a finished level, with FailReason placed before CurrentDay.
    const std::vector<std::string> failed{"LevelNo",   "LevelType",  "TimeTaken", "InterWatched",
                                          "RVWatched", "FailReason", "CurrentDay"};
    // Three endings follow one start, and none of them resets the timer or the counts, so each
    // reports the same 12.5 seconds, 2 and 1. The fail reason is passed every time; the name lists
    // show that only LevelFailed sends it.
    for (const Case& c : {Case{LevelStatus::LevelComplete, done}, Case{LevelStatus::LevelSkip, done},
                          Case{LevelStatus::LevelFailed, failed}}) {
        helper->logLevelProgression(c.status, LevelType::Boss, 3, LevelFailReason::OutOfHealth);
        const Event& e = Last();
        EXPECT_EQ(e.name, EnumName(c.status));
        EXPECT_EQ(Names(e), c.names) << e.name;
        EXPECT_NEAR(std::atof(Param(e, "TimeTaken").c_str()), 12.5, 0.05) << e.name;
        EXPECT_EQ(Param(e, "InterWatched"), "2") << e.name;
        EXPECT_EQ(Param(e, "RVWatched"), "1") << e.name;
    }
    // LevelFailed is the last case of the loop, so the last event and the stored status both
    // belong to it.
    EXPECT_EQ(Param(Last(), "FailReason"), "OutOfHealth");
    EXPECT_EQ(helper->currentLevelStatus, "LevelFailed");
    EXPECT_EQ(w.Count("LevelComplete : 3 : Boss : Sec : "), 1u);

    // A new level starts the timer and the counts again.
    helper->logLevelProgression(LevelStatus::LevelStart, LevelType::Classic, 4,
                                LevelFailReason::NotApplicable);
    // No frame is stepped between start and end, so the time must be close to zero; a timer still
    // running from the boss level would give about 12.5.
    helper->logLevelProgression(LevelStatus::LevelComplete, LevelType::Classic, 4,
                                LevelFailReason::NotApplicable);
    EXPECT_EQ(Param(Last(), "InterWatched"), "0");
    EXPECT_EQ(Param(Last(), "RVWatched"), "0");
    EXPECT_LT(std::atof(Param(Last(), "TimeTaken").c_str()), 0.05);
}

TEST_F(ByteBrewTest, AdEventsMapToTheirParametersAndPaidAdsToTrackedAdEvents) {
    // Ad events carry the number of the running level, so a start with level 2 comes first and
    // each row below expects "2".
    helper->logLevelProgression(LevelStatus::LevelStart, LevelType::Classic, 2,
                                LevelFailReason::NotApplicable);
    // One ad call and what it must produce. An empty tracked means that only the custom event is
    // sent and no tracked ad event; provider and unitName are then not looked at.
    struct Case {
        const char* label;
        std::function<void(ByteBrewHelper&)> log;
        const char* eventName;
        std::vector<std::string> names;
        std::optional<ByteBrewAdType> tracked;
        const char* provider;
        const char* unitName;
    };
    const std::vector<std::string> admobPaid{"Placeholder", "SubPlaceholder", "LevelNo",
                                             "AdPlatform",  "Currency",       "Revenue",
                                             "LevelType",   "AdFormat",       "CurrentDay"};
    // Differs from the AdMob list by AdSource and AdUnitName, which come from the MAX ad
    // information.
    const std::vector<std::string> maxPaid{"Placeholder", "SubPlaceholder", "LevelNo",   "AdSource",
                                           "AdPlatform",  "AdUnitName",     "Currency",  "Revenue",
                                           "LevelType",   "AdFormat",       "CurrentDay"};
    const std::vector<std::string> admobOther{"Placeholder", "SubPlaceholder", "LevelNo",
                                              "LevelType",   "AdFormat",       "InternetAvailable"};
    // Requests and failures on MAX carry no placement names, unlike the AdMob list above, but do
    // name the platform and the currency.
    const std::vector<std::string> maxRequest{"LevelNo",   "AdPlatform", "Currency",
                                              "LevelType", "AdFormat",   "InternetAvailable"};
    // Builds the call now and runs it later in the loop. The inner lambda captures by copy because
    // the arguments are gone by then. The two flags are the null state and the can-show state of
    // the interstitial.
    auto admob = [](AdStatus s, AdFormats f, std::optional<platform::AdmobAdValue> v) {
        return [=](ByteBrewHelper& h) { h.logAdmobData(s, f, "GamePlay", "Get_On_Car", v, true, false); };
    };
    auto max = [](AdStatus s, AdFormats f, std::optional<platform::MaxAdInfo> i) {
        return [=](ByteBrewHelper& h) { h.logMaxAdData(s, f, "GamePlay", "Get_On_Car", i); };
    };
    // Takes the list by value, so the shared base list stays unchanged, and adds the extra names
    // at the end, where the order check expects them.
    auto plus = [](std::vector<std::string> v, std::vector<std::string> extra) {
        v.insert(v.end(), extra.begin(), extra.end());
        return v;
    };
    // The rows cover the choices one by one: paid rewarded, interstitial and banner ads are
    // tracked, while a paid rewarded interstitial or open ad sends only its custom event. A MAX
    // click has the same parameters as a paid ad but is not tracked.
    const std::vector<Case> cases{
        {"admob paid rewarded", admob(AdStatus::AdPaid, AdFormats::RewardedVideo, Paid(1500)), "AdPaid",
         admobPaid, ByteBrewAdType::Reward, "Admob", "N.A"},
        {"admob paid interstitial", admob(AdStatus::AdPaid, AdFormats::Interestitial, Paid(1500)), "AdPaid",
         admobPaid, ByteBrewAdType::Interstitial, "Admob", "N.A"},
        {"admob paid banner", admob(AdStatus::AdPaid, AdFormats::Banner, Paid(1500)), "AdPaid", admobPaid,
         ByteBrewAdType::Banner, "Admob", "N.A"},
        {"admob paid rewarded interstitial",
         admob(AdStatus::AdPaid, AdFormats::RewardedInterestitial, Paid(1500)), "AdPaid", admobPaid,
         std::nullopt, "", ""},
        {"admob request", admob(AdStatus::AdRequest, AdFormats::Interestitial, std::nullopt), "AdRequest",
         admobOther, std::nullopt, "", ""},
        {"admob failed", admob(AdStatus::AdFailedToShow, AdFormats::Interestitial, std::nullopt),
         "AdFailedToShow", plus(admobOther, {"AdFailedReason"}), std::nullopt, "", ""},
        {"admob null", admob(AdStatus::AdFailedToShowIsNull, AdFormats::Interestitial, std::nullopt),
         "AdFailedToShowIsNull",
         plus(admobOther, {"AdmobInterestitialAdIsNull", "AdmobInterestitialAdCanShowAd"}), std::nullopt, "",
         ""},
        {"max request", max(AdStatus::AdRequest, AdFormats::RewardedVideo, std::nullopt), "AdRequest",
         maxRequest, std::nullopt, "", ""},
        {"max failed", max(AdStatus::AdFailedToShow, AdFormats::RewardedVideo, std::nullopt),
         "AdFailedToShow", plus(maxRequest, {"AdFailedReason"}), std::nullopt, "", ""},
        {"max paid banner", max(AdStatus::AdPaid, AdFormats::Banner, MaxInfo(0.002)), "AdPaid", maxPaid,
         ByteBrewAdType::Banner, "AppLovinMax", "Mintegral"},
        {"max paid open ad", max(AdStatus::AdPaid, AdFormats::OpenAd, MaxInfo(0.002)), "AdPaid", maxPaid,
         std::nullopt, "", ""},
        {"max click", max(AdStatus::AdClick, AdFormats::Interestitial, MaxInfo(0.002)), "AdClick", maxPaid,
         std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        // Both lists are emptied for each row, so the sizes below count the events of this row
        // alone.
        byteBrew.customEvents.clear();
        byteBrew.adEvents.clear();
        c.log(*helper);
        // Stops the test here when nothing was sent, since the checks after it read the last
        // event.
        ASSERT_EQ(byteBrew.customEvents.size(), 1u) << c.label;
        EXPECT_EQ(Last().name, c.eventName) << c.label;
        EXPECT_EQ(Names(Last()), c.names) << c.label;
        EXPECT_EQ(Param(Last(), "LevelNo"), "2") << c.label;
        EXPECT_EQ(byteBrew.adEvents.size(), c.tracked ? 1u : 0u) << c.label;
        // The size check above does not stop the test, so the list is tested again before its
        // first entry is read.
        if (c.tracked && !byteBrew.adEvents.empty()) {
            EXPECT_EQ(byteBrew.adEvents[0].type, *c.tracked) << c.label;
            EXPECT_EQ(byteBrew.adEvents[0].provider, c.provider) << c.label;
            // For a MAX ad the tracked event has the network name here, "Mintegral", while the
            // custom event's AdUnitName has the unit identifier, "max-inter-1".
            EXPECT_EQ(byteBrew.adEvents[0].adUnitName, c.unitName) << c.label;
        }
    }

    // The values themselves.
    byteBrew.customEvents.clear();
    byteBrew.adEvents.clear();
    helper->logAdmobData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", Paid(1500), false,
                         true);
    // 1500 micros divided by 1,000,000 is 0.0015; the custom event has it as text and the tracked
    // event as a number.
    EXPECT_EQ(Param(Last(), "Revenue"), "0.0015");
    EXPECT_EQ(Param(Last(), "Currency"), "EUR");
    EXPECT_EQ(Param(Last(), "AdPlatform"), "Admob");
    EXPECT_NEAR(byteBrew.adEvents.at(0).revenue, 0.0015, 1e-9);
    helper->logMaxAdData(AdStatus::AdPaid, AdFormats::RewardedVideo, "Revive", "Died", MaxInfo(0.0125));
    EXPECT_EQ(Param(Last(), "Revenue"), "0.0125");
    EXPECT_EQ(Param(Last(), "AdSource"), "Mintegral");
    EXPECT_EQ(Param(Last(), "AdUnitName"), "max-inter-1");
    // MaxInfo sets no currency, so USD comes from the bridge's side and not from the ad
    // information.
    EXPECT_EQ(Param(Last(), "Currency"), "USD");
    // The first flag says the ad is null and the second that it can be shown; true and false are
    // passed so that a swap would be noticed. The network is up because the world starts online.
    helper->logAdmobData(AdStatus::AdFailedToShowIsNull, AdFormats::Interestitial, "GamePlay", "Died",
                         std::nullopt, true, false);
    EXPECT_EQ(Param(Last(), "AdmobInterestitialAdIsNull"), "true");
    EXPECT_EQ(Param(Last(), "AdmobInterestitialAdCanShowAd"), "false");
    EXPECT_EQ(Param(Last(), "InternetAvailable"), "true");
    // The reason is not an argument: it is the AdFailedReason that the set-up stored on the SDK
    // object.
    helper->logAdmobData(AdStatus::AdFailedToShow, AdFormats::Interestitial, "GamePlay", "Died", std::nullopt,
                         false, false);
    EXPECT_EQ(Param(Last(), "AdFailedReason"), "No fill");
    // The platform name is passed on as given. The sub-placement is taken as an argument but is
    // not among the parameters sent.
    helper->LogAdShowRequestedData(AdFormats::RewardedVideo, "GamePlay", "Get_On_Car", "Max");
    EXPECT_EQ(Last().name, "ShowAdRequested");
    EXPECT_EQ(Names(Last()), (std::vector<std::string>{"Placeholder", "LevelNo", "AdPlatform", "LevelType",
                                                       "CurrentDay", "AdFormat"}));
    EXPECT_EQ(Param(Last(), "AdPlatform"), "Max");

    // MAX ad information is required past the requests and failures.
    const std::size_t before = byteBrew.customEvents.size();
    // A paid status without ad information is refused with a log line and sends nothing, whereas
    // the request and failure rows above go through without it.
    helper->logMaxAdData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", std::nullopt);
    EXPECT_EQ(byteBrew.customEvents.size(), before);
    EXPECT_EQ(w.Count("Critical Issue Found, Max Data is Null and AdStatus is not Requesting."), 1u);
}

TEST_F(ByteBrewTest, SwitchesStopTheEventsTheyGovern) {
    // Revenue data to ByteBrew off: no ad event; level and power-up events still go.
    w.manager().SendRevDataToBB = false;
    helper->logAdmobData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", Paid(1500), false,
                         true);
    helper->logMaxAdData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", MaxInfo(0.002));
    helper->LogAdShowRequestedData(AdFormats::Interestitial, "GamePlay", "Died", "Admob");
    EXPECT_TRUE(byteBrew.adEvents.empty());
    EXPECT_TRUE(byteBrew.customEvents.empty());
    // Three refused calls leave three lines. The AdMob text is expected twice because the ad
    // request event has no text of its own.
    EXPECT_EQ(
        w.Count("Cannot Log AdmobData to BB Either BB is Disabled True or Rev Data to BB is Disabled False"),
        2u);
    EXPECT_EQ(
        w.Count("Cannot Log MaxData to BB Either BB is Disabled True or Rev Data to BB is Disabled False"),
        1u);
    // Also sets the running level to 1, which the power-up event and the checks at the end of this
    // test rely on.
    helper->logLevelProgression(LevelStatus::LevelStart, LevelType::Classic, 1,
                                LevelFailReason::NotApplicable);
    helper->logPowerUpUsage(PowerUpNames::PowerUp2, "Nitro");
    ASSERT_EQ(byteBrew.customEvents.size(), 2u);
    EXPECT_EQ(Last().name, "PowerUpUsed");
    EXPECT_EQ(Names(Last()), (std::vector<std::string>{"StandardPowerUpName", "LevelNo", "LevelType",
                                                       "GamePowerUpName", "CurrentDay"}));
    EXPECT_EQ(Param(Last(), "StandardPowerUpName"), "PowerUp2");
    EXPECT_EQ(Param(Last(), "LevelNo"), "1");

    // ByteBrew off in the SDK settings: nothing at all, and each operation says so.
    w.sdk->EnableByteBrew = false;
    byteBrew.customEvents.clear();
    helper->logEvent("E");
    // The switch is tested before the level is stored, so level 5 leaves no trace and the number
    // stays at 1. This differs from a service that is merely not ready, where the level is
    // remembered.
    helper->logLevelProgression(LevelStatus::LevelStart, LevelType::Classic, 5,
                                LevelFailReason::NotApplicable);
    // Called directly, because with the switch off no ad event would get as far as counting.
    helper->AdWatched(AdFormats::Interestitial);
    EXPECT_TRUE(byteBrew.customEvents.empty());
    EXPECT_EQ(helper->currentLevelNumber, 1);
    EXPECT_EQ(helper->totalInterestitialAds, 0);
    EXPECT_EQ(w.Count("logEvent does nothing"), 1u);
    EXPECT_EQ(w.Count("logLevelProgression does nothing"), 1u);
}

// The same set-up with a service that is not ready. The first remote fetch has then failed by the
// time a test body begins, and its retry timer is already running.
class ByteBrewNotReadyTest : public ByteBrewTest {
protected:
    ByteBrewNotReadyTest() : ByteBrewTest(false) {}
};

TEST_F(ByteBrewNotReadyTest, EventsThatNeedTheServiceAreDroppedAndAskItToStartAgain) {
    helper->logLevelProgression(LevelStatus::LevelStart, LevelType::Classic, 7,
                                LevelFailReason::NotApplicable);
    helper->logPowerUpUsage(PowerUpNames::PowerUp1, "Boost");
    helper->logAdmobData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", Paid(1500), false,
                         true);
    helper->logMaxAdData(AdStatus::AdPaid, AdFormats::Interestitial, "GamePlay", "Died", MaxInfo(0.002));
    EXPECT_TRUE(byteBrew.customEvents.empty());
    EXPECT_EQ(helper->currentLevelNumber, 7);  // remembered even though not sent
    // One new start request for each of the four calls above. The set-up cleared earlier records
    // and no frame is stepped here, so nothing else adds to the count.
    EXPECT_EQ(byteBrew.Count("InitializeByteBrew"), 4u);
    EXPECT_EQ(w.Count("ByteBrew has issues cannot log Event logLevelProgression."), 1u);
    EXPECT_EQ(w.Count("Bytebrew has issues cannot log Event PowerUp."), 1u);
    EXPECT_EQ(w.Count("Bytebrew has issues cannot log Event logAdmobData."), 1u);
    // Plain events do not wait for readiness.
    helper->logEvent("Opened");
    EXPECT_EQ(byteBrew.customEvents.size(), 1u);
}

TEST_F(ByteBrewNotReadyTest, RemoteConfigurationRetriesAreBoundedAndNeedTheNetwork) {
    // Start made the first attempt; every 3 s another, 11 retries in all, then no more.
    w.world.StepSeconds(60.0);
    EXPECT_EQ(helper->retryCounter, 11);
    // The failed attempt made in the set-up plus 11 retries make 12 lines.
    EXPECT_EQ(w.Count("Remote fetch failed. Retrying..."), 12u);
    EXPECT_FALSE(helper->CR_retryConfig.running());
    EXPECT_EQ(byteBrew.Count("AddRemoteConfigsUpdatedListener"), 0u);

    // Offline, a failed fetch is not retried at all.
    helper->retryCounter = 0;
    AnalyticsWorld::SetOnline(false);
    helper->fetchByteBrewRemoteConfig();
    w.world.StepSeconds(10.0);
    EXPECT_EQ(helper->retryCounter, 0);
    // The direct call fails once and adds one line to the earlier 12; the 10 s afterwards add
    // none.
    EXPECT_EQ(w.Count("Remote fetch failed. Retrying..."), 13u);
}

TEST_F(ByteBrewNotReadyTest, OnceReadyItSubscribesOnceAndRunsTheGameHookOnTheMainThread) {
    // Retries fall at about 3 s and 6 s. The service becomes ready at 4 s, between the two, and
    // the second wait ends at 7.5 s, after the retry that succeeds.
    w.world.StepSeconds(4.0);  // one retry
    byteBrew.initialized = true;
    w.world.StepSeconds(3.5);  // the next retry finds it ready
    EXPECT_EQ(w.Count("Fetching Byte Brew Remote Values"), 1u);
    EXPECT_EQ(byteBrew.Count("AddRemoteConfigsUpdatedListener"), 1u);
    EXPECT_FALSE(helper->CR_retryConfig.running());
    // A further fetch while subscribed must not add a second listener, or each update would run
    // the hook twice.
    helper->fetchByteBrewRemoteConfig();
    EXPECT_EQ(byteBrew.Count("AddRemoteConfigsUpdatedListener"), 1u);

    // Without a hook: a warning.
    byteBrew.FireRemoteConfigsUpdated();
    w.world.Step();
    EXPECT_EQ(w.Count("Bytebrew Remote Values are not set."), 1u);

    int runs = 0;
    // Set after the subscription was made and still used, so the hook is looked up when an update
    // is handled and not when subscribing.
    helper->setRemoteConfigOnSuccess([&runs] { ++runs; });
    byteBrew.FireRemoteConfigsUpdated();
    EXPECT_EQ(runs, 0);  // queued for the main thread's next frame
    w.world.Step();
    EXPECT_EQ(runs, 1);
    // One line for each of the two updates, the first of which had no hook: the end is logged
    // either way.
    EXPECT_EQ(w.Count("Byte Brew Update End"), 2u);

    // The subscription ends with the bridge.
    engine::Object::Destroy(&helper->gameObject());
    w.world.Step();
    EXPECT_TRUE(byteBrew.listeners.empty());
}

// Built without the fixture, which would start the bridge at once; here the SDK object has to
// bring it up itself.
TEST(ByteBrewStart, TheGamesHookWaitsForTheBridgeAndIsHandedOverWhenByteBrewStarts) {
    AnalyticsWorld w;
    platform::testing::FakeByteBrew byteBrew;
    byteBrew.initialized = true;
    SdkServices services = SdkServices::Get();
    services.byteBrew = &byteBrew;
    SdkServices::Install(services);
    w.sdk->EnableByteBrew = true;
    engine::GameObject* bridge = w.world.Create("ByteBrewHelper");
    // Switched off before the component is added, so the bridge does not start until
    // InitializeByteBrew activates the object.
    bridge->SetActive(false);
    bridge->AddComponent<ByteBrewHelper>();
    w.sdk->ByteBrewHelperObj = bridge;

    int runs = 0;
    // There is no bridge yet to take the hook, so the SDK object keeps it and logs that. The run
    // counted below shows that it was handed over later.
    w.sdk->setByteFuntionsForGameLogic([&runs] { ++runs; });
    EXPECT_EQ(w.Count("ByteBerewHelper Instance Was Null. Will Initialize it Later."), 1u);
    w.sdk->InitializeByteBrew();
    ASSERT_TRUE(bridge->activeSelf());
    w.world.Step(2);  // the bridge starts and subscribes
    byteBrew.FireRemoteConfigsUpdated();
    w.world.Step();
    EXPECT_EQ(runs, 1);

    // With the bridge up a new hook goes straight to it; with ByteBrew off it is dropped.
    int later = 0;
    // Takes the place of the first hook: the next update raises later to 1 while runs stays at 1.
    w.sdk->setByteFuntionsForGameLogic([&later] { ++later; });
    w.sdk->EnableByteBrew = false;
    // Adds 100 so that a hook wrongly kept would stand out: runs would end at 101 instead of 1.
    w.sdk->setByteFuntionsForGameLogic([&runs] { runs += 100; });
    EXPECT_EQ(w.Count("ByteBrew Functions are set but ByteBrew is Disabled"), 1u);
    // Switched on again before the update, so that the unchanged runs is due to the dropped hook
    // and not to ByteBrew being off.
    w.sdk->EnableByteBrew = true;
    byteBrew.FireRemoteConfigsUpdated();
    w.world.Step();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace analyticstest
