#pragma once
// The simulated native helper library, scripted by the scenario's "ageSignals" section and the device
// platform. On "linux" every call fails at once (no Android classes). On "android": the age-signal check
// answers once, on the worker thread, after the scripted delay with the scripted status string (a null delay
// never answers); opening the Wi-Fi settings takes the user out of the game for two seconds; the quality
// helper starts.

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/device/INativeHelper.h"

namespace platform {

class NativeHelperSimulation : public INativeHelper {
public:
    NativeHelperSimulation(ServiceRuntime& runtime, const Scenario::AgeSignals& ageSignals,
                           DevicePlatform platform);
    ~NativeHelperSimulation() override;

    NativeCallResult CheckAgeSignals(std::function<void(const std::string& status)> onResult) override;
    NativeCallResult OpenWifiSettings() override;
    NativeCallResult IgniteQualityHelper() override;

private:
    NativeCallResult Call(const char* call);

    ServiceRuntime& runtime_;
    const Scenario::AgeSignals ageSignals_;
    const DevicePlatform platform_;
};

}  // namespace platform
