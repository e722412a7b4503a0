// Yieldra, the SDK object. The class is split over five files along its seams:
//
//   Yieldra.cpp ........ the instance, logging, engine hooks and start values, the return from background
//                        and the open-ad pause
//   YieldraStartup.cpp . the start-up sequence: user type, session and play days, consent, the Firebase
//                        request, the one-time hand-over to the ad start-up, the main-menu scene,
//                        attribution and ByteBrew start
//   YieldraFacade.cpp .. the facade game code calls: initYieldra, the interstitial time gate, interstitials
//                        and ad breaks, rewarded formats, banners, analytics and remote values
//   YieldraDialogs.cpp . the no-internet check and dialog, the toast, the review prompt
//   ../store/YieldraAppUpdate.cpp . the in-app update flow, next to the store services
#include "sdk/core/Yieldra.h"

#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/YieldraShared.h"
#include "sdk/store/GooglePlayReviewManager.h"

using namespace yieldra_detail;

engine::Ref<Yieldra> Yieldra::instance_;

Yieldra* Yieldra::Current() {
    return instance_.get();
}

Yieldra* Yieldra::Instance() {
    if (!instance_) {
        if (Yieldra* found = engine::FindObjectOfType<Yieldra>(true)) {
            instance_ = found;
            engine::Object::DontDestroyOnLoad(&found->gameObject());
        }
    }
    return instance_.get();
}

double Yieldra::UtcNowSeconds() {
    return engine::WallClock::UnixTimeNow();
}

// ---------------------------------------------------------------- logging

void Yieldra::log(std::string_view place, std::string_view message) {
    if (EnableLogs) {
        engine::Debug::Log(SdkLog::Format(place, message));
    } else if (logOnce) {
        logOnce = false;
        engine::Debug::LogWarning("Yieldra: All Logs are Disabled");
    }
}

void Yieldra::logWarning(std::string_view place, std::string_view message) {
    engine::Debug::LogWarning(SdkLog::Format(place, message));
}

void Yieldra::logHiddenWarnings(std::string_view place, std::string_view message) {
    if (isTestModeEnabled) engine::Debug::LogWarning(SdkLog::Format(place, message));
}

// ---------------------------------------------------------------- engine hooks

void Yieldra::Awake() {
    if (instance_ && instance_.get() != this) {
        // A second SDK object (a scene that carries its own copy) gives way to the first.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::Object::DontDestroyOnLoad(&gameObject());
}

void Yieldra::Start() {
    if (duplicate_) return;
    // 1. The user-type check runs on its own and starts the SDK start routine when it completes.
    StartCoroutine(CheckUserTypeAndInitializeEverything());
    // The screen stays on while the game runs; stack traces: none for plain lines, the calling code for
    // warnings, in full for errors.
    engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
    engine::Application::SetStackTraceLogType(engine::LogType::Log, engine::StackTraceLogType::None);
    engine::Application::SetStackTraceLogType(engine::LogType::Warning,
                                              engine::StackTraceLogType::ScriptOnly);
    engine::Application::SetStackTraceLogType(engine::LogType::Error, engine::StackTraceLogType::Full);
    // 2. The main menu loads in the background with activation held until the ad start-up is over.
    LoadSceneForMainMenu();
    SDKStartTime = UtcNowSeconds();
    PlaceholderReader::Instance().getfromFile();
    currentActiveSceneName = SplashSceneName;
    if (sceneListener_ == 0) {
        engine::Ref<Yieldra> self(this);
        sceneListener_ = engine::SceneManager::AddSceneLoadedListener([self](engine::Scene& scene, auto) {
            if (Yieldra* sdk = self.get()) sdk->OnSceneLoaded(scene);
        });
    }
    // 3. Start values, after the local document so that they override its values for these settings;
    //    remote configuration sets them again.
    SetStartValues();
}

void Yieldra::SetStartValues() {
    AdShowingAtTheMoment = false;
    lastAdShownTime = UtcNowSeconds();
    adTimerInter = 1;
    enableFirebaseLogs = true;
    AdsSDKInitialized = false;
    UserReviewLevelNo = 3;
    bannerBeingShown = false;
    BigbannerBeingShown = false;
    bannerHideCallSent = false;
    bigBannerHideCallSent = false;
    bannerCalledBeforeInit = false;
    maxWaitToShowOpenAd = 10.0f;
    isTestModeEnabled = false;
    OpenAdCheck_BannerBeingShown = false;
    OpenAdCheck_BigBannerBeingShown = false;
    EnableForceUpdate = true;
    SDKInitCallSent = false;
}

void Yieldra::OnSceneLoaded(engine::Scene& scene) {
    (void)scene;
    currentActiveSceneName = engine::SceneManager::GetActiveScene().name;
}

void Yieldra::Update() {
    if (duplicate_) return;
    if (StartFirebaseInitialization) {
        StartFirebaseInitialization = false;
        StartCoroutine(startFirebaseWithDealy(false));
    }
    if (flg_openGoogleReviewDialog) {
        flg_openGoogleReviewDialog = false;
        if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) review->ShowRateUsDialog();
    }
}

