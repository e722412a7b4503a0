#pragma once
// The SolarEngine attribution service. Its callbacks (initialisation, attribution) arrive on a worker thread.

#include <functional>
#include <map>
#include <string>

namespace platform {

// Initialisation answer codes.
enum SolarEngineInitCode : int {
    kSolarEngineInitSuccess = 0,
    kSolarEngineNotPreInitialized = 101,
    kSolarEngineIllegalAppKey = 102,
    kSolarEngineNullContext = 103,
    kSolarEngineMissingDistinctId = 104
};

struct SolarEngineConfig {
    bool logEnabled = false;
    bool isEnable2GReporting = false;
    bool isKidsAppEnabled = false;
    bool isGDPRArea = false;
    bool isCoppaEnabled = false;
    bool adPersonalizationEnabled = true;
    bool adUserDataEnabled = true;
    std::function<void(int code, const std::map<std::string, std::string>& data)> attributionCallback;
    std::function<void(int code)> initCompletedCallback;
};

// One ad impression for revenue attribution.
struct SolarEngineImpression {
    std::string adNetworkPlatform;
    std::string mediationPlatform;
    std::string adNetworkAdId;
    int adType = 0;
    double ecpm = 0.0;
    std::string currency;
    bool isRenderSuccess = true;
    std::string adNetworkAppId;
    std::map<std::string, std::string> customProperties;
};

class ISolarEngine {
public:
    virtual ~ISolarEngine() = default;

    virtual void PreInitSeSdk(const std::string& appKey) = 0;
    // Answers once through config.initCompletedCallback; attribution later through
    // config.attributionCallback.
    virtual void InitSeSdk(const std::string& appKey, const SolarEngineConfig& config) = 0;
    virtual void TrackAdImpression(const SolarEngineImpression& impression) = 0;
};

}  // namespace platform
