#include "sdk/store/GooglePlayReviewManager.h"

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"

engine::Ref<GooglePlayReviewManager> GooglePlayReviewManager::instance_;

GooglePlayReviewManager* GooglePlayReviewManager::Instance() {
    if (!instance_) {
        if (auto* found = engine::FindObjectOfType<GooglePlayReviewManager>()) instance_ = found;
    }
    return instance_.get();
}

void GooglePlayReviewManager::Awake() {
    if (!instance_) instance_ = this;
}

void GooglePlayReviewManager::loadData() {
    if (!EnableInAppReview)
        SdkLog::LogWarning("GooglePlayReviewManager", "Cannot Show inApp Review its Disabled.");
}

bool GooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        SdkLog::LogWarning("GooglePlayReviewManager", "Cannot Show inApp Review its Disabled.");
        return false;
    }
    SdkLog::LogWarning(
        "GooglePlayReviewManager",
        "Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown once.");
    return false;
}
