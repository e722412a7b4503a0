// Applying remote configuration: which placement document is used, the order and ranges of the applied
// settings, the child rules, test ad units and the remote getters.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "AnalyticsWorld.h"
#include "engine/log/Debug.h"
#include "platform/ServiceSettings.h"
#include "sdk/core/SdkSettings.h"

namespace analyticstest {
namespace {

// The two timers differ, so the applied value alone tells which document was used.
constexpr int kWeekendTimer = 20;
constexpr int kNormalTimer = 45;

// The timer the local document would give, with the same limits the SDK puts on applied settings.
// Without a parsed document it gives -1, which no clamped timer can equal. Call it before the
// start, because a remote document may take the local one's place afterwards.
int LocalTimer() {
    auto root = PlaceholderReader::Instance().currentRoot();
    return root ? std::clamp(root->Configs.Config.SDK_adTimerInter, SdkSettings::kMinAdTimerInter,
                             SdkSettings::kMaxAdTimerInter)
                : -1;
}

// ---------------------------------------------------------------- the document choice

struct DocumentCase {
    const char* name;
    // The moment in UTC seconds; the offset in minutes is added to get the local day.
    std::int64_t utcNow;
    int utcOffsetMinutes;
    int weekendLength;  // 0: no "AdsConfig_Weekend" value
    int normalLength;   // 0: no "AdsConfig" value
    char used;          // 'W' weekend, 'N' normal, 'L' the local document stays
    // Whether the weekend key is asked for at all, which is separate from whether its document
    // ends up being used.
    bool weekendRead;
    const char* line;  // a line the choice writes
};

// A document has to be longer than 50 characters to count, hence the pairs of 50 and 51. A weekend
// document that is too short falls back to the normal one, and a normal one that is too short
// leaves the local document in place. For the offset rows, Thursday 23:30 UTC plus 60 minutes is
// Friday 00:30, so the weekend document applies; Friday 00:30 UTC minus 60 minutes is Thursday
// 23:30, so it does not.
const DocumentCase kDocumentCases[] = {
    {"Monday", MondayPlus(0), 0, 60, 60, 'N', false, "Day is (Monday) → Using Normal Json"},
    {"Friday", MondayPlus(4), 0, 60, 60, 'W', true, "Firebase Weekend detected (Friday) Using Json_Weekend"},
    {"Saturday", MondayPlus(5), 0, 60, 60, 'W', true,
     "Firebase Weekend detected (Saturday) Using Json_Weekend"},
    {"Sunday", MondayPlus(6), 0, 60, 60, 'W', true, "Firebase Weekend detected (Sunday) Using Json_Weekend"},
    {"SaturdayWithoutWeekendDocument", MondayPlus(5), 0, 0, 60, 'N', true,
     "Firebase Weekend Failed (Saturday) Using Normal Json"},
    {"SaturdayWeekend50", MondayPlus(5), 0, 50, 60, 'N', true,
     "Firebase Weekend detected (Saturday) but Json_Weekend is missing or invalid, using default Json"},
    {"SaturdayWeekend51", MondayPlus(5), 0, 51, 60, 'W', true, "Using Json_Weekend"},
    {"SaturdayWithNeither", MondayPlus(5), 0, 0, 0, 'L', true, "but Json_Weekend is missing or invalid"},
    {"TuesdayNormal50", MondayPlus(1), 0, 60, 50, 'L', false, "Normal Json not Found or it has issues."},
    {"TuesdayNormal51", MondayPlus(1), 0, 60, 51, 'N', false, "Day is (Tuesday) → Using Normal Json"},
    // The local weekday decides, not the UTC one.
    {"LocalFridayUtcThursday", MondayPlus(3, 23) + 1800, 60, 60, 60, 'W', true,
     "(Friday) Using Json_Weekend"},
    {"LocalThursdayUtcFriday", MondayPlus(4, 0) + 1800, -60, 60, 60, 'N', false, "Day is (Thursday)"},
};

class DocumentChoiceTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentChoiceTest, PicksByLocalWeekdayAndLength) {
    const DocumentCase& c = GetParam();
    AnalyticsWorld w;
    // The clock has to be set before the start, as the weekday is worked out while the remote
    // values are applied.
    w.world.SetWallClock(c.utcNow, c.utcOffsetMinutes);
    // A length of 0 leaves the key out altogether, which is a different case from a document that
    // is too short.
    if (c.weekendLength > 0) {
        w.firebase.remote["AdsConfig_Weekend"] =
            ConfigDocument("\"SDK_adTimerInter\":" + std::to_string(kWeekendTimer), c.weekendLength);
    }
    if (c.normalLength > 0) {
        w.firebase.remote["AdsConfig"] =
            ConfigDocument("\"SDK_adTimerInter\":" + std::to_string(kNormalTimer), c.normalLength);
    }
    // Taken before the start, while the local document is still the current one.
    const int local = LocalTimer();

