/*
 * Logs the calls to SolarEngine and copies the configuration given to InitSeSdk. CompleteInit and
 * Attribute then run the callbacks in that copy, so they do nothing until InitSeSdk has been
 * called. The callbacks are not used up, and a test can answer more than once.
 */
#pragma once
// A recording fake of SolarEngine: keeps the configuration so the test can answer through its callbacks.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/CallRecorder.h"
#include "platform/analytics/ISolarEngine.h"

namespace platform::testing {

class FakeSolarEngine : public ISolarEngine, public CallRecorder {
public:
    // The key is kept in a field and left out of the log; InitSeSdk does the same.
    void PreInitSeSdk(const std::string& appKey) override {
        Record("PreInitSeSdk");
        preInitKey = appKey;
    }
    void InitSeSdk(const std::string& appKey, const SolarEngineConfig& c) override {
        Record("InitSeSdk", {{"isKidsAppEnabled", c.isKidsAppEnabled},
                             {"adPersonalizationEnabled", c.adPersonalizationEnabled},
                             {"adUserDataEnabled", c.adUserDataEnabled}});
        initKey = appKey;
        // A second InitSeSdk replaces the configuration, so later answers go to the newer
        // callbacks.
        config = c;
    }
    void TrackAdImpression(const SolarEngineImpression& impression) override {
        Record("TrackAdImpression", {{"adType", impression.adType}, {"ecpm", impression.ecpm}});
        impressions.push_back(impression);
    }

    void CompleteInit(int code = kSolarEngineInitSuccess) {
        // The optional is tested first, then the callback inside it, since a configuration may
        // come without one.
        if (config && config->initCompletedCallback) config->initCompletedCallback(code);
    }
    void Attribute(int code = 0, std::map<std::string, std::string> data = {}) {
        if (config && config->attributionCallback) config->attributionCallback(code, data);
    }

    std::optional<std::string> preInitKey;
    std::optional<std::string> initKey;
    std::optional<SolarEngineConfig> config;
    std::vector<SolarEngineImpression> impressions;
};

}  // namespace platform::testing
