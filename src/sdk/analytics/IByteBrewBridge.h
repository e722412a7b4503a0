#pragma once
// What FirebaseManager hands to the SDK's ByteBrew bridge: every game event it logs, with the arguments it
// received. The bridge object (a scene component that exists only while ByteBrew is enabled) registers
// itself with FirebaseManager::SetByteBrewBridge when it starts and unregisters before it goes away; while
// none is registered, events go to Firebase only.
//
// Main thread only. Implementations never throw.

#include <string>

#include "sdk/analytics/AnalyticsEnums.h"

class IByteBrewBridge {
public:
    virtual ~IByteBrewBridge() = default;

    virtual void logEvent(const std::string& eventName) = 0;
    virtual void logCustomEvent(const std::string& eventName, const std::string& parameterName,
                                const std::string& parameterValue) = 0;
    virtual void logLevelProgression(LevelStatus levelStatus, LevelType levelType, int levelNumber,
                                     LevelFailReason levelFailReason) = 0;
    virtual void logPowerUpUsage(PowerUpNames powerUpNameStandardized,
                                 const std::string& powerUpNameAsPerGame) = 0;
};
