/*
 * Places one native age query per request and turns each failure to place it into an "ERROR:"
 * answer, so the waiting side has a single path to handle. GetAgeStatusAsync creates the request
 * and CallPlugin ties it to the helper through a proxy. The status text is only stored at that
 * point; AgeStatusRequest::Poll later passes it to ConvertToAgeStatus.
 */
#include "sdk/core/AgeSignalsService.h"

#include <exception>

#include "engine/core/Time.h"
#include "platform/device/INativeHelper.h"
#include "sdk/core/AgeSignalsCallbackProxy.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"

std::shared_ptr<AgeStatusRequest> AgeSignalsService::GetAgeStatusAsync(float timeoutSeconds) {
    // The deadline is an absolute time: a call at 12.0 with a timeout of 5 expires at 17.0.
    auto request = std::make_shared<AgeStatusRequest>(engine::Time::Realtime() + timeoutSeconds);
    CallPlugin(request);
    return request;
}

void AgeSignalsService::CallPlugin(const std::shared_ptr<AgeStatusRequest>& request) {
    // The proxy holds the request weakly: a helper that answers after the SDK has moved on (or gone) finds
    // nothing to complete.
    std::weak_ptr<AgeStatusRequest> weak = request;
    auto proxy = std::make_shared<AgeSignalsCallbackProxy>([weak](const std::string& status) {
        if (auto pending = weak.lock()) pending->OnNativeResult(status);
    });
    std::string failure;
    platform::INativeHelper* helper = SdkServices::Get().nativeHelper;
    if (helper == nullptr) {
        failure = "the native helper library is not available";
    } else {
        try {
            // The lambda copies the shared pointer, so the proxy lives as long as the helper keeps
            // its callback.
            platform::NativeCallResult result =
                helper->CheckAgeSignals([proxy](const std::string& status) { proxy->onResult(status); });
            if (result.ok) {
                SdkLog::Log(kPlace, "Native AgeSignals call sent.");
                return;
            }
            failure = result.error.empty() ? "unknown error" : result.error;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = "unknown exception";
        }
    }
    SdkLog::LogWarning(kPlace, "Native CALL FAILED \u2192 " + failure);
    // Runs before GetAgeStatusAsync returns, while its caller still holds the request, so the weak
    // pointer locks and the first Poll finds the answer.
    proxy->onResult("ERROR:" + failure);
}

AgeStatus AgeSignalsService::ConvertToAgeStatus(std::string_view status) {
    SdkLog::Log(kPlace, std::string("Native Returned: ").append(status));
    if (status == "SUPERVISED" || status == "SUPERVISED_APPROVAL_PENDING" ||
        status == "SUPERVISED_APPROVAL_DENIED") {
        return AgeStatus::Child;
    }
    // "VERIFIED", "UNKNOWN", "ERROR..." and anything unexpected.
    return AgeStatus::Adult;
}
