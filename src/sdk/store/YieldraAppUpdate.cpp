// Yieldra: the flexible in-app update (the file index is in sdk/core/Yieldra.cpp). It sits with the store
// services it drives.
//
//   startCheckingForAnUpdate .. the update service becomes the update manager; the check routine starts
//   CheckForUpdate ............ update information: a failure ends the flow ("App Update Check Failed with
//                               Error: " + the error); no update available ends it too ("No App Update
//                               Available."); otherwise the flexible type (no asset-pack deletion) and the
//                               update step, whatever the staleness and priority
//   StartFlexibleUpdate ....... the update starts, app-open ads pause; the routine waits frame by frame for
//                               the start to finish: downloaded goes on to completion, anything else is a
//                               failure ("App Update Failed with Error: ...") that releases the pause after
//                               8 s and ends the flow
//   CompleteFlexibleUpdate .... the pause is released after 8 s and the store installs the update; a
//                               successful install restarts the game (the store's restart notice), a failed
//                               one answers "Update Failed with Error: " + the error
#include <memory>
#include <string>

#include "platform/store/IUpdateService.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr std::string_view kSelf = "";
constexpr float kOpenAdReleaseSeconds = 8.0f;

// The answer of one update-information request, filled in by the service's callback.
struct InfoAnswer {
    bool done = false;
    std::optional<platform::AppUpdateInfo> info;
    platform::AppUpdateErrorCode error = platform::AppUpdateErrorCode::NoError;
};

bool Succeeded(platform::AppUpdateStatus status) {
    return status == platform::AppUpdateStatus::Downloaded || status == platform::AppUpdateStatus::Installed;
}

}  // namespace

void Yieldra::startCheckingForAnUpdate() {
    if (CR_CheckForUpdate.running()) {
        logWarning(kSelf, "App Update Check is already running.");
        return;
    }
    appUpdateManager = SdkServices::Get().update;
    if (appUpdateManager == nullptr) {
        logWarning(kSelf, "App Update Check Failed with Error: the update service is not available");
        return;
    }
    CR_CheckForUpdate = StartCoroutine(CheckForUpdate());
}

engine::Routine Yieldra::CheckForUpdate() {
    auto answer = std::make_shared<InfoAnswer>();
    appUpdateManager->GetAppUpdateInfo(
        [answer](const std::optional<platform::AppUpdateInfo>& info, platform::AppUpdateErrorCode error) {
            answer->done = true;
            answer->info = info;
            answer->error = error;
        });
    co_await engine::WaitUntil([&answer] { return answer->done; });
    if (answer->error != platform::AppUpdateErrorCode::NoError || !answer->info) {
        const platform::AppUpdateErrorCode error = answer->error == platform::AppUpdateErrorCode::NoError
                                                       ? platform::AppUpdateErrorCode::ErrorUnknown
                                                       : answer->error;
        logWarning(kSelf, std::string("App Update Check Failed with Error: ") + platform::ToString(error));
        co_return;
    }
    appUpdateInfoResult = answer->info;
    appUpdateOptions = platform::AppUpdateOptions{platform::AppUpdateType::Flexible, false};
    log(kSelf, "App Update Check is Successful.Starting Update Logic with Staneless Days: " +
                   std::to_string(appUpdateInfoResult->clientVersionStalenessDays) +
                   " and Priroty: " + std::to_string(appUpdateInfoResult->updatePriority));
    // Starting an update the store does not have can only fail, and would hold app-open ads back for
    // nothing.
    if (appUpdateInfoResult->availability == platform::UpdateAvailability::UpdateNotAvailable) {
        log(kSelf, "No App Update Available.");
        co_return;
    }
    co_await StartFlexibleUpdate();
}

engine::Routine Yieldra::StartFlexibleUpdate() {
    std::shared_ptr<const platform::AppUpdateRequest> request =
        appUpdateManager->StartUpdate(*appUpdateInfoResult, appUpdateOptions);
    log(kSelf, "App Update Started.");
    pauseOpenAdsTemporarily();
    co_await engine::WaitUntil([&request] { return request == nullptr || request->IsDone(); });
    if (request == nullptr || !Succeeded(request->Status())) {
        const std::string status = request ? platform::ToString(request->Status()) : "Unknown";
        const std::string error = request ? platform::ToString(request->Error()) : "ErrorUnknown";
        logWarning(kSelf, "App Update Failed with Error: " + error + " (status " + status + ")");
        enableOpenAdsWhichWereTemporarilyPaused(kOpenAdReleaseSeconds);
        co_return;
    }
    log(kSelf, "App Update Finished.");
    co_await CompleteFlexibleUpdate();
}

engine::Routine Yieldra::CompleteFlexibleUpdate() {
    enableOpenAdsWhichWereTemporarilyPaused(kOpenAdReleaseSeconds);
    engine::Ref<Yieldra> self(this);
    // The store's restart notice arrives on the main thread in place of an answer.
    auto restart = std::make_shared<platform::Event<>::Id>(0);
    platform::IUpdateService* store = appUpdateManager;
    *restart = store->restartRequested.Add([self, restart, store] {
        if (Yieldra* sdk = self.get()) sdk->log(kSelf, "App Update Installed. The store restarts the game.");
        store->restartRequested.Remove(*restart);
    });
    appUpdateManager->CompleteUpdate([self](platform::AppUpdateErrorCode error) {
        if (Yieldra* sdk = self.get())
            sdk->logWarning(kSelf, std::string("Update Failed with Error: ") + platform::ToString(error));
    });
    co_return;
}
