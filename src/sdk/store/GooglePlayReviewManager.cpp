/*
 * Runs the in-app review in two asynchronous steps joined by playReviewInfo. loadData requests a
 * ticket, and OnReviewFlowLoaded stores it or clears it. ShowRateUsDialog later spends that ticket
 * through LaunchReviewFlow, and OnReviewFlowLaunched records the outcome with the SDK. loadData
 * therefore has to be called, and answered, before a prompt can be shown.
 */
#include "sdk/store/GooglePlayReviewManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {
constexpr const char* kPlace = GooglePlayReviewManager::kPlace;
constexpr const char* kDisabled = "Cannot Show inApp Review its Disabled.";
}  // namespace

engine::Ref<GooglePlayReviewManager> GooglePlayReviewManager::instance_;

GooglePlayReviewManager* GooglePlayReviewManager::Instance() {
    // Covers calls made before Awake has registered an instance; the search result is cached, and
    // null is returned when the search finds none.
    if (!instance_) {
        if (auto* found = engine::FindObjectOfType<GooglePlayReviewManager>()) instance_ = found;
    }
    return instance_.get();
}

void GooglePlayReviewManager::Awake() {
    // The first instance keeps the role; a later one does not replace it.
    if (!instance_) instance_ = this;
}

void GooglePlayReviewManager::OnDestroy() {
    // Only the registered instance clears the reference, so destroying a duplicate leaves the
    // current one in place.
    if (instance_.get() == this) instance_.reset();
}

void GooglePlayReviewManager::loadData() {
    if (!EnableInAppReview) {
        SdkLog::LogWarning(kPlace, kDisabled);
        return;
    }
    reviewManager = SdkServices::Get().review;
    if (reviewManager == nullptr) {
        SdkLog::LogWarning(kPlace,
                           "inAppReviewDialog Error While Loading.: the review service is not available");
        return;
    }
    // Set before the request, so an answer delivered during the call itself still ends with the
    // flag false.
    loading_ = true;
    engine::Ref<GooglePlayReviewManager> self(this);
    reviewManager->RequestReviewFlow(
        [self](const std::optional<platform::PlayReviewInfo>& info, platform::ReviewErrorCode error) {
            if (GooglePlayReviewManager* manager = self.get()) manager->OnReviewFlowLoaded(info, error);
        });
}

void GooglePlayReviewManager::OnReviewFlowLoaded(const std::optional<platform::PlayReviewInfo>& info,
                                                 platform::ReviewErrorCode error) {
    loading_ = false;
    // An answer with no error but no info also counts as a failure and is logged as ErrorUnknown,
    // so the log does not report a failure as NoError.
    if (error != platform::ReviewErrorCode::NoError || !info) {
        const platform::ReviewErrorCode shown =
            error == platform::ReviewErrorCode::NoError ? platform::ReviewErrorCode::ErrorUnknown : error;
        SdkLog::Log(kPlace,
                    std::string("inAppReviewDialog Error While Loading.: ") + platform::ToString(shown));
        playReviewInfo.reset();
        return;
    }
    playReviewInfo = info;
}

bool GooglePlayReviewManager::ShowRateUsDialog() {
    if (!EnableInAppReview) {
        SdkLog::LogWarning(kPlace, kDisabled);
        return false;
    }
    Yieldra* sdk = Yieldra::Current();
    if (sdk != nullptr) sdk->pauseOpenAdsTemporarily();
    if (reviewManager == nullptr || !playReviewInfo) {
        SdkLog::LogWarning(
            kPlace, "Review Manager is Null or _playReviewInfo is Null because it has Failed or Shown once.");
        return false;
    }
    // Copied out because the member is emptied before the launch; a second call made before the
    // answer arrives then finds no ticket and returns false.
    const platform::PlayReviewInfo ticket = *playReviewInfo;
    // A ticket serves one launch, whatever its outcome.
    playReviewInfo.reset();
    LaunchReviewFlow(ticket);
    // Requested right after the launch call without waiting for its result, so the failure path in
    // OnReviewFlowLaunched needs no release of its own.
    if (sdk != nullptr) sdk->enableOpenAdsWhichWereTemporarilyPaused(kOpenAdReleaseSeconds);
    // True means the launch was requested, not that the prompt appeared; the result comes through
    // OnReviewFlowLaunched.
    return true;
}

void GooglePlayReviewManager::LaunchReviewFlow(platform::PlayReviewInfo ticket) {
    SdkLog::Log(kPlace, "inAppReviewDialog: Tyring to launch Review Dialog.");
    engine::Ref<GooglePlayReviewManager> self(this);
    // Uses reviewManager without a null check: ShowRateUsDialog, the caller, has already tested
    // it.
    reviewManager->LaunchReviewFlow(ticket, [self](platform::ReviewErrorCode error) {
        if (GooglePlayReviewManager* manager = self.get()) manager->OnReviewFlowLaunched(error);
    });
}

void GooglePlayReviewManager::OnReviewFlowLaunched(platform::ReviewErrorCode error) {
    Yieldra* sdk = Yieldra::Current();
    if (error != platform::ReviewErrorCode::NoError) {
        SdkLog::LogWarning(
            kPlace, std::string("inAppReviewDialog Error While Showing..: ") + platform::ToString(error));
        if (sdk != nullptr) sdk->logEvent("inAppReviewDialogFailed");
        return;
    }
    SdkLog::Log(kPlace, "inAppReviewDialog Showing");
    if (sdk != nullptr) {
        sdk->pauseOpenAdsTemporarily();
        sdk->enableOpenAdsWhichWereTemporarilyPaused(kOpenAdReleaseSeconds);
        // The store showed its review screen: only now does the review count as given.
        sdk->setUserReviewValue(1);
        sdk->logEvent("inAppReviewDialogShown");
    }
}
