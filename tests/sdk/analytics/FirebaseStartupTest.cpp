// Firebase start-up: every outcome hands over to the ad start-up exactly once, from its own calling place,
// and only a completed activation makes Firebase usable.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "AnalyticsWorld.h"
#include "sdk/analytics/RemoteValues.h"

namespace analyticstest {
namespace {

using platform::FirebaseDependencyStatus;
using platform::FirebaseTaskOutcome;

// One row per way the start can end. The script edits the fake after the world has been built, so
// anything the constructor needs, such as the online flag, has to be a field of its own.
struct HandOverCase {
    const char* name;
    std::function<void(FakeFirebase&)> script;
    bool online;
    const char* place;  // calling place of the hand-over that goes through
    bool firebaseUsable;
};

// The Success row scripts nothing, so the fake's own defaults must stay the happy path; changing
// one of them shifts the other rows as well. The places are compared letter for letter with the
// log, so their spelling has to match what the SDK writes. A failed and a cancelled fetch share
// one place.
const HandOverCase kHandOverCases[] = {
    {"Success", [](FakeFirebase&) {}, true, "NormalOperation", true},
    {"DependenciesUnavailable",
     [](FakeFirebase& f) { f.dependency = FirebaseDependencyStatus::UnavailableMissing; }, true,
     "DependancyFailed", false},
    {"RemoteConfigMissing", [](FakeFirebase& f) { f.hasRemoteConfig = false; }, true, "RemoteNull", false},
    {"DefaultsFailed", [](FakeFirebase& f) { f.defaultsOutcome = FirebaseTaskOutcome::Failed; }, true,
     "RemoveFaulted", false},
    {"DefaultsThrow", [](FakeFirebase& f) { f.throwOnDefaults = true; }, true, "RemoteException", false},
    {"FetchFailed", [](FakeFirebase& f) { f.fetchOutcome = FirebaseTaskOutcome::Failed; }, true,
     "FetchFaulted", false},
    {"FetchCancelled", [](FakeFirebase& f) { f.fetchOutcome = FirebaseTaskOutcome::Cancelled; }, true,
     "FetchFaulted", false},
    {"ActivateFailed", [](FakeFirebase& f) { f.activateOutcome = FirebaseTaskOutcome::Failed; }, true,
     "ActiveFaulted", false},
    {"FirebaseSilent", [](FakeFirebase& f) { f.dependency.reset(); }, true, "FirebaseFailed", false},
    {"Offline", [](FakeFirebase&) {}, false, "InternetCheck", false},
};

class HandOverTest : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOverTest, HappensOnceFromTheOutcomesCallingPlace) {
    const HandOverCase& c = GetParam();
    AnalyticsWorld w(AnalyticsWorld::Mode::StartUp, c.online);
    c.script(w.firebase);
    // Set for the failing rows too, so a timer that keeps its start value shows that activation
    // was not completed, not that there was nothing to apply.
    w.firebase.remote["AdsConfig"] = ConfigDocument("\"SDK_adTimerInter\":45", 60);

    // The wait has to be long enough for the back-up as well: in the FirebaseSilent row no
    // dependency answer arrives, and the hand-over comes from FirebaseFailed.
    w.world.StepSeconds(8.0);

    EXPECT_TRUE(w.HandedOver());
    EXPECT_EQ(w.Count("CanCallStartupScene from"), 1u);
    const long first = w.IndexOf("Calling Start Logic From ");
    // This must stop the test before the cast below, because a negative index would turn into a
    // huge std::size_t and read past the records.
    ASSERT_GE(first, 0);
    EXPECT_EQ(w.world.log().Records()[static_cast<std::size_t>(first)].message,
              std::string("Yieldra:  : Calling Start Logic From ") + c.place + ".");
    // FirebaseSilent is the row where the back-up itself is the expected place, so it is left out
    // of this check.
    if (std::string(c.place) != "FirebaseFailed") {
        EXPECT_EQ(w.Count("Calling Start Logic From FirebaseFailed."), 0u)
            << "the back-up must be called off";
    }
    EXPECT_EQ(w.manager()._FirebaseOkToUse, c.firebaseUsable);
    // Remote settings arrive only with a completed activation; otherwise the start values stand.
    EXPECT_EQ(w.sdk->adTimerInter, c.firebaseUsable ? 45 : 1);

