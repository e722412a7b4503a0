/*
 * Stands in for the attribution service without any network: calls are written to the service log
 * and answers are posted to the runtime. The key stored by the pre-initialisation is what a later
 * initialisation is checked against, so the order of the two calls decides the answer code. The
 * attribution answer is posted from inside the initialisation answer and so cannot come before it.
 */
#include "platform/analytics/SolarEngineSimulation.h"

namespace platform {

SolarEngineSimulation::SolarEngineSimulation(ServiceRuntime& runtime, const Scenario::SolarEngine& script,
                                             std::string expectedAppKey)
    : runtime_(runtime), script_(script), expectedAppKey_(std::move(expectedAppKey)) {}

SolarEngineSimulation::~SolarEngineSimulation() {
    // Posted answers capture this object, so they are cancelled under the owner pointer they were
    // posted with.
    runtime_.CancelOwner(this);
}

void SolarEngineSimulation::PreInitSeSdk(const std::string& appKey) {
    Log("preInit", Args{{"appKey", ServiceLog::Mask(appKey)}});
    // The mutex guards preInitKey_ alone; a repeated call replaces the earlier key.
    std::lock_guard<std::mutex> lock(mutex_);
    preInitKey_ = appKey;
}

void SolarEngineSimulation::InitSeSdk(const std::string& appKey, const SolarEngineConfig& config) {
    Log("init", Args{{"appKey", ServiceLog::Mask(appKey)},
                     {"logEnabled", config.logEnabled},
                     {"isEnable2GReporting", config.isEnable2GReporting},
                     {"isKidsAppEnabled", config.isKidsAppEnabled},
                     {"isGDPRArea", config.isGDPRArea},
                     {"isCoppaEnabled", config.isCoppaEnabled},
                     {"adPersonalizationEnabled", config.adPersonalizationEnabled},
                     {"adUserDataEnabled", config.adUserDataEnabled}});
    int code = script_.initCode;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Tested first because the next branch dereferences the stored key. Either key error
        // overrides the scripted code.
        if (!preInitKey_) {
            code = kSolarEngineNotPreInitialized;
        } else if (appKey.empty() || appKey != *preInitKey_ ||
                   (!expectedAppKey_.empty() && appKey != expectedAppKey_)) {
            code = kSolarEngineIllegalAppKey;
        }
    }
    // Copied out because config is only a reference and may be gone when the delayed answer runs.
    auto onInit = config.initCompletedCallback;
    auto onAttribution = config.attributionCallback;
    runtime_.Post(this, script_.initDelay, CallbackThread::Worker, [this, code, onInit, onAttribution] {
        Log("onInitCompleted", Args{{"code", code}});
        if (onInit) onInit(code);
        if (code != kSolarEngineInitSuccess) return;
        // The delay counts from the initialisation answer: initDelay 1 and attributionDelay 2 put
        // attribution about 3 after the call.
        runtime_.Post(this, script_.attributionDelay, CallbackThread::Worker, [this, onAttribution] {
            std::map<std::string, std::string> data{{"channel_id", "organic"},
                                                    {"attribution_touch_type", "none"}};
            Log("onAttribution", Args{{"code", 0}, {"channel_id", "organic"}});
            if (onAttribution) onAttribution(0, data);
        });
    });
}

void SolarEngineSimulation::TrackAdImpression(const SolarEngineImpression& i) {
    // Starts as an empty object, so an impression without custom properties still logs one.
    Args custom = Args::object();
    for (const auto& p : i.customProperties) custom[p.first] = p.second;
    Log("trackAdImpression", Args{{"adNetworkPlatform", i.adNetworkPlatform},
                                  {"mediationPlatform", i.mediationPlatform},
                                  {"adNetworkAdId", i.adNetworkAdId},
                                  {"adType", i.adType},
                                  {"ecpm", i.ecpm},
                                  {"currency", i.currency},
                                  {"isRenderSuccess", i.isRenderSuccess},
                                  {"adNetworkAppId", i.adNetworkAppId},
                                  {"customProperties", custom}});
}

}  // namespace platform
