/*
 * Gives code under test a pretend Android device and native helper. Device readings are plain
 * fields that the test sets, and each getter logs the call and returns its field. Low-memory
 * listeners stay registered from one RaiseLowMemory to the next, whereas an age-signal callback is
 * dropped once AnswerAgeSignals has run it.
 */
#pragma once
// Recording fakes of the Android device and of the native helper library: readings and call results are set
// by the test; low-memory notifications and age-signal answers are raised by the test.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/CallRecorder.h"
#include "platform/device/IAndroidDevice.h"
#include "platform/device/INativeHelper.h"

namespace platform::testing {

class FakeAndroidDevice : public IAndroidDevice, public CallRecorder {
public:
    bool HasCurrentActivity() const override {
        Record("HasCurrentActivity");
        return hasActivity;
    }
    void ShowToast(const std::string& message, int duration) override {
        Record("ShowToast", {{"message", message}, {"duration", duration}});
        // Without an activity the call is still logged but no toast is kept, so `toasts` holds
        // what was shown and the log what was asked for.
        if (hasActivity) toasts.push_back(message);
    }
    int SystemMemorySizeMB() const override {
        Record("SystemMemorySizeMB");
        return systemMemoryMB;
    }
    std::int64_t UsedHeapBytes() const override {
        Record("UsedHeapBytes");
        return usedHeapBytes;
    }
    // An empty optional stands for a reading that could not be taken; set the field to nullopt to
    // test that path.
    std::optional<std::int64_t> GetAvailableMemoryBytes() override {
        Record("GetAvailableMemoryBytes");
        return availableMemoryBytes;
    }
    std::optional<int> GetBatteryTemperatureTenths() override {
        Record("GetBatteryTemperatureTenths");
        return temperatureTenths;
    }
    float BatteryLevel() const override {
        Record("BatteryLevel");
        return batteryLevel;
    }
    BatteryStatus GetBatteryStatus() const override {
        Record("GetBatteryStatus");
        return batteryStatus;
    }
    ListenerId AddLowMemoryListener(std::function<void()> listener) override {
        Record("AddLowMemoryListener");
        // Ids count up from 1 and are not reused after removal.
        lowMemoryListeners[++lastListener] = std::move(listener);
        return lastListener;
    }
    void RemoveLowMemoryListener(ListenerId id) override {
        Record("RemoveLowMemoryListener");
        lowMemoryListeners.erase(id);
    }

    void RaiseLowMemory() {
        // The copy lets a listener remove itself, or add another, without upsetting the loop.
        auto copy = lowMemoryListeners;
        for (auto& l : copy)
            if (l.second) l.second();
    }
    // The parameter is 64-bit because byte counts outgrow an int: 2500 MB is 2,621,440,000 bytes,
    // above the 32-bit limit of 2,147,483,647. The ll suffixes on the defaults below serve the
    // same end.
    void SetFreeMemoryMB(std::int64_t mb) { availableMemoryBytes = mb * 1024 * 1024; }

    bool hasActivity = true;
    int systemMemoryMB = 4096;
    std::int64_t usedHeapBytes = 200ll * 1024 * 1024;
    std::optional<std::int64_t> availableMemoryBytes = 2500ll * 1024 * 1024;
    // In tenths, so 300 means 30.0 degrees.
    std::optional<int> temperatureTenths = 300;
    float batteryLevel = 0.8f;
    BatteryStatus batteryStatus = BatteryStatus::Discharging;
    std::vector<std::string> toasts;
    std::map<ListenerId, std::function<void()>> lowMemoryListeners;
    ListenerId lastListener = 0;
};

class FakeNativeHelper : public INativeHelper, public CallRecorder {
public:
    NativeCallResult CheckAgeSignals(std::function<void(const std::string&)> onResult) override {
        Record("CheckAgeSignals");
        // The callback is kept just when the call itself succeeds. If the test sets a failed
        // result, the caller learns of it from the return value and AnswerAgeSignals has nothing
        // to run for that call.
        if (ageSignalsResult.ok) ageCallbacks.push_back(std::move(onResult));
        return ageSignalsResult;
    }
    NativeCallResult OpenWifiSettings() override {
        Record("OpenWifiSettings");
        return wifiResult;
    }
    NativeCallResult IgniteQualityHelper() override {
        Record("IgniteQualityHelper");
        return qualityHelperResult;
    }

    void AnswerAgeSignals(const std::string& status) {
        // Moved out first, so a callback that asks again is queued for the next answer rather than
        // added to the list being walked.
        auto callbacks = std::move(ageCallbacks);
        ageCallbacks.clear();
        for (auto& cb : callbacks)
            if (cb) cb(status);
    }

    NativeCallResult ageSignalsResult;
    NativeCallResult wifiResult;
    NativeCallResult qualityHelperResult;
    std::vector<std::function<void(const std::string&)>> ageCallbacks;
};

}  // namespace platform::testing
