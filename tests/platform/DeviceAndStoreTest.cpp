// Device readings, the native helper, the store flows and the scenario's timeline of reachability and focus.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/platform/SimulationHarness.h"

namespace platform {
namespace {

using testing::SimulationHarness;

// One scenario with the readings it should give. An empty optional means the reading yields no
// value at all, which differs from a reading of zero.
struct ReadingCase {
    const char* name;
    const char* scenario;
    // Expected both for HasCurrentActivity and for the ok result of the three native helper calls,
    // since each of them needs an activity.
    bool activity;
    std::optional<std::int64_t> availableMB;
    // Tenths of a degree Celsius: 36.6 in the scenario is read as 366.
    std::optional<int> temperatureTenths;
    // A fraction from 0 to 1, or -1 where the device has no battery reading, as in the desktop
    // case.
    float battery;
    BatteryStatus status;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.name;
}

// Fields left out of a scenario show the defaults: 2500 MB free, 30.0 degrees (300 tenths) and a
// battery at 0.8. With failReadings only memory and temperature go missing; the battery level and
// status are still reported. A full battery on the charger counts as Full, not Charging.
const ReadingCase kReadings[] = {
    {"Android", R"({"device": {"freeMemoryMB": 1500, "temperatureC": 36.6, "batteryLevel": 0.5}})", true,
     1500, 366, 0.5f, BatteryStatus::Discharging},
    {"ChargingFull", R"({"device": {"batteryLevel": 1.0, "charging": true}})", true, 2500, 300, 1.0f,
     BatteryStatus::Full},
    {"FailedReadings", R"({"device": {"failReadings": true, "charging": true}})", true, std::nullopt,
     std::nullopt, 0.8f, BatteryStatus::Charging},
    {"Desktop", R"({"device": {"platform": "linux"}})", false, std::nullopt, std::nullopt, -1.0f,
     BatteryStatus::Unknown},
};

class DeviceReadings : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(DeviceReadings, FollowTheScenario) {
    const ReadingCase& c = GetParam();
    SimulationHarness h(c.scenario);
    auto& d = h.platform().device();
    EXPECT_EQ(d.HasCurrentActivity(), c.activity);
    auto available = d.GetAvailableMemoryBytes();
    EXPECT_EQ(available.has_value(), c.availableMB.has_value());
    // Presence was compared just above, so a mismatch has already failed there; this guard keeps
    // either empty optional from being dereferenced.
    if (available && c.availableMB) {
        EXPECT_EQ(*available / (1024 * 1024), *c.availableMB);
    }
    EXPECT_EQ(d.GetBatteryTemperatureTenths(), c.temperatureTenths);
    EXPECT_FLOAT_EQ(d.BatteryLevel(), c.battery);
    EXPECT_EQ(d.GetBatteryStatus(), c.status);
    EXPECT_EQ(h.platform().native().OpenWifiSettings().ok, c.activity);
    EXPECT_EQ(h.platform().native().IgniteQualityHelper().ok, c.activity);
    EXPECT_EQ(h.platform().native().CheckAgeSignals([](const std::string&) {}).ok, c.activity);
}

INSTANTIATE_TEST_SUITE_P(Platform, DeviceReadings, ::testing::ValuesIn(kReadings),
                         [](const ::testing::TestParamInfo<ReadingCase>& param) {
                             // The name becomes part of the test's name, so each case needs a
                             // unique one made of letters and digits.
                             return std::string(param.param.name);
                         });

TEST(Device, TimelineChangesReadingsAndRaisesLowMemoryOnTheMainThread) {
    SimulationHarness h(R"({"device": {"freeMemoryMB": 2500, "lowMemoryAt": [3.0],
                                       "changes": [{"at": 2.0, "freeMemoryMB": 450, "batteryLevel": 0.15}]}})");
    auto& d = h.platform().device();
    int lowMemory = 0;
    bool onMain = false;
    d.AddLowMemoryListener([&] {
        ++lowMemory;
        onMain = h.runtime().IsMainThread();
    });
    // The steps bracket the scripted moments: 1.9 s is just before the change at 2.0, 2.1 s just
    // after it, and 4.1 s is past the low-memory notice at 3.0. The count is still 0 at 2.1 s, so
    // a drop to 450 MB does not raise the notice by itself.
    h.RunFor(1.9);
    EXPECT_EQ(*d.GetAvailableMemoryBytes() / (1024 * 1024), 2500);
    h.RunFor(0.2);
    EXPECT_EQ(*d.GetAvailableMemoryBytes() / (1024 * 1024), 450);
    EXPECT_FLOAT_EQ(d.BatteryLevel(), 0.15f);
    EXPECT_EQ(lowMemory, 0);
    h.RunFor(2.0);
    EXPECT_EQ(lowMemory, 1);
    EXPECT_TRUE(onMain);
}