    // A later Firebase start request (the no-internet dialog's retry, say) never hands over a second time.
    w.sdk->StartFirebaseInitializations();
    // The second wait is as long as the first, so a back-up armed again by the repeated request
    // would have time to show up. The log is not cleared, so the count still includes the first
    // hand-over and has to stay at 1.
    w.world.StepSeconds(8.0);
    EXPECT_EQ(w.Count("CanCallStartupScene from"), 1u);
}

// The row name becomes part of the test name, so googletest needs it to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Outcomes, HandOverTest, ::testing::ValuesIn(kHandOverCases),
                         [](const auto& tc) { return std::string(tc.param.name); });

TEST(FirebaseStartupTest, ConsentIsForwardedForAllFourTypes) {
    for (bool consent : {true, false}) {
        AnalyticsWorld w;
        // Consent has to be set before the start, since the start is what passes it on to
        // Firebase.
        w.sdk->consentValue = consent;
        w.InitAndSettle();
        const auto expected =
            consent ? platform::FirebaseConsentStatus::Granted : platform::FirebaseConsentStatus::Denied;
        // Checked before the loop, because an empty collection would pass the loop without testing
        // anything.
        ASSERT_EQ(w.firebase.consent.size(), 4u);
        for (const auto& [type, status] : w.firebase.consent) {
            EXPECT_EQ(status, expected) << platform::ToString(type);
        }
    }
}

TEST(FirebaseStartupTest, SuccessCreatesTheAppFetchesWithTheTwelveHourCacheAndRunsTheGameHooks) {
    AnalyticsWorld w;
    w.world.Create("RemoteValues")->AddComponent<RemoteValues>();
    w.world.Step();  // RemoteValues registers its hooks on Start
    int resolved = 0;
    // Counts calls instead of setting a flag, so a hook that runs twice is noticed.
    w.manager().SetDependenciesResolvedHook([&resolved] { ++resolved; });
    w.firebase.remote["DirectGameplay"] = "true";
    // The local value is the opposite of the remote one. It is sent as the default, false, and
    // becomes true once the fetched text "true" has been applied, so both directions can be told
    // apart below.
    RemoteValues::DirectGameplay = false;

    w.InitAndSettle();

    EXPECT_EQ(resolved, 1);
    EXPECT_EQ(w.firebase.defaultApps, 1);
    ASSERT_TRUE(w.firebase.fetchExpiry.has_value());
    // Twelve hours in seconds: 12 * 3600 = 43200.
    EXPECT_DOUBLE_EQ(*w.firebase.fetchExpiry, 43200.0);
    ASSERT_EQ(w.firebase.defaultsSet.size(), 1u);
    EXPECT_EQ(w.firebase.defaultsSet[0].first, "DirectGameplay");
    EXPECT_EQ(std::get<bool>(w.firebase.defaultsSet[0].second), false);
    EXPECT_TRUE(RemoteValues::DirectGameplay);
    EXPECT_EQ(w.Count("fetchRemoteValues"), 1u);
    // The field is static and outlives this world, so it is put back for tests that run later in
    // the same process.
    RemoteValues::DirectGameplay = false;
}

TEST(FirebaseStartupTest, EachInitialisationRebuildsTheDefaults) {
    AnalyticsWorld w;
    std::string key = "First";
    // The hook captures key by reference, so the second start writes "Second". It adds to the map
    // and never clears it: if the manager kept the old entries, the second start would send both
    // keys and the size below would be 2.
    w.manager().setFirebaseRemoteValuesGameLogicFN([&] { w.manager().defaults[key] = std::int64_t{1}; },
                                                   nullptr);
    w.InitAndSettle();
    key = "Second";
    w.InitAndSettle();
    ASSERT_EQ(w.firebase.defaultsSet.size(), 1u);
    EXPECT_EQ(w.firebase.defaultsSet[0].first, "Second");
}

