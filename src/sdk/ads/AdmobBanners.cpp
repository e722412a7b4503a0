#include "sdk/ads/AdmobBanners.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"

engine::Ref<AdmobBanners> AdmobBanners::instance_;

AdmobBanners* AdmobBanners::Instance() {
    return instance_.get();
}

void AdmobBanners::Awake() {
    if (instance_ && instance_.get() != this) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

bool AdmobBanners::ShowBanner(platform::AdmobAdSize size, int position, bool collapsible, bool adaptive) {
    (void)size, (void)position, (void)collapsible, (void)adaptive;
    if (Yieldra* sdk = Yieldra::Current()) sdk->bannerHideCallSent = false;
    return false;
}

void AdmobBanners::showBigBanner(int position) {
    (void)position;
    if (Yieldra* sdk = Yieldra::Current()) sdk->bigBannerHideCallSent = false;
}

void AdmobBanners::showDoubleBanner(platform::AdmobAdSize size, int position) {
    (void)size, (void)position;
}

void AdmobBanners::hideBanner() {
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->bannerHideCallSent = true;
        sdk->bannerBeingShown = false;
    }
}

void AdmobBanners::hideBigBanner() {
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->bigBannerHideCallSent = true;
        sdk->BigbannerBeingShown = false;
    }
}

void AdmobBanners::hideDoubleBanner() {}
