#pragma once
// The simulated SolarEngine, scripted by the scenario's "solarEngine" section. Each initialisation is
// answered once on the worker thread after initDelay: 101 without a pre-initialisation, 102 for an app key
// that is empty or differs from the pre-initialised one (or from the build setting), else the scripted
// initCode. A successful initialisation is followed by an attribution answer attributionDelay later.

#include <mutex>
#include <optional>
#include <string>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/analytics/ISolarEngine.h"

namespace platform {

class SolarEngineSimulation : public ISolarEngine {
public:
    // `expectedAppKey`: the key of the build settings; empty accepts any non-empty key.
    SolarEngineSimulation(ServiceRuntime& runtime, const Scenario::SolarEngine& script,
                          std::string expectedAppKey);
    ~SolarEngineSimulation() override;

    void PreInitSeSdk(const std::string& appKey) override;
    void InitSeSdk(const std::string& appKey, const SolarEngineConfig& config) override;
    void TrackAdImpression(const SolarEngineImpression& impression) override;

private:
    void Log(const char* call, const Args& args) const { runtime_.log().Write("solarengine", call, args); }

    ServiceRuntime& runtime_;
    const Scenario::SolarEngine script_;
    const std::string expectedAppKey_;
    std::mutex mutex_;
    std::optional<std::string> preInitKey_;
};

}  // namespace platform
