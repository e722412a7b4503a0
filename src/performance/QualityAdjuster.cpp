/*
 * Picks one of five graphics quality levels from free memory and frame rate and writes it to the
 * engine's global settings. A timer in Update, a one-time first check and a repeating battery
 * check lead into AdjustQualitySettings, which chooses the level; ApplyLevel applies it and
 * reports it through QualityChaged. isBatteryLow is the shared gate: while it is set, the decision
 * and the dynamic resolution do nothing and battery saving stands. A low-memory notice from the
 * device skips the decision and goes to Low unless the level is Poor. Later instances remove
 * themselves in Awake.
 */
#include "performance/QualityAdjuster.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

#include <fmt/format.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "platform/analytics/IFirebase.h"
#include "platform/device/IAndroidDevice.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"

namespace {

constexpr std::string_view kPlace = "QualityAdjuster";
constexpr std::int64_t kBytesPerMB = 1048576;

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Looked up on each use instead of being kept, so a change of the installed device is noticed. May
// be null; callers test for it.
platform::IAndroidDevice* Device() {
    return SdkServices::Get().device;
}

}  // namespace

engine::Ref<QualityAdjuster> QualityAdjuster::instance_;

std::string_view QualityAdjuster::LevelName(DeviceQualityLevel level) {
    switch (level) {
        case DeviceQualityLevel::Poor:
            return "Poor";
        case DeviceQualityLevel::Low:
            return "Low";
        case DeviceQualityLevel::Medium:
            return "Medium";
        case DeviceQualityLevel::High:
            return "High";
        case DeviceQualityLevel::UltraHigh:
            return "UltraHigh";
        case DeviceQualityLevel::UnDefined:
            return "UnDefined";
    }
    return "UnDefined";
}

// While no Awake has registered an instance, searches on each call and returns what it finds
// without storing it, since registration belongs to Awake. Null when there is none.
QualityAdjuster* QualityAdjuster::Instance() {
    if (!instance_) {
        if (QualityAdjuster* found = engine::FindObjectOfType<QualityAdjuster>(true)) return found;
    }
    return instance_.get();
}

// ---------------------------------------------------------------- engine hooks

