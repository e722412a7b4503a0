#pragma once
// The simulated Android notification service, scripted by the scenario's "notifications" section. The
// permission answer arrives on the main thread after permissionDelay. Scheduled notifications are kept by id;
// one counts as delivered once the simulated wall clock (the scenario's start plus engine time) passes its
// first fire time.

#include <cstdint>
#include <map>
#include <mutex>
#include <set>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/store/INotificationService.h"

namespace platform {

class NotificationSimulation : public INotificationService {
public:
    NotificationSimulation(ServiceRuntime& runtime, const Scenario::Notifications& script,
                           std::int64_t clockStartUnixSeconds);
    ~NotificationSimulation() override;

    void RequestPermission(const std::string& permission,
                           std::function<void(PermissionStatus)> onAnswer) override;
    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void CancelAllNotifications() override;
    void SendNotification(const LocalNotification& notification, const std::string& channelId,
                          int id) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) const override;

    // Ids scheduled now, in order (for tests and the autoplay report).
    std::vector<int> ScheduledIds() const;

private:
    void Log(const char* call, const Args& args) const { runtime_.log().Write("notifications", call, args); }

    ServiceRuntime& runtime_;
    const Scenario::Notifications script_;
    const std::int64_t clockStart_;
    mutable std::mutex mutex_;
    std::set<std::string> channels_;
    std::map<int, LocalNotification> scheduled_;
};

}  // namespace platform
