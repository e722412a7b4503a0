/*
 * Covers three store services that share one pattern: a call is logged, its callback is queued,
 * and the test later answers the whole queue. The review flow has two stages, where the ticket
 * from a successful request is what the launch passes back. Starting an update instead returns a
 * shared request object that the test drives to its end. Notifications are held in a map by id,
 * from which the status check answers.
 */
#pragma once
// Recording fakes of the store services: in-app review, in-app update and local notifications. The test
// answers the pending callbacks.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/CallRecorder.h"
#include "platform/store/INotificationService.h"
#include "platform/store/IReviewService.h"
#include "platform/store/IUpdateService.h"

namespace platform::testing {

class FakeReviewService : public IReviewService, public CallRecorder {
public:
    using RequestCallback = std::function<void(const std::optional<PlayReviewInfo>&, ReviewErrorCode)>;
    using LaunchCallback = std::function<void(ReviewErrorCode)>;

    void RequestReviewFlow(RequestCallback onDone) override {
        Record("RequestReviewFlow");
        requestCallbacks.push_back(std::move(onDone));
    }
    void LaunchReviewFlow(const PlayReviewInfo& info, LaunchCallback onDone) override {
        // The ticket is logged so a test can check that the launch used the one it was given by
        // AnswerRequest.
        Record("LaunchReviewFlow", {{"ticket", info.id}});
        launchCallbacks.push_back(std::move(onDone));
    }

    void AnswerRequest(ReviewErrorCode error = ReviewErrorCode::NoError) {
        // Taken out before the loop, so a callback that requests again is left for the next
        // AnswerRequest.
        auto callbacks = std::move(requestCallbacks);
        requestCallbacks.clear();
        for (auto& cb : callbacks) {
            std::optional<PlayReviewInfo> info;
            // Each successful request gets a ticket of its own: with two pending on a new fake,
            // the callbacks receive 1 and 2. On an error the info stays empty and no number is
            // used.
            if (error == ReviewErrorCode::NoError) info = PlayReviewInfo{++lastTicket};
            if (cb) cb(info, error);
        }
    }
    void AnswerLaunch(ReviewErrorCode error = ReviewErrorCode::NoError) {
        auto callbacks = std::move(launchCallbacks);
        launchCallbacks.clear();
        for (auto& cb : callbacks)
            if (cb) cb(error);
    }

    std::vector<RequestCallback> requestCallbacks;
    std::vector<LaunchCallback> launchCallbacks;
    std::uint64_t lastTicket = 0;
};

class FakeUpdateService : public IUpdateService, public CallRecorder {
public:
    using InfoCallback = std::function<void(const std::optional<AppUpdateInfo>&, AppUpdateErrorCode)>;

    void GetAppUpdateInfo(InfoCallback onDone) override {
        Record("GetAppUpdateInfo");
        infoCallbacks.push_back(std::move(onDone));
    }
    std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                        const AppUpdateOptions& options) override {
        Record("StartUpdate", {{"flexible", options.type == AppUpdateType::Flexible},
                               {"allowAssetPackDeletion", options.allowAssetPackDeletion},
                               {"availability", ToString(info.availability)}});
        // The caller and the fake share this object, so what the test does to it is seen by the
        // code under test. Another StartUpdate points lastRequest at a new one, so hold on to the
        // old pointer if it is still needed.
        lastRequest = std::make_shared<AppUpdateRequest>();
        return lastRequest;
    }
    void CompleteUpdate(std::function<void(AppUpdateErrorCode)> onFailed) override {
        Record("CompleteUpdate");
        // The callback is for failure alone. A successful completion is imitated by never calling
        // FailCompletion.
        completeCallbacks.push_back(std::move(onFailed));
    }

    // Every waiting caller gets the same info and error. The two are passed on as given, so pass
    // nullopt along with an error to imitate a failed query.
    void AnswerInfo(std::optional<AppUpdateInfo> info,
                    AppUpdateErrorCode error = AppUpdateErrorCode::NoError) {
        auto callbacks = std::move(infoCallbacks);
        infoCallbacks.clear();
        for (auto& cb : callbacks)
            if (cb) cb(info, error);
    }
    void FailCompletion(AppUpdateErrorCode error) {
        auto callbacks = std::move(completeCallbacks);
        completeCallbacks.clear();
        for (auto& cb : callbacks)
            if (cb) cb(error);
    }

    std::vector<InfoCallback> infoCallbacks;
    std::vector<std::function<void(AppUpdateErrorCode)>> completeCallbacks;
    // The test finishes it (lastRequest->Finish(...)).
    std::shared_ptr<AppUpdateRequest> lastRequest;
};

class FakeNotificationService : public INotificationService, public CallRecorder {
public:
    struct Scheduled {
        LocalNotification notification;
        std::string channelId;
    };

    void RequestPermission(const std::string& permission,
                           std::function<void(PermissionStatus)> onAnswer) override {
        Record("RequestPermission", {{"permission", permission}});
        permissionCallbacks.push_back(std::move(onAnswer));
    }
    void RegisterNotificationChannel(const NotificationChannel& channel) override {
        Record("RegisterNotificationChannel", {{"id", channel.id}});
        // Appended without looking for the same id, so registering a channel twice shows up as two
        // entries.
        channels.push_back(channel);
    }
    void CancelAllNotifications() override {
        Record("CancelAllNotifications");
        // The schedule is emptied, but the earlier sends stay in the call log.
        scheduled.clear();
    }
    void SendNotification(const LocalNotification& n, const std::string& channelId, int id) override {
        Record("SendNotification", {{"id", id}, {"channelId", channelId}, {"text", n.text}});
        // Sending with an id already in use replaces that notification, so `scheduled` has one
        // entry for each id while the log shows both sends.
        scheduled[id] = {n, channelId};
    }
    NotificationStatus CheckScheduledNotificationStatus(int id) const override {
        Record("CheckScheduledNotificationStatus", {{"id", id}});
        // Nothing here moves a notification on to delivered: an id is Scheduled until it is
        // cancelled, and Unknown otherwise.
        return scheduled.count(id) ? NotificationStatus::Scheduled : NotificationStatus::Unknown;
    }

    void AnswerPermission(PermissionStatus status = PermissionStatus::Granted) {
        // Emptied first, so a callback that asks for another permission waits for its own answer.
        auto callbacks = std::move(permissionCallbacks);
        permissionCallbacks.clear();
        for (auto& cb : callbacks)
            if (cb) cb(status);
    }

    std::vector<std::function<void(PermissionStatus)>> permissionCallbacks;
    std::vector<NotificationChannel> channels;
    std::map<int, Scheduled> scheduled;
};

}  // namespace platform::testing
