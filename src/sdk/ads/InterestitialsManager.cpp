#include "sdk/ads/InterestitialsManager.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"

engine::Ref<InterestitialsManager> InterestitialsManager::instance_;

InterestitialsManager* InterestitialsManager::Instance() {
    return instance_.get();
}

void InterestitialsManager::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

bool InterestitialsManager::ShowInterestitial(std::function<void()> closed) {
    if (closed) InterAdClosedCallBack = std::move(closed);
    SdkLog::LogWarning("InterestialManager", "Inter Ads are not available in this build.");
    return false;
}

bool InterestitialsManager::isInterestitialReadyToShow(Placeholders placement, bool loadIfMissing) {
    (void)placement;
    if (loadIfMissing) loadInterestitials();
    return false;
}

void InterestitialsManager::loadInterestitials() {}
