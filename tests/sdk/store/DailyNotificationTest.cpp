// The daily reminders: permission first, then the channel and the reminders with their ids, texts, delays
// and repeats; once per process; none without permission. And the tracking-permission dialogs.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StoreWorld.h"
#include "engine/core/WallClock.h"
#include "sdk/store/ATTDialog.h"
#include "sdk/store/CustomATT.h"
#include "sdk/store/DailyNotification.h"

namespace storetest {
namespace {

using platform::PermissionStatus;

// Checks what the reminders schedule after the permission's answer, and which layout the tracking
// dialogs show. A test adds the component, steps the world so that it asks for permission, then
// answers through the fake; scheduling follows within that answer, with no further frame.
// AddReminders sets the switches and texts before the first Step, so they are in place when the
// component starts. Day one has no switch here. Although scheduling happens once per process, a
// new StoreWorld lets it happen again, which is why each case builds its own.
DailyNotification* AddReminders(StoreWorld& w, bool day3, bool day7) {
    auto* reminders = w.world.Create("DailyNotification")->AddComponent<DailyNotification>();
    reminders->EnableD3Notification = day3;
    reminders->EnableD7Notification = day7;
    reminders->D1NotificationText = "one";
    reminders->D3NotificationText = "three";
    reminders->D7NotificationText = "seven";
    return reminders;
}

// The rows cover all four combinations of the two switches, and the day-one reminder is expected
// in each. With only day 3 on, for example, ids 1234 and 4567 are expected and 8910 must be
// absent.
TEST(DailyReminders, ScheduleTheSwitchedOnDaysUnderTheirIdsWithTheirDelaysAsRepeats) {
    struct Expected {
        int id;
        const char* text;
        int hours;
    };
    struct Case {
        bool day3;
        bool day7;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {false, false, {{1234, "one", 24}}},
        {true, false, {{1234, "one", 24}, {4567, "three", 72}}},
        {false, true, {{1234, "one", 24}, {8910, "seven", 168}}},
        {true, true, {{1234, "one", 24}, {4567, "three", 72}, {8910, "seven", 168}}},
    };
    for (const Case& c : cases) {
        StoreWorld w;
        AddReminders(w, c.day3, c.day7);
        w.world.Step(2);
        ASSERT_EQ(w.notifications.Count("RequestPermission"), 1u);
        EXPECT_EQ(w.notifications.Last("RequestPermission")->args["permission"],
                  "android.permission.POST_NOTIFICATIONS");
        EXPECT_EQ(w.notifications.Count("SendNotification"), 0u) << "nothing before the permission's answer";
        // Read before the answer, because the fire times are computed while the answer is handled.
        // The clock may tick over in between, hence the tolerance of one second below.
        const auto now = static_cast<std::int64_t>(engine::WallClock::UnixTimeNow());
        w.notifications.AnswerPermission(PermissionStatus::Granted);

        // Asserted so that indexing channels[0] below is valid.
        ASSERT_EQ(w.notifications.channels.size(), 1u);
        EXPECT_EQ(w.notifications.channels[0].id, "DailyNotification");
        EXPECT_EQ(w.notifications.channels[0].name, "DailyNotificationCH");
        EXPECT_EQ(w.notifications.channels[0].description, "Generic notifications");
        EXPECT_EQ(w.notifications.channels[0].importance, 3);
        // Old reminders are cancelled once for the whole set, not once per reminder: the row with
        // three reminders also expects one call.
        EXPECT_EQ(w.notifications.Count("CancelAllNotifications"), 1u);
        // The matching size together with the lookup of each id proves the exact set: nothing
        // missing and nothing extra.
        ASSERT_EQ(w.notifications.scheduled.size(), c.expected.size());
        for (const Expected& e : c.expected) {
            // Asserted because at() would throw for a missing id.
            ASSERT_EQ(w.notifications.scheduled.count(e.id), 1u) << e.id;
            const auto& s = w.notifications.scheduled.at(e.id);
            EXPECT_EQ(s.channelId, "DailyNotification");
            EXPECT_EQ(s.notification.title, "Ruzo");
            EXPECT_EQ(s.notification.text, e.text);
            EXPECT_NEAR(static_cast<double>(s.notification.fireTimeUnixSeconds - now), e.hours * 3600.0, 1.0);
            // The repeat equals the first delay, so the 168-hour reminder repeats every 604,800
            // seconds. It does not depend on the clock and is compared exactly.
            EXPECT_EQ(s.notification.repeatIntervalSeconds, e.hours * 3600LL);
            EXPECT_EQ(w.Count("Notifications Scheduled for Android with Text " + std::string(e.text) +
                              " and Delay " + std::to_string(e.hours) + "Hours"),
                      1u);
        }
        EXPECT_EQ(w.Count("Notification: Daily Notification Canceled."), 1u);

        // Once per process: another reminder object (a scene loaded again) schedules nothing more.
        AddReminders(w, true, true);
        // The second object has both switches on, so a repeated run would show up as a second
        // permission request.
        w.world.Step(2);
        EXPECT_EQ(w.notifications.Count("RequestPermission"), 1u);
    }
}

// The second object is added after the denial. The single cancel call and the single log line show
// that it does nothing, just as after a grant.
TEST(DailyReminders, ADeniedPermissionSchedulesNoneAndSaysSoOnce) {
    StoreWorld w;
    AddReminders(w, true, true);
    w.world.Step(2);
    w.notifications.AnswerPermission(PermissionStatus::Denied);
    AddReminders(w, true, true);
    w.world.Step(2);
    EXPECT_TRUE(w.notifications.scheduled.empty());
    EXPECT_EQ(w.notifications.Count("SendNotification"), 0u);
    EXPECT_EQ(w.notifications.Count("CancelAllNotifications"), 1u) << "reminders of an earlier grant go too";
    EXPECT_EQ(w.Count("No daily reminders are scheduled."), 1u);
}

TEST(DailyReminders, OnlyOnAndroid) {
    StoreWorld w;
    // Set after StoreWorld, whose constructor selects Android, and before the first Step, when the
    // component would ask. The empty call list rules out a permission request and a cancel as well
    // as a reminder.
    engine::Application::platform = engine::RuntimePlatform::LinuxPlayer;
    AddReminders(w, false, false);
    w.world.Step(2);
    EXPECT_TRUE(w.notifications.calls().empty());
}

// The two dialogs disagree only for landscape-right, where ATTDialog shows its landscape layout
// and CustomATT its portrait one.
TEST(TrackingDialogs, ShowTheLayoutOfTheScreenAndForwardThePermission) {
    struct Case {
        engine::ScreenOrientation orientation;
        bool attPortrait;      // ATTDialog: portrait for both portrait orientations
        bool customLandscape;  // CustomATT: landscape only for landscape-left
    };
    const Case cases[] = {
        {engine::ScreenOrientation::Portrait, true, false},
        {engine::ScreenOrientation::PortraitUpsideDown, true, false},
        {engine::ScreenOrientation::LandscapeLeft, false, true},
        {engine::ScreenOrientation::LandscapeRight, false, false},
    };
    for (const Case& c : cases) {
        StoreWorld w;
        // Must follow the StoreWorld constructor, which resets the screen, and precede the Step in
        // which the dialogs choose their layouts.
        engine::Screen::SetOrientation(c.orientation);
        // Layouts start inactive, so one that is active after the Step was switched on by its
        // dialog.
        auto layout = [&w](const char* name) {
            engine::GameObject* go = w.world.Create(name);
            go->SetActive(false);
            return go;
        };
        auto* att = w.world.Create("ATTDialog")->AddComponent<ATTDialog>();
        att->portrait = layout("ATTPortrait");
        att->landscape = layout("ATTLandscape");
        auto* custom = w.world.Create("CustomATT")->AddComponent<CustomATT>();
        custom->portait = layout("CustomPortrait");
        custom->landscape = layout("CustomLandscape");
        w.world.Step();
        EXPECT_EQ(att->portrait->activeSelf(), c.attPortrait);
        EXPECT_EQ(att->landscape->activeSelf(), !c.attPortrait);
        EXPECT_EQ(custom->landscape->activeSelf(), c.customLandscape);
        EXPECT_EQ(custom->portait->activeSelf(), !c.customLandscape);

        att->OKClicked();
        EXPECT_EQ(w.Count("Showing ATT Dialog."), 1u);
        // Status 100 must leave the flag unset and 3 must set it. The order matters: once 3 has
        // set the flag, a wrong reaction to 100 could no longer be seen.
        att->AuthorizationTrackingReceived(100);
        EXPECT_FALSE(w.sdk->StartFirebaseInitialization);
        att->AuthorizationTrackingReceived(3);
        EXPECT_TRUE(w.sdk->StartFirebaseInitialization);
    }
}

}  // namespace
}  // namespace storetest
