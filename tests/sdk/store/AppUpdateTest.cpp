// The flexible in-app update: when the facade starts it, and each outcome of the check, the start and the
// completion, with the app-open pause around it.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "StoreWorld.h"

namespace storetest {
namespace {

using platform::AppUpdateErrorCode;
using platform::AppUpdateInfo;
using platform::AppUpdateStatus;
using platform::UpdateAvailability;

// Drives the flexible update flow through the SDK object against a recording update service, from
// the start-up gate to the store's restart request. The routine waits at each request, so a test
// answers the info request, steps the world, finishes the start request and steps again before it
// reads the calls and log lines. Each answer settles a request that the routine must already have
// made, so that order matters. Available() is the offered update; its defaults, 4 days and
// priority 5, are the numbers the Downloaded case expects in its log line.
AppUpdateInfo Available(int staleness = 4, int priority = 5) {
    AppUpdateInfo info;
    info.availability = UpdateAvailability::UpdateAvailable;
    info.availableVersionCode = 2;
    info.clientVersionStalenessDays = staleness;
    info.updatePriority = priority;
    return info;
}

// The first row meets every condition, and each later row breaks one of them: the force switch,
// the device quality or the platform.
TEST(AppUpdateStart, TheFacadeChecksOnAndroidWhenForcedAndTheDeviceIsNotPoor) {
    struct Case {
        const char* label;
        engine::RuntimePlatform platform;
        bool forceUpdate;
        bool poor;
        bool preload;
        bool check;
    };
    const Case cases[] = {
        {"android", engine::RuntimePlatform::Android, true, false, true, true},
        {"not forced", engine::RuntimePlatform::Android, false, false, true, false},
        {"poor device", engine::RuntimePlatform::Android, true, true, true, false},
        {"desktop", engine::RuntimePlatform::LinuxPlayer, true, false, false, false},
    };
    for (const Case& c : cases) {
        // A new StoreWorld per row resets the SDK singletons, so one row's switches cannot leak
        // into the next. Its constructor sets the platform to Android, so the row's own platform
        // has to be assigned after it.
        StoreWorld w;
        engine::Application::platform = c.platform;
        w.reviewManager->EnableInAppReview = true;
        w.sdk->EnableForceUpdate = c.forceUpdate;
        if (c.poor) {
            FirebaseManager::Instance().DisableSDKOnLowMemory = true;
            FirebaseManager::Instance().SetPoorDeviceProbe([] { return true; });
        }
        w.sdk->initYieldra(3, 2, false);
        // Counting the review preload beside the update check shows that the two have separate
        // gates: the "not forced" and "poor device" rows expect one preload and no check, while
        // "desktop" expects neither.
        EXPECT_EQ(w.review.Count("RequestReviewFlow"), c.preload ? 1u : 0u) << c.label;
        EXPECT_EQ(w.update.Count("GetAppUpdateInfo"), c.check ? 1u : 0u) << c.label;
        // A skipped check must not hold up start-up, so every row expects the ads SDK to be
        // initialized.
        EXPECT_TRUE(w.sdk->AdsSDKInitialized) << c.label;
        // Removes the probe so that later tests do not see a poor device. The checks above are
        // EXPECTs, which do not leave the test, so this line is reached even when one fails.
        FirebaseManager::Instance().SetPoorDeviceProbe(nullptr);
    }
}

// One path through the flow. An empty info goes with a failed check, and startEnd decides both
// whether StartUpdate is expected and how it ends.
struct FlowCase {
    const char* label;
    std::optional<AppUpdateInfo> info;
    AppUpdateErrorCode checkError;
    std::optional<AppUpdateStatus> startEnd;  // how the start finishes; empty: never started
    AppUpdateErrorCode startError;
    bool completed;
    const char* logLine;
};

class UpdateFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(UpdateFlow, EachOutcomeEndsTheFlowWithItsOwnReport) {
    const FlowCase& c = GetParam();
    StoreWorld w;
    w.sdk->startCheckingForAnUpdate();
    w.sdk->startCheckingForAnUpdate();  // one flow at a time
    // Asserted because the answer below needs exactly one outstanding request.
    ASSERT_EQ(w.update.Count("GetAppUpdateInfo"), 1u);
    w.update.AnswerInfo(c.info, c.checkError);
    w.world.Step(2);

