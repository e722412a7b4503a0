#pragma once
// The SDK object's build settings: scene names and feature switches, read from the text resource
// "YieldraSettings" (assets/resources/YieldraSettings.json) by the splash scene. A key that is missing keeps
// the default below; an unreadable file is logged and the defaults stay.
//
// Ad unit identifiers and the attribution key are the outside services' build settings
// (platform::ServiceSettings, assets/settings/sdk.json): ApplyTo copies them from the services bundle when
// the executable installed them. They are never logged.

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

    // The settings resource, or the defaults (logged) when it is missing or unreadable.
    static YieldraSettings Load();
    // Parses settings text; false (logged) when it is unusable, leaving `out` unchanged.
    static bool Parse(std::string_view text, YieldraSettings& out);
    void ApplyTo(Yieldra& sdk) const;
};

RUZO_JSON_FIELDS(YieldraSettings, SplashSceneName, MainMenuSceneName, EnableLogs, EnableByteBrew,
                 EnableSolarEngine, EnableBannerOnInit)
