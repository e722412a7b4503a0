#pragma once
// The SDK object's build settings: scene names, feature switches and ad unit identifiers, read from the
// text resource "YieldraSettings" (assets/resources/YieldraSettings.json) by the splash scene. A key that is
// missing keeps the default below; an unreadable file is logged and the defaults stay.
//
// Identifiers and keys are settings of the build, never logged.

#include <string>
#include <string_view>

#include "engine/storage/JsonFields.h"

class Yieldra;

struct YieldraSettings {
    static constexpr std::string_view kResourceName = "YieldraSettings";

    std::string SplashSceneName = "Splash";
    std::string MainMenuSceneName = "MainMenu";
    bool EnableLogs = true;
    bool EnableByteBrew = false;
    bool EnableSolarEngine = true;
    bool EnableBannerOnInit = false;
    std::string SolarEngineID;
    std::string AdmobOpenAdID;
    std::string AdmobBannerID;
    std::string AdmobDoubleBannerID;
    std::string AdmobMrectID;
    std::string AdmobInterID;
    std::string AdmobRVideoID;
    std::string AdmobRVInterID;
    std::string MaxOpenAdID;
    std::string MaxBannerUnitID;
    std::string MaxDoubleBannerUnitID;
    std::string MaxMrectUnitID;
    std::string MaxInterestitialUnitID;
    std::string MaxRewardedVideoUnitID;

    // The settings resource, or the defaults (logged) when it is missing or unreadable.
    static YieldraSettings Load();
    // Parses settings text; false (logged) when it is unusable, leaving `out` unchanged.
    static bool Parse(std::string_view text, YieldraSettings& out);
    void ApplyTo(Yieldra& sdk) const;
};

RUZO_JSON_FIELDS(YieldraSettings, SplashSceneName, MainMenuSceneName, EnableLogs, EnableByteBrew, EnableSolarEngine,
                 EnableBannerOnInit, SolarEngineID, AdmobOpenAdID, AdmobBannerID, AdmobDoubleBannerID, AdmobMrectID,
                 AdmobInterID, AdmobRVideoID, AdmobRVInterID, MaxOpenAdID, MaxBannerUnitID, MaxDoubleBannerUnitID,
                 MaxMrectUnitID, MaxInterestitialUnitID, MaxRewardedVideoUnitID)
