/*
 * Plays the notification service from a script: calls are logged, permission answers are posted
 * through the runtime, and notifications are kept in a map by id. No delivery event is ever raised
 * here; whether a notification counts as delivered is worked out from the clock when its status is
 * asked. The mutex guards the channel set and the notification map, and the log is written outside
 * it.
 */
#include "platform/store/NotificationSimulation.h"

#include <cmath>

namespace platform {

const char* ToString(NotificationStatus status) {
    switch (status) {
        case NotificationStatus::Unknown:
            return "Unknown";
        case NotificationStatus::Scheduled:
            return "Scheduled";
        case NotificationStatus::Delivered:
            return "Delivered";
        case NotificationStatus::Unavailable:
            return "Unavailable";
    }
    // Reached only by a value outside the enumerators, since the switch returns for each of them.
    return "Unknown";
}

const char* ToString(PermissionStatus status) {
    return status == PermissionStatus::Granted ? "granted" : "denied";
}

NotificationSimulation::NotificationSimulation(ServiceRuntime& runtime, const Scenario::Notifications& script,
                                               std::int64_t clockStartUnixSeconds)
    : runtime_(runtime), script_(script), clockStart_(clockStartUnixSeconds) {}

// Posted answers capture this object and carry it as their owner, so they have to be withdrawn
// before its members go.
NotificationSimulation::~NotificationSimulation() {
    runtime_.CancelOwner(this);
}

void NotificationSimulation::RequestPermission(const std::string& permission,
                                               std::function<void(PermissionStatus)> onAnswer) {
    Log("requestPermission", Args{{"permission", permission}});
    PermissionStatus status = script_.permission;
    // The scripted status answers whatever permission name was asked. The callback is copied into
    // the task, and an empty one is accepted: the result is then just logged.
    runtime_.Post(this, script_.permissionDelay, CallbackThread::Main, [this, permission, status, onAnswer] {
        Log("onPermissionResult", Args{{"permission", permission}, {"status", ToString(status)}});
        if (onAnswer) onAnswer(status);
    });
}

void NotificationSimulation::RegisterNotificationChannel(const NotificationChannel& c) {
    Log("registerNotificationChannel", Args{{"id", c.id},
                                            {"name", c.name},
                                            {"description", c.description},
                                            {"importance", c.importance},
                                            {"group", c.group}});
    std::lock_guard<std::mutex> lock(mutex_);
    // A set, so registering the same id again leaves one entry.
    channels_.insert(c.id);
}

void NotificationSimulation::CancelAllNotifications() {
    Log("cancelAllNotifications", Args::object());
    std::lock_guard<std::mutex> lock(mutex_);
    // Channels stay registered; after this a status query for an earlier id answers Unknown.
    scheduled_.clear();
}

void NotificationSimulation::SendNotification(const LocalNotification& n, const std::string& channelId,
                                              int id) {
    bool channelKnown;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        channelKnown = channels_.count(channelId) > 0;
        // A second notification with the same id replaces the first. An unregistered channel does
        // not stop the scheduling; it just shows in the log.
        scheduled_[id] = n;
    }
    // Whole seconds: with a start of 1000 and an engine time of 2.7 the wall clock is 1002, so a
    // fire time of 1010 logs a delay of 8. A fire time already past gives a negative delay.
    const auto wallNow = clockStart_ + static_cast<std::int64_t>(std::floor(runtime_.Now()));
    Log("sendNotification", Args{{"id", id},
                                 {"channelId", channelId},
                                 {"channelRegistered", channelKnown},
                                 {"title", n.title},
                                 {"text", n.text},
                                 {"fireTimeUnixSeconds", n.fireTimeUnixSeconds},
                                 {"delaySeconds", n.fireTimeUnixSeconds - wallNow},
                                 {"repeatIntervalSeconds",
                                  n.repeatIntervalSeconds ? Args(*n.repeatIntervalSeconds) : Args(nullptr)}});
}

NotificationStatus NotificationSimulation::CheckScheduledNotificationStatus(int id) const {
    NotificationStatus status = NotificationStatus::Unknown;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = scheduled_.find(id);
        if (it != scheduled_.end()) {
            auto wallNow = clockStart_ + static_cast<std::int64_t>(std::floor(runtime_.Now()));
            // The fire second itself counts as delivered: at 1010 a fire time of 1010 is
            // Delivered, at 1009 Scheduled. The repeat interval plays no part.
            status = wallNow >= it->second.fireTimeUnixSeconds ? NotificationStatus::Delivered
                                                               : NotificationStatus::Scheduled;
        }
    }
    Log("checkScheduledNotificationStatus", Args{{"id", id}, {"answer", ToString(status)}});
    return status;
}

std::vector<int> NotificationSimulation::ScheduledIds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<int> ids;
    // The map yields ascending ids. Delivered notifications are included, because entries leave
    // the map only through CancelAllNotifications.
    for (const auto& s : scheduled_) ids.push_back(s.first);
    return ids;
}

}  // namespace platform
