// Every simulated service answers once, after its scripted delay, on the thread its real service uses, with
// the scripted outcome; a service scripted never to answer stays silent.

#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "common/platform/SimulationHarness.h"

namespace platform {
namespace {

using testing::AnswerRecorder;
using testing::SimulationHarness;

// The thread an answer is expected on; the test compares it with the recorder's onMainThread.
enum class Thread { Main, Worker };

// One row of the table: the scenario scripts the service, call starts the request and records what
// comes back, and the last three fields say when, where and with what text the answer must arrive.
// A row with an empty delay is checked for silence only, so its thread and value are not looked
// at.
struct AnswerCase {
    const char* name;
    const char* scenario;
    std::function<void(SimulatedPlatform&, AnswerRecorder&)> call;
    std::optional<double> delay;  // empty: never answers
    Thread thread;
    const char* value;
};

// GoogleTest finds this by argument lookup and prints the row's name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

// Reduces a task result to the word for its outcome, so that it can be compared with a row's
// value.
std::string TaskText(const FirebaseTaskResult& r) {
    return ToString(r.outcome);
}

// A scenario names only the settings its row is about, and the rest come from the simulation's
// defaults. FirebaseDependenciesUnavailable sets no delay, for example, and expects the default
// 0.3. Where one request starts another in its callback, the row's delay is the sum of the steps.
// Unexpected results are recorded as extra or different texts, so they break either the count of
// one or the comparison of the value.
const AnswerCase kCases[] = {
    {"AdmobInitOnWorkerUntilTold", R"({"admob": {"initDelay": 0.4}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // A status that tests false stands for a failed start, so the callback needs no separate
         // error to tell the two apart.
         p.admob().Initialize([&r](const auto& status) { r.Add(status ? "ready" : "failed"); });
     },
     0.4, Thread::Worker, "ready"},
    {"AdmobInitFailHasNoStatus", R"({"admob": {"init": "fail", "initDelay": 1.0}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.admob().Initialize([&r](const auto& status) { r.Add(status ? "ready" : "failed"); });
     },
     1.0, Thread::Worker, "failed"},
    {"AdmobInitOnMainOnceTold", R"({"admob": {"initDelay": 0.4}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The setting is made before Initialize. The scenario is that of the first row, so the
         // expected move from the worker to the main thread comes from this call alone.
         p.admob().SetRaiseAdEventsOnMainThread(true);
         p.admob().Initialize([&r](const auto& status) { r.Add(status ? "ready" : "failed"); });
     },
     0.4, Thread::Main, "ready"},
    {"AdmobInitNever", R"({"admob": {"initDelay": null}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The callback records something on purpose: if it ever ran, the list would no longer be
         // empty and the row would fail.
         p.admob().Initialize([&r](const auto&) { r.Add("answered"); });
     },
     std::nullopt, Thread::Worker, ""},
    {"AdmobLoadFills", R"({"admob": {"units": {"*": {"loadDelay": 1.5}}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.admob().SetRaiseAdEventsOnMainThread(true);
         p.admob().Load(AdmobFullScreenFormat::Interstitial, "inter", {}, [&r](auto ad, const auto& error) {
             // A fill has to meet three conditions at once: an ad is given, no error comes with
             // it, and the ad says it can be shown.
             r.Add(ad && !error && ad->CanShowAd() ? "ad" : "error");
         });
     },
     1.5, Thread::Main, "ad"},
    {"AdmobNamedUnitOverridesStar",
     R"({"admob": {"units": {"*": {"loadDelay": 1.0}, "rv": {"fill": false, "loadDelay": 2.0, "loadError": "Too soon"}}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The star entry would fill after 1.0. The row expects the entry named rv to win, with
         // its own 2.0 delay and its own error text.
         p.admob().Load(AdmobFullScreenFormat::Rewarded, "rv", {},
                        [&r](auto ad, const auto& error) { r.Add(!ad && error ? error->message : "ad"); });
     },
     2.0, Thread::Worker, "Too soon"},
    {"AdmobLoadOffline", R"({"network": {"reachable": false}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // No unit is scripted here. Being offline is enough to turn the load into an error, which
         // still arrives after the default load delay of 1.0.
         p.admob().Load(AdmobFullScreenFormat::AppOpen, "open", {},
                        [&r](auto ad, const auto& error) { r.Add(!ad && error ? error->message : "ad"); });
     },
     1.0, Thread::Worker, "Network Error"},
    {"AdmobBannerLoad", R"({"admob": {"units": {"*": {"loadDelay": 0.75}}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         auto view = p.admob().CreateBannerView("banner", AdmobAdSize::Banner(), AdmobAdPosition::Top);
         // The handler is attached before LoadAd, so the event cannot be raised with no one
         // listening.
         view->loaded.Add([&r] { r.Add("loaded"); });
         view->LoadAd({});
         r.Keep(view);  // the view must live until it answers
     },
     0.75, Thread::Worker, "loaded"},
    {"UmpUpdate", R"({"consent": {"updateDelay": 0.5, "status": "notRequired"}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         auto& ump = p.ump();
         // The callback reads the status back from the service, so the row also proves that the
         // new status is in place before the answer is delivered.
         ump.Update({false}, [&r, &ump](const auto& error) {
             r.Add(error ? "error" : ToString(ump.GetConsentStatus()));
         });
     },
     0.5, Thread::Worker, "notRequired"},
    {"UmpUpdateError", R"({"consent": {"updateDelay": 0.25, "updateError": "Invalid app id"}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The scripted text has to come through as the error's message; a success would record ok
         // and fail the comparison.
         p.ump().Update({false}, [&r](const auto& error) { r.Add(error ? error->message : "ok"); });
     },
     0.25, Thread::Worker, "Invalid app id"},
    {"UmpUpdateNever", R"({"consent": {"updateDelay": null}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.ump().Update({false}, [&r](const auto&) { r.Add("answered"); });
     },
     std::nullopt, Thread::Worker, ""},
    {"UmpFormShownWhenRequired",
     R"({"consent": {"updateDelay": 0.5, "formRequired": true, "formDelay": 1.0, "status": "obtained"}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         auto& ump = p.ump();
         // The form is asked for only after the update has answered, so the delays add up: 0.5 for
         // the update and 1.0 for the form give 1.5.
         ump.Update({false}, [&r, &ump](const auto&) {
             // The scripted status obtained must not show before the form is done. Until then the
             // service has to report Required and refuse ads; otherwise a second text is recorded
             // and the count of one fails.
             if (ump.GetConsentStatus() != UmpConsentStatus::Required || ump.CanRequestAds())
                 r.Add("not required");
             ump.LoadAndShowConsentFormIfRequired([&r, &ump](const auto& error) {
                 // Status and permission are joined into one text, so obtained+ads needs both to
                 // have changed by the time the form's callback runs.
                 r.Add(std::string(error ? "error" : ToString(ump.GetConsentStatus())) +
                       (ump.CanRequestAds() ? "+ads" : ""));
             });
         });
     },
     1.5, Thread::Worker, "obtained+ads"},
    {"MaxInit", R"({"max": {"initDelay": 0.4}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The handler is added before InitializeSdk because the result comes through the event
         // and not through a callback of the call.
         p.max().sdkInitialized.Add(
             [&r](const MaxSdkConfiguration& c) { r.Add(c.isSuccessfullyInitialized ? "ok" : "fail"); });
         p.max().InitializeSdk();
         p.max().InitializeSdk();  // a second call changes nothing
     },
     0.4, Thread::Worker, "ok"},
    {"MaxInitNever", R"({"max": {"initDelay": null}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.max().sdkInitialized.Add([&r](const MaxSdkConfiguration&) { r.Add("answered"); });
         p.max().InitializeSdk();
     },
     std::nullopt, Thread::Worker, ""},
    {"MaxLoadFills",
     R"({"max": {"units": {"*": {"loadDelay": 1.0, "network": "Mintegral", "revenue": 0.02}}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         auto& max = p.max();
         // Readiness is asked inside the loaded handler: the ad must already count as ready when
         // the event is raised, or the text would be Mintegral without ready.
         max.rewarded.loaded.Add([&r, &max](const std::string& unit, const MaxAdInfo& info) {
             r.Add(info.networkName + (max.IsAdReady(MaxFullScreenFormat::Rewarded, unit) ? " ready" : ""));
         });
         max.LoadAd(MaxFullScreenFormat::Rewarded, "rv");
         max.LoadAd(MaxFullScreenFormat::Rewarded, "rv");  // ignored while loading
     },
     1.0, Thread::Worker, "Mintegral ready"},
    {"MaxLoadNoFill", R"({"max": {"units": {"*": {"fill": false, "loadDelay": 2.0}}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // Only the failure event is listened to. If the load filled instead, nothing would be
         // recorded and the count of one would fail.
         p.max().interstitial.loadFailed.Add(
             [&r](const std::string&, const MaxErrorInfo& e) { r.Add(e.message); });
         p.max().LoadAd(MaxFullScreenFormat::Interstitial, "inter");
     },
     2.0, Thread::Worker, "No Fill"},
    {"MaxBannerLoadsWhenCreated", R"({"max": {"units": {"*": {"loadDelay": 0.5}}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // There is no load call in this row. Creating the banner starts the load, and the event
         // must name the unit it was created with.
         p.max().banner.loaded.Add([&r](const std::string& unit, const MaxAdInfo&) { r.Add(unit); });
         p.max().CreateBanner("banner", MaxBannerPosition::TopCenter, true);
     },
     0.5, Thread::Worker, "banner"},
    {"FirebaseDependencies", R"({"firebase": {"dependencyDelay": 0.3}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.firebase().CheckAndFixDependencies([&r](FirebaseDependencyStatus s) { r.Add(ToString(s)); });
     },
     0.3, Thread::Main, "Available"},
    {"FirebaseDependenciesUnavailable", R"({"firebase": {"dependencyStatus": "UnavailableMissing"}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // Only the status is scripted, so the time checked is the default dependency delay, and
         // the failing status must arrive as an ordinary answer.
         p.firebase().CheckAndFixDependencies([&r](FirebaseDependencyStatus s) { r.Add(ToString(s)); });
     },
     0.3, Thread::Main, "UnavailableMissing"},
    {"FirebaseSilent", R"({"firebase": {"dependencyDelay": null}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.firebase().CheckAndFixDependencies([&r](FirebaseDependencyStatus) { r.Add("answered"); });
     },
     std::nullopt, Thread::Main, ""},
    {"FirebaseFetchFailed", R"({"firebase": {"remoteConfig": {"fetch": "failed", "fetchDelay": 2.0}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.firebase().FetchRemoteConfig(43200, [&r](const FirebaseTaskResult& t) { r.Add(TaskText(t)); });
     },
     2.0, Thread::Main, "failed"},
    {"FirebaseFetchOffline", R"({"network": {"reachable": false}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The scenario does not script the fetch as failed; the unreachable network alone must
         // give that outcome, after the default delay of 0.5.
         p.firebase().FetchRemoteConfig(43200, [&r](const FirebaseTaskResult& t) { r.Add(TaskText(t)); });
     },
     0.5, Thread::Main, "failed"},
    {"FirebaseFetchActivateRead",
     R"({"firebase": {"remoteConfig": {"values": {"DirectGameplay": true}, "fetchDelay": 0.5, "activateDelay": 0.25}}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         auto& fb = p.firebase();
         // Each step starts in the callback of the one before: defaults, fetch, activation. The
         // fetch takes 0.5 and the activation 0.25, which makes 0.75, and the frames lost between
         // steps are covered by the test's upper limit.
         fb.SetRemoteConfigDefaults({{"DirectGameplay", false}}, [&r, &fb](const FirebaseTaskResult&) {
             // The default false must be readable as soon as this callback runs. The scripted
             // value is true, so the two sources cannot be mistaken for each other.
             if (fb.GetRemoteConfigValue("DirectGameplay").BooleanValue() != false)
                 r.Add("default not applied");
             fb.FetchRemoteConfig(43200, [&r, &fb](const FirebaseTaskResult&) {
                 // Fetched values wait for the activation.
                 if (fb.GetRemoteConfigValue("DirectGameplay").source != RemoteConfigValue::Source::Default)
                     r.Add("active before activation");
                 // The fetched value becomes visible through this call, so it is read again in the
                 // callback and must now be true.
                 fb.ActivateRemoteConfig([&r, &fb](const FirebaseTaskResult& t) {
                     auto v = fb.GetRemoteConfigValue("DirectGameplay");
                     r.Add(TaskText(t) + (v.BooleanValue() == true ? " true" : " false"));
                 });
             });
         });
     },
     0.75, Thread::Main, "succeeded true"},
    {"FirebaseMessagingToken", R"({"firebase": {"messagingTokenDelay": 1.0}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // Adding the listener is all that the row does; no call asks for a token. An empty token
         // is recorded as an empty text and fails the comparison.
         p.firebase().AddTokenReceivedListener(
             [&r](const std::string& token) { r.Add(token.empty() ? "" : "token"); });
     },
     1.0, Thread::Worker, "token"},
    {"ByteBrewRemoteConfigs", R"({"byteBrew": {"initDelay": 0.5, "remoteConfigDelay": 1.0}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The remote configs come after the start, so 0.5 and 1.0 add up to 1.5. The listener
         // also asks whether the start is complete and records early if the update overtakes it.
         auto& bb = p.byteBrew();
         bb.AddRemoteConfigsUpdatedListener(
             [&r, &bb] { r.Add(bb.IsByteBrewInitialized() ? "updated" : "early"); });
         bb.InitializeByteBrew();
     },
     1.5, Thread::Worker, "updated"},
    {"ByteBrewNeverStarts", R"({"byteBrew": {"initDelay": null}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // With a start that never completes, the update that depends on it must not come either,
         // although its own delay is not scripted as null.
         p.byteBrew().AddRemoteConfigsUpdatedListener([&r] { r.Add("updated"); });
         p.byteBrew().InitializeByteBrew();
     },
     std::nullopt, Thread::Worker, ""},
    {"SolarEngineInit", R"({"solarEngine": {"initDelay": 0.5}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         SolarEngineConfig c;
         c.initCompletedCallback = [&r](int code) { r.Add(std::to_string(code)); };
         // PreInitSeSdk has to come before InitSeSdk and with an accepted key. The next two rows
         // drop one condition each and expect the codes 101 and 102 instead of 0.
         p.solarEngine().PreInitSeSdk("solar-secret-key-8e21b7c4");
         p.solarEngine().InitSeSdk("solar-secret-key-8e21b7c4", c);
     },
     0.5, Thread::Worker, "0"},
    {"SolarEngineWithoutPreInit", "{}",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         SolarEngineConfig c;
         c.initCompletedCallback = [&r](int code) { r.Add(std::to_string(code)); };
         // There is no PreInitSeSdk call before this one, which is the only difference in calls
         // from the row above. The failure still arrives through the callback, after the default
         // delay.
         p.solarEngine().InitSeSdk("solar-secret-key-8e21b7c4", c);
     },
     0.5, Thread::Worker, "101"},
    {"SolarEngineWrongKey", "{}",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         SolarEngineConfig c;
         c.initCompletedCallback = [&r](int code) { r.Add(std::to_string(code)); };
         // Both calls get the same key, so the expected 102 comes from the key itself and not from
         // a mismatch between the two calls.
         p.solarEngine().PreInitSeSdk("another-key-1234");
         p.solarEngine().InitSeSdk("another-key-1234", c);
     },
     0.5, Thread::Worker, "102"},
    {"SolarEngineScriptedFailure", R"({"solarEngine": {"initCode": 104, "initDelay": 1.0}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         SolarEngineConfig c;
         c.initCompletedCallback = [&r](int code) { r.Add(std::to_string(code)); };
         // A failed start must not be followed by an attribution. If one came, it would be a
         // second answer and break the count of one.
         c.attributionCallback = [&r](int, const auto&) { r.Add("attribution after a failure"); };
         p.solarEngine().PreInitSeSdk("solar-secret-key-8e21b7c4");
         p.solarEngine().InitSeSdk("solar-secret-key-8e21b7c4", c);
     },
     1.0, Thread::Worker, "104"},
    {"SolarEngineAttribution", R"({"solarEngine": {"initDelay": 0.5, "attributionDelay": 2.0}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         SolarEngineConfig c;
         c.attributionCallback = [&r](int code, const auto& data) {
             // The attribution delay counts from the completed start, so 0.5 and 2.0 give 2.5. The
             // at call throws if channel_id is absent, so the data must contain it.
             r.Add(std::to_string(code) + ":" + data.at("channel_id"));
         };
         p.solarEngine().PreInitSeSdk("solar-secret-key-8e21b7c4");
         p.solarEngine().InitSeSdk("solar-secret-key-8e21b7c4", c);
     },
     2.5, Thread::Worker, "0:organic"},
    {"AgeSignals", R"({"ageSignals": {"answer": "SUPERVISED_APPROVAL_PENDING", "delay": 0.2}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // The returned ok tells whether the call itself went through, apart from the answer that
         // comes later. A failed call adds its own text, so it cannot pass as a slow answer.
         if (!p.native().CheckAgeSignals([&r](const std::string& s) { r.Add(s); }).ok) r.Add("call failed");
     },
     0.2, Thread::Worker, "SUPERVISED_APPROVAL_PENDING"},
    {"AgeSignalsNever", R"({"ageSignals": {"delay": null}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.native().CheckAgeSignals([&r](const std::string& s) { r.Add(s); });
     },
     std::nullopt, Thread::Worker, ""},
    {"ReviewRequestThenLaunch",
     R"({"review": {"requestDelay": 0.5, "launchDelay": 1.0, "launch": "InternalError"}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         auto& review = p.review();
         review.RequestReviewFlow([&r, &review](const auto& info, ReviewErrorCode e) {
             // Without a ticket the row stops here, because the launch below dereferences info.
             if (!info || e != ReviewErrorCode::NoError) return r.Add("no ticket");
             // The launch needs the ticket from the request, so its time adds up: 0.5 and 1.0 give
             // 1.5. The scripted error belongs to the launch; the request before it has to
             // succeed.
             review.LaunchReviewFlow(*info, [&r](ReviewErrorCode launched) { r.Add(ToString(launched)); });
         });
     },
     1.5, Thread::Main, "InternalError"},
    {"ReviewRequestError", R"({"review": {"request": "PlayStoreNotFound"}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.review().RequestReviewFlow(
             [&r](const auto& info, ReviewErrorCode e) { r.Add(info ? "ticket" : ToString(e)); });
     },
     0.5, Thread::Main, "PlayStoreNotFound"},
    {"UpdateInfo", R"({"update": {"available": true, "stalenessDays": 9, "checkDelay": 0.5}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.update().GetAppUpdateInfo([&r](const auto& info, AppUpdateErrorCode) {
             // Availability and staleness are joined into one text, so UpdateAvailable 9 checks
             // that both scripted fields reach the caller.
             r.Add(info ? std::string(ToString(info->availability)) + " " +
                              std::to_string(info->clientVersionStalenessDays)
                        : "error");
         });
     },
     0.5, Thread::Main, "UpdateAvailable 9"},
    {"UpdateCheckError", R"({"update": {"check": "ErrorApiNotAvailable"}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         p.update().GetAppUpdateInfo(
             [&r](const auto& info, AppUpdateErrorCode e) { r.Add(info ? "info" : ToString(e)); });
     },
     0.5, Thread::Main, "ErrorApiNotAvailable"},
    {"NotificationPermissionDenied", R"({"notifications": {"permission": "denied", "permissionDelay": 1.0}})",
     [](SimulatedPlatform& p, AnswerRecorder& r) {
         // A refusal is an ordinary answer with its own status, not an error and not silence.
         p.notifications().RequestPermission("android.permission.POST_NOTIFICATIONS",
                                             [&r](PermissionStatus s) { r.Add(ToString(s)); });
     },
     1.0, Thread::Main, "denied"},
};

