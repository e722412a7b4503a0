/*
 * Turns the update enums into their names and error names back into codes. Parsing has no table of
 * strings of its own: it walks kCodes and compares the text with what ToString gives for each
 * code, so the two directions cannot drift apart in spelling. The names are string literals, so
 * callers may keep the pointers and must not free them.
 */
#include "platform/store/UpdateTypes.h"

namespace platform {
namespace {
// The codes that parsing can find. A new enumerator has to be added here as well as to the switch
// below; left out here, its name is printed but never parsed.
constexpr AppUpdateErrorCode kCodes[] = {AppUpdateErrorCode::NoError,
                                         AppUpdateErrorCode::ErrorUnknown,
                                         AppUpdateErrorCode::ErrorApiNotAvailable,
                                         AppUpdateErrorCode::ErrorInvalidRequest,
                                         AppUpdateErrorCode::ErrorInstallUnavailable,
                                         AppUpdateErrorCode::ErrorInstallNotAllowed,
                                         AppUpdateErrorCode::ErrorDownloadNotPresent,
                                         AppUpdateErrorCode::ErrorInstallInProgress,
                                         AppUpdateErrorCode::ErrorPlayStoreNotFound,
                                         AppUpdateErrorCode::ErrorAppNotOwned,
                                         AppUpdateErrorCode::ErrorInternalError,
                                         AppUpdateErrorCode::ErrorUserCanceled,
                                         AppUpdateErrorCode::ErrorUpdateUnavailable,
                                         AppUpdateErrorCode::ErrorUpdateNotAllowed,
                                         AppUpdateErrorCode::ErrorUpdateInProgress};
}  // namespace

const char* ToString(AppUpdateErrorCode code) {
    // No default case, which lets a compiler warn when an enumerator has no name.
    switch (code) {
        case AppUpdateErrorCode::NoError:
            return "NoError";
        case AppUpdateErrorCode::ErrorUnknown:
            return "ErrorUnknown";
        case AppUpdateErrorCode::ErrorApiNotAvailable:
            return "ErrorApiNotAvailable";
        case AppUpdateErrorCode::ErrorInvalidRequest:
            return "ErrorInvalidRequest";
        case AppUpdateErrorCode::ErrorInstallUnavailable:
            return "ErrorInstallUnavailable";
        case AppUpdateErrorCode::ErrorInstallNotAllowed:
            return "ErrorInstallNotAllowed";
        case AppUpdateErrorCode::ErrorDownloadNotPresent:
            return "ErrorDownloadNotPresent";
        case AppUpdateErrorCode::ErrorInstallInProgress:
            return "ErrorInstallInProgress";
        case AppUpdateErrorCode::ErrorPlayStoreNotFound:
            return "ErrorPlayStoreNotFound";
        case AppUpdateErrorCode::ErrorAppNotOwned:
            return "ErrorAppNotOwned";
        case AppUpdateErrorCode::ErrorInternalError:
            return "ErrorInternalError";
        case AppUpdateErrorCode::ErrorUserCanceled:
            return "ErrorUserCanceled";
        case AppUpdateErrorCode::ErrorUpdateUnavailable:
            return "ErrorUpdateUnavailable";
        case AppUpdateErrorCode::ErrorUpdateNotAllowed:
            return "ErrorUpdateNotAllowed";
        case AppUpdateErrorCode::ErrorUpdateInProgress:
            return "ErrorUpdateInProgress";
    }
    // For a value outside the enumerators, such as one cast from a number. Its text then parses
    // back as ErrorUnknown, not as the original value.
    return "ErrorUnknown";
}

// A linear search with an exact, case-sensitive match: "ErrorUserCanceled" is found at the twelfth
// entry, while "errorusercanceled" or an empty text matches nothing. On false, out keeps the value
// it had, so a caller can set a default first.
bool ParseAppUpdateErrorCode(const std::string& text, AppUpdateErrorCode& out) {
    for (auto code : kCodes) {
        if (text == ToString(code)) {
            out = code;
            return true;
        }
    }
    return false;
}

const char* ToString(UpdateAvailability availability) {
    switch (availability) {
        case UpdateAvailability::Unknown:
            return "Unknown";
        case UpdateAvailability::UpdateNotAvailable:
            return "UpdateNotAvailable";
        case UpdateAvailability::UpdateAvailable:
            return "UpdateAvailable";
        case UpdateAvailability::DeveloperTriggeredUpdateInProgress:
            return "DeveloperTriggeredUpdateInProgress";
    }
    // A value outside the enumerators reads the same as Unknown itself, so the text cannot tell
    // them apart.
    return "Unknown";
}

const char* ToString(AppUpdateStatus status) {
    switch (status) {
        case AppUpdateStatus::Unknown:
            return "Unknown";
        case AppUpdateStatus::Pending:
            return "Pending";
        case AppUpdateStatus::Downloading:
            return "Downloading";
        case AppUpdateStatus::Downloaded:
            return "Downloaded";
        case AppUpdateStatus::Installing:
            return "Installing";
        case AppUpdateStatus::Installed:
            return "Installed";
        case AppUpdateStatus::Failed:
            return "Failed";
        case AppUpdateStatus::Canceled:
            return "Canceled";
    }
    // Same fallback as for the availability: an unlisted value prints as Unknown.
    return "Unknown";
}

}  // namespace platform