    w.InitAndSettle();

    const int expected = c.used == 'W' ? kWeekendTimer : c.used == 'N' ? kNormalTimer : local;
    EXPECT_EQ(w.sdk->adTimerInter, expected);
    // The table holds fragments of log lines, and a fragment may match more than one record, so at
    // least one match is enough.
    EXPECT_GE(w.Count(c.line), 1u);
    const auto& keys = w.firebase.keysRead;
    // On a day that is not a weekend day the key must not even be read, although most of those
    // rows do provide a weekend document.
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "AdsConfig_Weekend") > 0, c.weekendRead);
    // AdsJson stays empty when neither remote document is accepted, which is the 'L' case.
    EXPECT_EQ(w.manager().AdsJson.empty(), c.used == 'L');
    EXPECT_TRUE(w.HandedOver());
}

INSTANTIATE_TEST_SUITE_P(Days, DocumentChoiceTest, ::testing::ValuesIn(kDocumentCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(RemoteConfigTest, AnUnreadableDocumentLeavesTheLocalOneInForce) {
    AnalyticsWorld w;
    std::string broken = "{\"Configs\": {\"Config\": {\"SDK_adTimerInter\": 45";  // truncated
    // The truncated text has 46 characters, so 14 spaces bring it to 60. That gets it past the
    // length check and makes parsing the step that fails. The text must stay shorter than 60, or
    // the unsigned subtraction would wrap around.
    broken.append(60 - broken.size(), ' ');
    w.firebase.remote["AdsConfig"] = broken;
    const int local = LocalTimer();
    w.InitAndSettle();
    EXPECT_EQ(w.Count("Unable to Read Remote Json for Placeholders. Trying Local Now."), 1u);
    EXPECT_EQ(w.sdk->adTimerInter, local);
    // A document that cannot be parsed is not a Firebase failure, so the hand-over still comes
    // from the normal place.
    EXPECT_EQ(w.Count("Calling Start Logic From NormalOperation."), 1u);
}

// ---------------------------------------------------------------- the settings

const char* const kFullDocument = R"({
  "Configs": {
    "Config": {"SDK_adTimerInter": 45, "SDKmaxWaitToShowOpenAd": 8, "UserReviewLevelNo": 5,
               "SDKEnableNoInternetCheck": true, "SDKEnableInAppReview": true, "LogAFExtraEvents": true,
               "SDKEnableAdBreak": true, "SDKAdBreakTimer": 120, "FFactor": 0.7, "AFactor": 0,
               "byPassCutomRateUsDialog": false, "ReviewDialogType": 1, "EnableNativeAds": true,
               "EnableQualityAdjuster": true, "KeepCheckingQuality": true, "ChangeResolution": true,
               "DisableSDKOnLowMemory": true, "SendRevDataToBB": true, "EnableNativeAdsRevenuePostBack": false,
               "ShowAdmobOnMaxFailOver": true, "ResetAdTimerOnRV": false, "ShowInterInsteadOfRV": true,
               "SDKEnableForceUpdate": false},
    "SimpleBanner": {"ExpandableBanner": true}
  },
  "OpenAds": {"OpenAd": {"PreLoadOpenAd": true, "ShowInterestitialOnResume": true}}
})";

