#pragma once
// InterestitialsManager: the interstitial. It keeps one interstitial loaded per configured network (MAX
// and/or AdMob; fail-over configurations load both), shows it for the placement stored on the SDK object
// (Yieldra::Placeholder_Inter) behind the placement's rules (enabled, session number) and the time gate
// (Yieldra::canShowInterBecauseOfTimeCheck, strictly more than adTimerInter seconds since the last
// full-screen ad), falling back from MAX to AdMob when ShowAdmobOnMaxFailOver is on. The facade
// (Yieldra::ShowInterestitial) runs the connectivity, device and start-up checks before it asks.
//
// One outcome per request. ShowInterestitial answers true when a show was started: then the request's
// closed action runs once, on the main thread, the frame after the interstitial closed; when it fails to
// display (or the network never answers the show within kShowAnswerSeconds, or a displayed ad never reports
// its close within kMaxSecondsOnScreen) its failed action runs
// instead when it has one (a rewarded request served by an interstitial: no reward for an ad not seen),
// otherwise its closed action (the interstitial is over and the game goes on). It answers false when
// nothing was shown, and then the failed action, when there is one, has already run; the closed action
// never runs for a request that was not shown, nor for a later, unrelated interstitial.
//
// App-open ads around an interstitial follow the placement's ShowOpenAdOnClose: on, the return of focus
// may bring an app-open ad (OpenAdsManager's delay timer 0, a pending pause release cancelled); off, they
// are paused until 8 s after the close or the failure.
//
// Loads: MAX load and display failures are retried after 2^min(6, retryAttempt) seconds of game time
// (RVManager::RetryDelay); AdMob loads again on the next load call. Threads as RVManager: every network
// answer reaches this object on the main thread through MainThreadDispatcher.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Nothing here throws to its caller.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/ads/AdOutcome.h"
#include "sdk/core/Placeholder.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

namespace platform {
class IAdmobFullScreenAd;
class IMaxSdk;
struct AdmobAdError;
struct AdmobAdValue;
struct MaxAdInfo;
struct MaxErrorInfo;
}  // namespace platform

class InterestitialsManager : public engine::Component {
public:
    static constexpr std::string_view kPlace = "InterestialManager";
    static constexpr float kPauseReleaseSeconds = 8.0f;
    static constexpr double kShowAnswerSeconds = 5.0;     // real seconds for the network to answer a show
    static constexpr double kMaxSecondsOnScreen = 300.0;  // a displayed ad that never reports its close

    static InterestitialsManager* Instance();

    // ---- state (the request's actions are kept with its outcome)
    bool interAdClosed = false;  // request flag: an interstitial closed (consumed the next frame)
    std::shared_ptr<platform::IAdmobFullScreenAd> AdmobInterestitialAd;
    bool AdmobAdAvailable = false;
    bool isAdmobInterLoading = false;
    bool MaxAdAvailable = false;
    bool isMaxInterLoading = false;
    int retryAttempt = 0;  // MAX failures so far (never reset)
    bool stop_LockAdShowingAtTheMoment = false;
    Placeholder interTemp;  // the placement object of the current request

    // Shows an interstitial for Yieldra::Placeholder_Inter (see the header comment for the outcome).
    bool ShowInterestitial(std::function<void()> closed, std::function<void()> failed = nullptr);
    bool isInterestitialReadyToShow(Placeholders placement, bool loadIfMissing);
    void loadInterestitials();
    void loadAdmobInterAd();
    bool IsShowing() const { return show_.active; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Show {
        bool active = false;
        int network = 0;
        const platform::IAdmobFullScreenAd* admobAd = nullptr;
        bool asked = false;
        double askedAt = 0.0;
        bool displayed = false;
        double displayedAt = 0.0;
        bool closed = false;
        long closedFrame = 0;
        bool hasFailedAction = false;
    };

    bool StartShow(int network, std::function<void()> closed, std::function<void()> failed);
    void PrepareOpenAds(bool max);
    void AskNetworkToShow(int network);
    void EndShowFailed(std::string_view why);
    void OnClosed(bool ours);
    void ReleaseOpenAdPause();
    void ScheduleMaxRetry();

    void SubscribeMax(platform::IMaxSdk& max);
    void SubscribeAdmobAd();
    void ForgetAdmobAd();
    void OnMaxLoaded(const platform::MaxAdInfo& info);
    void OnMaxLoadFailed(const platform::MaxErrorInfo& error);
    void OnMaxDisplayed();
    void OnMaxDisplayFailed(const platform::MaxErrorInfo& error);
    void OnMaxHidden();
    void OnMaxClicked(const platform::MaxAdInfo& info);
    void OnMaxRevenuePaid(const platform::MaxAdInfo& info);
    void OnAdmobLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad);
    void OnAdmobLoadFailed(const std::string& message);
    void OnAdmobOpened(const platform::IAdmobFullScreenAd* ad);
    void OnAdmobClosed(const platform::IAdmobFullScreenAd* ad);
    void MarkDisplayed();
    void OnAdmobFailedToShow(const platform::IAdmobFullScreenAd* ad, const platform::AdmobAdError& error);
    void OnAdmobClicked();
    void OnAdmobPaid(const platform::IAdmobFullScreenAd* ad, const platform::AdmobAdValue& value);

    bool OurMaxShow() const;
    bool OurAdmobShow(const platform::IAdmobFullScreenAd* ad) const;
    Placeholders Placement() const;
    std::string SubPlacement() const;

    static engine::Ref<InterestitialsManager> instance_;
    bool duplicate_ = false;
    AdOutcome outcome_;
    Show show_;
    platform::IMaxSdk* subscribedMax_ = nullptr;
    std::vector<std::function<void()>> maxUnsubscribers_;
    std::vector<std::function<void()>> admobAdUnsubscribers_;
};