class SimulationAnswers : public ::testing::TestWithParam<AnswerCase> {};

// Each row gets a fresh simulated world, starts its call, and then time runs well past the due
// time before anything is checked.
TEST_P(SimulationAnswers, AnswerOnceAfterTheDelayOnTheirThread) {
    const AnswerCase& c = GetParam();
    SimulationHarness h(c.scenario);
    // The recorder takes the harness's runtime, which it needs to stamp answers with time and
    // thread, so the harness must be built first.
    AnswerRecorder recorder(h.runtime());
    c.call(h.platform(), recorder);
    // The longest delay in the table is 2.5, so 12 seconds leave room for a late or repeated
    // answer to show itself and make the silence of the other rows mean something.
    h.RunFor(12.0);

    auto answers = recorder.answers();
    if (!c.delay) {
        // Calling front on an empty list would be undefined, but GoogleTest evaluates the message
        // only when the check fails, and then there is an answer to print.
        EXPECT_TRUE(answers.empty()) << "a silent service answered: " << answers.front().value;
        return;
    }
    // This has to be an ASSERT, because the checks below read answers[0].
    ASSERT_EQ(answers.size(), 1u) << "expected exactly one answer";
    EXPECT_EQ(answers[0].value, c.value);
    EXPECT_EQ(answers[0].onMainThread, c.thread == Thread::Main);
    // Delivered at the first frame at or after the due time (chained calls may lose a frame each).
    EXPECT_GE(answers[0].t, *c.delay - 1e-9);
    // A row with a delay of 1.5 may answer from 1.5 up to three frames later. A new row with a
    // longer chain of callbacks may need a wider limit.
    EXPECT_LE(answers[0].t, *c.delay + 3 * SimulationHarness::kFrame);
}

INSTANTIATE_TEST_SUITE_P(Platform, SimulationAnswers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AnswerCase>& param) {
                             // The row's name becomes part of the test's name, so GoogleTest
                             // requires it to be unique in the table and made of letters, digits
                             // and underscores.
                             return std::string(param.param.name);
                         });

}  // namespace
}  // namespace platform
