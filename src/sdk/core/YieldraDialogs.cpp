// Yieldra: the no-internet check and dialog, the toast, the review prompt (the file index is in
// Yieldra.cpp).
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/device/IAndroidDevice.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"
#include "sdk/core/YieldraShared.h"
#include "sdk/store/GooglePlayReviewManager.h"

using namespace yieldra_detail;

namespace {

// Both keys name values stored on the player's device. Renaming one makes its getter fall back to
// 0, so the check reads as off or the review as not yet done.
constexpr const char* kNoInternetCheckKey = "EnableNoInternetCheck";
constexpr const char* kUserReviewedKey = "userhasreviewed";

}  // namespace

// ---------------------------------------------------------------- connectivity and platform

bool Yieldra::checkForInternetOnly() const {
    return engine::Application::internetReachability != engine::NetworkReachability::NotReachable;
}

// The result tells the caller whether to go on, not whether there is a network: offline with the
// check switched off still gives true.
bool Yieldra::checkForNoInternetDialog() {
    if (checkForInternetOnly()) {
        log(kSelf, "Network Aavailable.");
        return true;
    }
    // Cleared on the first offline check, so repeated checks send a single event until
    // setlogNoInternetOnceOnly(true) arms it again.
    if (logNoInternetOnceOnly) {
        logNoInternetOnceOnly = false;
        logEvent("NoInternetConnection");
    }
    if (getEnableNoInternetCheck()) {
        log(kSelf, "Showing Internet Dialog.");
        // The time scale the game had before the dialog slowed it, kept once for as long as the dialog
        // is up (a paused game stays paused when the dialog closes).
        if (!noInternetDialogUp_) {
            // A second refused check would otherwise save the slowed 0.1 as the game's own scale,
            // and closing the dialog would leave the game at a tenth of its speed.
            timeScaleBeforeNoInternetDialog_ = engine::Time::timeScale;
            noInternetDialogUp_ = true;
        }
        if (engine::GameObject* dialog = NoInternetDialog.get()) {
            dialog->SetActive(true);
        } else {
            logWarning(kSelf, "NoInternetDialog is not set.");
        }
        engine::Time::timeScale = 0.1f;
        return false;
    }
    logWarning(kSelf, "No Internet Dialog is Disabled. Not Showing it.");
    return true;
}

void Yieldra::disableNoInternetDialog() {
    // The game's own time scale comes back: 1 for a running game, 0 for one that was paused.
    engine::Time::timeScale = noInternetDialogUp_ ? timeScaleBeforeNoInternetDialog_ : 1.0f;
    // Cleared after the scale has been read, so the next refused check saves a fresh one. A call
    // with no dialog up sets the scale to 1.
    noInternetDialogUp_ = false;
    if (engine::GameObject* dialog = NoInternetDialog.get()) dialog->SetActive(false);
    // Reachability is not tested here; the caller decides when a restart makes sense.
    StartCoroutine(startFirebaseWithDealy(true));
}

void Yieldra::_ShowAndroidToastMessage(std::string_view message) {
    platform::IAndroidDevice* device = SdkServices::Get().device;
    if (device == nullptr || !device->HasCurrentActivity()) return;
    device->ShowToast(std::string(message), 0);
}

bool Yieldra::getEnableNoInternetCheck() {
    // The default 0 keeps the check off until setEnableNoInternetCheck(true) has stored a 1.
    return engine::PlayerPrefs::GetInt(kNoInternetCheckKey, 0) != 0;
}

void Yieldra::setEnableNoInternetCheck(bool enabled) {
    engine::PlayerPrefs::SetInt(kNoInternetCheckKey, enabled ? 1 : 0);
}

// ---------------------------------------------------------------- review

bool Yieldra::ShowRateUsDialog(int currentGameLevel) {
    if (FirebaseManager::Instance().isQualityPoor()) return false;
    GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
    if (review == nullptr || !review->EnableInAppReview) {
        logWarning(kSelf, "Review System is Disabled.");
        return false;
    }
    log(kSelf, "Review System is Enabled. Starting Review Logic.");
    // Any non-zero stored value counts as reviewed and blocks the prompt for good, unless
    // setUserReviewValue(0) is called.
    if (getUserReviewValue() != 0) {
        log(kSelf, "Cannot Show Review, Already done by User.");
        return false;
    }
    // The match is exact: with the default of 3, level 3 prompts while 2 and 4 do not.
    if (currentGameLevel != UserReviewLevelNo) {
        log(kSelf, "Level Not Matched.Rating Dialog will not be shown." + std::to_string(currentGameLevel) +
                       "/" + std::to_string(UserReviewLevelNo));
        return false;
    }
    log(kSelf, "Level Matched.Trying to Show Rating Dialog");
    if (byPassCutomRateUsDialog) {
        review->ShowRateUsDialog();
    } else if (engine::GameObject* dialog = RateUsDialog.get()) {
        dialog->SetActive(true);
    } else {
        logWarning(kSelf, "RateUsDialog is not set.");
    }
    return true;
}

void Yieldra::openReviewDialogByGoogle() {
    // Raises the flag and returns; no dialog opens inside this call.
    flg_openGoogleReviewDialog = true;
}

void Yieldra::setUserReviewValue(int value) {
    engine::PlayerPrefs::SetInt(kUserReviewedKey, value);
    engine::PlayerPrefs::Save();
}

int Yieldra::getUserReviewValue() {
    return engine::PlayerPrefs::GetInt(kUserReviewedKey, 0);
}
