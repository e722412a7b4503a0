#include "frontend/MenuSdk.h"

#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "platform/ads/AdmobTypes.h"
#include "sdk/core/Yieldra.h"

namespace {

// The facade, reached on each request (the SDK object may come and go between scenes).
class FacadeSdk : public MenuSdk {
public:
    void OpenFacadeAndShowBanner() override {
        Yieldra* sdk = Sdk("the banner");
        if (sdk == nullptr) return;
        if (!sdk->AdsSDKInitialized) sdk->initYieldra(kAdmobTopRight, kMaxTopRight, false);
        // The banner also on the first visit of a session, right after the facade opened: a menu that showed
        // it only from the second visit on would show none in most sessions.
        sdk->ShowBanner(Placeholders::Menu, kBannerSubPlacement, platform::AdmobAdSize::Banner(),
                        kAdmobTopRight, kMaxTopRight, false);
        sdk->hideSecondBanner();
    }
    void ShowRewardedVideo(Placeholders placement, const std::string& subPlacement,
                           std::function<void()> completed) override {
        if (Yieldra* sdk = Sdk("rewarded videos"))
            sdk->showRewardedVideoAds(placement, subPlacement, std::move(completed), nullptr);
    }
    void ShowInterstitial(Placeholders placement, const std::string& subPlacement) override {
        if (Yieldra* sdk = Sdk("interstitials")) sdk->ShowInterestitial(placement, subPlacement, nullptr);
    }
    void LogEvent(const std::string& eventName) override {
        if (Yieldra* sdk = Sdk("analytics events")) sdk->logEvent(eventName);
    }

    bool NoInternetDialogShown() override {
        Yieldra* sdk = Yieldra::Instance();
        engine::GameObject* dialog = sdk != nullptr ? sdk->NoInternetDialog.get() : nullptr;
        return dialog != nullptr && dialog->activeInHierarchy();
    }

private:
    Yieldra* Sdk(const char* what) {
        Yieldra* sdk = Yieldra::Instance();
        if (sdk == nullptr && !warned_) {
            warned_ = true;
            engine::Debug::Log(std::string("MainMenu: no SDK in this run; ") + what +
                               " and the other ad and analytics requests of the menu are not served");
        }
        return sdk;
    }
    bool warned_ = false;
};

FacadeSdk& Facade() {
    static FacadeSdk facade;
    return facade;
}

MenuSdk* installed = nullptr;

}  // namespace

MenuSdk& MenuSdk::Get() {
    return installed != nullptr ? *installed : Facade();
}

void MenuSdk::Install(MenuSdk* sdk) {
    installed = sdk;
}
