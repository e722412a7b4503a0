/*
 * Sets up repeating local reminders through the platform's notification service. Start passes a
 * once-per-process guard and asks for permission; the answer reaches OnPermission, which either
 * runs Schedule or cancels what is pending. Schedule prepares the channel, clears old reminders
 * and calls ScheduleOne for each reminder that is switched on. The service is looked up again at
 * each stage instead of being kept.
 */
#include "sdk/store/DailyNotification.h"

#include <cmath>
#include <cstdint>
#include <exception>

#include "engine/core/Application.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/WallClock.h"
#include "engine/log/Debug.h"
#include "platform/store/INotificationService.h"
#include "sdk/core/SdkServices.h"

bool DailyNotification::isOnceDone = false;

namespace {
// A new process (a new test, a new autoplay run) schedules again.
const engine::ResetHooks::Registrar kResetHook("DailyNotification", &DailyNotification::ResetOnce);

platform::INotificationService* Service() {
    return SdkServices::Get().notifications;
}
}  // namespace

void DailyNotification::Start() {
    if (isOnceDone) return;
    // Set before the platform and service checks, so an attempt that stops early also counts and
    // is not repeated until ResetOnce clears the flag.
    isOnceDone = true;
    if (engine::Application::platform != engine::RuntimePlatform::Android) {
        engine::Debug::Log("Notification: Daily reminders are for Android; none scheduled on this platform.");
        return;
    }
    platform::INotificationService* service = Service();
    if (service == nullptr) {
        engine::Debug::LogWarning(
            "Notification: The notification service is not available; no daily reminders.");
        return;
    }
    // The answer can come later, so the callback holds a Ref and does nothing if the component no
    // longer resolves.
    engine::Ref<DailyNotification> self(this);
    service->RequestPermission(kPermission, [self](platform::PermissionStatus status) {
        if (DailyNotification* reminders = self.get()) reminders->OnPermission(status);
    });
}

void DailyNotification::OnPermission(platform::PermissionStatus status) {
    // Any status other than Granted takes the denied path below.
    if (status == platform::PermissionStatus::Granted) {
        Schedule();
        return;
    }
    // Reminders the player did not allow are neither scheduled nor left over from an earlier grant.
    if (platform::INotificationService* service = Service()) service->CancelAllNotifications();
    engine::Debug::LogWarning("Notification: Permission " + std::string(kPermission) +
                              " denied. No daily reminders are scheduled.");
}

void DailyNotification::Schedule() {
    platform::INotificationService* service = Service();
    if (service == nullptr) return;
    platform::NotificationChannel channel;
    channel.id = channelID;
    channel.name = channelName;
    channel.description = "Generic notifications";
    channel.importance = 3;
    // Registered before anything is sent, because Android 8 and later drop notifications whose
    // channel does not exist.
    service->RegisterNotificationChannel(channel);
    try {
        // An exception while cancelling is only logged; the reminders below are still scheduled.
        service->CancelAllNotifications();
        engine::Debug::Log("Notification: Daily Notification Canceled.");
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Notification: Exception in Scheduling...") + e.what());
    }
    ScheduleOne(D1NotificationText, kDay1Hours, Day1NotificationID);
    if (EnableD3Notification) ScheduleOne(D3NotificationText, kDay3Hours, Day3NotificationID);
    if (EnableD7Notification) ScheduleOne(D7NotificationText, kDay7Hours, Day7NotificationID);
}

void DailyNotification::ScheduleOne(const std::string& text, int hours, int id) {
    platform::INotificationService* service = Service();
    if (service == nullptr) return;
    // Widened to 64 bits before multiplying, to match the Unix time it is added to; 72 hours give
    // 259200 seconds.
    const std::int64_t delay = static_cast<std::int64_t>(hours) * 3600;
    platform::LocalNotification n;
    n.title = engine::Application::productName;
    n.text = text;
    // Floor drops the fraction of the current second: at 1000.9 with 24 hours the reminder is due
    // at 1000 + 86400 = 87400.
    n.fireTimeUnixSeconds = static_cast<std::int64_t>(std::floor(engine::WallClock::UnixTimeNow())) + delay;
    n.repeatIntervalSeconds = delay;
    try {
        service->SendNotification(n, channelID, id);
    } catch (const std::exception& e) {
        engine::Debug::Log(std::string("Notification: Exception in Scheduling...") + e.what());
        // Returns so that the success line below is not logged for a reminder that failed; the
        // caller goes on to the next one.
        return;
    }
    engine::Debug::Log("Notifications Scheduled for Android with Text " + text + " and Delay " +
                       std::to_string(hours) + "Hours");
}
