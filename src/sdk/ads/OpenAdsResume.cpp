// OpenAdsManager: app-open ads on return from background (the file index is in OpenAdsManager.cpp).
#include "sdk/ads/OpenAdsManager.h"

#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/AdType.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/StartupTimeline.h"
#include "sdk/core/Yieldra.h"

using namespace ads_detail;

// ---------------------------------------------------------------- resume

bool OpenAdsManager::shouldShowOpenAdOnAppStateChanged() {
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return false;
    // The age of the last ad comes from lastAdShownTime, which RVManager::OnClosed also moves
    // forward when ResetAdTimerOnRV is set, so a rewarded ad can push back the next resume ad.
    const double elapsed = Yieldra::UtcNowSeconds() - sdk->lastAdShownTime;
    SdkLog::Log(kPlace, "Pause AppOpenAd Value is:" + BoolText(sdk->pauseOpenAds) +
                            " & LastAdShow Time: " + SecondsText(elapsed));
    const std::optional<AdType> entry = OpenAdEntry();
    // Without an entry the session limit is 0 and does not refuse by itself;
    // checkForOpenAdsOnStateChanged refuses that case through enabled.
    const int resumeSession = entry ? entry->ResumeOpenAdSessionNumber : 0;
    // Both limits are inclusive: with OpenAdsDelayTimer at 30 and a resume session of 2, 30
    // seconds in session 2 pass, while 29.9 seconds or session 1 do not.
    return elapsed >= static_cast<double>(OpenAdsDelayTimer) && !sdk->pauseOpenAds &&
           sdk->SDKsessionNumber >= resumeSession;
}

void OpenAdsManager::checkForOpenAdsOnStateChanged(bool focus) {
    if (FirebaseManager::Instance().isQualityPoor()) return;
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    const std::optional<AdType> entry = OpenAdEntry();
    const bool enabled = entry && entry->ShowOnResume;
    if (!entry) {
        SdkLog::LogWarning(kPlace, "OpenAd Json Object is Null. Check JSON");
    } else if (!enabled) {
        SdkLog::LogWarning(kPlace, "OpenAds are Disabled on Resume from Json");
    }
    // A negative lastOpenAdEndedAt_ means that no end is recorded yet, so the focus check below is
    // skipped.
    bool gate = shouldShowOpenAdOnAppStateChanged();
    // The focus an app-open ad gives back when it ends is not a return from the background.
    if (gate && lastOpenAdEndedAt_ >= 0.0 &&
        engine::Time::Realtime() - lastOpenAdEndedAt_ < kOwnFocusReturnSeconds) {
        SdkLog::Log(kPlace, "Focus came back from the app-open ad that just ended.");
        gate = false;
    }
    const bool noAdOnScreen = !sdk->AdShowingAtTheMoment && !isShowingOpenAd;
    if (focus && enabled && gate && noAdOnScreen) {
        sdk->Placeholder_OpenAd = Placeholders::Revive;
        SetCover(true);
        TimerOverForOpenAdToShow = false;
        StartupTimeline::Record("resume app-open ad", kPlace, preLoadOpenAd ? "preloaded" : "load");
        if (preLoadOpenAd) {
            // With a preloaded ad only the request flag is raised; the ad is not shown from here.
            ShowOpenAd = true;
            SdkLog::Log(kPlace,
                        "Showing AppOpenAd on State Changed with Preload Value " + BoolText(preLoadOpenAd));
        } else {
            LoadOpenAds(false);
            SdkLog::Log(kPlace,
                        "Loading AppOpenAd on State Changed with Preload Value " + BoolText(preLoadOpenAd));
        }
        return;
    }
    SdkLog::LogWarning(kPlace, "Cannot Show AppOpenAd on State Changed." + BoolText(enabled) + " : " +
                                   BoolText(gate) + " : " + BoolText(noAdOnScreen));
    // Losing focus also ends up here, so the cover comes down on a refusal and on a focus loss
    // alike.
    SetCover(false);
}
