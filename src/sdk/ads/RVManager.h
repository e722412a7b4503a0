#pragma once
// RVManager: keeps a rewarded video loaded per configured network and shows it for the placement stored on
// the SDK object, with fail-over from MAX to AdMob; the completed action runs on the main thread after the
// ad closes. The facade (Yieldra::showRewardedVideoAds) runs the start-up, device and connectivity checks.
//
// This class carries what the facade and the start-up reach; loading, showing and the ad events are filled
// in by the rewarded-ad work. Until then no rewarded video is available: a request runs its failed action
// and answers false.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

class RVManager : public engine::Component {
public:
    static RVManager* Instance();

    std::function<void()> rewardedVideoAdCallbackAction;
    bool rewardedVideoAdisCompleted = false;
    bool rewardedVideoAdClosed = false;
    bool isAdmobRVAvailable = false;
    bool isAdmobRVLoading = false;
    bool isMaxRVAvailable = false;
    bool isMaxRVLoading = false;
    int retryAttempt = 0;

    // Shows a rewarded video for Yieldra's Placeholder_RV; true when one is being shown. When none can be
    // shown the failed action runs at once.
    bool showRewardedVideoAds(std::function<void()> completed, std::function<void()> failed);
    bool isRewardedVideoAdAvailable(Placeholders placement, bool loadIfMissing);
    void loadRewardedVideoAds();

    void Awake() override;

private:
    static engine::Ref<RVManager> instance_;
};
