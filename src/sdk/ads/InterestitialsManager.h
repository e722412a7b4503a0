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
// (FullScreenAdManager::RetryDelay); AdMob loads again on the next load call. Threads as RVManager: every
// network answer reaches this object on the main thread through MainThreadDispatcher.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Nothing here throws to its caller.

#include <functional>
#include <memory>
#include <string_view>

#include "sdk/ads/FullScreenAdManager.h"
#include "sdk/core/Placeholder.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

namespace platform {
class IAdmobFullScreenAd;
struct AdmobAdError;
struct AdmobAdValue;
struct MaxAdInfo;
struct MaxErrorInfo;
}  // namespace platform

class InterestitialsManager : public FullScreenAdManager {
public:
    static constexpr std::string_view kPlace = "InterestialManager";

    static InterestitialsManager* Instance();

    InterestitialsManager() : FullScreenAdManager(kPlace) {}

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

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PrepareOpenAds(bool max);
    void AskNetworkToShow(int network) override;
    void OnShowFailed(bool hadFailedAction) override;
    void OnClosed(bool ours);
    void ScheduleMaxRetry();
    void ForgetAdmobAd();

    void OnMaxLoaded(const platform::MaxAdInfo& info) override;
    void OnMaxLoadFailed(const platform::MaxErrorInfo& error) override;
    void OnMaxDisplayed() override;
    void OnMaxDisplayFailed(const platform::MaxErrorInfo& error) override;
    void OnMaxHidden() override;
    void OnMaxClicked(const platform::MaxAdInfo& info) override;
    void OnMaxRevenuePaid(const platform::MaxAdInfo& info) override;
    void OnAdmobLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad);
    void OnAdmobLoadFailed(const std::string& message);
    void OnAdmobOpened(const platform::IAdmobFullScreenAd* ad) override;
    void OnAdmobImpression() override;
    void OnAdmobClosed(const platform::IAdmobFullScreenAd* ad) override;
    void OnAdmobFailedToShow(const platform::IAdmobFullScreenAd* ad,
                             const platform::AdmobAdError& error) override;
    void OnAdmobClicked() override;
    void OnAdmobPaid(const platform::IAdmobFullScreenAd* ad, const platform::AdmobAdValue& value) override;

    Placeholders Placement() const;
    std::string SubPlacement() const;

    static engine::Ref<InterestitialsManager> instance_;
    bool duplicate_ = false;
};
