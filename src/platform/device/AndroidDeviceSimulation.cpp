/*
 * Plays a phone from a script: the constructor copies the starting values and queues timed jobs on
 * the runtime that later overwrite them, and the readings answer from what the members hold at
 * that moment. The changing values, the toast and the listener map are guarded by mutex_, while
 * the script copy is const and read without it. Log is called only while mutex_ is free, so the
 * lock is never held across a log write.
 */
#include "platform/device/AndroidDeviceSimulation.h"

#include <cmath>
#include <vector>

namespace platform {

const char* ToString(BatteryStatus status) {
    switch (status) {
        case BatteryStatus::Unknown:
            return "Unknown";
        case BatteryStatus::Charging:
            return "Charging";
        case BatteryStatus::Discharging:
            return "Discharging";
        case BatteryStatus::NotCharging:
            return "NotCharging";
        case BatteryStatus::Full:
            return "Full";
    }
    return "Unknown";
}

namespace {
// The 64-bit type keeps megabyte products from overflowing: 3000 MB gives 3145728000 bytes, more
// than a 32-bit int holds.
constexpr std::int64_t kMB = 1024 * 1024;
constexpr const char* kNoAndroid = "Android classes are not available on this platform.";
constexpr const char* kReadingFailed = "java.lang.SecurityException: the system service refused the reading.";
}  // namespace

AndroidDeviceSimulation::AndroidDeviceSimulation(ServiceRuntime& runtime, const Scenario::Device& script)
    : runtime_(runtime),
      script_(script),
      freeMemoryMB_(script.freeMemoryMB),
      batteryLevel_(script.batteryLevel),
      charging_(script.charging),
      temperatureC_(script.temperatureC) {
    for (const auto& change : script_.changes) {
        // The job takes its own copy of change because the loop variable is gone by the time it
        // runs.
        runtime_.PostAt(this, change.at, CallbackThread::Main, [this, change] {
            Args a = Args::object();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Each chained assignment updates the member and the log entry together. A field
                // absent from the change keeps its earlier value and stays out of the log;
                // charging set to false still counts as present.
                if (change.freeMemoryMB) a["freeMemoryMB"] = freeMemoryMB_ = *change.freeMemoryMB;
                if (change.batteryLevel) a["batteryLevel"] = batteryLevel_ = *change.batteryLevel;
                if (change.charging) a["charging"] = charging_ = *change.charging;
                if (change.temperatureC) a["temperatureC"] = temperatureC_ = *change.temperatureC;
            }
            Log("onDeviceChanged", a);
        });
    }
    for (double at : script_.lowMemoryAt) {
        runtime_.PostAt(this, at, CallbackThread::Main, [this] {
            std::vector<std::function<void()>> listeners;
            {
                // Listeners are copied under the lock and called after it is released, since one
                // that adds or removes a listener would otherwise deadlock on this non-recursive
                // mutex. A listener removed during the round is therefore still called in it.
                std::lock_guard<std::mutex> lock(mutex_);
                for (const auto& l : lowMemoryListeners_) listeners.push_back(l.second);
            }
            Log("onLowMemory", Args{{"listeners", listeners.size()}});
            for (auto& l : listeners)
                if (l) l();
        });
    }
}

AndroidDeviceSimulation::~AndroidDeviceSimulation() {
    // Queued jobs capture this and would touch destroyed members if they ran later.
    runtime_.CancelOwner(this);
}

bool AndroidDeviceSimulation::HasCurrentActivity() const {
    Log("getCurrentActivity", Args{{"answer", isAndroid()}});
    return isAndroid();
}

void AndroidDeviceSimulation::ShowToast(const std::string& message, int duration) {
    bool shown = isAndroid();
    Log("showToast", Args{{"message", message}, {"duration", duration}, {"shown", shown}});
    if (!shown) return;
    double now = runtime_.Now();
    // A new toast replaces the current one at once. With duration 1 at time 10.0 it ends at 13.5;
    // any other duration ends it at 12.0.
    std::lock_guard<std::mutex> lock(mutex_);
    // Android's short and long toast lengths.
    toast_ = Toast{message, now, now + (duration == 1 ? 3.5 : 2.0)};
}

