#pragma once
// AdmobRVInter: the AdMob rewarded interstitial. It lives on the SDK object's RVInterObj, which stays
// inactive until the rewarded-interstitial entry is enabled on AdMob (Yieldra::enabelRVInterAds), so
// Instance is null before that.
//
// One outcome per request, as for RVManager: showAdmobRVInter answers true when a show was started, and
// then exactly one action runs on the main thread the frame after the ad ended: completed when the user
// earned the reward, failed when it closed without one, failed to open, or the network never answered the
// show within kShowAnswerSeconds. It answers false when nothing was shown, and then the failed action runs
// the next frame. The reward mark belongs to one show. After every show or failure the next load waits
// 2^min(6, retryAttempt + 1) seconds of game time (2, 4, 8, ... 64), retryAttempt counting up.
//
// AdMob raises its events on the main thread; they are still carried through MainThreadDispatcher like
// every network answer. One instance (the first active one). Nothing here throws to its caller.

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "sdk/ads/AdOutcome.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

namespace platform {
class IAdmobFullScreenAd;
struct AdmobAdError;
struct AdmobAdValue;
}  // namespace platform

class AdmobRVInter : public engine::Component {
public:
    static constexpr std::string_view kPlace = "AdmobRvInter";
    static constexpr float kPauseReleaseSeconds = 8.0f;
    static constexpr double kShowAnswerSeconds = 5.0;
    static constexpr double kMaxSecondsOnScreen = 300.0;

    static AdmobRVInter* Instance();

    std::shared_ptr<platform::IAdmobFullScreenAd> _rewardedInterstitialAd;
    bool CurrentlyTheAdIsBeingLoaded = false;  // a load in flight, or a loaded ad not opened yet
    bool adRewarded = false;                   // the user earned the reward during the current show
    bool adCompleted = false;                  // request flags consumed the next frame
    bool adFailed = false;
    bool invokeLoadCall = false;
    int retryAttempt = 0;  // reloads scheduled so far (never reset)

    bool showAdmobRVInter(Placeholders placement, std::function<void()> completed,
                          std::function<void()> failed);
    bool isRewardedIntertitialAvailable();
    void loadAdmobRVInter();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void AskToShow(const platform::IAdmobFullScreenAd* ad);
    void OnLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad);
    void OnLoadFailed(const std::string& message);
    void OnOpened(const platform::IAdmobFullScreenAd* ad);
    void OnClosed(const platform::IAdmobFullScreenAd* ad);
    void OnFailedToOpen(const platform::IAdmobFullScreenAd* ad, const platform::AdmobAdError& error);
    void OnReward(const platform::IAdmobFullScreenAd* ad);
    void OnPaid(const platform::AdmobAdValue& value);
    void Forget();
    bool Ours(const platform::IAdmobFullScreenAd* ad) const;
    void ReleaseOpenAdPause();

    static engine::Ref<AdmobRVInter> instance_;
    bool duplicate_ = false;
    AdOutcome outcome_;
    const platform::IAdmobFullScreenAd* showing_ = nullptr;  // the ad of the open show
    bool asked_ = false;
    double askedAt_ = 0.0;
    bool opened_ = false;
    double openedAt_ = 0.0;
    long endedFrame_ = 0;
    std::vector<std::function<void()>> unsubscribers_;
};
