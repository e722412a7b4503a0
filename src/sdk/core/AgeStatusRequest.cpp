/*
 * Passes a status string from the thread that delivers it to the polling thread. OnNativeResult
 * only stores the text under the mutex; Poll copies it out and converts it after releasing the
 * lock.
 */
#include "sdk/core/AgeStatusRequest.h"

#include "sdk/core/AgeSignalsService.h"
#include "sdk/core/SdkLog.h"

void AgeStatusRequest::OnNativeResult(const std::string& status) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!answer_) answer_ = status;
}

bool AgeStatusRequest::Poll(double now) {
    if (completed_) return true;
    std::optional<std::string> answer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        answer = answer_;
    }
    // Tested before the deadline, so an answer already stored wins even when this poll comes late.
    if (answer) {
        status_ = AgeSignalsService::ConvertToAgeStatus(*answer);
        completed_ = true;
    } else if (now >= deadline_) {
        SdkLog::Log(AgeSignalsService::kPlace, "Timeout \u2192 Returning Adult");
        status_ = AgeStatus::Adult;
        completed_ = true;
    }
    return completed_;
}