void QualityAdjuster::Awake() {
    if (instance_ && instance_.get() != this) {
        // Destruction may come later than the Destroy call, so the flag keeps the remaining hooks
        // of the spare copy from starting checks, attaching a listener or touching what the first
        // instance registered.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    if (transform().parent() == nullptr) engine::Object::DontDestroyOnLoad(&gameObject());
    FirebaseManager::Instance().SetQualityControl(this);
}

void QualityAdjuster::Start() {
    if (duplicate_) return;
    // Read before this class has halved anything. Later halvings start from these figures, so
    // repeated calls give the same size instead of shrinking further, and the restore returns to
    // them.
    CaptureNativeSize();
}

void QualityAdjuster::CaptureNativeSize() {
    const engine::Resolution native = engine::Screen::currentResolution();
    width = native.width;
    height = native.height;
}

void QualityAdjuster::Update() {
    if (duplicate_ || !EnableQualityAdjuster || !KeepCheckingQuality) return;

    const float now = static_cast<float>(engine::Time::unscaledTime);
    if (now - lastCheckTime > checkInterval) {
        const float frameTime = engine::Time::smoothDeltaTime;
        const float rate = frameTime > 0.0f ? 1.0f / frameTime : 0.0f;
        // A delta of 0.0167 s gives 59.9, rounded to 60. The finite test catches a delta so small
        // that the division overflows to infinity, which has no integer value.
        if (frameTime > 0.0f && std::isfinite(rate)) {
            averageFrameRate = engine::Mathf::RoundToInt(rate);
            SdkLog::Log(kPlace, fmt::format("Average FPS: {}", averageFrameRate));
        } else {
            // No time passed (a paused game): an infinite rate is no reading, so the last one stands.
            SdkLog::Log(kPlace,
                        fmt::format("Average FPS: no reading this frame, keeping {}", averageFrameRate));
        }
        AdjustQualitySettings("IntervalCheckUpdated");
        lastCheckTime = now;
    }

    if (!DoOnce) {
        // Waits for the first Update with both switches on, so switches that arrive late still
        // start the battery check and the listener. CancelInvoke comes first so that a single
        // repeating call remains.
        DoOnce = true;
        AdjustQualitySettings("DoOnceUpdate");
        CancelInvoke();
        InvokeRepeating([this] { CheckBatteryStatus(); }, 0.0f, kBatteryCheckSeconds);
        AttachLowMemory();
    }

    if (QualityChaged && !iscalled) {
        // Hands the current level once to a listener that may have been attached after the level
        // was applied; later changes reach it from ApplyLevel.
        iscalled = true;
        QualityChaged(CurrentQuality);
    }
}

void QualityAdjuster::OnDestroy() {
    // A duplicate registered nothing, so it has nothing to undo. The comparisons below clear the
    // shared references only while they still name this object.
    if (duplicate_) return;
    DetachLowMemory();
    if (instance_.get() == this) instance_.reset();
    FirebaseManager& firebase = FirebaseManager::Instance();
    if (firebase.qualityControl() == this) firebase.SetQualityControl(nullptr);
}

void QualityAdjuster::SetRemoteSwitches(bool enableQualityAdjuster, bool keepCheckingQuality,
                                        bool changeResolution) {
    EnableQualityAdjuster = enableQualityAdjuster;
    KeepCheckingQuality = keepCheckingQuality;
    ChangeResolution = changeResolution;
}

void QualityAdjuster::log(const std::string& msg) {
    // Writes one message in five. The wrap keeps the counter from growing without end; 1000000 is
    // itself a multiple of five, so the messages at 1000000 and at the 0 that follows are both
    // written.
    if (logCounter % 5 == 0) SdkLog::Log(kPlace, "Quality Adjuster:: " + msg);
    logCounter = logCounter == 1000000 ? 0 : logCounter + 1;
}

// ---------------------------------------------------------------- readings

std::int64_t QualityAdjuster::GetFreeRAM() {
    platform::IAndroidDevice* device = Device();
    const std::optional<std::int64_t> bytes =
        device != nullptr ? device->GetAvailableMemoryBytes() : std::optional<std::int64_t>();
    if (!bytes) {
        SdkLog::LogWarning(kPlace, std::string("Failed to get available RAM: ") +
                                       (device ? "the activity manager gave no reading" : "no device"));
        return -1;
    }
    // Whole megabytes, rounded down: 1610612736 bytes give 1536. The -1 returned above tells
    // AdjustQualitySettings to use its estimate instead.
    return *bytes / kBytesPerMB;
}

float QualityAdjuster::GetDeviceTemperature() {
    platform::IAndroidDevice* device = Device();
    const std::optional<int> tenths =
        device != nullptr ? device->GetBatteryTemperatureTenths() : std::optional<int>();
    if (!tenths) {
        SdkLog::LogWarning(kPlace, std::string("Failed to get device temperature: ") +
                                       (device ? "the battery manager gave no reading" : "no device"));
        return -1.0f;
    }
    return static_cast<float>(*tenths) / 10.0f;
}

// ---------------------------------------------------------------- the decision

void QualityAdjuster::AdjustQualitySettings(const std::string& caller) {
    // Applying a level now would overwrite the 30 fps cap of battery saving, for instance with 45
    // at Medium.
    if (isBatteryLow) return;

    platform::IAndroidDevice* device = Device();
    totalMemory = device != nullptr ? device->SystemMemorySizeMB() : 0;
    usedMemory = device != nullptr ? device->UsedHeapBytes() / kBytesPerMB : 0;
    availableMemory = totalMemory - usedMemory;
    log(fmt::format("Total Memory: {} MB, Used Memory: {} MB, Available Memory: {} MB, Caller: {}",
                    totalMemory, usedMemory, availableMemory, caller));

    const std::int64_t freeRam = GetFreeRAM();
    // The device's own figure wins, since the estimate subtracts only heap use: 4096 MB with 300
    // used gives 3796, while the device may report 900. Without a device the total is 0 as well,
    // so the result is 0 and falls under any positive threshold.
    availableMemory = freeRam == -1 ? totalMemory - usedMemory : freeRam;
    deviceTemp = GetDeviceTemperature();
    SdkLog::Log(
        kPlace,
        fmt::format("Device Actual Total Memory is {} and used memory is {} and Available Memory is {} "
                    "Temprature is {} and Current Quality is {} and ChangeResolution value {}",
                    totalMemory, usedMemory, availableMemory, deviceTemp, LevelName(CurrentQuality),
                    BoolText(ChangeResolution)));

    // The chain below can lower a set level but not raise it: each branch asks for a current level
    // above its own, which keeps quality from swinging up and down as memory moves. UnDefined
    // passes every level test, so a first decision can land on any level, and UltraHigh is reached
    // from there alone. At Medium with ample memory and a good frame rate, nothing matches and the
    // last branch logs that.
    const std::int64_t a = availableMemory;
    const int f = averageFrameRate;
    const DeviceQualityLevel q = CurrentQuality;
    using L = DeviceQualityLevel;

    if (a < PoorMemoryThreshold && q != L::Poor) {
        SetPoorQuality();
        LogQualityEvent("PoorQuality", a);
        SdkLog::LogWarning(
            kPlace, fmt::format("Applying poor-quality settings due to low memory {} or FPS drop {}.", a, f));
        DynamicResolution();
    } else if ((a < lowMemoryThreshold || f < minTargetFrameRate) && q != L::Poor && q != L::Low) {
        // Frame rate counts in this branch alone: a slow game with ample memory goes to Low, while
        // Poor takes a memory shortage. The later branches that set a level are therefore reached
        // only at or above minTargetFrameRate.
        SetLowQuality();
        LogQualityEvent("LowQuality", a);
        SdkLog::LogWarning(
            kPlace, fmt::format("Applying low-quality settings due to low memory {} or FPS drop {}.", a, f));
        DynamicResolution();
    } else if (a >= lowMemoryThreshold && a < mediumMemoryThreshold &&
               (q == L::High || q == L::UltraHigh || q == L::UnDefined)) {
        SetMediumQuality();
        LogQualityEvent("MedQuality", a);
        SdkLog::Log(kPlace, "Applying medium-quality settings.");
    } else if (a >= mediumMemoryThreshold && a < highMemoryThreshold &&
               (q == L::UltraHigh || q == L::UnDefined)) {
        SetHighQuality();
        LogQualityEvent("HighQuality", a);
        SdkLog::Log(kPlace, "Applying high-quality settings.");
    } else if (a >= highMemoryThreshold && q == L::UnDefined) {
        SetUltraQuality();
        LogQualityEvent("UltraQuality", a);
        SdkLog::Log(kPlace, "Applying ultra-quality settings.");
    } else {
        SdkLog::Log(kPlace,
                    fmt::format("Quality Settings Remains Unchanged to {} with Change Resolution Value {}",
                                LevelName(q), BoolText(ChangeResolution)));
    }
}

void QualityAdjuster::LogQualityEvent(const char* eventName, std::int64_t available) {
    if (!FirebaseManager::Instance()._FirebaseOkToUse) return;
    platform::IFirebase* firebase = SdkServices::Get().firebase;
    if (firebase == nullptr) return;
    try {
        firebase->LogEvent(eventName, {platform::AnalyticsParameter{
                                          "AvaileableMemory",
                                          static_cast<std::int64_t>(static_cast<std::int32_t>(available))}});
    } catch (const std::exception& e) {
        // Caught here so that a failed event cannot stop the caller, which may still have its
        // resolution step to do.
        SdkLog::LogWarning(kPlace, fmt::format("Exeption Logging Quality event {}", e.what()));
    }
}

void QualityAdjuster::DynamicResolution() {
    if (!ChangeResolution || isBatteryLow) return;
    if (width <= 0 || height <= 0) CaptureNativeSize();
    // The gap between the two limits stops the resolution from switching back and forth: with
    // minTargetFrameRate at 30 it halves at 24 or below, restores at 31 or above and leaves 25 to
    // 30 alone. lowResolution keeps either step from being repeated.
    if (averageFrameRate < minTargetFrameRate - 5 && !lowResolution) {
        const int w = std::max(1, width / 2);
        const int h = std::max(1, height / 2);
        engine::Screen::SetResolution(w, h, true);
        SdkLog::LogWarning(kPlace, fmt::format("Lowering resolution for SRP to {}x{}", w, h));
        lowResolution = true;
        if (ResolutionChanged) ResolutionChanged(true);
    } else if (averageFrameRate > minTargetFrameRate && lowResolution) {
        engine::Screen::SetResolution(width, height, true);
        SdkLog::Log(kPlace, "Restoring resolution for SRP to native resolution.");
        lowResolution = false;
        if (ResolutionChanged) ResolutionChanged(false);
    }
}

// ---------------------------------------------------------------- the levels

void QualityAdjuster::ApplyLevel(DeviceQualityLevel level) {
    using engine::AnisotropicFiltering;
    using engine::QualitySettings;
    using engine::ShadowQuality;
    using engine::ShadowResolution;
    using L = DeviceQualityLevel;

    // Vertical sync is off at each level, so pacing is left to the targetFrameRate the level sets
    // below.
    QualitySettings::SetVSyncCount(0);
    switch (level) {
        case L::Poor:
        case L::Low:
            QualitySettings::SetShadows(ShadowQuality::Disable);
            QualitySettings::SetShadowDistance(0.0f);
            QualitySettings::SetShadowNearPlaneOffset(0.0f);
            QualitySettings::SetShadowCascades(0);
            // Poor and High alone write the mipmap limit; the other levels keep the value they
            // find, so a step from High to Medium leaves it at 1.
            if (level == L::Poor) QualitySettings::SetGlobalTextureMipmapLimit(3);
            QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::Disable);
            QualitySettings::SetAntiAliasing(0);
            QualitySettings::SetLodBias(level == L::Poor ? 0.3f : 0.4f);
            engine::Application::targetFrameRate = 30;
            break;
        case L::Medium:
            QualitySettings::SetShadows(ShadowQuality::All);
            QualitySettings::SetShadowResolution(ShadowResolution::Medium);
            QualitySettings::SetShadowDistance(10.0f);
            QualitySettings::SetShadowNearPlaneOffset(1.0f);
            QualitySettings::SetShadowCascades(2);
            QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
            QualitySettings::SetAntiAliasing(0);
            QualitySettings::SetLodBias(0.7f);
            engine::Application::targetFrameRate = 45;
            break;
        case L::High:
            QualitySettings::SetShadows(ShadowQuality::All);
            QualitySettings::SetShadowResolution(ShadowResolution::High);
            QualitySettings::SetShadowDistance(20.0f);
            QualitySettings::SetShadowNearPlaneOffset(0.5f);
            QualitySettings::SetShadowCascades(2);
            QualitySettings::SetGlobalTextureMipmapLimit(1);
            QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
            QualitySettings::SetAntiAliasing(2);
            QualitySettings::SetLodBias(1.0f);
            engine::Application::targetFrameRate = 60;
            break;
        case L::UltraHigh:
            QualitySettings::SetShadows(ShadowQuality::All);
            QualitySettings::SetShadowResolution(ShadowResolution::VeryHigh);
            QualitySettings::SetShadowDistance(30.0f);
            QualitySettings::SetShadowNearPlaneOffset(0.1f);
            QualitySettings::SetShadowCascades(4);
            QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering::ForceEnable);
            QualitySettings::SetAntiAliasing(2);
            QualitySettings::SetLodBias(1.5f);
            engine::Application::targetFrameRate = 60;
            break;
        case L::UnDefined:
            return;
    }
    // Stored before the callback, so a listener that reads CurrentQuality gets the new level.
    // Applying the same level again notifies again.
    CurrentQuality = level;
    if (QualityChaged) QualityChaged(level);
}