    EXPECT_EQ(w.update.Count("StartUpdate"), c.startEnd ? 1u : 0u);
    // Guards the block, since without a start there is no StartUpdate record to read and no
    // startEnd value to dereference.
    if (c.startEnd) {
        const auto start = w.update.Last("StartUpdate");
        EXPECT_EQ(start->args["flexible"], true);
        EXPECT_EQ(start->args["allowAssetPackDeletion"], false);
        EXPECT_TRUE(w.sdk->pauseOpenAds) << "app-open ads wait while the store updates";
        // Five frames with the start still open would expose a routine that completes too early.
        w.world.Step(5);
        EXPECT_EQ(w.update.Count("CompleteUpdate"), 0u) << "the routine waits for the start to finish";
        w.update.lastRequest->Finish(*c.startEnd, c.startError);
        w.world.Step(2);
    }
    EXPECT_EQ(w.update.Count("CompleteUpdate"), c.completed ? 1u : 0u);
    EXPECT_EQ(w.Count(c.logLine), 1u) << c.logLine;
    EXPECT_EQ(w.Count("App Update Finished."), c.completed ? 1u : 0u);
    // The extra 0.2 s carries the clock clearly past the 8 s release.
    w.world.StepSeconds(8.2);
    EXPECT_FALSE(w.sdk->pauseOpenAds) << "the pause is released after 8 s whatever the outcome";
    EXPECT_FALSE(w.sdk->CR_CheckForUpdate.running());
}

// The lambda turns each label into part of the test's name, so labels must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateFlow,
    ::testing::Values(
        FlowCase{"CheckFailed", std::nullopt, AppUpdateErrorCode::ErrorApiNotAvailable, std::nullopt,
                 AppUpdateErrorCode::NoError, false,
                 "App Update Check Failed with Error: ErrorApiNotAvailable"},
        FlowCase{"NoUpdate", AppUpdateInfo{UpdateAvailability::UpdateNotAvailable, 0, -1, 0},
                 AppUpdateErrorCode::NoError, std::nullopt, AppUpdateErrorCode::NoError, false,
                 "No App Update Available."},
        FlowCase{"StartFailed", Available(), AppUpdateErrorCode::NoError, AppUpdateStatus::Failed,
                 AppUpdateErrorCode::ErrorInstallNotAllowed, false,
                 "App Update Failed with Error: ErrorInstallNotAllowed (status Failed)"},
        FlowCase{"UserCancelled", Available(), AppUpdateErrorCode::NoError, AppUpdateStatus::Canceled,
                 AppUpdateErrorCode::ErrorUserCanceled, false,
                 "App Update Failed with Error: ErrorUserCanceled (status Canceled)"},
        FlowCase{
            "Downloaded", Available(), AppUpdateErrorCode::NoError, AppUpdateStatus::Downloaded,
            AppUpdateErrorCode::NoError, true,
            "App Update Check is Successful.Starting Update Logic with Staneless Days: 4 and Priroty: 5"}),
    [](const ::testing::TestParamInfo<FlowCase>& p) { return std::string(p.param.label); });

// Both runs share the path up to a finished download and differ only in what the store does with
// CompleteUpdate. Zero staleness and zero priority also show that neither value holds the update
// back.
TEST(UpdateCompletion, AFailedInstallIsReportedAndASuccessfulOneIsTheStoresRestart) {
    for (bool installs : {false, true}) {
        StoreWorld w;
        w.sdk->startCheckingForAnUpdate();
        w.update.AnswerInfo(Available(0, 0));
        w.world.Step(2);
        w.update.lastRequest->Finish(AppUpdateStatus::Downloaded, AppUpdateErrorCode::NoError);
        w.world.Step(2);
        ASSERT_EQ(w.update.Count("CompleteUpdate"), 1u);
        if (installs) {
            w.update.restartRequested.Invoke();
        } else {
            w.update.FailCompletion(AppUpdateErrorCode::ErrorInstallUnavailable);
        }
        // Each message is checked in both runs, so a report of success alongside a failure, or the
        // reverse, would be caught.
        EXPECT_EQ(w.Count("Update Failed with Error: ErrorInstallUnavailable"), installs ? 0u : 1u);
        EXPECT_EQ(w.Count("App Update Installed. The store restarts the game."), installs ? 1u : 0u);
    }
}

}  // namespace
}  // namespace storetest
