#pragma once
// FullScreenAdManager: what the interstitial and rewarded-video managers share. It keeps the one show in
// progress and its request's outcome (AdOutcome), watches it (a show the network never answers within
// kShowAnswerSeconds, or a displayed ad that never reports its close within kMaxSecondsOnScreen, fails),
// wires a format's MAX events and a loaded AdMob ad's events to the manager's handlers on the main thread
// (every answer goes through MainThreadDispatcher), releases the open-ad pause after an ad and schedules
// the MAX load retries (RetryDelay seconds of game time).
//
// Attribution: MAX events name the unit, not the show, so they belong to the show MAX was asked for until
// it closed (OurMaxShow); AdMob events belong to the ad object being shown (OurAdmobShow).
//
// Main thread only. The derived managers are the splash scene's long-lived objects.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/ads/AdOutcome.h"

namespace platform {
class IAdmobFullScreenAd;
class IMaxSdk;
struct AdmobAdError;
struct AdmobAdValue;
struct MaxAdInfo;
struct MaxErrorInfo;
struct MaxFullScreenEvents;
}  // namespace platform

class FullScreenAdManager : public engine::Component {
public:
    static constexpr float kPauseReleaseSeconds = 8.0f;   // open ads stay paused this long after an ad
    static constexpr double kShowAnswerSeconds = 5.0;     // real seconds for the network to answer a show
    static constexpr double kMaxSecondsOnScreen = 300.0;  // a displayed ad that never reports its close

    // Seconds of game time before the load that follows the `attempt`-th MAX failure: 2^min(6, attempt)
    // (2, 4, 8, 16, 32, then 64).
    static float RetryDelay(int attempt);

    // A show is on its way or on screen.
    bool IsShowing() const { return show_.active; }

protected:
    struct Show {
        bool active = false;
        int network = 0;
        const platform::IAdmobFullScreenAd* admobAd = nullptr;  // identity only: events of this ad
        bool asked = false;                                     // the network was asked to show
        double askedAt = 0.0;
        bool displayed = false;
        double displayedAt = 0.0;
        bool closed = false;
        long closedFrame = 0;
        bool hasFailedAction = false;
    };

    explicit FullScreenAdManager(std::string_view place) : place_(place) {}

    // Starts a show: the outcome and the show state; the network is asked on the main thread right after.
    void BeginShow(int network, const platform::IAdmobFullScreenAd* admobAd, std::function<void()> completed,
                   std::function<void()> failed);
    // The network is asked to show: AskNetworkToShow is called once, through the dispatcher.
    virtual void AskNetworkToShow(int network) = 0;
    // The open show failed: the derived manager settles its outcome (EndShowFailed does the bookkeeping).
    virtual void OnShowFailed(bool hadFailedAction) = 0;
    // Watches the open show (call every frame).
    void WatchShow();
    // Ends the open show as failed: logs why, releases the open-ad pause, settles through OnShowFailed.
    void EndShowFailed(std::string_view why);
    // The open show closed this frame (judged the frame after, so a reward reported with it still counts).
    void MarkClosed();
    // A close was marked and a frame has passed since: the show is over and may be judged.
    bool ClosedAndDue() const;
    void MarkDisplayed();
    bool OurMaxShow() const;
    bool OurAdmobShow(const platform::IAdmobFullScreenAd* ad) const;
    void ReleaseOpenAdPause();
    // Schedules `load` after RetryDelay(++attempt) seconds of game time.
    void ScheduleRetry(int& attempt, std::function<void()> load);

    // ---- network events, on the main thread
    void SubscribeMax(platform::IMaxSdk& max, platform::MaxFullScreenEvents& events);
    void SubscribeAdmobAd(platform::IAdmobFullScreenAd& ad);
    void UnsubscribeAdmobAd();
    void UnsubscribeAll();
    bool SubscribedTo(const platform::IMaxSdk* max) const { return subscribedMax_ == max; }

    virtual void OnMaxLoaded(const platform::MaxAdInfo& info) = 0;
    virtual void OnMaxLoadFailed(const platform::MaxErrorInfo& error) = 0;
    virtual void OnMaxDisplayed() = 0;
    virtual void OnMaxDisplayFailed(const platform::MaxErrorInfo& error) = 0;
    virtual void OnMaxReward() {}
    virtual void OnMaxHidden() = 0;
    virtual void OnMaxClicked(const platform::MaxAdInfo& info) = 0;
    virtual void OnMaxRevenuePaid(const platform::MaxAdInfo& info) = 0;
    virtual void OnAdmobOpened(const platform::IAdmobFullScreenAd* ad) = 0;
    virtual void OnAdmobImpression() = 0;
    virtual void OnAdmobClosed(const platform::IAdmobFullScreenAd* ad) = 0;
    virtual void OnAdmobFailedToShow(const platform::IAdmobFullScreenAd* ad,
                                     const platform::AdmobAdError& error) = 0;
    virtual void OnAdmobClicked() = 0;
    virtual void OnAdmobPaid(const platform::IAdmobFullScreenAd* ad, const platform::AdmobAdValue& value) = 0;

    std::string_view place_;
    AdOutcome outcome_;
    Show show_;

private:
    platform::IMaxSdk* subscribedMax_ = nullptr;
    std::vector<std::function<void()>> maxUnsubscribers_;
    std::vector<std::function<void()>> admobAdUnsubscribers_;
};
