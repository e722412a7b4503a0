/*
 * Fakes for the native helper, the consent service and the device, driven entirely by public
 * fields. A test sets fields to choose what a call returns, lets the SDK make its calls, then
 * reads the counters or recorded values. For the age check and the consent steps it then calls an
 * Answer method, which runs the kept callback directly. FakeDevice has no such step and answers at
 * once.
 */
#pragma once
// Recording fakes of the outside services the SDK core talks to. Each keeps the callbacks it was handed so
// a test decides when (and on which thread) the service answers.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/IUmpConsent.h"
#include "platform/analytics/IFirebase.h"
#include "platform/device/IAndroidDevice.h"
#include "platform/device/INativeHelper.h"

namespace sdktest {

class FakeNativeHelper : public platform::INativeHelper {
public:
    platform::NativeCallResult CheckAgeSignals(std::function<void(const std::string&)> onResult) override {
        ++ageCalls;
        // A failing call is still counted but keeps no callback, so AnswerAge has nothing new to
        // deliver.
        if (failAgeCall) return {false, "no activity"};
        pendingAge = std::move(onResult);
        return {};
    }
    platform::NativeCallResult OpenWifiSettings() override {
        ++wifiCalls;
        return {};
    }
    platform::NativeCallResult IgniteQualityHelper() override { return {}; }

    // Delivers the helper's answer (on the calling thread).
    void AnswerAge(const std::string& status) {
        // Does nothing before a successful call. The callback stays stored, so a second answer
        // runs it again.
        if (pendingAge) pendingAge(status);
    }

    int ageCalls = 0;
    int wifiCalls = 0;
    bool failAgeCall = false;
    std::function<void(const std::string&)> pendingAge;
};

class FakeConsent : public platform::IUmpConsent {
public:
    void Update(const platform::UmpRequestParameters& parameters, platform::UmpCallback onUpdated) override {
        ++updateCalls;
        // Only the under-age tag is kept from the parameters, for tests of what is sent for a
        // child user.
        lastUnderAgeTag = parameters.tagForUnderAgeOfConsent;
        pendingUpdate = std::move(onUpdated);
    }
    void LoadAndShowConsentFormIfRequired(platform::UmpCallback onDone) override {
        ++formCalls;
        pendingForm = std::move(onDone);
    }
    bool CanRequestAds() const override { return canRequestAds; }
    platform::UmpConsentStatus GetConsentStatus() const override { return status; }

    // No argument means success. Answering does not touch status or canRequestAds, so a test that
    // wants them changed sets them first.
    void AnswerUpdate(std::optional<platform::UmpFormError> error = std::nullopt) {
        if (pendingUpdate) pendingUpdate(error);
    }
    void AnswerForm(std::optional<platform::UmpFormError> error = std::nullopt) {
        if (pendingForm) pendingForm(error);
    }

    int updateCalls = 0;
    int formCalls = 0;
    bool lastUnderAgeTag = false;
    // The defaults describe a user who has already consented; a test of refusal must change both
    // this and status.
    bool canRequestAds = true;
    platform::UmpConsentStatus status = platform::UmpConsentStatus::Obtained;
    platform::UmpCallback pendingUpdate;
    platform::UmpCallback pendingForm;
};

class FakeDevice : public platform::IAndroidDevice {
public:
    bool HasCurrentActivity() const override { return hasActivity; }
    void ShowToast(const std::string& message, int duration) override {
        (void)duration;
        toasts.push_back(message);
    }
    int SystemMemorySizeMB() const override { return 4096; }
    std::int64_t UsedHeapBytes() const override { return 0; }
    std::optional<std::int64_t> GetAvailableMemoryBytes() override { return 2'000'000'000; }
    // Android reports battery temperature in tenths of a degree Celsius, so 300 is 30.0 degrees.
    std::optional<int> GetBatteryTemperatureTenths() override { return 300; }
    float BatteryLevel() const override { return 0.8f; }
    platform::BatteryStatus GetBatteryStatus() const override { return platform::BatteryStatus::Discharging; }
    // The listener is dropped and each caller gets the id 1, so this fake cannot raise a
    // low-memory event.
    ListenerId AddLowMemoryListener(std::function<void()>) override { return 1; }
    void RemoveLowMemoryListener(ListenerId) override {}

    bool hasActivity = true;
    std::vector<std::string> toasts;
};

}  // namespace sdktest
