/*
 * Plays an in-app update from the script: check, start and completion each log the call and post
 * their answer to the main thread. StartUpdate returns a request object at once, and later tasks
 * move it through its statuses. The link between start and completion is downloaded_, set when a
 * download finishes and read when a completion is answered; both happen in main-thread tasks, so
 * it needs no lock.
 */
#include "platform/store/UpdateSimulation.h"

namespace platform {

UpdateSimulation::UpdateSimulation(ServiceRuntime& runtime, const Scenario::Update& script)
    : runtime_(runtime), script_(script) {}

// Pending tasks capture this object, so they are cancelled under the owner they were posted with.
UpdateSimulation::~UpdateSimulation() {
    runtime_.CancelOwner(this);
}

void UpdateSimulation::GetAppUpdateInfo(
    std::function<void(const std::optional<AppUpdateInfo>&, AppUpdateErrorCode)> onDone) {
    Log("getAppUpdateInfo", Args::object());
    runtime_.Post(this, script_.checkDelay, CallbackThread::Main, [this, onDone] {
        std::optional<AppUpdateInfo> info;
        AppUpdateErrorCode error = script_.check;
        Args a{{"error", ToString(error)}};
        // On a check error the information stays empty and the log entry holds the error alone.
        if (error == AppUpdateErrorCode::NoError) {
            AppUpdateInfo i;
            i.availability = script_.available ? UpdateAvailability::UpdateAvailable
                                               : UpdateAvailability::UpdateNotAvailable;
            // Without an update the fields keep the record's "nothing known" values, 0 and -1; the
            // priority is copied from the script either way.
            i.availableVersionCode = script_.available ? 2 : 0;
            i.clientVersionStalenessDays = script_.available ? script_.stalenessDays : -1;
            i.updatePriority = script_.priority;
            info = i;
            a["availability"] = ToString(i.availability);
            a["clientVersionStalenessDays"] = i.clientVersionStalenessDays;
            a["updatePriority"] = i.updatePriority;
        }
        Log("onAppUpdateInfo", a);
        if (onDone) onDone(info, error);
    });
}

// The common end of a started update, reached from posted tasks. Only Downloaded sets the flag
// that CompleteUpdate needs, and a later failed start does not clear it.
void UpdateSimulation::Finish(const std::shared_ptr<AppUpdateRequest>& request, AppUpdateStatus status,
                              AppUpdateErrorCode error) {
    request->Finish(status, error);
    if (status == AppUpdateStatus::Downloaded) downloaded_ = true;
    Log("onUpdateStatus", Args{{"status", ToString(status)}, {"error", ToString(error)}, {"done", true}});
}

// The script alone decides the outcome; the passed information and options are just logged. The
// tasks hold the request by shared pointer, so it lives until they have run even if the caller
// lets go of it.
std::shared_ptr<const AppUpdateRequest> UpdateSimulation::StartUpdate(const AppUpdateInfo& info,
                                                                      const AppUpdateOptions& options) {
    Log("startUpdate", Args{{"type", options.type == AppUpdateType::Flexible ? "flexible" : "immediate"},
                            {"allowAssetPackDeletion", options.allowAssetPackDeletion},
                            {"availability", ToString(info.availability)}});
    auto request = std::make_shared<AppUpdateRequest>();
    if (!script_.available) {
        // Posted even with no delay, so the caller holds the request before its status changes.
        runtime_.Post(this, 0.0, CallbackThread::Main, [this, request] {
            Finish(request, AppUpdateStatus::Failed, AppUpdateErrorCode::ErrorUpdateUnavailable);
        });
        return request;
    }
    if (script_.start != AppUpdateErrorCode::NoError) {
        AppUpdateErrorCode error = script_.start;
        // A user's refusal ends as Canceled, other start errors as Failed.
        AppUpdateStatus status = error == AppUpdateErrorCode::ErrorUserCanceled ? AppUpdateStatus::Canceled
                                                                                : AppUpdateStatus::Failed;
        runtime_.Post(this, 0.5, CallbackThread::Main,
                      [this, request, status, error] { Finish(request, status, error); });
        return request;
    }
    runtime_.Post(this, 0.0, CallbackThread::Main, [this, request] {
        request->SetStatus(AppUpdateStatus::Downloading, 0.0f);
        Log("onUpdateStatus", Args{{"status", "Downloading"}, {"progress", 0.0}});
    });
    runtime_.Post(this, script_.downloadSeconds, CallbackThread::Main, [this, request] {
        Finish(request, AppUpdateStatus::Downloaded, AppUpdateErrorCode::NoError);
    });
    return request;
}

void UpdateSimulation::CompleteUpdate(std::function<void(AppUpdateErrorCode)> onFailed) {
    Log("completeUpdate", Args::object());
    runtime_.Post(this, 0.5, CallbackThread::Main, [this, onFailed] {
        // The flag is read when the answer runs, so a download that finishes between the call and
        // the answer still counts.
        AppUpdateErrorCode error =
            downloaded_ ? script_.complete : AppUpdateErrorCode::ErrorDownloadNotPresent;
        if (error == AppUpdateErrorCode::NoError) {
            Log("onRestartRequested", Args::object());
            restartRequested.Invoke();
            // Success reports through the restart event and never runs onFailed.
            return;
        }
        Log("onCompleteUpdateFailed", Args{{"error", ToString(error)}});
        if (onFailed) onFailed(error);
    });
}

}  // namespace platform
