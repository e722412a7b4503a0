#pragma once
// The store's in-app update: update information, the start of a flexible (or immediate) update and its
// completion. Answers arrive on the main thread. A successful completion installs the update and restarts the
// application: its answer never comes, the restart notification does instead.

#include <functional>
#include <memory>
#include <optional>

#include "platform/Event.h"
#include "platform/store/AppUpdateRequest.h"
#include "platform/store/UpdateTypes.h"

namespace platform {

class IUpdateService {
public:
    virtual ~IUpdateService() = default;

    virtual void GetAppUpdateInfo(
        std::function<void(const std::optional<AppUpdateInfo>& info, AppUpdateErrorCode error)> onDone) = 0;
    virtual std::shared_ptr<const AppUpdateRequest> StartUpdate(const AppUpdateInfo& info,
                                                                const AppUpdateOptions& options) = 0;
    // Answered only when the completion fails.
    virtual void CompleteUpdate(std::function<void(AppUpdateErrorCode error)> onFailed) = 0;

    // The store is restarting the application to finish an installed update (main thread).
    Event<> restartRequested;
};

}  // namespace platform
