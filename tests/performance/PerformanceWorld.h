/*
 * Gives the performance tests device readings and Firebase events they can control and inspect.
 * PerformanceWorld clears the shared static models, then installs pointers to its own fakes, so
 * code under test reaches them through SdkServices. A test changes FakeDevice's public fields
 * between steps, and the next reading returns the new value.
 */
#pragma once
// PerformanceWorld: a TestWorld with a scripted Android device and a FakeFirebase installed as the SDK's
// services, and the engine's rendering, screen and audio models reset on both ends.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "common/TestWorld.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "platform/device/IAndroidDevice.h"
#include "sdk/analytics/AnalyticsFakes.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/SdkServices.h"

namespace perftest {

constexpr std::int64_t kMB = 1048576;

class FakeDevice : public platform::IAndroidDevice {
public:
    bool HasCurrentActivity() const override { return true; }
    void ShowToast(const std::string&, int) override {}
    int SystemMemorySizeMB() const override { return totalMB; }
    std::int64_t UsedHeapBytes() const override { return heapMB * kMB; }
    // An empty freeMB stands for a failed reading. The product is 64-bit because 2500 MB is
    // already 2621440000 bytes, more than a signed 32-bit int holds.
    std::optional<std::int64_t> GetAvailableMemoryBytes() override {
        if (!freeMB) return std::nullopt;
        return *freeMB * kMB;
    }
    std::optional<int> GetBatteryTemperatureTenths() override { return temperatureTenths; }
    float BatteryLevel() const override { return battery; }
    platform::BatteryStatus GetBatteryStatus() const override { return status; }
    ListenerId AddLowMemoryListener(std::function<void()> listener) override {
        listeners[++lastId] = std::move(listener);
        return lastId;
    }
    void RemoveLowMemoryListener(ListenerId id) override { listeners.erase(id); }

    // The platform's low-memory notice, delivered as the simulation does (a copy of the listeners).
    void FireLowMemory() {
        // A listener may remove itself while it runs, which erases it from the map; looping over
        // the copy keeps the iterator and the running function valid.
        auto copy = listeners;
        for (auto& [id, listener] : copy) listener();
    }

    int totalMB = 4096;
    std::int64_t heapMB = 200;
    std::optional<std::int64_t> freeMB = 2500;
    std::optional<int> temperatureTenths = 300;
    float battery = 0.8f;
    platform::BatteryStatus status = platform::BatteryStatus::Discharging;
    std::map<ListenerId, std::function<void()>> listeners;
    ListenerId lastId = 0;
};

inline void ResetModels() {
    SdkServices::Clear();
    engine::QualitySettings::Reset();
    engine::Screen::Reset();
    engine::AudioListener::Reset();
}

class PerformanceWorld {
public:
    PerformanceWorld() {
        ResetModels();
        SdkServices services;
        services.device = &device;
        services.firebase = &firebase;
        SdkServices::Install(services);
    }
    ~PerformanceWorld() { ResetModels(); }

    std::size_t Count(const std::string& text) { return world.log().Count(text); }

    // The fakes are declared before the world and so outlive it. The destructor body clears the
    // services first, so they do not point at destroyed fakes.
    FakeDevice device;
    analyticstest::FakeFirebase firebase;
    ruzo::test::TestWorld world;
};

}  // namespace perftest
