/*
 * Turns the settings resource into a YieldraSettings value and copies it onto the SDK object. Load
 * starts from the built-in defaults and lets Parse overwrite them, and ApplyTo then adds the ad
 * unit identifiers from the services bundle.
 */
#include "sdk/core/YieldraSettings.h"

#include <optional>
#include <string>

#include "engine/storage/JsonUtility.h"
#include "engine/storage/Resources.h"
#include "platform/ServiceSettings.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

bool YieldraSettings::Parse(std::string_view text, YieldraSettings& out) {
    return engine::JsonUtility::FromJsonOverwrite(text, out, nullptr, kResourceName);
}

YieldraSettings YieldraSettings::Load() {
    YieldraSettings settings;
    std::optional<std::string> text = engine::Resources::LoadText(kResourceName);
    // Neither failure stops start-up: the caller gets a usable object, and the log tells a missing
    // resource from an unreadable one.
    if (!text) {
        SdkLog::LogWarning("", "SDK settings \"YieldraSettings\" not found: using the built-in defaults.");
    } else if (!Parse(*text, settings)) {
        SdkLog::LogWarning("", "SDK settings \"YieldraSettings\" unreadable: using the built-in defaults.");
    }
    return settings;
}

// Must run before CheckUserTypeAndInitializeEverything, which turns EnableByteBrew off for a
// child; applying the settings afterwards could turn it on again.
void YieldraSettings::ApplyTo(Yieldra& sdk) const {
    sdk.SplashSceneName = SplashSceneName;
    sdk.MainMenuSceneName = MainMenuSceneName;
    sdk.EnableLogs = EnableLogs;
    sdk.EnableByteBrew = EnableByteBrew;
    sdk.EnableSolarEngine = EnableSolarEngine;
    sdk.EnableBannerOnInit = EnableBannerOnInit;
    const platform::ServiceSettings* ids = SdkServices::Get().settings;
    // Without installed services the identifiers on the SDK object keep their previous values,
    // while the scene names and switches above are already applied.
    if (ids == nullptr) return;
    sdk.SolarEngineID = ids->solarEngineAppKey;
    sdk.AdmobOpenAdID = ids->admobUnits.openAd;
    sdk.AdmobBannerID = ids->admobUnits.banner;
    sdk.AdmobDoubleBannerID = ids->admobUnits.doubleBanner;
    sdk.AdmobMrectID = ids->admobUnits.mrec;
    sdk.AdmobInterID = ids->admobUnits.interstitial;
    sdk.AdmobRVideoID = ids->admobUnits.rewarded;
    sdk.AdmobRVInterID = ids->admobUnits.rewardedInterstitial;
    sdk.MaxOpenAdID = ids->maxUnits.openAd;
    sdk.MaxBannerUnitID = ids->maxUnits.banner;
    sdk.MaxDoubleBannerUnitID = ids->maxUnits.doubleBanner;
    sdk.MaxMrectUnitID = ids->maxUnits.mrec;
    sdk.MaxInterestitialUnitID = ids->maxUnits.interstitial;
    sdk.MaxRewardedVideoUnitID = ids->maxUnits.rewarded;
}