void Yieldra::OnDisable() {
    if (sceneListener_ != 0) {
        engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
        sceneListener_ = 0;
    }
}

void Yieldra::OnDestroy() {
    OnDisable();
    if (!duplicate_ && !instance_) instance_.reset();
}

// ---------------------------------------------------------------- return from background and the open-ad
// pause

void Yieldra::OnApplicationFocus(bool focused) {
    if (duplicate_) return;
    if (FocusCounter == 0) {
        FocusCounter = 1;
        return;
    }
    if (!checkForInternetOnly()) return;
    if (!focused) {
        log(kSelf, "The App is in Bckground");
        return;
    }
    log(kSelf, "The App is No Longer in Bckground");
    HandleFocusGained();
}

void Yieldra::HandleFocusGained() {
    if (pauseOpenAds) {
        logWarning(kSelf, "Cannot Show Open Ads because they are Temporarily Disabled.");
        enableOpenAdsWhichWereTemporarilyPaused(8.0f);
        return;
    }
    if (!AdsSDKInitialized) return;
    log(kSelf, "Show OpenAds on State Changed.");
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> entry = reader.getPlceHolderObj(std::string_view(reader.OpenAdPlaceHolder));
    if (!entry) {
        logWarning(kSelf, "OpenAds OnResume Json Object is Null. Check JSON");
        return;
    }
    if (!entry->OpenAd.ShowOnResume) {
        logWarning(kSelf, "OpenAds OnResume are Disabled from Json");
        return;
    }
    OpenAdsManager* openAds = OpenAdsManager::Instance();
    if (entry->OpenAd.Network != kNetworkAdmob) {
        if (CR_OnResumeOpenAds.running()) StopCoroutine(CR_OnResumeOpenAds);
        CR_OnResumeOpenAds = StartCoroutine(OnResumeOpenAds());
        return;
    }
    if (isBannerClicked) {
        isBannerClicked = false;
        std::shared_ptr<Placeholder> banners = BannerEntry();
        if (!banners || !banners->SimpleBanner.ShowOpenAdsAfterClick) {
            enableOpenAdsWhichWereTemporarilyPaused(8.0f);
            return;
        }
        if (openAds != nullptr) openAds->OpenAdsDelayTimer = 0;
        if (pauseRelease_.running()) StopCoroutine(pauseRelease_);
        if (openAds != nullptr) openAds->checkForOpenAdsOnStateChanged(true);
        return;
    }
    if (openAds != nullptr && openAds->ShowInterestitialOnResume) {
        ShowInterestitial(Placeholders::Revive, "OnResume", nullptr);
        log(kSelf, "Trying to Show Inter Ads onResume.");
        return;
    }
    if (openAds != nullptr) openAds->checkForOpenAdsOnStateChanged(true);
}

engine::Routine Yieldra::OnResumeOpenAds() {
    co_await engine::WaitForSecondsRealtime(0.5f);
    if (AdsSDKInitialized && !pauseOpenAds) {
        if (OpenAdsManager* openAds = OpenAdsManager::Instance())
            openAds->checkForOpenAdsOnStateChanged(true);
    }
}

void Yieldra::pauseOpenAdsTemporarily() {
    pauseOpenAds = true;
    log(kSelf, "Temporary OpenAds Paused Enabled");
}

void Yieldra::enableOpenAdsWhichWereTemporarilyPaused(float delay) {
    log(kSelf, "Call sent to Enable Temporary OpenAds Paused");
    if (pauseRelease_.running()) StopCoroutine(pauseRelease_);
    pauseRelease_ = engine::Coroutine();
    if (delay > 0.0f) pauseRelease_ = StartCoroutine(pauseOpenAdTemp(delay));
}

engine::Routine Yieldra::pauseOpenAdTemp(float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    pauseOpenAds = false;
    log(kSelf, "Temporary OpenAds Paused Disabled");
}

bool Yieldra::getShowMultipleOpenAds() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> entry = reader.getPlceHolderObj(std::string_view(reader.OpenAdPlaceHolder));
    return entry && entry->OpenAd.ShowOnResume;
}

void Yieldra::showOpenAdBG(std::string_view callingPlace, bool show) {
    if (engine::GameObject* cover = OpenAdBG.get()) {
        cover->SetActive(show);
    } else {
        logHiddenWarnings(callingPlace, "OpenAdBG is not set.");
    }
}
