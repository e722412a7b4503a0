#pragma once
// The simulated Android device, scripted by the scenario's "device" section. Readings follow the scripted
// timeline ("changes", applied on the main thread at their times and logged as device events); "failReadings"
// makes the activity-manager and battery-manager readings fail; on the "linux" platform there is no activity,
// no battery and no Android reading. Low-memory notifications come on the main thread at "lowMemoryAt".
//
// Toasts are kept for a front end to draw (CurrentToast) and written to the service log.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/device/IAndroidDevice.h"

namespace platform {

class AndroidDeviceSimulation : public IAndroidDevice {
public:
    struct Toast {
        std::string message;
        double shownAt = 0.0;
        double until = 0.0;
    };

    AndroidDeviceSimulation(ServiceRuntime& runtime, const Scenario::Device& script);
    ~AndroidDeviceSimulation() override;

    bool HasCurrentActivity() const override;
    void ShowToast(const std::string& message, int duration) override;
    int SystemMemorySizeMB() const override;
    std::int64_t UsedHeapBytes() const override;
    std::optional<std::int64_t> GetAvailableMemoryBytes() override;
    std::optional<int> GetBatteryTemperatureTenths() override;
    float BatteryLevel() const override;
    BatteryStatus GetBatteryStatus() const override;
    ListenerId AddLowMemoryListener(std::function<void()> listener) override;
    void RemoveLowMemoryListener(ListenerId id) override;

    // The toast on screen now, if any (main thread).
    std::optional<Toast> CurrentToast() const;

private:
    void Log(const char* call, const Args& args) const { runtime_.log().Write("device", call, args); }
    bool isAndroid() const { return script_.platform == DevicePlatform::Android; }

    ServiceRuntime& runtime_;
    const Scenario::Device script_;
    mutable std::mutex mutex_;
    int freeMemoryMB_;
    double batteryLevel_;
    bool charging_;
    double temperatureC_;
    std::optional<Toast> toast_;
    std::map<ListenerId, std::function<void()>> lowMemoryListeners_;
    ListenerId lastListener_ = 0;
};

}  // namespace platform