TEST(RemoteConfigTest, EverySettingIsInPlaceBeforeTheGameHookAndTheStepsFollowInOrder) {
    AnalyticsWorld w;
    // Registered before the start, so the controller is there when the quality decision is made; a
    // later test covers the other order.
    FakeQuality quality;
    w.manager().SetQualityControl(&quality);
    w.firebase.remote["AdsConfig"] = kFullDocument;
    // The start moves this time back by the applied gap, so the old value is needed for the
    // comparison at the end.
    const double lastAdBefore = w.sdk->lastAdShownTime;

    // A copy of the settings as the game hook finds them. Each field starts with a value that
    // differs from the expected one, for example true where false is expected, so a hook that
    // never ran or a setting that was missed fails the checks.
    struct Seen {
        int adTimer = 0, reviewLevel = 0, adBreakTimer = 0, reviewType = 0, noInternetPref = -1;
        float openAdWait = 0;
        bool inAppReview = false, afExtra = false, adBreak = false, byPass = true, nativeAds = false;
        bool qualityOn = false, keep = false, resolution = false, disableOnLowMemory = false, revToBB = false;
        bool postBack = true, expandable = false, preload = false, interOnResume = false, failOver = false;
        bool resetOnRV = true, interInsteadOfRV = false, forceUpdate = true;
        double f = 0, a = 0;
    } seen;
    // Reading the settings inside the hook, not after the start, is what proves they were in place
    // in time; a setting applied after the hook would look right at the end but wrong in this
    // copy.
    w.manager().setFirebaseRemoteValuesGameLogicFN(nullptr, [&] {
        FirebaseManager& m = w.manager();
        // The values are matched to the fields of Seen by position. Two neighbouring bools in the
        // wrong order would still compile, so add or move a field in both places together.
        seen = {w.sdk->adTimerInter,
                w.sdk->UserReviewLevelNo,
                w.sdk->AdBreakTimer,
                w.review->ReviewDialogType,
                engine::PlayerPrefs::GetInt("EnableNoInternetCheck", -1),
                w.sdk->maxWaitToShowOpenAd,
                w.review->EnableInAppReview,
                w.sdk->LogAFExtraEvents,
                w.sdk->EnableAdBreak,
                w.sdk->byPassCutomRateUsDialog,
                m.EnableNativeAds,
                quality.enabled,
                quality.keep,
                quality.resolution,
                m.DisableSDKOnLowMemory,
                m.SendRevDataToBB,
                m.EnableNativeAdsRevenuePostBack,
                w.banners->AreExpandableBanner,
                w.openAds->preLoadOpenAd,
                w.openAds->ShowInterestitialOnResume,
                w.sdk->ShowAdmobOnMaxFailOver,
                w.sdk->ResetAdTimerOnRV,
                w.sdk->ShowInterInsteadOfRV,
                w.sdk->EnableForceUpdate,
                m.F_Factor,
                m.A_Factor};
        // Leaves a mark in the log, so the step list below can place the hook among the SDK's own
        // lines.
        engine::Debug::Log("game hook ran");
    });

    w.InitAndSettle();

    EXPECT_EQ(seen.adTimer, 45);
    EXPECT_FLOAT_EQ(seen.openAdWait, 8.0f);
    EXPECT_EQ(seen.reviewLevel, 5);
    // This switch goes to PlayerPrefs as a number. The fallback of -1 in the hook keeps "never
    // written" apart from a stored 0.
    EXPECT_EQ(seen.noInternetPref, 1);
    EXPECT_TRUE(seen.inAppReview);
    EXPECT_TRUE(seen.afExtra);
    EXPECT_TRUE(seen.adBreak);
    EXPECT_EQ(seen.adBreakTimer, 120);
    EXPECT_DOUBLE_EQ(seen.f, 0.7);
    // The document sends AFactor as 0, which would wipe out any revenue multiplied by it.
    EXPECT_DOUBLE_EQ(seen.a, 1.0) << "a factor <= 0 reads as 1";
    EXPECT_FALSE(seen.byPass);
    EXPECT_EQ(seen.reviewType, 1);
    EXPECT_TRUE(seen.nativeAds);
    EXPECT_TRUE(seen.qualityOn && seen.keep && seen.resolution);
    EXPECT_TRUE(seen.disableOnLowMemory);
    EXPECT_TRUE(seen.revToBB);
    EXPECT_FALSE(seen.postBack);
    EXPECT_TRUE(seen.expandable);
    EXPECT_TRUE(seen.preload && seen.interOnResume);
    EXPECT_TRUE(seen.failOver);
    EXPECT_FALSE(seen.resetOnRV);
    EXPECT_TRUE(seen.interInsteadOfRV);
    EXPECT_FALSE(seen.forceUpdate);

    // The quality decision runs once, with the switches already applied.
    ASSERT_EQ(quality.adjustCallers, std::vector<std::string>{"FirebaseManager"});
    // The fake notes its switch at the moment of the call, so this catches switches that are
    // applied too late, which the final state would hide.
    EXPECT_TRUE(quality.enabledAtAdjust);
    // The first interstitial is not held back by the (remote) gap.
    EXPECT_DOUBLE_EQ(w.sdk->lastAdShownTime, lastAdBefore - 45.0);

    // Listed in the order they must happen. Each entry is the position of a matching log record,
    // so comparing positions compares the order of the steps.
    const long steps[] = {
        w.IndexOf("Day is (Monday) → Using Normal Json"),
        w.IndexOf("Firebase Analytics Enabled."),
        w.IndexOf("game hook ran"),
        w.IndexOf("FirebaseFetchData RM :Complete:  TestMode:False InterTimer:45 OpenAdWait:8"),
        w.IndexOf("Quality Adjuster has Started."),
        w.IndexOf("Game session started at: GameStart_09_12_AM"),
        w.IndexOf("Calling Start Logic From NormalOperation."),
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        // A missing step is reported here by number, before its negative position can be compared
        // and show up as a misleading order failure.
        ASSERT_GE(steps[i], 0) << "step " << i << " missing";
        if (i > 0) {
            EXPECT_LT(steps[i - 1], steps[i]) << "step " << i << " out of order";
        }
    }
}