TEST(FirebaseStartupTest, AFailingOrMissingGameHookDoesNotStopTheStartUp) {
    {
        // The block ends this world before the next one is built, as the manager and the installed
        // services are shared by the whole process.
        AnalyticsWorld w;
        w.InitAndSettle();
        EXPECT_EQ(w.Count("Firebase Default Set Values Funtion is Null, is this intentional?"), 1u);
    }
    AnalyticsWorld thrown;
    // The first hook throws while the defaults are collected, the second when the fetched values
    // are handed to the game. The checks below need both to be caught, since the start still has
    // to reach NormalOperation with Firebase usable.
    thrown.manager().setFirebaseRemoteValuesGameLogicFN([] { throw std::runtime_error("bad default"); },
                                                        [] { throw std::runtime_error("bad value"); });
    thrown.InitAndSettle();
    EXPECT_EQ(thrown.Count("Error While Setting FirebaseCustom Defauls: bad default"), 1u);
    EXPECT_TRUE(thrown.manager()._FirebaseOkToUse);
    EXPECT_TRUE(thrown.HandedOver());
    EXPECT_EQ(thrown.Count("Calling Start Logic From NormalOperation."), 1u);
}

TEST(FirebaseStartupTest, AStartAfterTheNoInternetDialogRestartsTheAdNetworks) {
    {
        AnalyticsWorld w;
        w.manager().InitializeFirebase(/*WasInternetOff=*/true);
        // Read straight after the call with no time stepped, so this relies on the fake answering
        // every request inside the call.
        EXPECT_TRUE(w.openAds->InitSDKManually);
    }
    AnalyticsWorld failed;
    failed.firebase.fetchOutcome = FirebaseTaskOutcome::Failed;
    failed.manager().InitializeFirebase(true);
    // The same request with a failing fetch must leave the flag off, so being called after the
    // dialog is not enough by itself.
    EXPECT_FALSE(failed.openAds->InitSDKManually);
}

TEST(FirebaseStartupTest, NoFirebaseServiceCountsAsUnresolvedDependencies) {
    AnalyticsWorld w;
    // Replaces the services the world installed with an empty set, so the manager finds no
    // Firebase to ask.
    SdkServices::Install(SdkServices{});
    w.InitAndSettle();
    EXPECT_EQ(w.Count("Could not resolve all Firebase dependencies: UnavailableMissing"), 1u);
    EXPECT_EQ(w.Count("Calling Start Logic From DependancyFailed."), 1u);
    EXPECT_FALSE(w.manager()._FirebaseOkToUse);
}

TEST(FirebaseStartupTest, AnAnswerAfterTheManagerWasDroppedIsIgnored) {
    AnalyticsWorld w;
    std::function<void(platform::FirebaseDependencyStatus)> late;
    // Keeps the callback instead of calling it, which lets the test choose the moment of the
    // answer. The rest behaves like the ordinary fake.
    struct Holding : FakeFirebase {
        std::function<void(platform::FirebaseDependencyStatus)>* slot = nullptr;
        void CheckAndFixDependencies(
            std::function<void(platform::FirebaseDependencyStatus)> onDone) override {
            *slot = std::move(onDone);
        }
    } holding;
    holding.slot = &late;
    SdkServices services;
    services.firebase = &holding;
    SdkServices::Install(services);
    w.manager().InitializeFirebase(false);
    // Proves the request reached this fake; calling an empty std::function below would throw
    // instead of testing the late answer.
    ASSERT_TRUE(late);
    FirebaseManager::ResetInstance();
    late(platform::FirebaseDependencyStatus::Available);  // must not touch the dropped manager
    EXPECT_EQ(w.Count("Firebase dependencies resolved."), 0u);
}

}  // namespace
}  // namespace analyticstest
