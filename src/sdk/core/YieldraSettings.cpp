#include "sdk/core/YieldraSettings.h"

#include <optional>
#include <string>

#include "engine/storage/JsonUtility.h"
#include "engine/storage/Resources.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"

bool YieldraSettings::Parse(std::string_view text, YieldraSettings& out) {
    return engine::JsonUtility::FromJsonOverwrite(text, out, nullptr, kResourceName);
}

YieldraSettings YieldraSettings::Load() {
    YieldraSettings settings;
    std::optional<std::string> text = engine::Resources::LoadText(kResourceName);
    if (!text) {
        SdkLog::LogWarning("", "SDK settings \"YieldraSettings\" not found: using the built-in defaults.");
    } else if (!Parse(*text, settings)) {
        SdkLog::LogWarning("", "SDK settings \"YieldraSettings\" unreadable: using the built-in defaults.");
    }
    return settings;
}

void YieldraSettings::ApplyTo(Yieldra& sdk) const {
    sdk.SplashSceneName = SplashSceneName;
    sdk.MainMenuSceneName = MainMenuSceneName;
    sdk.EnableLogs = EnableLogs;
    sdk.EnableByteBrew = EnableByteBrew;
    sdk.EnableSolarEngine = EnableSolarEngine;
    sdk.EnableBannerOnInit = EnableBannerOnInit;
    sdk.SolarEngineID = SolarEngineID;
    sdk.AdmobOpenAdID = AdmobOpenAdID;
    sdk.AdmobBannerID = AdmobBannerID;
    sdk.AdmobDoubleBannerID = AdmobDoubleBannerID;
    sdk.AdmobMrectID = AdmobMrectID;
    sdk.AdmobInterID = AdmobInterID;
    sdk.AdmobRVideoID = AdmobRVideoID;
    sdk.AdmobRVInterID = AdmobRVInterID;
    sdk.MaxOpenAdID = MaxOpenAdID;
    sdk.MaxBannerUnitID = MaxBannerUnitID;
    sdk.MaxDoubleBannerUnitID = MaxDoubleBannerUnitID;
    sdk.MaxMrectUnitID = MaxMrectUnitID;
    sdk.MaxInterestitialUnitID = MaxInterestitialUnitID;
    sdk.MaxRewardedVideoUnitID = MaxRewardedVideoUnitID;
}