TEST(Device, ToastsStayUpForTheirLengthAndNeedAnActivity) {
    SimulationHarness android;
    android.platform().device().ShowToast("Rewarded Videos are Not Available.", 0);
    ASSERT_TRUE(android.platform().device().CurrentToast());
    EXPECT_EQ(android.platform().device().CurrentToast()->message, "Rewarded Videos are Not Available.");
    // A toast of length 0 is gone by 2.1 seconds.
    android.RunFor(2.1);
    EXPECT_FALSE(android.platform().device().CurrentToast());

    // The linux platform has no activity, so the toast is dropped without an error.
    SimulationHarness desktop(R"({"device": {"platform": "linux"}})");
    desktop.platform().device().ShowToast("hello", 0);
    EXPECT_FALSE(desktop.platform().device().CurrentToast());
}

TEST(Device, OpeningTheWifiSettingsLeavesTheGameForAWhile) {
    SimulationHarness h;
    ASSERT_TRUE(h.platform().native().OpenWifiSettings().ok);
    // The focus is checked only after a frame has run, as the settings screen takes it on the
    // platform's next step.
    h.Step();
    EXPECT_FALSE(h.runtime().app().focused());
    h.RunFor(2.1);
    EXPECT_TRUE(h.runtime().app().focused());
}

// An update script with the expected end of its two stages: the start request first, then
// completing the update.
struct UpdateCase {
    const char* name;
    const char* scenario;
    AppUpdateStatus startStatus;
    AppUpdateErrorCode startError;
    bool restarts;
    // Compared only when restarts is false; a successful completion reports no error code, so the
    // value in such a row is not used.
    AppUpdateErrorCode completeError;
};

void PrintTo(const UpdateCase& c, std::ostream* os) {
    *os << c.name;
}

// The two cases that never finish a download both end with ErrorDownloadNotPresent, since
// completing needs a downloaded update. InstallRefused downloads normally and fails only at the
// second stage.
const UpdateCase kUpdates[] = {
    {"AvailableInstallsAndRestarts", R"({"update": {"available": true, "downloadSeconds": 2}})",
     AppUpdateStatus::Downloaded, AppUpdateErrorCode::NoError, true, AppUpdateErrorCode::NoError},
    {"NotAvailable", R"({"update": {"available": false}})", AppUpdateStatus::Failed,
     AppUpdateErrorCode::ErrorUpdateUnavailable, false, AppUpdateErrorCode::ErrorDownloadNotPresent},
    {"UserCancels", R"({"update": {"available": true, "start": "ErrorUserCanceled"}})",
     AppUpdateStatus::Canceled, AppUpdateErrorCode::ErrorUserCanceled, false,
     AppUpdateErrorCode::ErrorDownloadNotPresent},
    {"InstallRefused", R"({"update": {"available": true, "complete": "ErrorInstallNotAllowed"}})",
     AppUpdateStatus::Downloaded, AppUpdateErrorCode::NoError, false,
     AppUpdateErrorCode::ErrorInstallNotAllowed},
};

class UpdateFlow : public ::testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateFlow, StartsCompletesOrFailsAsScripted) {
    const UpdateCase& c = GetParam();
    SimulationHarness h(c.scenario);
    auto& u = h.platform().update();
    int restarts = 0;
    u.restartRequested.Add([&] { ++restarts; });
    std::optional<AppUpdateInfo> info;
    u.GetAppUpdateInfo([&](const auto& i, AppUpdateErrorCode) { info = i; });
    h.RunFor(1.0);
    // The answer arrives through a callback while time runs. It must come in the unavailable case
    // too, because StartUpdate is given this info and is the call expected to report the failure.
    ASSERT_TRUE(info);
    auto request = u.StartUpdate(*info, AppUpdateOptions{});
    EXPECT_FALSE(request->IsDone());
    // The cap of 640 frames turns a request that never finishes into a failed assertion instead of
    // an endless loop.
    for (int frame = 0; frame < 64 * 10 && !request->IsDone(); ++frame) h.Step();
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Status(), c.startStatus);
    EXPECT_EQ(request->Error(), c.startError);

    std::optional<AppUpdateErrorCode> failed;
    // The callback reports failures only. Success shows as a restart request, so in each case
    // exactly one of the two signals is expected.
    u.CompleteUpdate([&](AppUpdateErrorCode e) { failed = e; });
    h.RunFor(1.0);
    EXPECT_EQ(restarts, c.restarts ? 1 : 0);
    EXPECT_EQ(failed.has_value(), !c.restarts);
    if (failed) {
        EXPECT_EQ(*failed, c.completeError);
    }
}

