// The level rule that decides when to ask for a rating, and the store's review flow: preload, launch, the
// app-open pause around it, and when the review counts as given.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "sdk/store/RateUsDialogBuilder.h"

namespace storetest {
namespace {

using platform::ReviewErrorCode;

// Checks the rule that decides when to ask for a rating, then the store's review flow behind it.
// loadData() requests a ticket, the fake's answer delivers it, showing the prompt spends it, and
// the launch's answer decides the event and whether a review is recorded. ShowRateUsDialog exists
// twice: the SDK object's takes a level and applies the rule, while the review manager's goes
// directly to the store. Reviewed() reads the stored preference itself, with 0 for a missing key,
// and StoreWorld empties the preferences, so each test starts unreviewed.
int Reviewed() {
    return engine::PlayerPrefs::GetInt("userhasreviewed", 0);
}

// The fields from enabled to level are the inputs, the rest the expected results. In the rows, a
// refusal shows neither dialog, and an acceptance shows exactly one, with bypass choosing the
// store's prompt over the custom dialog.
struct GateCase {
    const char* label;
    bool enabled;
    bool reviewedBefore;
    bool poorDevice;
    bool bypass;
    int level;
    bool expected;
    bool dialogShown;
    bool playPromptLaunched;
    const char* logLine;
};

class LevelRule : public ::testing::TestWithParam<GateCase> {};

TEST_P(LevelRule, AsksOnlyAtTheExactLevelWhileEnabledAndNotYetReviewed) {
    const GateCase& c = GetParam();
    StoreWorld w;
    w.sdk->RateUsDialog = RateUsDialogBuilder::Build(w.world.scene(), *w.sdkObject);
    // The rows ask at levels 2, 3 and 4 against this 3, which shows that the rule tests for
    // equality and not for having reached the level.
    w.sdk->UserReviewLevelNo = 3;
    w.sdk->byPassCutomRateUsDialog = c.bypass;
    w.reviewManager->EnableInAppReview = c.enabled;
    if (c.reviewedBefore) w.sdk->setUserReviewValue(1);
    if (c.poorDevice) {
        FirebaseManager::Instance().DisableSDKOnLowMemory = true;
        FirebaseManager::Instance().SetPoorDeviceProbe([] { return true; });
    }
    // Gives the StraightToTheStore row a ticket to launch. In the CustomDialog row the ticket must
    // stay unspent.
    w.reviewManager->loadData();
    w.review.AnswerRequest();

    EXPECT_EQ(w.sdk->ShowRateUsDialog(c.level), c.expected);
    EXPECT_EQ(w.sdk->RateUsDialog->activeSelf(), c.dialogShown);
    EXPECT_EQ(w.review.Count("LaunchReviewFlow"), c.playPromptLaunched ? 1u : 0u);
    EXPECT_EQ(w.Count(c.logLine), 1u) << c.logLine;
    // Clears the probe for the tests that follow; the checks above do not end the test on failure.
    FirebaseManager::Instance().SetPoorDeviceProbe(nullptr);
}

// The level messages end in the level asked and the level required, so asking at 2 gives "2/3".
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelRule,
    ::testing::Values(GateCase{"Disabled", false, false, false, false, 3, false, false, false,
                               "Review System is Disabled."},
                      GateCase{"AlreadyReviewed", true, true, false, false, 3, false, false, false,
                               "Cannot Show Review, Already done by User."},
                      GateCase{"PoorDevice", true, false, true, false, 3, false, false, false,
                               "Device Quality Poor : SDK Working Stopped."},
                      GateCase{"EarlierLevel", true, false, false, false, 2, false, false, false,
                               "Level Not Matched.Rating Dialog will not be shown.2/3"},
                      GateCase{"LaterLevel", true, false, false, false, 4, false, false, false,
                               "Level Not Matched.Rating Dialog will not be shown.4/3"},
                      GateCase{"CustomDialog", true, false, false, false, 3, true, true, false,
                               "Level Matched.Trying to Show Rating Dialog"},
                      GateCase{"StraightToTheStore", true, false, false, true, 3, true, false, true,
                               "Level Matched.Trying to Show Rating Dialog"}),
    [](const ::testing::TestParamInfo<GateCase>& p) { return std::string(p.param.label); });

// One run of the store's flow. An empty request and a failed one both leave the manager without a
// ticket, so neither launches; a null event means that none may be sent.
struct FlowCase {
    const char* label;
    std::optional<ReviewErrorCode> request;  // empty: never preloaded
    ReviewErrorCode launch;
    bool launched;  // ShowRateUsDialog's answer
    const char* event;
    bool recorded;
    const char* logLine;
};

class ReviewFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ReviewFlow, ReportsTheLaunchAndRecordsTheReviewOnlyWhenTheStoreShowedIt) {
    const FlowCase& c = GetParam();
    StoreWorld w;
    w.reviewManager->EnableInAppReview = true;
    if (c.request) {
        w.reviewManager->loadData();
        EXPECT_EQ(w.review.Count("RequestReviewFlow"), 1u);
        w.review.AnswerRequest(*c.request);
    }

