/*
 * Drives the SDK object frame by frame against fake native and consent services, from the age
 * answer through consent and Firebase to the hand-over to the ad start-up. A test answers a
 * pending fake call by hand and then steps the world, so the order of answers and steps decides
 * which timer wins. Results are read from the object's fields and, to a large extent, by counting
 * text fragments in the engine log, which makes the log wording part of the tested behaviour.
 * Later tests call the object directly for sessions, play days, connectivity, logging, ad requests
 * and focus.
 */
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "SdkTestWorld.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/core/NoInternetDialog.h"

namespace {

using sdktest::SdkTestWorld;

// Index of the first log line containing `text` at or after `from`, or npos.
std::size_t IndexOf(engine::MemoryLogSink& log, const std::string& text, std::size_t from = 0) {
    std::vector<engine::LogRecord> records = log.Records();
    // A start position at or past the end skips the loop and gives npos, which happens when the
    // previous match was the last record.
    for (std::size_t i = from; i < records.size(); ++i) {
        if (records[i].message.find(text) != std::string::npos) return i;
    }
    return std::string::npos;
}

// Asserts that the lines appear in this order.
void ExpectInOrder(engine::MemoryLogSink& log, const std::vector<std::string>& lines) {
    std::size_t at = 0;
    for (const std::string& line : lines) {
        std::size_t found = IndexOf(log, line, at);
        // A fatal assertion in a helper leaves only the helper. The calling test is marked as
        // failed but runs on.
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line;
        // Moving one past the match keeps a single record from satisfying two expected lines: a
        // hit at 4 makes the next search begin at 5.
        at = found + 1;
    }
}

// Walks the full path with each service answering. The world is stepped after each answer, and the
// next request is asserted before it is answered, so a stalled step fails where it stalls.
TEST(YieldraStartup, AdultOnlineRunsEveryStepInOrderAndHoldsTheMainMenu) {
    SdkTestWorld w;
    w.world.Step();  // first frame: Start
    ASSERT_EQ(static_cast<int>(w.AgeCalls()), 1);
    ASSERT_TRUE(w.sdk->SceneSwitchasyncOperation);
    // The main menu is already loading in the first frame, before the user type is known, but may
    // not activate itself.
    EXPECT_FALSE(w.sdk->SceneSwitchasyncOperation->allowSceneActivation);
    EXPECT_EQ(w.sdk->currentActiveSceneName, "Splash");
    EXPECT_TRUE(PlaceholderReader::Instance().hasDocument());
    // The screen stays on; stack traces: none for plain lines, the calling code for warnings, all for errors.
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
    EXPECT_EQ(engine::Application::GetStackTraceLogType(engine::LogType::Log),
              engine::StackTraceLogType::None);
    EXPECT_EQ(engine::Application::GetStackTraceLogType(engine::LogType::Warning),
              engine::StackTraceLogType::ScriptOnly);
    EXPECT_EQ(engine::Application::GetStackTraceLogType(engine::LogType::Error),
              engine::StackTraceLogType::Full);

    w.native.AnswerAgeSignals("VERIFIED");
    w.world.Step(2);
    ASSERT_EQ(static_cast<int>(w.ConsentUpdates()), 1);
    // An adult must be reported to the consent service as not under age.
    EXPECT_EQ(w.consent.Last("Update")->args["tagForUnderAgeOfConsent"], false);
    EXPECT_EQ(w.sdk->SDKsessionNumber, 1);
    w.consent.AnswerUpdate();
    w.world.Step();
    ASSERT_EQ(static_cast<int>(w.ConsentForms()), 1);
    w.consent.AnswerForm();
    ASSERT_TRUE(w.StepUntilHandOver(10.0));

    EXPECT_TRUE(w.sdk->consentValue);
    EXPECT_FALSE(w.sdk->ConsentFailSafeApplied);
    // The load of the main menu stands between the age call and its answer, which shows that it
    // does not wait for the user type. The hand-over line is given without its source, so this
    // order holds for whichever source wins.
    ExpectInOrder(w.world.log(),
                  {"Native AgeSignals call sent.", "Call sent to Load Main Menu Scene.",
                   "Native Returned: VERIFIED", "User Type is Adult.", "User Play Day is 0",
                   "LoadAndShowConsentFormIfRequired", "Call Sent to Initialize Firebase Method",
                   "Calling Start Logic From ", "CanCallStartupScene from Call from Timer Logic"});
    // The fragment stops before the caller's name, so a second hand-over from another caller would
    // be counted as well.
    EXPECT_EQ(w.Count("CanCallStartupScene from"), 1u);
    EXPECT_EQ(w.Count("Consent Fail Safe Applied."), 0u);
    // Up to the hand-over the main menu is loaded and waits: progress stops at 0.9, the splash scene stays
    // active. Activating it is the ad start-up's decision.
    EXPECT_FLOAT_EQ(w.sdk->SceneSwitchasyncOperation->progress, 0.9f);
    // A held load never reports itself as done, so code waiting for isDone would wait until
    // activation is allowed.
    EXPECT_FALSE(w.sdk->SceneSwitchasyncOperation->isDone);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Splash");
    EXPECT_EQ(w.sdk->currentActiveSceneName, "Splash");
    EXPECT_TRUE(OpenAdsManager::Instance()->StartOpenAdLogic);
}

TEST(YieldraStartup, StartValuesOverrideTheLocalDocument) {
    SdkTestWorld w;
    w.world.Step();
    // The shipped document sets these; the start values win until remote configuration applies.
    EXPECT_EQ(w.sdk->adTimerInter, 1);
    EXPECT_EQ(w.sdk->maxWaitToShowOpenAd, 10.0f);
    EXPECT_EQ(w.sdk->UserReviewLevelNo, 3);
    EXPECT_FALSE(w.sdk->isTestModeEnabled);
    EXPECT_TRUE(w.sdk->EnableForceUpdate);
    // The last ad time starts at the launch time, so the interstitial time gate counts from the
    // launch and not from zero.
    EXPECT_NEAR(w.sdk->lastAdShownTime, engine::WallClock::UnixTimeNow(), 0.1);
}

// ---------------------------------------------------------------- user type

struct AgeAnswerCase {
    const char* answer;
    // The expected value of UserTypeChild, which also selects the log line the test looks for.
    bool child;
};

class AgeAnswerTable : public ::testing::TestWithParam<AgeAnswerCase> {};

TEST_P(AgeAnswerTable, MapsTheHelperAnswer) {
    SdkTestWorld w;
    w.world.Step();
    w.native.AnswerAgeSignals(GetParam().answer);
    w.world.Step(2);
    EXPECT_EQ(w.sdk->UserTypeChild, GetParam().child) << GetParam().answer;
    // The answer is logged unchanged, whatever it maps to, so the log still tells an error or an
    // odd spelling from a real adult answer.
    EXPECT_EQ(w.Count(std::string("Native Returned: ") + GetParam().answer), 1u);
    EXPECT_EQ(w.Count(GetParam().child ? "User Type is Child." : "User Type is Adult."), 1u);
    EXPECT_EQ(w.Count("Timeout"), 0u);
}

// Only the exact, case-sensitive SUPERVISED texts give a child. Errors, lower case and a trailing
// space all fall back to adult, so a change to trimming or case folding would show up here.
const AgeAnswerCase kAgeAnswers[] = {
    {"VERIFIED", false},
    {"SUPERVISED", true},
    {"SUPERVISED_APPROVAL_PENDING", true},
    {"SUPERVISED_APPROVAL_DENIED", true},
    {"UNKNOWN", false},
    {"ERROR:service unavailable", false},
    {"supervised", false},
    {"SUPERVISED ", false},
    {"", false},
};

// gtest numbers these cases. Answers with colons or spaces could not serve as test names.
INSTANTIATE_TEST_SUITE_P(Answers, AgeAnswerTable, ::testing::ValuesIn(kAgeAnswers));

struct AgeTimingCase {
    const char* name;
    std::optional<double> answerAt;  // seconds after the first frame; none: never
    const char* answer;
    bool child;
    // Whether the time-out line is expected. In that case the user is an adult whatever the helper
    // says later.
    bool timedOut;
};

class AgeTimingTable : public ::testing::TestWithParam<AgeTimingCase> {};

// An answer after 2.8 s beats the limit and makes the user a child. One after 3.5 s comes when the
// time-out has already chosen adult, and must not change that or run the start routine again.
TEST_P(AgeTimingTable, ThreeSecondLimitCompletesOnce) {
    const AgeTimingCase& c = GetParam();
    SdkTestWorld w;
    w.world.Step();
    if (c.answerAt) {
        w.world.StepSeconds(*c.answerAt);
        // The helper answers on its own thread.
        std::thread helper([&w, &c] { w.native.AnswerAgeSignals(c.answer); });
        // Joining before the next step makes the answer certain to be in place for the following
        // frame, and keeps the captured references valid for the thread's whole life.
        helper.join();
    }
    // Five more seconds carry each case past the limit, including the one without an answer, so a
    // wrong second completion would have time to appear.
    w.world.StepSeconds(5.0);
    EXPECT_EQ(w.sdk->UserTypeChild, c.child);
    EXPECT_EQ(w.Count("Timeout \u2192 Returning Adult"), c.timedOut ? 1u : 0u);
    // The start routine ran exactly once: one session, one user-type line.
    EXPECT_EQ(w.sdk->SDKsessionNumber, 1);
    // The fragment matches both the child and the adult line, so a late switch from one to the
    // other would count as two.
    EXPECT_EQ(w.Count("User Type is"), 1u);
}

const AgeTimingCase kAgeTimings[] = {
    {"AnsweredInTime", 2.8, "SUPERVISED", true, false},
    {"AnsweredLate", 3.5, "SUPERVISED", false, true},
    {"NeverAnswered", std::nullopt, "", false, true},
};

INSTANTIATE_TEST_SUITE_P(Timings, AgeTimingTable, ::testing::ValuesIn(kAgeTimings),
                         [](const auto& p) { return std::string(p.param.name); });

// The failure reason is turned into an "ERROR:" answer and takes the same route as a helper
// answer. Three frames are enough for it, so the three-second limit is not waited for.
TEST(YieldraStartup, FailedNativeCallCountsAsAnAdultAtOnce) {
    SdkTestWorld w;
    w.native.ageSignalsResult = {false, "no activity"};
    w.world.Step(3);
    EXPECT_EQ(w.Count("Native CALL FAILED \u2192 no activity"), 1u);
    EXPECT_EQ(w.Count("Native Returned: ERROR:no activity"), 1u);
    EXPECT_FALSE(w.sdk->UserTypeChild);
    EXPECT_EQ(w.sdk->SDKsessionNumber, 1);
}

// ---------------------------------------------------------------- consent

class ConsentTest : public ::testing::Test {
protected:
    // Runs the start-up of an online adult up to the consent request.
    void StartAdult() {
        w.world.Step();
        w.native.AnswerAgeSignals("VERIFIED");
        w.world.Step(2);
        // On return one consent request is pending and unanswered, which is the state the consent
        // tests start from. Each test then decides whether and when it is answered.
        ASSERT_EQ(static_cast<int>(w.ConsentUpdates()), 1);
    }
    std::size_t FirebaseStarts() { return w.Count("Call Sent to Initialize Firebase Method"); }
    // gtest builds a new fixture for each test, so no log line or pending answer carries over.
    SdkTestWorld w;
};

struct FormCase {
    const char* name;
    platform::UmpConsentStatus status;
    bool canRequestAds;
    bool formError;
    // The expected consentValue once the form has been dealt with.
    bool consent;
};

// ConsentTest already derives from the gtest base class, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class ConsentFormTable : public ConsentTest, public ::testing::WithParamInterface<FormCase> {};

TEST_P(ConsentFormTable, FormOutcomeSetsConsentAndStartsFirebase) {
    const FormCase& c = GetParam();
    StartAdult();
    // The fake's status is set while the request is still pending, so it is in place before the
    // update and the form are answered.
    w.consent.status = c.status;
    w.consent.canRequestAds = c.canRequestAds;
    w.consent.AnswerUpdate();
    w.world.Step();
    if (c.formError) {
        w.consent.AnswerForm(platform::UmpFormError{3, "form failed"});
    } else {
        w.consent.AnswerForm();
    }
    // The Firebase start follows the form answer after a short wait, so half a second of frames is
    // run before counting it.
    w.world.StepSeconds(0.5);
    EXPECT_EQ(w.sdk->consentValue, c.consent);
    EXPECT_EQ(w.Count("LoadAndShowConsentFormIfRequired"), 1u);
    EXPECT_EQ(w.world.log().Count("form failed", engine::LogLevel::Error), c.formError ? 1u : 0u);
    EXPECT_EQ(FirebaseStarts(), 1u);
}

// Consent is refused in one combination only: the status is still Required, ads can be requested
// and the form reported no error. StillRequired and AdsNotRequestable differ just in canRequestAds
// and give opposite results.
const FormCase kForms[] = {
    {"Obtained", platform::UmpConsentStatus::Obtained, true, false, true},
    {"NotRequired", platform::UmpConsentStatus::NotRequired, true, false, true},
    {"Unknown", platform::UmpConsentStatus::Unknown, true, false, true},
    {"StillRequired", platform::UmpConsentStatus::Required, true, false, false},
    {"AdsNotRequestable", platform::UmpConsentStatus::Required, false, false, true},
    {"FormError", platform::UmpConsentStatus::Required, true, true, true},
};

INSTANTIATE_TEST_SUITE_P(Forms, ConsentFormTable, ::testing::ValuesIn(kForms),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsentTest, UpdateErrorSkipsTheFormAndStartsFirebase) {
    StartAdult();
    w.consent.AnswerUpdate(platform::UmpFormError{1, "no consent config"});
    // Six seconds go beyond the five-second fail-safe, so its absence from the log shows that an
    // error answer ends the wait just as a good answer does.
    w.world.StepSeconds(6.0);
    EXPECT_EQ(static_cast<int>(w.ConsentForms()), 0);
    EXPECT_EQ(
        w.world.log().Count("Error in OnConsentInfoUpdated no consent config", engine::LogLevel::Warning),
        1u);
    EXPECT_EQ(w.Count("Consent Fail Safe Applied."), 0u);
    EXPECT_EQ(FirebaseStarts(), 1u);
    EXPECT_TRUE(w.sdk->consentValue);
}

// Brackets the limit from both sides: nothing after 4.9 s, applied by 5.1 s. Firebase must not
// start before that, because it depends on the consent decision.
TEST_F(ConsentTest, SilentServiceGetsExactlyOneFailSafeAfterFiveSeconds) {
    StartAdult();
    w.world.StepSeconds(4.9);
    EXPECT_EQ(w.Count("Consent Fail Safe Applied."), 0u);
    EXPECT_EQ(FirebaseStarts(), 0u);
    w.world.StepSeconds(0.2);
    EXPECT_EQ(w.world.log().Count("Consent Fail Safe Applied.", engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(w.sdk->ConsentFailSafeApplied);
    // A late answer is ignored: no form, no second Firebase start, consent unchanged.
    w.consent.AnswerUpdate();
    w.world.StepSeconds(10.0);
    EXPECT_EQ(static_cast<int>(w.ConsentForms()), 0);
    EXPECT_EQ(w.Count("Consent Fail Safe Applied."), 1u);
    EXPECT_EQ(FirebaseStarts(), 1u);
    EXPECT_TRUE(w.sdk->consentValue);
    EXPECT_TRUE(w.HandedOver());
}

// The form has its own five-second limit, counted from the form request and separate from the
// limit on the update. When it runs out, consent becomes true and the start-up goes on.
TEST_F(ConsentTest, SilentFormGetsItsOwnFailSafeAndConsentAsForAnUnknownStatus) {
    StartAdult();
    w.sdk->consentValue = false;  // whatever it was: an unanswered form decides nothing
    w.consent.status = platform::UmpConsentStatus::Required;
    w.consent.AnswerUpdate();
    w.world.Step();
    ASSERT_EQ(static_cast<int>(w.ConsentForms()), 1);
    w.world.StepSeconds(4.9);
    EXPECT_EQ(w.Count("Consent Form Fail Safe Applied."), 0u);
    EXPECT_EQ(FirebaseStarts(), 0u);
    w.world.StepSeconds(0.2);
    EXPECT_EQ(w.world.log().Count("Consent Form Fail Safe Applied.", engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(w.sdk->ConsentFormFailSafeApplied);
    EXPECT_TRUE(w.sdk->consentValue);
    w.world.StepSeconds(1.0);
    EXPECT_EQ(FirebaseStarts(), 1u);
    // A late form answer changes nothing.
    w.consent.canRequestAds = true;
    // Answered in time, this status with requestable ads would set consent to false, as in the
    // StillRequired case. Consent staying true therefore proves that the late answer is dropped.
    w.consent.AnswerForm();
    w.world.StepSeconds(10.0);
    EXPECT_TRUE(w.sdk->consentValue);
    EXPECT_EQ(FirebaseStarts(), 1u);
    // The two warnings differ by the word "Form", and neither text contains the other, so they are
    // counted apart.
    EXPECT_EQ(w.Count("Consent Fail Safe Applied."), 0u);
    EXPECT_TRUE(w.HandedOver());
}

TEST_F(ConsentTest, FormAnsweredInTimeStopsItsFailSafe) {
    StartAdult();
    w.consent.status = platform::UmpConsentStatus::Required;
    w.consent.canRequestAds = true;
    w.consent.AnswerUpdate();
    w.world.StepSeconds(4.0);
    w.consent.AnswerForm();
    // Four seconds before the answer and six after it add up to ten, well beyond the limit, so a
    // fail-safe left running would have fired.
    w.world.StepSeconds(6.0);
    EXPECT_EQ(w.Count("Consent Form Fail Safe Applied."), 0u);
    // The user's refusal stands. A fail-safe firing afterwards would have turned it into true.
    EXPECT_FALSE(w.sdk->consentValue);
    EXPECT_EQ(FirebaseStarts(), 1u);
}

TEST(YieldraStartup, ChildUserGetsNoConsentFormAndGoesStraightToFirebase) {
    SdkTestWorld w;
    // Switched on before the first frame so that the later false can only come from the child
    // branch.
    w.sdk->EnableByteBrew = true;
    w.world.Step();
    w.native.AnswerAgeSignals("SUPERVISED");
    w.world.StepSeconds(1.0);
    EXPECT_TRUE(w.sdk->UserTypeChild);
    EXPECT_FALSE(w.sdk->consentValue);
    EXPECT_FALSE(w.sdk->EnableByteBrew);
    EXPECT_EQ(static_cast<int>(w.ConsentUpdates()), 0);
    EXPECT_EQ(w.Count("User is Child, Consent Value False NO CMP will be shown."), 1u);
    EXPECT_EQ(w.Count("Byte Brew Disabled, User is Child."), 1u);
    EXPECT_EQ(w.Count("Call Sent to Initialize Firebase Method"), 1u);
}

// Two delays run one after the other, and each step goes 0.05 s beyond its own. The check between
// them shows that the Firebase call alone does not hand over.
TEST(YieldraStartup, OfflineAdultSkipsConsentAndHandsOverFromInternetCheck) {
    SdkTestWorld w(false);
    w.world.Step();
    w.native.AnswerAgeSignals("VERIFIED");
    w.world.Step(2);
    EXPECT_EQ(static_cast<int>(w.ConsentUpdates()), 0);
    w.world.StepSeconds(0.35);  // 0.3 s to Firebase start-up
    ASSERT_EQ(w.Count("Call Sent to Initialize Firebase Method"), 1u);
    EXPECT_FALSE(w.HandedOver());
    w.world.StepSeconds(0.55);  // 0.5 s to the hand-over
    EXPECT_TRUE(w.HandedOver());
    EXPECT_EQ(w.Count("Calling Start Logic From InternetCheck."), 1u);
    w.world.StepSeconds(10.0);
    EXPECT_EQ(w.Count("FirebaseFailed"), 0u);  // no back-up while offline
}

// ---------------------------------------------------------------- hand-over

TEST(YieldraHandOver, HappensOnceFromTheFirstScheduledCall) {
    SdkTestWorld w;
    w.world.Step();
    // Three hand-overs compete: the waiting back-up, one after 0.5 s and one after 1.0 s. The
    // earliest wins, the later scheduled call is refused with a log line, and the back-up is
    // cancelled without one.
    w.sdk->StartOpenAdBackUp();
    w.sdk->StartOpenAdLogic_cr("NormalOperation", 0.5f);
    w.sdk->StartOpenAdLogic_cr("InternetCheck", 1.0f);
    w.world.StepSeconds(8.0);
    EXPECT_TRUE(w.HandedOver());
    EXPECT_EQ(w.Count("CanCallStartupScene from Call from Timer Logic"), 1u);
    EXPECT_EQ(w.Count("Calling Start Logic From NormalOperation."), 1u);
    EXPECT_EQ(w.Count("Cannot Call StartOpenAdLogic because of the check.: Call from Timer Logic"), 1u);
    // The waiting back-up was stopped by the first hand-over.
    EXPECT_EQ(w.Count("Calling Start Logic From FirebaseFailed."), 0u);
}

// ---------------------------------------------------------------- sessions and days

TEST(YieldraSessions, CountedOncePerLaunchAndStoredAtOnce) {
    // A missing or negative stored number starts again at 1, and the largest int stays as it is,
    // since adding one would overflow.
    const struct {
        std::optional<int> stored;
        int expected;
    } cases[] = {{std::nullopt, 1},
                 {1, 2},
                 {41, 42},
                 {-3, 1},
                 {std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) {
        SdkTestWorld w;
        // The stored number has to be in place before the age answer, because the start routine
        // that counts the session runs after that answer.
        if (c.stored) engine::PlayerPrefs::SetInt("SDKsessionNumber", *c.stored);
        w.world.Step();
        w.native.AnswerAgeSignals("VERIFIED");
        w.world.Step(2);
        // A missing stored number is printed as 0 in the failure message only; the comparison does
        // not use it.
        EXPECT_EQ(w.sdk->SDKsessionNumber, c.expected) << c.stored.value_or(0);
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SDKsessionNumber"), c.expected);
        EXPECT_EQ(w.sdk->getSessionNumber(), c.expected);
    }
}

TEST(YieldraSessions, FirstLaunchWritesAnIsoDateAndPlaysDayZero) {
    SdkTestWorld w;
    // The offset is in minutes. 120 turns 10:00 UTC into the local 12:00 with "+02:00" that the
    // stored text must carry.
    w.world.SetWallClock(ruzo::test::TestWorld::kDefaultUnixSeconds, 120);
    EXPECT_EQ(w.sdk->CalculateDaysPlayingGame(), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetString("FirstSessionDate"), "2024-01-15T12:00:00+02:00");
    EXPECT_EQ(w.Count("User Play Day is 0"), 1u);
    // The same text reads back: a second launch the same day is still day 0.
    EXPECT_EQ(w.sdk->CalculateDaysPlayingGame(), 0);
}

// A row marked repaired holds a text that cannot be read as a date. It counts as day 0, logs a
// warning and is overwritten with the present time.
struct DayCase {
    const char* stored;
    int days;
    bool repaired;
};

class PlayDayTable : public ::testing::TestWithParam<DayCase> {};

// "Now" is 2024-01-15T10:00:00Z.
TEST_P(PlayDayTable, WholeDaysSinceTheFirstSession) {
    SdkTestWorld w;
    engine::PlayerPrefs::SetString("FirstSessionDate", GetParam().stored);
    EXPECT_EQ(w.sdk->CalculateDaysPlayingGame(), GetParam().days) << GetParam().stored;
    const std::string after = engine::PlayerPrefs::GetString("FirstSessionDate");
    if (GetParam().repaired) {
        EXPECT_EQ(w.world.log().Count("Exception in Day Calculation : ", engine::LogLevel::Warning), 1u);
        EXPECT_EQ(after, "2024-01-15T10:00:00Z");
    } else {
        // A readable date is never rewritten, even one in the future. Otherwise a clock set back
        // for a while would erase the player's real first day.
        EXPECT_EQ(after, GetParam().stored);
        EXPECT_EQ(w.Count("User Play Day is " + std::to_string(GetParam().days)), 1u);
    }
}

// Days are full 24-hour spans, not calendar changes: 23 hours give 0 although the date differs.
// 10:00+02:00 on 5 January is 08:00 UTC, so 10 days and 2 hours have passed and the result is 10.
// 29 February is accepted for 2020 and rejected for 2023, which had none.
const DayCase kDays[] = {
    {"2024-01-15T10:00:00Z", 0, false},
    {"2024-01-14T11:00:00Z", 0, false},  // 23 hours
    {"2024-01-14T09:00:00Z", 1, false},  // 25 hours
    {"2024-01-14T10:00:00Z", 1, false},
    {"2024-01-05T10:00:00+02:00", 10, false},  // the stored offset is honoured
    {"2023-12-15T10:00:00Z", 31, false},
    {"2020-02-29T10:00:00Z", 1416, false},
    {"2024-02-01T00:00:00Z", 0, false},  // in the future: the device clock went back
    {"01/14/2024 10:00:00", 0, true},    // a locale-dependent text
    {"garbage", 0, true},
    {"", 0, true},
    {"2023-02-29T10:00:00Z", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Dates, PlayDayTable, ::testing::ValuesIn(kDays));

// ---------------------------------------------------------------- connectivity

TEST(YieldraConnectivity, ReachabilityTable) {
    SdkTestWorld w;
    const struct {
        engine::NetworkReachability reachability;
        bool online;
    } cases[] = {{engine::NetworkReachability::NotReachable, false},
                 {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true},
                 {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true}};
    for (const auto& c : cases) {
        // Reachability is a process-wide value that is read again on each call, so a change takes
        // effect at once without a new SDK object.
        engine::Application::internetReachability = c.reachability;
        EXPECT_EQ(w.sdk->checkForInternetOnly(), c.online);
    }
}

// With the check off, being offline still returns true and logs a warning each time, while the
// time scale stays untouched.
TEST(YieldraConnectivity, OfflineWithTheCheckOffLetsTheCallerGoOn) {
    SdkTestWorld w(false);
    EXPECT_TRUE(w.sdk->checkForNoInternetDialog());
    EXPECT_TRUE(w.sdk->checkForNoInternetDialog());
    EXPECT_EQ(w.world.log().Count("No Internet Dialog is Disabled.", engine::LogLevel::Warning), 2u);
    // The "NoInternetConnection" event is sent once per process.
    EXPECT_FALSE(w.sdk->logNoInternetOnceOnly);
    // Firebase is not ready here, so an attempt to send the event shows up as this refusal. Two
    // offline checks leaving one such line prove that the second did not try.
    EXPECT_EQ(w.Count("[Firebase] Firebase is not ready for analytics logging."), 1u);
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    w.SetOnline(true);
    EXPECT_TRUE(w.sdk->checkForNoInternetDialog());
    EXPECT_EQ(w.Count("Network Aavailable."), 1u);
}

TEST(YieldraConnectivity, OfflineWithTheCheckOnBlocksWithTheDialogUntilRetry) {
    SdkTestWorld w(false);
    engine::GameObject* dialogObject = w.world.Create("NoInternetDialog");
    auto* dialog = dialogObject->AddComponent<NoInternetDialog>();
    // The dialog starts hidden, so its becoming active can only be the work of the check.
    dialogObject->SetActive(false);
    w.sdk->NoInternetDialog = dialogObject;
    w.sdk->setEnableNoInternetCheck(true);

    EXPECT_FALSE(w.sdk->checkForNoInternetDialog());
    EXPECT_TRUE(dialogObject->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.1f);
    EXPECT_EQ(w.Count("Showing Internet Dialog."), 1u);

    dialog->retry();  // still offline: the Wi-Fi settings open, the dialog stays
    EXPECT_EQ(static_cast<int>(w.native.Count("OpenWifiSettings")), 1);
    EXPECT_TRUE(dialogObject->activeSelf());

    w.SetOnline(true);
    // Once online, retry hides the dialog, puts back the time scale and goes on with the start-up.
    dialog->retry();
    EXPECT_FALSE(dialogObject->activeSelf());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    // The age request is unanswered and its three-second limit is far off, so a Firebase start
    // within 0.4 s can come only from the retry.
    w.world.StepSeconds(0.4);
    EXPECT_EQ(w.Count("Call Sent to Initialize Firebase Method"), 1u);
}

TEST(YieldraConnectivity, ToastNeedsAnActivity) {
    SdkTestWorld w;
    w.sdk->_ShowAndroidToastMessage("hello");
    // Without an activity the toast is dropped, not kept for later: only the first text reaches
    // the device.
    w.device.hasActivity = false;
    w.sdk->_ShowAndroidToastMessage("lost");
    EXPECT_EQ(w.device.toasts, (std::vector<std::string>{"hello"}));
}

// ---------------------------------------------------------------- logging

TEST(YieldraLogging, LineFormatAndTheDisabledNotice) {
    SdkTestWorld w;
    w.sdk->log("RVManager", "ready");
    EXPECT_EQ(w.Count("Yieldra: RVManager : ready"), 1u);

    w.sdk->EnableLogs = false;
    // These calls are swallowed, and the notice that logs are disabled appears once for all of
    // them rather than once per call. Warnings are still written.
    for (int i = 0; i < 5; ++i) w.sdk->log("RVManager", "quiet " + std::to_string(i));
    w.sdk->logWarning("RVManager", "still warned");
    w.sdk->log("", "quiet again");
    EXPECT_EQ(w.world.log().Count("Yieldra: All Logs are Disabled", engine::LogLevel::Warning), 1u);
    EXPECT_EQ(w.Count("quiet"), 0u);
    EXPECT_EQ(w.world.log().Count("Yieldra: RVManager : still warned", engine::LogLevel::Warning), 1u);
}

// Hidden warnings are dropped unless test mode is on. The flag is read at each call, so switching
// it affects the next message and brings back none of the earlier ones.
TEST(YieldraLogging, HiddenWarningsOnlyInTestMode) {
    SdkTestWorld w;
    w.sdk->logHiddenWarnings("MaxBanner", "hidden one");
    w.sdk->isTestModeEnabled = true;
    w.sdk->logHiddenWarnings("MaxBanner", "hidden two");
    EXPECT_EQ(w.Count("hidden one"), 0u);
    EXPECT_EQ(w.world.log().Count("Yieldra: MaxBanner : hidden two", engine::LogLevel::Warning), 1u);
}

// ---------------------------------------------------------------- facade

TEST(YieldraFacade, RequestsBeforeInitAreRefusedWithoutQuitting) {
    SdkTestWorld w;
    w.world.Step();
    int completed = 0, failed = 0, closed = 0;
    // Both rewarded requests report the refusal through their failed action, while the
    // interstitial returns false and never runs its closed action. Callers must handle the two
    // kinds differently.
    w.sdk->showRewardedVideoAds(
        Placeholders::GamePlay, "Get_On_Car", [&] { ++completed; }, [&] { ++failed; });
    w.sdk->showRVInter(
        Placeholders::GamePlay, "Cash_RV", [&] { ++completed; }, [&] { ++failed; });
    EXPECT_FALSE(w.sdk->ShowInterestitial(Placeholders::GamePlay, "Game_Pause", [&] { ++closed; }));
    w.sdk->showBigBanner(Placeholders::Menu, "Panel", 4, 6);
    w.world.Step(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(failed, 2);
    EXPECT_EQ(closed, 0);
    // One error for each of the four requests.
    EXPECT_EQ(w.world.log().Count("SDK is not Initialized", engine::LogLevel::Error), 4u);
    EXPECT_FALSE(engine::Application::isQuitting);
    // The request was still recorded for its analytics labels.
    EXPECT_EQ(w.sdk->RV_subPlaceholder, "Get_On_Car");
    EXPECT_EQ(w.sdk->Placeholder_Inter, Placeholders::GamePlay);
}

// The first call fixes the banner positions at 3 and 2. The second, with 1 and 7, changes nothing
// and does not run the callback again.
TEST(YieldraFacade, InitOpensTheFacadeOnce) {
    SdkTestWorld w;
    w.world.Step();
    int callbacks = 0;
    w.sdk->setSDKInitCallback([&] { ++callbacks; });
    w.sdk->initYieldra(3, 2, false);
    w.sdk->initYieldra(1, 7, true);
    EXPECT_TRUE(w.sdk->isSDKInitialized());
    EXPECT_TRUE(w.sdk->SDKInitCallSent);
    EXPECT_EQ(w.sdk->AdmobBannerPosition, 3);
    EXPECT_EQ(w.sdk->MaxBannerPosition, 2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(w.Count("SDK VERSION: Yieldra_7.1S"), 1u);
}

TEST(YieldraFacade, InterstitialTimeGate) {
    SdkTestWorld w;
    w.sdk->adTimerInter = 30;
    const double now = engine::WallClock::UnixTimeNow();
    // Half a second on either side of the 30-second interval: 29.5 s since the last ad is refused,
    // 30.5 s is allowed.
    w.sdk->lastAdShownTime = now - 29.5;
    EXPECT_FALSE(w.sdk->canShowInterBecauseOfTimeCheck());
    w.sdk->lastAdShownTime = now - 30.5;
    EXPECT_TRUE(w.sdk->canShowInterBecauseOfTimeCheck());
    EXPECT_EQ(w.Count(" So Returning: True"), 1u);
    // Only zero is raised to 1 when read. Negative values come back unchanged, so -5 stays -5.
    for (const auto& [raw, read] : {std::pair{0, 1}, {1, 1}, {30, 30}, {-5, -5}}) {
        w.sdk->adTimerInter = raw;
        EXPECT_EQ(w.sdk->getadTimerInter(), read);
    }
}

TEST(YieldraFacade, AdBreakCallbackTimer) {
    // With a 10-second timer, 34.9 s contain the calls at 10, 20 and 30 s: three when repeating,
    // one when once is set, none when ad breaks are disabled.
    const struct {
        bool enabled;
        bool once;
        int calls;
    } cases[] = {{false, false, 0}, {true, true, 1}, {true, false, 3}};
    for (const auto& c : cases) {
        SdkTestWorld w;
        w.world.Step();
        w.sdk->EnableAdBreak = c.enabled;
        w.sdk->AdBreakTimer = 10;
        engine::Time::timeScale = 0.0f;  // real time: the timer runs on while the game is paused
        int calls = 0;
        w.sdk->setAdBreakCallBack([&calls] { ++calls; }, c.once);
        w.world.StepSeconds(9.9);
        EXPECT_EQ(calls, 0);
        w.world.StepSeconds(25.0);  // 34.9 s in all
        EXPECT_EQ(calls, c.calls) << "enabled " << c.enabled << " once " << c.once;
        w.sdk->stopAdBreakLogic();
        w.world.StepSeconds(30.0);
        EXPECT_EQ(calls, c.calls);
        // Stopping reports a stopped coroutine even if its single call has already been made. The
        // other text appears only if the timer was never started.
        EXPECT_EQ(w.Count(c.enabled ? "AdBreak Coroutine Stopped."
                                    : "AdBreak Coroutine is Null so there is nothing to Stop."),
                  1u);
    }
}

TEST(YieldraFacade, MainMenuActivationKeepsTheSdkObjects) {
    SdkTestWorld w;
    w.world.Step();
    // Releases the load held since the first frame. The scene becomes active in the frames that
    // follow, not inside this call.
    w.sdk->setMainmenuScene("Test");
    EXPECT_EQ(w.Count("Call sent to Show MainMenu from Test"), 1u);
    w.world.StepSeconds(1.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    // Fatal on purpose: the lines below use the pointer, which would dangle if the scene change
    // had destroyed the object.
    ASSERT_EQ(Yieldra::Current(), w.sdk);  // survived the load
    EXPECT_EQ(w.sdk->currentActiveSceneName, "MainMenu");
    EXPECT_NE(MainThreadDispatcher::Instance(), nullptr);
    EXPECT_NE(OpenAdsManager::Instance(), nullptr);
    w.sdk->setMainmenuScene("Again");  // already there: nothing happens
    EXPECT_EQ(w.Count("from Again"), 0u);
}

// No frame has run, so the held load does not exist yet. The request then ends in a warning that
// names the caller.
TEST(YieldraFacade, MainMenuWithoutAPendingLoadIsAWarning) {
    SdkTestWorld w;
    w.sdk->setMainmenuScene("Early");
    EXPECT_EQ(w.world.log().Count("Setting Main Menu Error : SceneSwitchasyncOperation is Null from Early",
                                  engine::LogLevel::Warning),
              1u);
}

// Each row breaks one condition: connection, switch in the document, or first allowed session (3
// against 2). The request must end there with its own warning.
TEST(YieldraFacade, BannerRequestChecks) {
    const struct {
        const char* document;
        bool online;
        int session;
        const char* warning;
    } cases[] = {
        {R"({"BannerAds":{"SimpleBanner":{"Enabled":true,"Network":2}}})", false, 1,
         "No Internet to Show Banner Ads"},
        {R"({"BannerAds":{"SimpleBanner":{"Enabled":false,"Network":2}}})", true, 1,
         "Banners are Disabled from Json"},
        {R"({"BannerAds":{"SimpleBanner":{"Enabled":true,"StartFromSession":3}}})", true, 2,
         "Banners Cannot be Shown Due to Session Number.3/2"},
    };
    for (const auto& c : cases) {
        SdkTestWorld w(c.online);
        std::string doc = c.document;
        // Trailing spaces are valid JSON and bring each document to 80 characters. Documents added
        // to the table must not be longer, because the subtraction is unsigned and would wrap.
        doc.append(80 - doc.size(), ' ');
        ASSERT_TRUE(PlaceholderReader::Instance().setRemoteJson(doc));
        w.sdk->SDKsessionNumber = c.session;
        w.sdk->ShowBanner(Placeholders::Menu, "Main_Menu_Banner", platform::AdmobAdSize::Banner(), 3, 2,
                          false);
        EXPECT_EQ(w.world.log().Count(c.warning, engine::LogLevel::Warning), 1u) << c.warning;
        EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);  // nothing queued for the networks
    }
}

TEST(YieldraFacade, RewardedRequestOfflineWithTheDialogRunsTheFailedActionOnce) {
    SdkTestWorld w(false);
    w.world.Step();
    // Set by hand to get past the initialization check, so that the missing connection is what
    // stops the request.
    w.sdk->AdsSDKInitialized = true;
    w.sdk->setEnableNoInternetCheck(true);
    int completed = 0, failed = 0;
    w.sdk->showRewardedVideoAds(
        Placeholders::GamePlay, "Cash_RV", [&] { ++completed; }, [&] { ++failed; });
    w.world.Step(2);
    EXPECT_EQ(completed, 0);
    // Exactly one failure, so a caller that resumes the game in this action does not resume it
    // twice.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(
        w.device.toasts,
        (std::vector<std::string>{"Rewarded Videos are Not Available. Check your internet connection."}));
}

// ---------------------------------------------------------------- focus

TEST(YieldraFocus, FirstNotificationOnlyCountsAndOfflineChangesAreIgnored) {
    SdkTestWorld w;
    w.world.Step();
    // Clears the start-up lines so that the counts below cover focus changes only.
    w.world.log().Clear();
    engine::Application::SetFocus(false);
    w.world.Step();
    // The first notification raises the counter and logs nothing, even though it reports a loss of
    // focus.
    EXPECT_EQ(w.sdk->FocusCounter, 1);
    EXPECT_EQ(w.Count("Bckground"), 0u);
    engine::Application::SetFocus(true);
    w.world.Step();
    EXPECT_EQ(w.Count("The App is No Longer in Bckground"), 1u);
    w.SetOnline(false);
    engine::Application::SetFocus(false);
    w.world.Step();
    engine::Application::SetFocus(true);
    w.world.Step();
    // Still the one line from the online return: neither of the two offline changes added another.
    EXPECT_EQ(w.Count("Bckground"), 1u);
}

TEST(YieldraFocus, PausedOpenAdsAreReleasedEightSecondsAfterTheReturn) {
    SdkTestWorld w;
    w.world.Step();
    // Makes the next notification count as a later one, since the first is only counted and would
    // not reach the open-ad logic.
    w.sdk->FocusCounter = 1;
    w.sdk->pauseOpenAdsTemporarily();
    w.sdk->OnApplicationFocus(true);
    EXPECT_EQ(w.world.log().Count("Cannot Show Open Ads because they are Temporarily Disabled.",
                                  engine::LogLevel::Warning),
              1u);
    // Checks both sides of the eight-second delay: still paused after 7.9 s, released by 8.1 s.
    w.world.StepSeconds(7.9);
    EXPECT_TRUE(w.sdk->pauseOpenAds);
    w.world.StepSeconds(0.2);
    EXPECT_FALSE(w.sdk->pauseOpenAds);
    // A release with no delay cancels a pending one and keeps the pause.
    w.sdk->pauseOpenAdsTemporarily();
    w.sdk->enableOpenAdsWhichWereTemporarilyPaused(2.0f);
    // The zero delay removes the release due after 2 s, so the pause still holds at 3 s. It does
    // not mean "release now".
    w.sdk->enableOpenAdsWhichWereTemporarilyPaused(0.0f);
    w.world.StepSeconds(3.0);
    EXPECT_TRUE(w.sdk->pauseOpenAds);
}

}  // namespace
