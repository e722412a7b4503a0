#pragma once
// The build settings of the outside services: application and SDK keys and ad unit identifiers. They live in
// a settings file (assets/settings/sdk.json), not in code. Keys are secrets: never write them to the engine
// log; the service log only ever shows them masked.

#include <string>

namespace platform {

inline constexpr const char* kDefaultServiceSettingsPath = "assets/settings/sdk.json";

struct AdmobUnitIds {
    std::string openAd;
    std::string banner;
    std::string doubleBanner;
    std::string mrec;
    std::string interstitial;
    std::string rewarded;
    std::string rewardedInterstitial;
};

struct MaxUnitIds {
    std::string openAd;
    std::string banner;
    std::string doubleBanner;
    std::string mrec;
    std::string interstitial;
    std::string rewarded;
};

struct ServiceSettings {
    std::string admobAppId;
    AdmobUnitIds admobUnits;
    // The network's published test units, used in test mode.
    AdmobUnitIds admobTestUnits;
    std::string maxSdkKey;
    MaxUnitIds maxUnits;
    std::string solarEngineAppKey;
    std::string byteBrewGameId;
    std::string byteBrewSecretKey;
};

// Strict like the scenario: an unknown key or a wrong type is an error naming the key; a missing key stays
// empty. The error never contains a value. On error `out` is unchanged.
bool ParseServiceSettings(const std::string& text, ServiceSettings& out, std::string& error);
bool LoadServiceSettings(const std::string& path, ServiceSettings& out, std::string& error);

}  // namespace platform