TEST(RemoteConfigTest, AQualityControllerThatRegistersLaterGetsTheAppliedSwitches) {
    AnalyticsWorld w;
    w.firebase.remote["AdsConfig"] = kFullDocument;
    w.InitAndSettle();
    // With no controller registered, the start logs this and carries on, keeping the switches for
    // later.
    EXPECT_EQ(w.Count("Quality Adjuster Instance is Null."), 1u);
    FakeQuality late;
    w.manager().SetQualityControl(&late);
    // Checked with no time stepped, so the registration call itself must pass the stored switches
    // on.
    EXPECT_TRUE(late.enabled && late.keep && late.resolution);
    // The local controller is destroyed before the world, so it is unregistered first to leave the
    // manager without a dangling pointer.
    w.manager().SetQualityControl(nullptr);
}

struct RangeCase {
    const char* name;
    const char* config;
    // A plain function pointer that returns double, so settings held as int, float or double can
    // share one table and one expected column.
    double (*read)(AnalyticsWorld&);
    double expected;
    // Whether any out-of-range message is expected. In the rows with false, the settings left out
    // of the document must not cause a warning either.
    bool warned;
};

// This and the readers below fetch one setting each from wherever the SDK stores it, after the
// start has applied it.
double AdTimer(AnalyticsWorld& w) {
    return w.sdk->adTimerInter;
}
double OpenAdWait(AnalyticsWorld& w) {
    return w.sdk->maxWaitToShowOpenAd;
}
double AdBreakTimer(AnalyticsWorld& w) {
    return w.sdk->AdBreakTimer;
}
double FFactor(AnalyticsWorld& w) {
    return w.manager().F_Factor;
}
double AFactor(AnalyticsWorld& w) {
    return w.manager().A_Factor;
}
double ReviewLevel(AnalyticsWorld& w) {
    return w.sdk->UserReviewLevelNo;
}
double ReviewType(AnalyticsWorld& w) {
    return w.review->ReviewDialogType;
}

