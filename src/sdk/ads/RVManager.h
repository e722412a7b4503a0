#pragma once
// RVManager: the rewarded video. It keeps one rewarded video loaded per configured network (MAX and/or
// AdMob), shows it for the placement stored on the SDK object (Yieldra::Placeholder_RV), falling back from
// MAX to AdMob when ShowAdmobOnMaxFailOver is on, and runs the caller's completed action on the main thread
// the frame after the ad closed. The facade (Yieldra::showRewardedVideoAds) runs the start-up, device and
// connectivity checks before it asks.
//
// One outcome per request. showRewardedVideoAds answers true when a show was started: then exactly one of
// the request's actions runs later, on the main thread: completed the frame after the ad closed when the
// network reported the earned reward (either network: an ad closed before its reward pays nothing); failed
// when it closed without the reward, failed to display, or the network never answered the
// show within kShowAnswerSeconds (or, displayed, never reported its close within kMaxSecondsOnScreen).
// It answers false when nothing was shown, and then the failed action has
// already run, once. A request made while another rewarded ad is being shown is refused the same way.
// Events that arrive for no open show (a repeated close, a late reward) change no outcome.
//
// Loads: MAX load failures are retried after 2^min(6, retryAttempt) seconds of game time (2, 4, 8, 16, 32,
// then 64: FullScreenAdManager::RetryDelay); AdMob waits for the next load call. With ShowInterInsteadOfRV
// nothing loads. Around a show, app-open ads are paused; the pause is released 8 s after the close or the
// failure.
//
// Threads: MAX answers on its worker thread and AdMob's are carried to the main thread through
// MainThreadDispatcher before they touch anything here (availability, retries, lastAdShownTime, failure
// reasons, outcomes). Everything else is main thread only.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Nothing here throws to its caller.

#include <functional>
#include <memory>
#include <string_view>

#include "sdk/ads/FullScreenAdManager.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

namespace platform {
class IAdmobFullScreenAd;
struct AdmobAdError;
struct AdmobAdValue;
struct MaxAdInfo;
struct MaxErrorInfo;
}  // namespace platform

class RVManager : public FullScreenAdManager {
public:
    static constexpr std::string_view kPlace = "RVManager";

    static RVManager* Instance();

    RVManager() : FullScreenAdManager(kPlace) {}

    // ---- state (the request's actions are kept with its outcome)
    bool rewardedVideoAdisCompleted = false;  // the ad being shown earned its reward
    bool rewardedVideoAdClosed = false;       // request flag: the ad closed (judged the next frame)
    std::shared_ptr<platform::IAdmobFullScreenAd> rewardedVideoAd;  // the loaded AdMob rewarded ad
    bool isAdmobRVAvailable = false;
    bool isAdmobRVLoading = false;
    bool isMaxRVAvailable = false;
    bool isMaxRVLoading = false;
    int retryAttempt = 0;  // MAX load failures so far (never reset)

    // Shows a rewarded video for Yieldra::Placeholder_RV (see the header comment for the outcome).
    bool showRewardedVideoAds(std::function<void()> completed, std::function<void()> failed);
    // Readiness on the placement's network; with `loadIfMissing` a load starts when none is ready.
    bool isRewardedVideoAdAvailable(Placeholders placement, bool loadIfMissing);
    // Loads on each configured network that has nothing loaded or loading.
    void loadRewardedVideoAds();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool StartShow(int network, std::function<void()> completed, std::function<void()> failed);
    void RefuseShow(std::function<void()> failed);
    void AskNetworkToShow(int network) override;
    void OnShowFailed(bool hadFailedAction) override;
    void OnClosed(bool ours);
    void LoadAdmob();
    void LoadMax();
    void ForgetAdmobAd();

    void OnMaxLoaded(const platform::MaxAdInfo& info) override;
    void OnMaxLoadFailed(const platform::MaxErrorInfo& error) override;
    void OnMaxDisplayed() override;
    void OnMaxDisplayFailed(const platform::MaxErrorInfo& error) override;
    void OnMaxReward() override;
    void OnMaxHidden() override;
    void OnMaxClicked(const platform::MaxAdInfo& info) override;
    void OnMaxRevenuePaid(const platform::MaxAdInfo& info) override;
    void OnAdmobLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad);
    void OnAdmobLoadFailed(const std::string& message);
    void OnAdmobOpened(const platform::IAdmobFullScreenAd* ad) override;
    void OnAdmobImpression() override;
    void OnAdmobClosed(const platform::IAdmobFullScreenAd* ad) override;
    void OnAdmobReward(const platform::IAdmobFullScreenAd* ad);
    void OnAdmobFailedToShow(const platform::IAdmobFullScreenAd* ad,
                             const platform::AdmobAdError& error) override;
    void OnAdmobClicked() override;
    void OnAdmobPaid(const platform::IAdmobFullScreenAd* ad, const platform::AdmobAdValue& value) override;

    Placeholders Placement() const;
    std::string SubPlacement() const;

    static engine::Ref<RVManager> instance_;
    bool duplicate_ = false;
};
