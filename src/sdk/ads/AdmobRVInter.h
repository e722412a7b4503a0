#pragma once
// AdmobRVInter: the AdMob rewarded interstitial. It lives on the SDK object's RVInterObj, which stays
// inactive until the rewarded-interstitial entry is enabled on AdMob (Yieldra::enabelRVInterAds).
//
// This class carries what the facade reaches; loading, showing and the ad events are filled in by the
// rewarded-ad work. Until then no rewarded interstitial is available: a request runs its failed action and
// answers false.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only.

#include <functional>

#include "engine/core/Component.h"
#include "sdk/core/Placeholders.h"
#include "sdk/core/Yieldra.h"

class AdmobRVInter : public engine::Component {
public:
    static AdmobRVInter* Instance();

    bool CurrentlyTheAdIsBeingLoaded = false;
    std::function<void()> rvCompletedCallBack;
    std::function<void()> rvFailedCallBack;
    bool adRewarded = false;
    bool adCompleted = false;
    bool adFailed = false;
    bool invokeLoadCall = false;
    int retryAttempt = 0;

    bool showAdmobRVInter(Placeholders placement, std::function<void()> completed,
                          std::function<void()> failed);
    bool isRewardedIntertitialAvailable();
    void loadAdmobRVInter();

    void Awake() override;

private:
    static engine::Ref<AdmobRVInter> instance_;
};