void QualityAdjuster::SetPoorQuality() {
    ApplyLevel(DeviceQualityLevel::Poor);
}
void QualityAdjuster::SetLowQuality() {
    ApplyLevel(DeviceQualityLevel::Low);
}
void QualityAdjuster::SetMediumQuality() {
    ApplyLevel(DeviceQualityLevel::Medium);
}
void QualityAdjuster::SetHighQuality() {
    ApplyLevel(DeviceQualityLevel::High);
}
void QualityAdjuster::SetUltraQuality() {
    ApplyLevel(DeviceQualityLevel::UltraHigh);
}

// ---------------------------------------------------------------- battery and low memory

void QualityAdjuster::CheckBatteryStatus() {
    if (!KeepCheckingQuality || !EnableQualityAdjuster) return;
    platform::IAndroidDevice* device = Device();
    const bool discharging =
        device != nullptr && device->GetBatteryStatus() == platform::BatteryStatus::Discharging;
    const float level = device != nullptr ? device->BatteryLevel() : -1.0f;
    // An unknown level (-1) is no reading, not an empty battery.
    if (discharging && level >= 0.0f && level < kLowBatteryLevel) {
        // Stays set until a later check finds the battery not discharging, at or above the limit,
        // or without a reading. That check clears the flag before it calls AdjustQualitySettings,
        // which would otherwise return at once.
        isBatteryLow = true;
        EnableBatterySaving();
        SdkLog::LogWarning(kPlace, "Battery level is low. Enabling battery-saving mode.");
        return;
    }
    isBatteryLow = false;
    AdjustQualitySettings("CheckBattery");
}

