/*
 * Holds the enums and records that pass between an update service and its callers, with the
 * conversions between enum values and their names. The records' defaults describe a state in which
 * nothing is known yet.
 */
#pragma once
// Plain records of the in-app update interface (IUpdateService).

#include <string>

namespace platform {

enum class UpdateAvailability {
    Unknown,
    UpdateNotAvailable,
    UpdateAvailable,
    DeveloperTriggeredUpdateInProgress
};

// Each name is also the text that ParseAppUpdateErrorCode accepts, so renaming an enumerator
// together with its string changes which texts can be read.
enum class AppUpdateErrorCode {
    NoError,
    ErrorUnknown,
    ErrorApiNotAvailable,
    ErrorInvalidRequest,
    ErrorInstallUnavailable,
    ErrorInstallNotAllowed,
    ErrorDownloadNotPresent,
    ErrorInstallInProgress,
    ErrorPlayStoreNotFound,
    ErrorAppNotOwned,
    ErrorInternalError,
    ErrorUserCanceled,
    ErrorUpdateUnavailable,
    ErrorUpdateNotAllowed,
    ErrorUpdateInProgress
};

enum class AppUpdateType { Flexible, Immediate };

enum class AppUpdateStatus {
    Unknown,
    Pending,
    Downloading,
    Downloaded,
    Installing,
    Installed,
    Failed,
    Canceled
};

struct AppUpdateInfo {
    UpdateAvailability availability = UpdateAvailability::Unknown;
    int availableVersionCode = 0;
    int clientVersionStalenessDays = -1;  // -1: no update known
    int updatePriority = 0;
};

struct AppUpdateOptions {
    AppUpdateType type = AppUpdateType::Flexible;
    bool allowAssetPackDeletion = false;
};

const char* ToString(AppUpdateErrorCode code);
// Returns false for an unknown name and then leaves out unchanged.
bool ParseAppUpdateErrorCode(const std::string& text, AppUpdateErrorCode& out);
const char* ToString(UpdateAvailability availability);
const char* ToString(AppUpdateStatus status);

}  // namespace platform