INSTANTIATE_TEST_SUITE_P(Platform, UpdateFlow, ::testing::ValuesIn(kUpdates),
                         [](const ::testing::TestParamInfo<UpdateCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(Review, ATicketServesOneLaunch) {
    SimulationHarness h;
    auto& review = h.platform().review();
    std::optional<PlayReviewInfo> ticket;
    review.RequestReviewFlow([&](const auto& info, ReviewErrorCode) { ticket = info; });
    h.RunFor(1.0);
    ASSERT_TRUE(ticket);
    std::vector<ReviewErrorCode> launches;
    // Both launches use the same ticket, and the list keeps the answers in the order they arrive.
    // The refusal is expected ahead of the success, so a finished review flow takes longer to
    // answer than a rejected one.
    review.LaunchReviewFlow(*ticket, [&](ReviewErrorCode e) { launches.push_back(e); });
    review.LaunchReviewFlow(*ticket, [&](ReviewErrorCode e) { launches.push_back(e); });
    h.RunFor(2.0);
    EXPECT_EQ(launches,
              (std::vector<ReviewErrorCode>{ReviewErrorCode::InvalidRequest, ReviewErrorCode::NoError}));
}

TEST(Notifications, ScheduledByIdReplacedCancelledAndDeliveredOnTheWallClock) {
    SimulationHarness h(R"({"clock": {"start": "2026-12-25T10:00:00Z"}})");
    auto& n = h.platform().notifications();
    // The scenario's start, 2026-12-25T10:00:00Z, as Unix seconds; the fire times below are
    // counted from it.
    const std::int64_t start = 1798192800;
    NotificationChannel channel;
    channel.id = "DailyNotification";
    channel.name = "DailyNotificationCH";
    channel.description = "Generic notifications";
    n.RegisterNotificationChannel(channel);
    n.SendNotification({"Ruzo", "Come back!", start + 24 * 3600, 24 * 3600}, "DailyNotification", 1234);
    // The same id 1234 replaces the notification just scheduled, which is why the id list below
    // holds it once.
    n.SendNotification({"Ruzo", "Come back today!", start + 24 * 3600, 24 * 3600}, "DailyNotification", 1234);
    n.SendNotification({"Ruzo", "Already due", start + 1, std::nullopt}, "DailyNotification", 4567);
    EXPECT_EQ(n.ScheduledIds(), (std::vector<int>{1234, 4567}));
    EXPECT_EQ(n.CheckScheduledNotificationStatus(1234), NotificationStatus::Scheduled);
    // Two seconds carry the wall clock past start + 1, so 4567 is delivered while 1234, a day
    // away, stays scheduled until it is cancelled.
    h.RunFor(2.0);
    EXPECT_EQ(n.CheckScheduledNotificationStatus(4567), NotificationStatus::Delivered);
    n.CancelAllNotifications();
    EXPECT_EQ(n.CheckScheduledNotificationStatus(1234), NotificationStatus::Unknown);
    EXPECT_TRUE(n.ScheduledIds().empty());
}

TEST(ScenarioDriver, AppliesTheWallClockReachabilityAndFocusAtTheirTimes) {
    Scenario scenario;
    std::string error;
    ASSERT_TRUE(ParseScenario(R"({"clock": {"start": "2026-12-26T09:30:00Z", "utcOffsetMinutes": 60},
                                  "network": {"reachable": false, "changes": [{"at": 1.0, "reachable": true}]},
                                  "app": {"focus": [{"at": 2.0, "focused": false}, {"at": 2.5, "focused": true}]}})",
                              scenario, error))
        << error;
    // The platform reads this variable through the lambda, so time moves only when the loop below
    // adds to it.
    double now = 0.0;
    SimulatedPlatform p(
        scenario, ServiceSettings{}, [&] { return now; }, SimulatedPlatform::Options{});
    std::vector<std::string> seen;
    ScenarioDriver::Hooks hooks;
    // The start arrives as UTC with the offset beside it: 09:30Z is 1798277400, and the 60 minutes
    // are not added to it.
    hooks.onWallClock = [&](std::int64_t start, int offset) {
        seen.push_back("clock " + std::to_string(start) + " " + std::to_string(offset));
    };
    hooks.onReachability = [&](bool r) {
        seen.push_back(std::string("reachable ") + (r ? "yes" : "no") + " @" + std::to_string(now));
    };
    hooks.onFocus = [&](bool f) {
        seen.push_back(std::string("focus ") + (f ? "yes" : "no") + " @" + std::to_string(now));
    };
    // Start reports the wall clock and the initial reachability at once, at time 0. Focus has no
    // such initial report; its first entry is the scripted loss at 2.0.
    p.Start(hooks);
    EXPECT_FALSE(p.runtime().app().reachable());
    for (int i = 0; i < 4 * 64; ++i) {
        // A step of 1/64 is exact in binary, so the sum lands precisely on the scripted times: 64
        // steps give 1.0 and 160 give 2.5. A step such as 1/60 would gather rounding error and
        // could move a change to a neighbouring frame, breaking the exact texts below.
        now += 1.0 / 64;
        p.Pump();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"clock 1798277400 60", "reachable no @0.000000",
                                              "reachable yes @1.000000", "focus no @2.000000",
                                              "focus yes @2.500000"}));
}

}  // namespace
}  // namespace platform
