#pragma once
// QualityAdjuster: picks one of five rendering-quality levels for the device and lowers it when the device
// runs short of memory or frame rate, halves the screen resolution when the frame rate stays low, and
// switches to a battery-saving mode on a low, discharging battery. Its Poor level is also the SDK's stop
// signal: while the device is Poor and the remote switch DisableSDKOnLowMemory is on, the SDK loads and
// shows no ads and logs nothing (FirebaseManager::isQualityPoor).
//
// Switched on and tuned by the SDK's remote configuration through IQualityControl (the SDK never sees this
// class). Device readings (memory, battery, temperature, the low-memory notice) come from the SDK's
// services bundle: the simulated device of the scenario, or a test's fake.
//
// Each level also sets how far the renderer draws (QualitySettings::SetLodBias: 0.3 at Poor, 0.4 Low, 0.7
// Medium, 1 High, 1.5 UltraHigh), so a weaker level draws fewer objects as well as cheaper shadows.
//
// Levels only ever go down: UnDefined sets the first level from the memory band; afterwards very low memory
// gives Poor, low memory or a low frame rate gives Low (never from Poor), and the memory tiers step down one
// band at a time. A frame time of zero (a paused game, the very first frame) is no frame-rate reading: it
// neither counts as a drop nor as a recovery.
//
// One instance: the first one created registers as Instance and with the SDK, a later one destroys its own
// object. Log lines go through the SDK log with the calling place "QualityAdjuster". Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "sdk/analytics/IQualityControl.h"

namespace platform {
class IAndroidDevice;
}

class QualityAdjuster : public engine::Component, public IQualityControl {
public:
    enum class DeviceQualityLevel : std::int32_t {
        Poor = 1,
        Low = 2,
        Medium = 3,
        High = 4,
        UltraHigh = 5,
        UnDefined = 6,
    };
    static std::string_view LevelName(DeviceQualityLevel level);

    // The instance set on creation; when none, the first QualityAdjuster among the loaded scene objects.
    static QualityAdjuster* Instance();

    bool EnableQualityAdjuster = false;  // master switch (remote)
    bool KeepCheckingQuality = false;    // periodic checks and battery polling (remote)
    bool ChangeResolution = false;       // allows resolution halving (remote)
    DeviceQualityLevel CurrentQuality = DeviceQualityLevel::UnDefined;
    int totalMemory = 0;               // MB, the device's memory
    std::int64_t usedMemory = 0;       // MB, heap in use
    std::int64_t availableMemory = 0;  // MB, free memory
    float checkInterval = 45.0f;       // seconds between frame-rate checks
    float lastCheckTime = 0.0f;        // real seconds since start at the last frame-rate check
    int minTargetFrameRate = 30;       // frame rate below which the level drops
    int PoorMemoryThreshold = 500;     // MB
    int lowMemoryThreshold = 1000;     // MB
    int mediumMemoryThreshold = 2000;  // MB
    int highMemoryThreshold = 3000;    // MB
    int width = 0;                     // native screen resolution, captured at start
    int height = 0;
    int averageFrameRate = 31;  // one above the default target: the first decision is made on memory alone
    bool isBatteryLow = false;  // battery-saving mode: every quality decision is suspended
    bool DoOnce = false;        // the one-time setup of the checking has run
    float deviceTemp = 0.0f;    // degrees Celsius, diagnostic only
    int logCounter = 0;
    // Notified on every level change, and once after the checking starts.
    std::function<void(DeviceQualityLevel)> QualityChaged;
    // Notified with true when the resolution is halved, false when it is restored.
    std::function<void(bool)> ResolutionChanged;
    bool iscalled = false;       // the start-up notification of QualityChaged has been sent
    bool lowResolution = false;  // the resolution is halved by the dynamic-resolution step

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // One decision; `caller` tags the log line.
    void AdjustQualitySettings(const std::string& caller) override;
    void SetPoorQuality();
    void SetLowQuality();
    void SetMediumQuality();
    void SetHighQuality();
    void SetUltraQuality();
    DeviceQualityLevel getDeviceQuality() const { return CurrentQuality; }
    // The next frame repeats the one-time setup: an immediate decision, battery polling restarted, the
    // low-memory handler attached again.
    void CheckQualityAgain() { DoOnce = false; }
    // The next frame notifies QualityChaged with the current level once more.
    void resetCustomActionCallBack() { iscalled = false; }
    // "Quality Adjuster:: " + msg to the SDK log, on every fifth call only (calls 0, 5, 10, ...).
    void log(const std::string& msg);

    int getTotalMemory() const { return totalMemory; }
    std::int64_t getUsedMemory() const { return usedMemory; }
    std::int64_t getAvailableMemory() const { return availableMemory; }

    // Free memory in MB from the device, or -1 (with a warning) when it cannot be read.
    std::int64_t GetFreeRAM();
    // Battery temperature in degrees Celsius, or -1 (with a warning) when it cannot be read.
    float GetDeviceTemperature();
    // The battery check, every 70 s once the checking runs.
    void CheckBatteryStatus();
    // The platform's low-memory notice.
    void OnLowMemory();

    // IQualityControl
    void SetRemoteSwitches(bool enableQualityAdjuster, bool keepCheckingQuality,
                           bool changeResolution) override;
    bool IsQualityAdjusterEnabled() const override { return EnableQualityAdjuster; }
    bool IsQualityPoor() const override { return CurrentQuality == DeviceQualityLevel::Poor; }

    static constexpr float kBatteryCheckSeconds = 70.0f;
    static constexpr float kLowBatteryLevel = 0.2f;

private:
    void ApplyLevel(DeviceQualityLevel level);
    void LogQualityEvent(const char* eventName, std::int64_t available);
    void DynamicResolution();
    void EnableBatterySaving();
    void AttachLowMemory();
    void DetachLowMemory();
    void CaptureNativeSize();

    static engine::Ref<QualityAdjuster> instance_;
    bool duplicate_ = false;
    platform::IAndroidDevice* lowMemoryDevice_ = nullptr;  // the device the handler is attached to
    std::uint64_t lowMemoryListener_ = 0;
};
