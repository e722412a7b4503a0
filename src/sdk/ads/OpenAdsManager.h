#pragma once
// OpenAdsManager: the second half of the SDK's start-up and the app-open ad format. It receives the one-time
// hand-over from the start-up (the StartOpenAdLogic request flag), starts the ad networks, shows the launch
// app-open ad when due and decides when the splash scene gives way to the main menu; later it serves
// app-open ads on return from background.
//
// This class carries the state and operations the rest of the SDK reaches; the network start-up, the launch
// ad and the switch to the main menu are filled in by the app-open work. Until then the hand-over is
// recorded and nothing activates the main menu.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Main thread only.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class OpenAdsManager : public engine::Component {
public:
    static OpenAdsManager* Instance();

    // Request flags consumed by the per-frame handler.
    bool StartOpenAdLogic = false;  // from the start-up: begin the ad start-up (set exactly once)
    bool InitSDKManually = false;   // from remote configuration after the no-internet dialog
    bool startAdmobSDK = false;
    bool shouldSetMainMenu = false;
    bool ShowOpenAd = false;
    bool loadOpenAdsForPreloading = false;
    bool OpenAdsClosed = false;
    bool showBanner = false;
    bool showBigBanner = false;

    bool AdmobSDKInitted = false;
    bool MaxSDKInitted = false;
    bool admobSDKInitCallSent = false;
    bool AdLoadCallSentForMax = false;
    bool AdLoadCallSentForAdmob = false;
    bool internalLoadOpenAdCallSent = false;
    std::string menuCallingPlace = "Default";
    bool mainMenuSet = false;
    bool isStartOpenAd = false;
    bool isShowingOpenAd = false;
    bool isOpenAdLoading = false;
    bool TimerOverForOpenAdToShow = false;
    bool preLoadOpenAd = false;
    bool ShowInterestitialOnResume = false;
    int OpenAdFailedCounter = 0;
    int OpenAdsDelayTimer = 30;  // seconds since the last full-screen ad before a resume app-open ad
    bool logOnce = false;
    engine::Coroutine CR_MaxWaitToSwitchScenes;
    engine::Coroutine CR_WaitForSDKsWhenNoOpenAds;
    engine::Coroutine CR_DelayedLoadMenu;

    void Awake() override;
    void OnDestroy() override;

    // Asked by the SDK object when the app regains focus: try a resume app-open ad.
    void checkForOpenAdsOnStateChanged(bool focus);
    void LoadOpenAds(bool isStartUpOpenAd);
    void showOpenAds();
    void loadIntersAndRVs(const std::string& callPlace);
    void setOpenAdsDelayTimer(int seconds) { OpenAdsDelayTimer = seconds; }

private:
    static engine::Ref<OpenAdsManager> instance_;
    bool duplicate_ = false;
};