// Each row sends a single setting. Timers, waits and levels go to the nearest limit: a timer of -5
// becomes 1, and a review type of 7 becomes 2. Factors differ at the low end: -2 becomes the
// neutral 1.0, not a small minimum. 1e308 is still a finite double, so it gets past the finite
// check and tests the upper limit.
const RangeCase kRangeCases[] = {
    {"TimerInRange", "\"SDK_adTimerInter\":45", AdTimer, 45, false},
    {"NegativeTimer", "\"SDK_adTimerInter\":-5", AdTimer, 1, true},
    {"ZeroTimer", "\"SDK_adTimerInter\":0", AdTimer, 1, true},
    {"AbsurdTimer", "\"SDK_adTimerInter\":100000000", AdTimer, SdkSettings::kMaxAdTimerInter, true},
    {"NegativeOpenAdWait", "\"SDKmaxWaitToShowOpenAd\":-1", OpenAdWait, 0, true},
    {"AbsurdOpenAdWait", "\"SDKmaxWaitToShowOpenAd\":86400", OpenAdWait, SdkSettings::kMaxOpenAdWait, true},
    {"ZeroAdBreak", "\"SDKAdBreakTimer\":0", AdBreakTimer, SdkSettings::kMinAdBreakTimer, true},
    {"NegativeAdBreak", "\"SDKAdBreakTimer\":-30", AdBreakTimer, SdkSettings::kMinAdBreakTimer, true},
    {"FFactorInRange", "\"FFactor\":0.5", FFactor, 0.5, false},
    {"NegativeFactor", "\"AFactor\":-2", AFactor, 1.0, true},
    {"HugeFactor", "\"FFactor\":1e308", FFactor, SdkSettings::kMaxRevenueFactor, true},
    {"ReviewLevelInRange", "\"UserReviewLevelNo\":4", ReviewLevel, 4, false},
    {"LowestReviewLevel", "\"UserReviewLevelNo\":-2147483648", ReviewLevel, 1, true},
    {"ReviewTypeInRange", "\"ReviewDialogType\":1", ReviewType, 1, false},
    {"UnknownReviewType", "\"ReviewDialogType\":7", ReviewType, 2, true},
    {"FactorInRange", "\"AFactor\":1.25", AFactor, 1.25, false},
};

class RemoteRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RemoteRangeTest, BreakingValuesAreClampedAndLogged) {
    const RangeCase& c = GetParam();
    AnalyticsWorld w;
    // Filled up to 60 characters, because a short document would be refused for its length and the
    // value would never be looked at.
    w.firebase.remote["AdsConfig"] = ConfigDocument(c.config, 60);
    w.InitAndSettle();
    EXPECT_DOUBLE_EQ(c.read(w), c.expected);
    // The three messages cover the different ways a value can be refused. The counts are added up
    // first, so one match of any kind is enough.
    const bool warned =
        w.Count("is out of range") + w.Count("is not a finite number") + w.Count("is not positive") > 0;
    EXPECT_EQ(warned, c.warned);
    // A refused value must not hold up the start.
    EXPECT_TRUE(w.HandedOver());
}