void QualityAdjuster::EnableBatterySaving() {
    if (!EnableQualityAdjuster) return;
    engine::QualitySettings::SetVSyncCount(0);
    engine::Application::targetFrameRate = 30;
    // Half resolution and silenced audio both depend on this switch; with it off, saving amounts
    // to vertical sync off and the 30 fps cap.
    if (ChangeResolution) {
        if (width <= 0 || height <= 0) CaptureNativeSize();
        engine::Screen::SetResolution(std::max(1, width / 2), std::max(1, height / 2), true);
        engine::AudioListener::SetPause(true);
        engine::AudioListener::SetVolume(0.0f);
    }
    SdkLog::LogWarning(kPlace, "Battery-saving mode enabled.");
}

void QualityAdjuster::AttachLowMemory() {
    // Drops an earlier registration first, so at most one listener is attached and its id is not
    // lost.
    DetachLowMemory();
    platform::IAndroidDevice* device = Device();
    if (device == nullptr) return;
    // The listener holds a Ref, not a bare this, so a notice that comes after the component is
    // gone finds null and does nothing.
    engine::Ref<QualityAdjuster> self(this);
    lowMemoryListener_ = device->AddLowMemoryListener([self] {
        if (QualityAdjuster* adjuster = self.get()) adjuster->OnLowMemory();
    });
    lowMemoryDevice_ = device;
}

