#pragma once
// What FirebaseManager hands to the SDK's ByteBrew bridge: every game and ad event it logs, with the
// arguments it received. The bridge object (a scene component that exists only while ByteBrew is enabled)
// registers itself with FirebaseManager::SetByteBrewBridge when it is enabled and unregisters when it is
// disabled or goes away; while none is registered, events go to Firebase only.
//
// Placements arrive as their enum names ("GamePlay"). A paid value (AdMob) or ad information (MAX) is
// present when the network gave one: AdMob's with AdPaid, MAX's with every status but the requests and
// failures.
//
// Main thread only. Implementations never throw.

#include <functional>
#include <optional>
#include <string>

#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"
#include "sdk/analytics/AnalyticsEnums.h"

class IByteBrewBridge {
public:
    virtual ~IByteBrewBridge() = default;

    // ---- game events
    virtual void logEvent(const std::string& eventName) = 0;
    virtual void logCustomEvent(const std::string& eventName, const std::string& parameterName,
                                const std::string& parameterValue) = 0;
    virtual void logLevelProgression(LevelStatus levelStatus, LevelType levelType, int levelNumber,
                                     LevelFailReason levelFailReason) = 0;
    virtual void logPowerUpUsage(PowerUpNames powerUpNameStandardized,
                                 const std::string& powerUpNameAsPerGame) = 0;

    // ---- ad events (each also needs FirebaseManager::SendRevDataToBB; the bridge checks it)
    // An AdMob ad event. `failedToShowIsNull` and `canShowAdmobAd` describe the interstitial behind an
    // AdFailedToShowIsNull event.
    virtual void logAdmobData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                              const std::string& subplaceholder,
                              const std::optional<platform::AdmobAdValue>& admobData, bool failedToShowIsNull,
                              bool canShowAdmobAd) = 0;
    // A MAX ad event.
    virtual void logMaxAdData(AdStatus adStatus, AdFormats adFormat, const std::string& placeholderName,
                              const std::string& subplaceholder,
                              const std::optional<platform::MaxAdInfo>& maxAdData) = 0;
    // The game asked to show an ad; `adPlatform` is "Admob" or "Max".
    virtual void LogAdShowRequestedData(AdFormats adFormat, const std::string& placeholderName,
                                        const std::string& subplaceholder, const std::string& adPlatform) = 0;

    // ---- remote configuration
    // The game's hook, run on the main thread each time ByteBrew's remote values arrive.
    virtual void setRemoteConfigOnSuccess(std::function<void()> hook) = 0;
};
