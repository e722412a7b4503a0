#include "sdk/ads/AdmobRVInter.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"

engine::Ref<AdmobRVInter> AdmobRVInter::instance_;

AdmobRVInter* AdmobRVInter::Instance() {
    return instance_.get();
}

void AdmobRVInter::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

bool AdmobRVInter::showAdmobRVInter(Placeholders placement, std::function<void()> completed,
                                    std::function<void()> failed) {
    (void)placement;
    rvCompletedCallBack = std::move(completed);
    rvFailedCallBack = std::move(failed);
    SdkLog::LogWarning("AdmobRvInter", "Rewarded Inter Ads are not available in this build.");
    if (rvFailedCallBack) rvFailedCallBack();
    return false;
}

bool AdmobRVInter::isRewardedIntertitialAvailable() {
    return false;
}

void AdmobRVInter::loadAdmobRVInter() {}
