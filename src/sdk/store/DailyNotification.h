#pragma once
// DailyNotification: the local daily reminders, scheduled once per process when the component starts.
//
//   permission ..... "android.permission.POST_NOTIFICATIONS" is asked for, and the reminders wait for the
//                    answer: granted, they are scheduled; denied, none is (earlier ones are cancelled too)
//                    and the engine log says so once; no answer, none is
//   channel ........ id `channelID`, name `channelName`, "Generic notifications", default importance
//   scheduling ..... every earlier notification of the game is cancelled, then the day-1 reminder (24 h),
//                    and when switched on the day-3 (72 h) and day-7 (168 h) ones, each first due now plus
//                    its delay and repeating at that interval, under its fixed id (so a later launch
//                    replaces it); the title is the game's product name
//
// Because everything is cancelled and scheduled again at every launch, a player who opens the game daily
// never sees the day-1 reminder; one who stays away gets it 24 hours after the last launch, then daily.
// Android only: on other platforms nothing is asked or scheduled. Main thread only.

#include <string>

#include "engine/core/Component.h"

namespace platform {
enum class PermissionStatus;
}

class DailyNotification : public engine::Component {
public:
    static constexpr const char* kPermission = "android.permission.POST_NOTIFICATIONS";
    static constexpr int kDay1Hours = 24;
    static constexpr int kDay3Hours = 72;
    static constexpr int kDay7Hours = 168;

    bool EnableD3Notification = false;
    bool EnableD7Notification = false;
    static bool isOnceDone;  // scheduling done (or refused) in this process
    std::string channelID = "DailyNotification";
    std::string channelName = "DailyNotificationCH";
    int Day1NotificationID = 1234;
    int Day3NotificationID = 4567;
    int Day7NotificationID = 8910;
    std::string NotificationTitle;  // not used: the title is the product name
    std::string D1NotificationText;
    std::string D3NotificationText;
    std::string D7NotificationText;

    void Start() override;

    // For tests: lets the next start schedule again.
    static void ResetOnce() { isOnceDone = false; }

private:
    void OnPermission(platform::PermissionStatus status);
    void Schedule();
    void ScheduleOne(const std::string& text, int hours, int id);
};
