#include "sdk/ads/RVManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"

engine::Ref<RVManager> RVManager::instance_;

RVManager* RVManager::Instance() {
    return instance_.get();
}

void RVManager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

bool RVManager::showRewardedVideoAds(std::function<void()> completed, std::function<void()> failed) {
    (void)completed;
    SdkLog::LogWarning("RVManager", "Rewarded Ads are not available in this build.");
    if (failed) failed();
    return false;
}

bool RVManager::isRewardedVideoAdAvailable(Placeholders placement, bool loadIfMissing) {
    (void)placement;
    if (loadIfMissing) loadRewardedVideoAds();
    return false;
}

void RVManager::loadRewardedVideoAds() {}
