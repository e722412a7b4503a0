#pragma once
// One format entry of the placement document: an interstitial, rewarded, banner, app-open or rewarded-
// interstitial entry of a placement, or the SDK-wide settings record ("Configs"/"Config"). Every entry has
// every field; which fields a format reads is that format's business. Field names are the document's keys.

#include "engine/storage/JsonFields.h"

// Ad network codes of the "Network" field. Any other value (0 when the key is missing) counts as no
// network in the derived flags; a format that tests for one code serves the other values as it states.
inline constexpr int kNetworkMax = 1;
inline constexpr int kNetworkAdmob = 2;

struct AdType {
    bool Enabled = false;
    bool ShowOpenAdOnClose = false;      // interstitial: try an app-open ad after it closes
    bool ShowOpenAdsAfterClick = false;  // banner: app-open ad on return from a banner click
    int Network = 0;
    bool Adaptive = false;          // banner: adaptive size
    bool ExpandableBanner = false;  // AdMob collapsible banner
    int StartFromSession = 0;       // first session number at which the format may show
    bool ShowOnLaunch = false;      // app-open ad at start-up
    bool ShowOnResume = false;      // app-open ads on return from background
    bool PreLoadOpenAd = false;
    bool ShowInterestitialOnResume = false;  // on resume an interstitial instead of an app-open ad
    int LaunchOpenAdSessionNumber = 0;
    int ResumeOpenAdSessionNumber = 0;
    bool SDKDoubleBannerAds = true;  // not used
    bool SDKEnableQualityControl = false;
    int SDK_adTimerInter = 30;       // seconds between full-screen ads
    int SDKmaxWaitToShowOpenAd = 7;  // seconds
    int UserReviewLevelNo = 7;
    double FFactor = 1.0;  // revenue factor for Firebase; <= 0 reads as 1
    double AFactor = 1.0;  // revenue factor for attribution; <= 0 reads as 1
    bool SDKTestMode = false;
    bool ShowAdmobOnMaxFailOver = false;
    bool EnableCrashlytics = true;
    bool ShowInterInsteadOfRV = false;
    bool ResetAdTimerOnRV = true;
    bool SDKEnableNoInternetCheck = false;
    bool SDKEnableInAppReview = false;
    int ReviewDialogType = 2;
    bool EnableNativeAds = false;
    bool DisableSDKOnLowMemory = false;
    bool SendRevDataToBB = false;
    bool EnableNativeAdsRevenuePostBack = true;
    bool EnableQualityAdjuster = false;
    bool KeepCheckingQuality = false;
    bool ChangeResolution = false;
    bool SDKEnableAdBreak = false;
    int SDKAdBreakTimer = 90;  // seconds
    bool byPassCutomRateUsDialog = true;
    bool SDKEnableForceUpdate = true;
    int SDKAdsCounterForTracking = 3;  // not used
    bool LogAFExtraEvents = false;

    bool operator==(const AdType&) const = default;
};

RUZO_JSON_FIELDS(AdType, Enabled, ShowOpenAdOnClose, ShowOpenAdsAfterClick, Network, Adaptive,
                 ExpandableBanner, StartFromSession, ShowOnLaunch, ShowOnResume, PreLoadOpenAd,
                 ShowInterestitialOnResume, LaunchOpenAdSessionNumber, ResumeOpenAdSessionNumber,
                 SDKDoubleBannerAds, SDKEnableQualityControl, SDK_adTimerInter, SDKmaxWaitToShowOpenAd,
                 UserReviewLevelNo, FFactor, AFactor, SDKTestMode, ShowAdmobOnMaxFailOver, EnableCrashlytics,
                 ShowInterInsteadOfRV, ResetAdTimerOnRV, SDKEnableNoInternetCheck, SDKEnableInAppReview,
                 ReviewDialogType, EnableNativeAds, DisableSDKOnLowMemory, SendRevDataToBB,
                 EnableNativeAdsRevenuePostBack, EnableQualityAdjuster, KeepCheckingQuality, ChangeResolution,
                 SDKEnableAdBreak, SDKAdBreakTimer, byPassCutomRateUsDialog, SDKEnableForceUpdate,
                 SDKAdsCounterForTracking, LogAFExtraEvents)
