#pragma once
// The running start of an in-app update, as IUpdateService::StartUpdate hands it out. The service updates it
// on the main thread; the caller polls it frame by frame until IsDone().

#include "platform/store/UpdateTypes.h"

namespace platform {

class AppUpdateRequest {
public:
    bool IsDone() const { return done_; }
    AppUpdateStatus Status() const { return status_; }
    AppUpdateErrorCode Error() const { return error_; }
    // 0..1 while downloading.
    float DownloadProgress() const { return progress_; }

    // Service side.
    void SetStatus(AppUpdateStatus status, float progress) {
        status_ = status;
        progress_ = progress;
    }
    void Finish(AppUpdateStatus status, AppUpdateErrorCode error) {
        status_ = status;
        error_ = error;
        done_ = true;
    }

private:
    bool done_ = false;
    AppUpdateStatus status_ = AppUpdateStatus::Pending;
    AppUpdateErrorCode error_ = AppUpdateErrorCode::NoError;
    float progress_ = 0.0f;
};

}  // namespace platform
