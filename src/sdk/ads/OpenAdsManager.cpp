#include "sdk/ads/OpenAdsManager.h"

#include "engine/core/GameObject.h"
#include "sdk/core/SdkLog.h"

engine::Ref<OpenAdsManager> OpenAdsManager::instance_;

OpenAdsManager* OpenAdsManager::Instance() {
    return instance_.get();
}

void OpenAdsManager::Awake() {
    if (instance_ && instance_.get() != this) {
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::Object::DontDestroyOnLoad(&gameObject());
}

void OpenAdsManager::OnDestroy() {
    if (!duplicate_ && (instance_.get() == this || !instance_)) instance_.reset();
}

void OpenAdsManager::checkForOpenAdsOnStateChanged(bool focus) {
    SdkLog::LogHiddenWarning("OpenAdsManager", focus ? "Resume AppOpenAd requested." : "Focus lost.");
}

void OpenAdsManager::LoadOpenAds(bool isStartUpOpenAd) {
    isStartOpenAd = isStartUpOpenAd;
}

void OpenAdsManager::showOpenAds() {}

void OpenAdsManager::loadIntersAndRVs(const std::string& callPlace) {
    (void)callPlace;
}