void QualityAdjuster::DetachLowMemory() {
    // Only from the device it was attached to, and only while that device is still the installed one: a
    // services bundle that was cleared may have taken its device with it.
    if (lowMemoryDevice_ != nullptr && lowMemoryDevice_ == Device()) {
        lowMemoryDevice_->RemoveLowMemoryListener(lowMemoryListener_);
    }
    // Cleared even when nothing was removed, so a further call, such as the one in OnDestroy after
    // OnLowMemory, does nothing.
    lowMemoryDevice_ = nullptr;
    lowMemoryListener_ = 0;
}

void QualityAdjuster::OnLowMemory() {
    // Returns without detaching, so the listener can still answer a later notice once the switch
    // is on again.
    if (!EnableQualityAdjuster) {
        SdkLog::Log(kPlace, "Quality Adjuster is Disabled on Low Memory.");
        return;
    }
    SdkLog::Log(kPlace, "Low memory warning received.");
    // Poor is below Low: the notice never raises the level.
    if (CurrentQuality == DeviceQualityLevel::Poor) {
        SdkLog::Log(kPlace, "Quality is already Poor; it stays Poor.");
    } else {
        // Goes to Low from any other level, UnDefined included, without looking at memory or frame
        // rate; at Low the settings are applied again. The listener is dropped afterwards, so a
        // notice is acted on once per attachment.
        SetLowQuality();
    }
    // There is no collector to run: memory is freed as the game releases it.
    DetachLowMemory();
}