std::optional<AndroidDeviceSimulation::Toast> AndroidDeviceSimulation::CurrentToast() const {
    double now = runtime_.Now();
    std::lock_guard<std::mutex> lock(mutex_);
    // The end time is exclusive. An expired toast stays stored until the next one overwrites it,
    // so this test is what hides it.
    if (!toast_ || now >= toast_->until) return std::nullopt;
    return toast_;
}

int AndroidDeviceSimulation::SystemMemorySizeMB() const {
    Log("systemMemorySize", Args{{"answerMB", script_.totalMemoryMB}});
    return script_.totalMemoryMB;
}

std::int64_t AndroidDeviceSimulation::UsedHeapBytes() const {
    std::int64_t bytes = std::int64_t(script_.heapUsedMB) * kMB;
    Log("usedHeapBytes", Args{{"answer", bytes}});
    return bytes;
}

std::optional<std::int64_t> AndroidDeviceSimulation::GetAvailableMemoryBytes() {
    if (!isAndroid() || script_.failReadings) {
        // The reason goes only to the log, where a missing Android platform takes precedence over
        // a scripted failure; the caller just gets an empty result.
        Log("getMemoryInfo", Args{{"answer", nullptr}, {"error", isAndroid() ? kReadingFailed : kNoAndroid}});
        return std::nullopt;
    }
    std::int64_t bytes;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bytes = std::int64_t(freeMemoryMB_) * kMB;
    }
    Log("getMemoryInfo", Args{{"availMem", bytes}});
    return bytes;
}

std::optional<int> AndroidDeviceSimulation::GetBatteryTemperatureTenths() {
    if (!isAndroid() || script_.failReadings) {
        Log("getBatteryTemperature",
            Args{{"answer", nullptr}, {"error", isAndroid() ? kReadingFailed : kNoAndroid}});
        return std::nullopt;
    }
    int tenths;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Rounds to the nearest tenth where a plain cast would truncate: 36.57 becomes 365.7 and
        // then 366, not 365.
        tenths = static_cast<int>(std::lround(temperatureC_ * 10.0));
    }
    Log("getBatteryTemperature", Args{{"answerTenths", tenths}});
    return tenths;
}

float AndroidDeviceSimulation::BatteryLevel() const {
    float level = -1.0f;
    if (isAndroid()) {
        std::lock_guard<std::mutex> lock(mutex_);
        level = static_cast<float>(batteryLevel_);
    }
    Log("batteryLevel", Args{{"answer", level}});
    return level;
}

BatteryStatus AndroidDeviceSimulation::GetBatteryStatus() const {
    BatteryStatus status = BatteryStatus::Unknown;
    if (isAndroid()) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (charging_) {
            // Full needs both the charger and a level of at least 1.0; an unplugged battery at 1.0
            // reports Discharging.
            status = batteryLevel_ >= 1.0 ? BatteryStatus::Full : BatteryStatus::Charging;
        } else {
            status = BatteryStatus::Discharging;
        }
    }
    Log("batteryStatus", Args{{"answer", ToString(status)}});
    return status;
}

IAndroidDevice::ListenerId AndroidDeviceSimulation::AddLowMemoryListener(std::function<void()> listener) {
    ListenerId id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Ids start at 1 and are not reused after removal, so a stale id cannot remove a newer
        // listener.
        id = ++lastListener_;
        lowMemoryListeners_[id] = std::move(listener);
    }
    Log("subscribeLowMemory", Args{{"listener", id}});
    return id;
}

void AndroidDeviceSimulation::RemoveLowMemoryListener(ListenerId id) {
    Log("unsubscribeLowMemory", Args{{"listener", id}});
    std::lock_guard<std::mutex> lock(mutex_);
    // Erasing an id that is unknown or already removed does nothing.
    lowMemoryListeners_.erase(id);
}

}  // namespace platform