INSTANTIATE_TEST_SUITE_P(Values, RemoteRangeTest, ::testing::ValuesIn(kRangeCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------- child and consent rules

struct CollectionCase {
    const char* name;
    bool child;
    bool consent;
    bool crashlyticsInDocument;
    // The calls the fake recorded, in order. {false} means collection was switched off once, while
    // {} means the switch was never touched; the two are not the same result.
    std::vector<bool> analytics;
    std::vector<bool> crashlytics;
    bool usable;
};

// For a child both kinds of collection are switched off explicitly, even when consent was given,
// and Firebase stays unusable. For an adult analytics is on in every row, but crash reports need
// both consent and the document's switch; if either is missing, no call is made at all.
const CollectionCase kCollectionCases[] = {
    {"Child", true, false, true, {false}, {false}, false},
    {"ChildWhoConsented", true, true, true, {false}, {false}, false},
    {"AdultConsented", false, true, true, {true}, {true}, true},
    {"AdultCrashReportsOffInDocument", false, true, false, {true}, {}, true},
    {"AdultWithoutConsent", false, false, true, {true}, {}, true},
};

class CollectionRulesTest : public ::testing::TestWithParam<CollectionCase> {};

TEST_P(CollectionRulesTest, AnalyticsAndCrashReportsFollowUserTypeAndConsent) {
    const CollectionCase& c = GetParam();
    AnalyticsWorld w;
    w.sdk->UserTypeChild = c.child;
    w.sdk->consentValue = c.consent;
    // Long enough to pass the length check without padding. Both ad types ask for network 1, so a
    // change made for children can be seen.
    w.firebase.remote["AdsConfig"] =
        R"({"Configs":{"Config":{"EnableCrashlytics":)" +
        std::string(c.crashlyticsInDocument ? "true" : "false") +
        R"(}},"GamePlay":{"Inter":{"Enabled":true,"Network":1},"RV":{"Enabled":true,"Network":1}}})";
    w.InitAndSettle();
    // The start may log events of its own, so the check below compares with this count instead of
    // with zero.
    const std::size_t eventsAfterStart = w.firebase.events.size();

    EXPECT_EQ(w.firebase.analyticsCollection, c.analytics);
    EXPECT_EQ(w.firebase.crashlytics, c.crashlytics);
    EXPECT_EQ(w.manager()._FirebaseOkToUse, c.usable);

    w.manager().logEvent("AfterStart");
    // logEvent must drop the event when Firebase is not usable: the count grows by 1 for an adult
    // and by 0 for a child.
    EXPECT_EQ(w.firebase.events.size(), eventsAfterStart + (c.usable ? 1 : 0));

    PlaceholderReader& reader = PlaceholderReader::Instance();
    EXPECT_EQ(reader.isMaxEnabled, !c.child);
    // The document says network 1. It stays 1 for an adult and is rewritten to 2 for a child, for
    // whom MAX is also switched off.
    EXPECT_EQ(reader.getPlceHolderObj(Placeholders::GamePlay)->Inter.Network, c.child ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Users, CollectionRulesTest, ::testing::ValuesIn(kCollectionCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

// ---------------------------------------------------------------- test mode and getters

TEST(RemoteConfigTest, TestModeSwitchesToTheNetworksTestUnits) {
    AnalyticsWorld w;
    platform::ServiceSettings settings;
    // Filled by position, so the order has to follow the settings type. Every unit has its own
    // text, which shows where each ID came from.
    settings.admobTestUnits = {"test-open",  "test-banner", "test-banner2", "test-mrec",
                               "test-inter", "test-rv",     "test-rvinter"};
    SdkServices services;
    // Installing replaces the whole set of services, so the fake Firebase has to be supplied again
    // or the remote document would never arrive.
    services.firebase = &w.firebase;
    services.settings = &settings;
    SdkServices::Install(services);
    // A live ID that is already set must be overwritten, not just an empty one filled in.
    w.sdk->AdmobInterID = "live-inter";
    w.firebase.remote["AdsConfig"] = ConfigDocument("\"SDKTestMode\":true", 60);
    w.InitAndSettle();
    EXPECT_TRUE(w.sdk->isTestModeEnabled);
    EXPECT_EQ(w.sdk->AdmobBannerID, "test-banner");
    // The double banner and the MREC both take the plain banner unit here; the units listed third
    // and fourth are not expected in any of these IDs.
    EXPECT_EQ(w.sdk->AdmobDoubleBannerID, "test-banner");
    EXPECT_EQ(w.sdk->AdmobMrectID, "test-banner");
    EXPECT_EQ(w.sdk->AdmobOpenAdID, "test-open");
    EXPECT_EQ(w.sdk->AdmobInterID, "test-inter");
    EXPECT_EQ(w.sdk->AdmobRVideoID, "test-rv");
    EXPECT_EQ(w.sdk->AdmobRVInterID, "test-rvinter");
    // The installed set points at the local settings object, so it is cleared before that object
    // goes out of scope.
    SdkServices::Clear();
}

TEST(RemoteConfigTest, GettersAnswerDefaultsUntilFirebaseIsUsableAndOnUnreadableValues) {
    AnalyticsWorld w;
    // Assigning the map replaces everything in it, so no placement document is sent and the local
    // one stays in use. "Bad" holds text that reads neither as a number nor as a bool.
    w.firebase.remote = {
        {"Lives", "7"}, {"Flag", "true"}, {"Ratio", "0.25"}, {"Name", "Rex"}, {"Bad", "seven"}};
    FirebaseManager& m = w.manager();
    // Asked before the start: the remote value 7 is already in the fake, yet the caller gets its
    // own default of 3. The same call gives 7 once the start has finished.
    EXPECT_EQ(m.GetRemoteLong("Lives", 3), 3);
    EXPECT_EQ(w.Count("Firebase not ready. Returning default value for key: Lives"), 1u);

    w.InitAndSettle();
    EXPECT_EQ(m.GetRemoteLong("Lives", 3), 7);
    EXPECT_TRUE(m.GetRemoteValueBool("Flag", false));
    EXPECT_DOUBLE_EQ(m.GetRemoteValueDouble("Ratio", 1.0), 0.25);
    EXPECT_EQ(m.GetRemoteValueString("Name", "none"), "Rex");
    EXPECT_EQ(m.GetRemoteLong("Bad", 3), 3);
    // The default is true on purpose, since false could also come from a failed conversion that
    // ignored the default.
    EXPECT_EQ(m.GetRemoteValueBool("Bad", true), true);
    EXPECT_DOUBLE_EQ(m.GetRemoteValueDouble("Bad", 1.5), 1.5);
    // Each getter has its own wording, and none of the three texts contains another, so every
    // count belongs to one getter.
    EXPECT_EQ(w.Count("[Error] Exception while retrieving remote value for key: Bad"), 1u);
    EXPECT_EQ(w.Count("[Error] Exception while retrieving remote boolean value for key: Bad"), 1u);
    EXPECT_EQ(w.Count("[Error] Exception while retrieving remote double value for key: Bad"), 1u);
}

TEST(RemoteConfigTest, LaunchOpenAdIsDueFromItsSessionNumber) {
    AnalyticsWorld w;
    // The empty Configs section leaves the general settings out, so the launch rule is tested on
    // its own.
    w.firebase.remote["AdsConfig"] =
        R"({"OpenAds":{"OpenAd":{"ShowOnLaunch":true,"LaunchOpenAdSessionNumber":3,"Network":2}},"Configs":{}})";
    w.InitAndSettle();
    const struct {
        // One session below the limit of 3, the limit itself and one above it, which pins the
        // limit as inclusive: 2 is too early, 3 and 4 are due.
        int session;
        bool due;
    } cases[] = {{2, false}, {3, true}, {4, true}};
    for (const auto& c : cases) {
        // Changed after the start without starting again, so the answer must be worked out from
        // the current session number at each call.
        w.sdk->SDKsessionNumber = c.session;
        EXPECT_EQ(w.manager().shouldShowOpenAdsOnStartUpBasedOnSessionNumber(), c.due) << c.session;
    }
}

}  // namespace
}  // namespace analyticstest
