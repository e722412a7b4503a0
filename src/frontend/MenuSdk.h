#pragma once
// MenuSdk: the front end's door to the monetization SDK. Every menu request goes through the `Yieldra`
// facade (Yieldra::Instance()) unless a test installed its own implementation with Install.
//
// Without an SDK object (a run started with --skip-sdk) a request is logged once and nothing happens: no
// completion runs, as for a failed ad. Rewarded completions run on the main thread after the ad closed (the
// facade's contract); a failed or skipped video runs nothing. Main thread only.

#include <functional>
#include <string>

#include "sdk/core/Placeholders.h"

class MenuSdk {
public:
    virtual ~MenuSdk() = default;

    // Opens the facade when it is not open yet (initYieldra with AdMob and MAX banners at the top right and
    // the adaptive default banner off) and shows the menu banner (placement Menu, "Main_Menu_Banner",
    // standard size, top right, not expandable), hiding the second banner.
    virtual void OpenFacadeAndShowBanner() = 0;
    virtual void ShowRewardedVideo(Placeholders placement, const std::string& subPlacement,
                                   std::function<void()> completed) = 0;
    // Fire and forget: nothing waits for the interstitial to close.
    virtual void ShowInterstitial(Placeholders placement, const std::string& subPlacement) = 0;
    virtual void LogEvent(const std::string& eventName) = 0;
    // The SDK's no-internet dialog is up (it has slowed the game's time and gives it back when closed).
    virtual bool NoInternetDialogShown() = 0;

    // The installed implementation, or the one that goes to the facade.
    static MenuSdk& Get();
    // Installs `sdk` (not owned; it must outlive its use); nullptr goes back to the facade.
    static void Install(MenuSdk* sdk);

    static constexpr const char* kBannerSubPlacement = "Main_Menu_Banner";
    static constexpr int kAdmobTopRight = 3;  // AdMob banner position code
    static constexpr int kMaxTopRight = 2;    // MAX banner position code
};
