#pragma once
// The simulated in-app update, scripted by the scenario's "update" section. Answers arrive on the main
// thread.
// - The update information answers after checkDelay: UpdateAvailable (with staleness and priority) when
//   "available", UpdateNotAvailable otherwise; or the scripted check error.
// - A started update without an available one fails with ErrorUpdateUnavailable; with the scripted start
// error
//   it fails with that; otherwise it downloads for downloadSeconds and is done (Downloaded).
// - Completion of a downloaded update restarts the application (restartRequested) unless a completion error
// is
//   scripted; without a download it fails with ErrorDownloadNotPresent.

#include <memory>

#include "platform/Scenario.h"
#include "platform/ServiceRuntime.h"
#include "platform/store/IUpdateService.h"

namespace platform {

class UpdateSimulation : public IUpdateService {
public:
    UpdateSimulation(ServiceRuntime& runtime, const Scenario::Update& script);
    ~UpdateSimulation() override;

    void GetAppUpdateInfo(
        std::function<void(const std::optional<AppUpdateInfo>& info, AppUpdateErrorCode error)> onDone)
        override;
    std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                        const AppUpdateOptions& options) override;
    void CompleteUpdate(std::function<void(AppUpdateErrorCode error)> onFailed) override;

private:
    void Log(const char* call, const Args& args) const { runtime_.log().Write("update", call, args); }
    void Finish(const std::shared_ptr<AppUpdateRequest>& request, AppUpdateStatus status,
                AppUpdateErrorCode error);

    ServiceRuntime& runtime_;
    const Scenario::Update script_;
    bool downloaded_ = false;  // main thread only
};

}  // namespace platform
