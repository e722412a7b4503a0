/*
 * Builds the simulations around one runtime and one scenario, and forwards the start and the frame
 * pump to the runtime and the scenario driver.
 */
#include "platform/SimulatedPlatform.h"

namespace platform {

// The members are built from scenario_, the copy held here, not from the parameter, so a reference
// kept by one of them does not depend on the caller's object. Initialization follows the
// declaration order in the class, so scenario_ and runtime_ must stay declared ahead of their
// users.
SimulatedPlatform::SimulatedPlatform(const Scenario& scenario, const ServiceSettings& settings,
                                     std::function<double()> now, Options options)
    : scenario_(scenario),
      runtime_(std::move(now), ServiceRuntime::Options{options.awaitWorker}),
      presenter_(runtime_),
      banners_(scenario_.device.screenWidthDp),
      driver_(runtime_, scenario_),
      admob_(runtime_, presenter_, scenario_.admob, scenario_.device.screenWidthDp, settings.admobAppId),
      ump_(runtime_, scenario_.consent),
      max_(runtime_, presenter_, scenario_.max, settings.maxSdkKey),
      firebase_(runtime_, scenario_.firebase),
      byteBrew_(runtime_, scenario_.byteBrew, settings.byteBrewGameId, settings.byteBrewSecretKey),
      solarEngine_(runtime_, scenario_.solarEngine, settings.solarEngineAppKey),
      review_(runtime_, scenario_.review),
      update_(runtime_, scenario_.update),
      notifications_(runtime_, scenario_.notifications, scenario_.clock.startUnixSeconds),
      device_(runtime_, scenario_.device),
      native_(runtime_, scenario_.ageSignals, scenario_.device.platform) {
    presenter_.SetFrontEndDrawsAds(options.frontEndDrawsAds);
    admob_.SetBannerBoard(&banners_);
    max_.SetBannerBoard(&banners_);
}

// Members are destroyed in reverse order, so runtime_ goes after the simulations and its own
// destructor would stop the worker too late.
SimulatedPlatform::~SimulatedPlatform() {
    // Stop the worker first: no callback may run while the simulations are being destroyed.
    runtime_.Shutdown();
}

bool SimulatedPlatform::OpenServiceLog(const std::string& path, std::string& error) {
    return runtime_.log().Open(path, error);
}

void SimulatedPlatform::Start(ScenarioDriver::Hooks hooks) {
    driver_.Start(std::move(hooks));
}

// Service tasks due now run or are handed off before the driver takes its turn in the same frame.
void SimulatedPlatform::Pump() {
    runtime_.Pump();
    driver_.Pump();
}

}  // namespace platform
