#include "sdk/ads/MaxBanners.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"

engine::Ref<MaxBanners> MaxBanners::instance_;

MaxBanners* MaxBanners::Instance() {
    return instance_.get();
}

void MaxBanners::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

bool MaxBanners::ShowBanner(int position, bool adaptive) {
    (void)position, (void)adaptive;
    return false;
}

void MaxBanners::showBigBanner(int position) {
    (void)position;
}

void MaxBanners::ShowDoubleBanner(int position) {
    (void)position;
}

void MaxBanners::hideBanner() {
    if (!_isBannerCreated) SdkLog::LogWarning("MaxBanner", "MaxBanner Not Created so Not Hiding it.");
}

void MaxBanners::hideBigBanner() {
    if (!_isBigBannerCreated) SdkLog::Log("MaxBanner", "Max Big Banner Not Created so Not Hiding it.");
}

void MaxBanners::hideDoubleBanner() {}
