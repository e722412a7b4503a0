#pragma once
// Every outside service of the game, simulated from one scenario: what the executable (play, autoplay) and
// whole-system tests build and hand to the SDK. Owns the runtime (scheduler, worker, service log), the full-
// screen ad presenter, the scenario driver and the eleven simulations.
//
// Lifetime: construct on the main thread; call Start once, then Pump once per frame on the main thread
// (ServiceSystem does both when the engine runs). Destroying it stops the worker and drops pending answers;
// whoever holds views or ads handed out by it must not use them afterwards.

#include <functional>
#include <memory>
#include <string>

#include "platform/Scenario.h"
#include "platform/ScenarioDriver.h"
#include "platform/ServiceRuntime.h"
#include "platform/ServiceSettings.h"
#include "platform/ads/AdmobSimulation.h"
#include "platform/ads/BannerBoard.h"
#include "platform/ads/FullScreenPresenter.h"
#include "platform/ads/MaxSdkSimulation.h"
#include "platform/ads/UmpConsentSimulation.h"
#include "platform/analytics/ByteBrewSimulation.h"
#include "platform/analytics/FirebaseSimulation.h"
#include "platform/analytics/SolarEngineSimulation.h"
#include "platform/device/AndroidDeviceSimulation.h"
#include "platform/device/NativeHelperSimulation.h"
#include "platform/store/NotificationSimulation.h"
#include "platform/store/ReviewSimulation.h"
#include "platform/store/UpdateSimulation.h"

namespace platform {

class SimulatedPlatform {
public:
    struct Options {
        // Pump waits for worker callbacks (repeatable runs: autoplay, determinism tests).
        bool awaitWorker = false;
        // A front end draws full-screen ads and closes them with FullScreenPresenter::Close.
        bool frontEndDrawsAds = false;
    };

    SimulatedPlatform(const Scenario& scenario, const ServiceSettings& settings, std::function<double()> now,
                      Options options);
    ~SimulatedPlatform();
    SimulatedPlatform(const SimulatedPlatform&) = delete;
    SimulatedPlatform& operator=(const SimulatedPlatform&) = delete;

    // Writes the service log to `path` (JSON lines).
    bool OpenServiceLog(const std::string& path, std::string& error);

    void Start(ScenarioDriver::Hooks hooks);
    void Pump();

    const Scenario& scenario() const { return scenario_; }
    ServiceRuntime& runtime() { return runtime_; }
    FullScreenPresenter& presenter() { return presenter_; }
    // The banners of both networks on the device's screen (for a front end to draw and click).
    BannerBoard& banners() { return banners_; }
    ScenarioDriver& driver() { return driver_; }

    AdmobSimulation& admob() { return admob_; }
    UmpConsentSimulation& ump() { return ump_; }
    MaxSdkSimulation& max() { return max_; }
    FirebaseSimulation& firebase() { return firebase_; }
    ByteBrewSimulation& byteBrew() { return byteBrew_; }
    SolarEngineSimulation& solarEngine() { return solarEngine_; }
    ReviewSimulation& review() { return review_; }
    UpdateSimulation& update() { return update_; }
    NotificationSimulation& notifications() { return notifications_; }
    AndroidDeviceSimulation& device() { return device_; }
    NativeHelperSimulation& native() { return native_; }

private:
    const Scenario scenario_;
    ServiceRuntime runtime_;
    FullScreenPresenter presenter_;
    BannerBoard banners_;  // before the networks: they take their banners off it when destroyed
    ScenarioDriver driver_;
    AdmobSimulation admob_;
    UmpConsentSimulation ump_;
    MaxSdkSimulation max_;
    FirebaseSimulation firebase_;
    ByteBrewSimulation byteBrew_;
    SolarEngineSimulation solarEngine_;
    ReviewSimulation review_;
    UpdateSimulation update_;
    NotificationSimulation notifications_;
    AndroidDeviceSimulation device_;
    NativeHelperSimulation native_;
};

}  // namespace platform
