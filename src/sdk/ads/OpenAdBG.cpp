/*
 * Watches over the cover used for app-open ads and takes it down when no ad justifies it. OnEnable
 * starts the clocks, and Update checks OpenAdsManager's state against two limits. Deactivating the
 * object is what ends the watch, through OnDisable.
 */
#include "sdk/ads/OpenAdBG.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/StartupTimeline.h"

void OpenAdBG::OnEnable() {
    up_ = true;
    shownAt_ = engine::Time::Realtime();
    idleSince_ = -1.0;
    StartupTimeline::Record("app-open cover shown", OpenAdsManager::kPlace);
}

void OpenAdBG::OnDisable() {
    if (!up_) return;
    up_ = false;
    StartupTimeline::Record("app-open cover hidden", OpenAdsManager::kPlace);
}

double OpenAdBG::SecondsUp() const {
    return up_ ? engine::Time::Realtime() - shownAt_ : 0.0;
}

void OpenAdBG::Update() {
    if (!up_) return;
    const double now = engine::Time::Realtime();
    const OpenAdsManager* manager = OpenAdsManager::Instance();
    const bool inProgress = manager != nullptr && manager->IsOpenAdInProgress();
    const bool onScreen = manager != nullptr && manager->isShowingOpenAd;
    // Any frame with an ad in progress restarts the idle clock, so only an unbroken idle stretch
    // counts. A missing manager counts as idle.
    if (inProgress) {
        idleSince_ = -1.0;
    } else if (idleSince_ < 0.0) {
        idleSince_ = now;
    }
    const char* reason = nullptr;
    if (idleSince_ >= 0.0 && now - idleSince_ >= kIdleSeconds) {
        reason = "OpenAdBG was up with no app-open ad in progress. Hiding it.";
    } else if (!onScreen && now - shownAt_ >= kMaxSecondsWithoutAd) {
        reason = "OpenAdBG was up too long without an app-open ad on screen. Hiding it.";
    }
    if (reason == nullptr) return;
    SdkLog::LogWarning(OpenAdsManager::kPlace, reason);
    gameObject().SetActive(false);
}