    // The return value says that a launch was made, not that it succeeded: the LaunchFailed row
    // expects true here and learns of the error only from the answer below.
    EXPECT_EQ(w.reviewManager->ShowRateUsDialog(), c.launched);
    EXPECT_TRUE(w.sdk->pauseOpenAds);  // paused for the store's screen either way
    w.review.AnswerLaunch(c.launch);
    // Sent() takes a std::string, which must not be built from a null pointer, so "-" takes its
    // place. No event has that name, so both sides are false.
    EXPECT_EQ(w.Sent(c.event ? c.event : "-"), c.event != nullptr);
    EXPECT_EQ(Reviewed(), c.recorded ? 1 : 0);
    EXPECT_EQ(w.Count(c.logLine), 1u) << c.logLine;
    // A launch releases app-open ads 8 s later; a prompt that never launched leaves them paused until the
    // game's next return from the background.
    w.world.StepSeconds(8.2);
    // The release depends on the launch and not on its outcome, so LaunchFailed frees the ads as
    // Shown does.
    EXPECT_EQ(w.sdk->pauseOpenAds, !c.launched);

    // A ticket serves one prompt: the next one needs a new preload, and none is made.
    w.firebase.events.clear();
    EXPECT_FALSE(w.reviewManager->ShowRateUsDialog());
    EXPECT_EQ(w.review.Count("LaunchReviewFlow"), c.launched ? 1u : 0u);
    // Where the first call launched, only the second finds no ticket, giving one message;
    // otherwise both calls find none, giving two.
    EXPECT_EQ(
        w.Count("Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown once."),
        c.launched ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReviewFlow,
    ::testing::Values(FlowCase{"Shown", ReviewErrorCode::NoError, ReviewErrorCode::NoError, true,
                               "inAppReviewDialogShown", true, "inAppReviewDialog Showing"},
                      FlowCase{"LaunchFailed", ReviewErrorCode::NoError, ReviewErrorCode::InternalError, true,
                               "inAppReviewDialogFailed", false,
                               "inAppReviewDialog Error While Showing..: InternalError"},
                      FlowCase{"PreloadFailed", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError,
                               false, nullptr, false,
                               "inAppReviewDialog Error While Loading.: PlayStoreNotFound"},
                      FlowCase{"NeverPreloaded", std::nullopt, ReviewErrorCode::NoError, false, nullptr,
                               false, "Review Manager is Null or _playReviewInfo is Null"}),
    [](const ::testing::TestParamInfo<FlowCase>& p) { return std::string(p.param.label); });

// The switch is not set here, so the test relies on it being off by default. The message is
// expected twice, once from loadData() and once from the attempt to show. Ads stay unpaused,
// unlike with the switch on, where even an attempt without a ticket pauses them.
TEST(ReviewSwitch, OffNeitherPreloadsNorPromptsNorPausesAds) {
    StoreWorld w;
    w.reviewManager->loadData();
    EXPECT_FALSE(w.reviewManager->ShowRateUsDialog());
    EXPECT_EQ(w.review.Count("RequestReviewFlow"), 0u);
    EXPECT_FALSE(w.sdk->pauseOpenAds);
    EXPECT_EQ(w.Count("Cannot Show inApp Review its Disabled."), 2u);
}

}  // namespace
}  // namespace storetest
