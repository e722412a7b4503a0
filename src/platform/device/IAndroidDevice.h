#pragma once
// The Android device as the SDK and the quality controller read it: the current activity and its toasts,
// memory, battery and temperature readings, and the low-memory notification (main thread).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace platform {

enum class BatteryStatus { Unknown, Charging, Discharging, NotCharging, Full };

class IAndroidDevice {
public:
    virtual ~IAndroidDevice() = default;

    // False where there is no Android activity (a desktop player).
    virtual bool HasCurrentActivity() const = 0;
    // Shows a toast on the activity's UI thread; duration 0 short, 1 long. Nothing without an activity.
    virtual void ShowToast(const std::string& message, int duration) = 0;

    // The engine's readings: system memory in MB, the process heap in use in bytes.
    virtual int SystemMemorySizeMB() const = 0;
    virtual std::int64_t UsedHeapBytes() const = 0;
    // The activity manager's available memory in bytes; empty when the reading fails.
    virtual std::optional<std::int64_t> GetAvailableMemoryBytes() = 0;
    // The battery manager's temperature in tenths of a degree Celsius; empty when the reading fails.
    virtual std::optional<int> GetBatteryTemperatureTenths() = 0;
    // 0..1, or -1 when unknown.
    virtual float BatteryLevel() const = 0;
    virtual BatteryStatus GetBatteryStatus() const = 0;

    using ListenerId = std::uint64_t;
    virtual ListenerId AddLowMemoryListener(std::function<void()> listener) = 0;
    virtual void RemoveLowMemoryListener(ListenerId id) = 0;
};

const char* ToString(BatteryStatus status);

}  // namespace platform
