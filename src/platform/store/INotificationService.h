#pragma once
// Android local notifications with their runtime permission. The permission answer arrives on the main
// thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class PermissionStatus { Granted, Denied };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 3: default
    std::string group;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
};

struct LocalNotification {
    std::string title;
    std::string text;
    // First fire time as a point in time (seconds since 1970-01-01 UTC).
    std::int64_t fireTimeUnixSeconds = 0;
    // Repeats every so many seconds after the first fire; empty: fires once.
    std::optional<std::int64_t> repeatIntervalSeconds;
};

enum class NotificationStatus { Unknown, Scheduled, Delivered, Unavailable };

class INotificationService {
public:
    virtual ~INotificationService() = default;

    virtual void RequestPermission(const std::string& permission,
                                   std::function<void(PermissionStatus status)> onAnswer) = 0;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllNotifications() = 0;
    // A notification with an id already in use replaces it.
    virtual void SendNotification(const LocalNotification& notification, const std::string& channelId,
                                  int id) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) const = 0;
};

const char* ToString(NotificationStatus status);
const char* ToString(PermissionStatus status);

}  // namespace platform
