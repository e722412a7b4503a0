#include "sdk/core/Yieldra.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ads/IUmpConsent.h"
#include "platform/device/IAndroidDevice.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/AdmobRVInter.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/MaxBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/AgeSignalsService.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/store/GooglePlayReviewManager.h"

namespace {

// Yieldra's own lines carry an empty calling place.
constexpr std::string_view kSelf = "";
constexpr const char* kNotInitialized =
    "!!!!SDK is not Initialized. Make sure you have called init funtion.!!!";
constexpr const char* kRvNotAvailable = "Rewarded Videos are Not Available. Check your internet connection.";

constexpr const char* kSessionKey = "SDKsessionNumber";
constexpr const char* kFirstSessionKey = "FirstSessionDate";
constexpr const char* kNoInternetCheckKey = "EnableNoInternetCheck";
constexpr const char* kUserReviewedKey = "userhasreviewed";

constexpr std::int64_t kSecondsPerDay = 86400;

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string SecondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", seconds);
    return buffer;
}

// Runs `fn`, turning anything it throws into a warning with `what` as its prefix; the facade never throws.
template <class Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        SdkLog::LogWarning(kSelf, std::string(what) + e.what());
    } catch (...) {
        SdkLog::LogWarning(kSelf, std::string(what) + "unknown exception");
    }
}

// The placement document's banner entry for the standard, big and second banner requests.
std::shared_ptr<Placeholder> BannerEntry() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    return reader.getPlceHolderObj(std::string_view(reader.SimpleBannerPlaceHolder));
}

}  // namespace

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

// ---------------------------------------------------------------- start-up

engine::Routine Yieldra::CheckUserTypeAndInitializeEverything() {
    std::shared_ptr<AgeStatusRequest> request = AgeSignalsService::GetAgeStatusAsync(3.0f);
    // A named awaiter rather than a temporary: GCC 12 destroys a temporary of a co_await expression twice
    // when the routine is destroyed while suspended on it (the object going away during start-up).
    engine::WaitUntil answered([raw = request.get()] { return raw->Poll(engine::Time::Realtime()); });
    co_await answered;
    if (request->status() == AgeStatus::Child) {
        UserTypeChild = true;
        log(kSelf, "User Type is Child.");
        EnableByteBrew = false;
        log(kSelf, "Byte Brew Disabled, User is Child.");
    } else {
        UserTypeChild = false;
        log(kSelf, "User Type is Adult.");
    }
    StartCoroutine(startSDK());
}

engine::Routine Yieldra::startSDK() {
    co_await engine::WaitForEndOfFrame();

    // Session number: one more per process start, stored at once so that a crash does not lose the count.
    int stored = engine::PlayerPrefs::GetInt(kSessionKey, SDKsessionNumber);
    if (stored < 0) {
        logWarning(kSelf,
                   "Stored session number " + std::to_string(stored) + " is invalid. Counting from 0.");
        stored = 0;
    }
    SDKsessionNumber = stored == std::numeric_limits<int>::max() ? stored : stored + 1;
    engine::PlayerPrefs::SetInt(kSessionKey, SDKsessionNumber);
    engine::PlayerPrefs::Save();

    UserDayPlayingTheGame = CalculateDaysPlayingGame();

    if (UserTypeChild) {
        // No consent form is ever shown to a child.
        consentValue = false;
        StartFirebaseInitialization = true;
        log(kSelf, "User is Child, Consent Value False NO CMP will be shown.");
    } else if (checkForInternetOnly()) {
        RequestConsent();
    } else {
        StartFirebaseInitialization = true;
    }
    InitializeAppsFlyer();
}

void Yieldra::RequestConsent() {
    consentAnswered_ = false;
    ConsentFailSafeApplied = false;
    platform::IUmpConsent* consent = SdkServices::Get().consent;
    CR_FailSafeForConsent = StartCoroutine(FailSafeForConsent());
    if (consent == nullptr) {
        OnConsentInfoUpdated(true, "the consent service is not available");
        return;
    }
    platform::UmpRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = UserTypeChild;
    engine::Ref<Yieldra> self(this);
    // The consent library answers on its own thread: the answer is carried to the main thread.
    consent->Update(parameters, [self](const std::optional<platform::UmpFormError>& error) {
        bool hasError = error.has_value();
        std::string message = hasError ? error->message : std::string();
        MainThreadDispatcher::Execute([self, hasError, message] {
            if (Yieldra* sdk = self.get()) sdk->OnConsentInfoUpdated(hasError, message);
        });
    });
}

void Yieldra::OnConsentInfoUpdated(bool hasError, std::string errorMessage) {
    if (ConsentFailSafeApplied) {
        log(kSelf, "Consent answer after the fail-safe ignored.");
        return;
    }
    if (consentAnswered_) return;
    consentAnswered_ = true;
    if (CR_FailSafeForConsent.running()) StopCoroutine(CR_FailSafeForConsent);
    if (hasError) {
        logWarning(kSelf, "Error in OnConsentInfoUpdated " + errorMessage);
        StartFirebaseInitialization = true;
        return;
    }
    platform::IUmpConsent* consent = SdkServices::Get().consent;
    if (consent == nullptr) {
        OnConsentFormDone(true, "the consent service is not available");
        return;
    }
    engine::Ref<Yieldra> self(this);
    consent->LoadAndShowConsentFormIfRequired([self](const std::optional<platform::UmpFormError>& error) {
        bool hasFormError = error.has_value();
        std::string message = hasFormError ? error->message : std::string();
        MainThreadDispatcher::Execute([self, hasFormError, message] {
            if (Yieldra* sdk = self.get()) sdk->OnConsentFormDone(hasFormError, message);
        });
    });
}

void Yieldra::OnConsentFormDone(bool hasError, std::string errorMessage) {
    log(kSelf, "LoadAndShowConsentFormIfRequired");
    platform::IUmpConsent* consent = SdkServices::Get().consent;
    if (hasError) {
        engine::Debug::LogError(SdkLog::Format(kSelf, errorMessage));
    } else if (consent != nullptr && consent->CanRequestAds()) {
        consentValue = consent->GetConsentStatus() != platform::UmpConsentStatus::Required;
    }
    StartFirebaseInitialization = true;
}

engine::Routine Yieldra::FailSafeForConsent() {
    co_await engine::WaitForSecondsRealtime(5.0f);
    if (consentAnswered_ || ConsentFailSafeApplied) co_return;
    StartFirebaseInitialization = true;
    ConsentFailSafeApplied = true;
    logWarning(kSelf, "Consent Fail Safe Applied.");
}

engine::Routine Yieldra::startFirebaseWithDealy(bool wasInternetOff) {
    co_await engine::WaitForSecondsRealtime(0.3f);
    FirebaseManager::Instance().InitializeFirebase(wasInternetOff);
}

void Yieldra::StartFirebaseInitializations() {
    StartFirebaseInitialization = true;
}

void Yieldra::ATTStatusRecieved(int status) {
    if (status != 100) StartFirebaseInitialization = true;
    log(kSelf, "ByeBrew Initiated...");
}

void Yieldra::StartOpenAdLogic_cr(std::string callingPlace, float delay) {
    StartCoroutine(HandOverAfter(std::move(callingPlace), delay, false));
}

void Yieldra::StartOpenAdBackUp() {
    if (CR_OpenAdBackUpIfFireBaseFails.running()) return;
    CR_OpenAdBackUpIfFireBaseFails = StartCoroutine(HandOverAfter("FirebaseFailed", 5.0f, true));
}

engine::Routine Yieldra::HandOverAfter(std::string callingPlace, float delay, bool isBackUp) {
    co_await engine::WaitForSecondsRealtime(delay);
    // The back-up is done once it fires; only a still-waiting back-up is stopped by the hand-over.
    if (isBackUp) CR_OpenAdBackUpIfFireBaseFails = engine::Coroutine();
    logWarning(kSelf, "Calling Start Logic From " + callingPlace + ".");
    StartOpenAdLogic("Call from Timer Logic");
}

void Yieldra::StartOpenAdLogic(std::string_view message) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    if (firebase.canCallStartUpScene) {
        if (OpenAdsManager* openAds = OpenAdsManager::Instance()) {
            openAds->StartOpenAdLogic = true;
        } else {
            logWarning(kSelf, "OpenAdsManager is missing: the ad start-up cannot begin.");
        }
        firebase.canCallStartUpScene = false;
        log(kSelf, std::string("CanCallStartupScene from ").append(message));
    } else {
        logWarning(kSelf,
                   std::string("Cannot Call StartOpenAdLogic because of the check.: ").append(message));
    }
    if (CR_OpenAdBackUpIfFireBaseFails.running()) {
        StopCoroutine(CR_OpenAdBackUpIfFireBaseFails);
        CR_OpenAdBackUpIfFireBaseFails = engine::Coroutine();
    }
}

void Yieldra::LoadSceneForMainMenu() {
    if (SceneSwitchasyncOperation) {
        logWarning(kSelf, "SceneSwitchasyncOperation is Not Null.");
        return;
    }
    if (MainMenuSceneName.empty() || !engine::SceneManager::IsRegistered(MainMenuSceneName)) {
        engine::Debug::LogError(SdkLog::Format(
            kSelf, "Main Menu Scene \"" + MainMenuSceneName + "\" is not registered; it cannot be loaded."));
        return;
    }
    SceneSwitchasyncOperation = engine::SceneManager::LoadSceneAsync(MainMenuSceneName);
    if (!SceneSwitchasyncOperation) return;
    SceneSwitchasyncOperation->allowSceneActivation = false;
    log(kSelf, "Call sent to Load Main Menu Scene.");
}

void Yieldra::setMainmenuScene(std::string_view callingPlace) {
    if (engine::SceneManager::GetActiveScene().name == MainMenuSceneName) return;
    checkForNoInternetDialog();
    if (!SceneSwitchasyncOperation) {
        logWarning(kSelf, std::string("Setting Main Menu Error : SceneSwitchasyncOperation is Null from ")
                              .append(callingPlace));
        return;
    }
    SceneSwitchasyncOperation->allowSceneActivation = true;
    log(kSelf, std::string("Call sent to Show MainMenu from ").append(callingPlace));
    InitializeByteBrew();
}

int Yieldra::CalculateDaysPlayingGame() {
    const engine::DateTime now = engine::WallClock::LocalNow();
    if (!engine::PlayerPrefs::HasKey(kFirstSessionKey)) {
        // ISO 8601 with the offset: the same text reads back on any device and in any locale.
        engine::PlayerPrefs::SetString(kFirstSessionKey, now.ToIso8601());
        engine::PlayerPrefs::Save();
        log(kSelf, "User Play Day is 0");
        return 0;
    }
    const std::string stored = engine::PlayerPrefs::GetString(kFirstSessionKey, "");
    engine::DateTime first;
    if (!engine::DateTime::ParseIso8601(stored, first)) {
        // A stored date that cannot be read would fail the same way at every launch: start counting again
        // from today rather than keep it.
        logWarning(kSelf, "Exception in Day Calculation : unreadable FirstSessionDate \"" + stored +
                              "\". It is reset to now.");
        engine::PlayerPrefs::SetString(kFirstSessionKey, now.ToIso8601());
        engine::PlayerPrefs::Save();
        return 0;
    }
    std::int64_t elapsed = now.UnixSeconds() - first.UnixSeconds();
    // A first session in the future (the device clock was moved back) counts as today.
    const int days = static_cast<int>(
        std::clamp<std::int64_t>(elapsed / kSecondsPerDay, 0, std::numeric_limits<int>::max()));
    log(kSelf, "User Play Day is " + std::to_string(days));
    return days;
}

bool Yieldra::canShowInterBecauseOfTimeCheck() {
    const double elapsed = UtcNowSeconds() - lastAdShownTime;
    const bool open = elapsed > static_cast<double>(adTimerInter);
    log(kSelf, "LastAdShow Time: " + SecondsText(elapsed) + "/" + std::to_string(adTimerInter) +
                   " So Returning: " + BoolText(open));
    return open;
}

void Yieldra::initYieldra(int admobBannerPosition, int maxBannerPosition, bool defaultBannerAdaptive) {
    (void)defaultBannerAdaptive;  // has no effect: the entry's "Adaptive" decides
    if (runOnce) return;
    log(kSelf, "SDK VERSION: " + sdkVersion);
    MaxBannerPosition = maxBannerPosition;
    AdmobBannerPosition = admobBannerPosition;
    AdmobBannerSize = platform::AdmobAdSize::Banner();
    // initAdsSDKs: open the facade to show requests. The ad networks themselves start with the ad start-up.
    if (engine::Application::platform == engine::RuntimePlatform::Android) {
        if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) review->loadData();
    }
    runOnce = true;
    logEventWithStringValueParameter("SDKInfo", "Version", sdkVersion);
    if (EnableForceUpdate && engine::Application::platform == engine::RuntimePlatform::Android &&
        !FirebaseManager::Instance().isQualityPoor()) {
        startCheckingForAnUpdate();
    }
    SDKInitCallSent = true;
    AdsSDKInitialized = true;
    if (SDKInitSuccessCallback)
        Guarded("Exception in SDK Init Callback ", [this] { SDKInitSuccessCallback(); });
}

void Yieldra::setSDKInitCallback(std::function<void()> callback) {
    SDKInitSuccessCallback = std::move(callback);
}

// ---------------------------------------------------------------- focus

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

// ---------------------------------------------------------------- connectivity and platform

bool Yieldra::checkForInternetOnly() const {
    return engine::Application::internetReachability != engine::NetworkReachability::NotReachable;
}

bool Yieldra::checkForNoInternetDialog() {
    if (checkForInternetOnly()) {
        log(kSelf, "Network Aavailable.");
        return true;
    }
    if (logNoInternetOnceOnly) {
        logNoInternetOnceOnly = false;
        logEvent("NoInternetConnection");
    }
    if (getEnableNoInternetCheck()) {
        log(kSelf, "Showing Internet Dialog.");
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
    engine::Time::timeScale = 1.0f;
    if (engine::GameObject* dialog = NoInternetDialog.get()) dialog->SetActive(false);
    StartCoroutine(startFirebaseWithDealy(true));
}

void Yieldra::_ShowAndroidToastMessage(std::string_view message) {
    platform::IAndroidDevice* device = SdkServices::Get().device;
    if (device == nullptr || !device->HasCurrentActivity()) return;
    device->ShowToast(std::string(message), 0);
}

bool Yieldra::getEnableNoInternetCheck() {
    return engine::PlayerPrefs::GetInt(kNoInternetCheckKey, 0) != 0;
}

void Yieldra::setEnableNoInternetCheck(bool enabled) {
    engine::PlayerPrefs::SetInt(kNoInternetCheckKey, enabled ? 1 : 0);
}

// ---------------------------------------------------------------- interstitials and ad breaks

bool Yieldra::ShowInterestitial(Placeholders placement, std::string subPlacement,
                                std::function<void()> closed) {
    bool shown = false;
    Guarded("Exception While Showing Inter ", [&] {
        if (!checkForNoInternetDialog()) {
            logWarning(kSelf, "No Internet to Show Inter Ads");
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        Inter_subPlaceholder = std::move(subPlacement);
        Placeholder_Inter = placement;
        if (RefuseBeforeInit("Inter", nullptr)) return;
        InterestitialsManager* manager = InterestitialsManager::Instance();
        if (manager == nullptr) {
            logWarning(kSelf, "InterestitialsManager is missing.");
            return;
        }
        shown = manager->ShowInterestitial(std::move(closed));
    });
    return shown;
}

bool Yieldra::isInterestitialAvailable(Placeholders placement, bool loadIfMissing) {
    InterestitialsManager* manager = InterestitialsManager::Instance();
    return manager != nullptr && manager->isInterestitialReadyToShow(placement, loadIfMissing);
}

void Yieldra::setAdBreakCallBack(std::function<void()> callback, bool runOnlyOnce) {
    if (!EnableAdBreak) {
        logWarning(kSelf, "AdBreak is Disabled..Make sure it is enabled.");
        return;
    }
    adBreakCallBack = std::move(callback);
    // One timer at a time: a new callback replaces the running one.
    if (adBreakTimer_.running()) StopCoroutine(adBreakTimer_);
    adBreakTimer_ = StartCoroutine(AdBreakLoop(runOnlyOnce));
    adBreakEverStarted_ = true;
    log(kSelf, "AdBreak Started");
}

engine::Routine Yieldra::AdBreakLoop(bool runOnlyOnce) {
    while (true) {
        co_await engine::WaitForSecondsRealtime(static_cast<float>(std::max(AdBreakTimer, 0)));
        if (adBreakCallBack) Guarded("Exception in AdBreak Callback ", [this] { adBreakCallBack(); });
        if (runOnlyOnce) {
            log(kSelf, "AdBreak Set to Run Only Once.");
            co_return;
        }
        log(kSelf, "AdBreak Timer Restarted.");
        // A zero period still waits a frame between calls.
        if (AdBreakTimer <= 0) co_await engine::NextFrame();
    }
}

void Yieldra::stopAdBreakLogic() {
    if (!adBreakEverStarted_) {
        log(kSelf, "AdBreak Coroutine is Null so there is nothing to Stop.");
        return;
    }
    if (adBreakTimer_.running()) StopCoroutine(adBreakTimer_);
    adBreakTimer_ = engine::Coroutine();
    log(kSelf, "AdBreak Coroutine Stopped.");
}

// A request made before initYieldra is a game integration mistake. It is refused with an error; the player
// keeps the game (the failure action runs, when there is one).
bool Yieldra::RefuseBeforeInit(std::string_view request, const std::function<void()>& failed) {
    if (AdsSDKInitialized) return false;
    engine::Debug::LogError(SdkLog::Format(
        kSelf, std::string(kNotInitialized) + " " + std::string(request) + " request refused."));
    if (failed) Guarded("Exception in Failure Callback ", [&] { failed(); });
    return true;
}

// ---------------------------------------------------------------- rewarded formats

void Yieldra::showRewardedVideoAds(Placeholders placement, std::string subPlacement,
                                   std::function<void()> completed, std::function<void()> failed) {
    Guarded("Exception While Showing RVs ", [&] {
        RV_subPlaceholder = std::move(subPlacement);
        Placeholder_RV = placement;
        log(kSelf, "Trying to show ad for " + PlaceholderLabel(placement));
        if (RefuseBeforeInit("RV", failed)) return;
        if (FirebaseManager::Instance().isQualityPoor()) return;
        if (!checkForNoInternetDialog()) {
            _ShowAndroidToastMessage(kRvNotAvailable);
            return;
        }
        if (ShowInterInsteadOfRV) {
            logWarning(kSelf, "Showing Interestitials Instead of Rewarded Videos.");
            lastAdShownTime -= getadTimerInter();
            ShowInterestitial(placement, RV_subPlaceholder, std::move(completed));
            return;
        }
        RVManager* manager = RVManager::Instance();
        if (manager == nullptr) {
            logWarning(kSelf, "RVManager is missing.");
            if (failed) failed();
            _ShowAndroidToastMessage(kRvNotAvailable);
            return;
        }
        if (!manager->showRewardedVideoAds(std::move(completed), std::move(failed))) {
            _ShowAndroidToastMessage(kRvNotAvailable);
        }
    });
}

void Yieldra::showRVInter(Placeholders placement, std::string subPlacement, std::function<void()> completed,
                          std::function<void()> failed) {
    Guarded("Exception While Showing RV Inter ", [&] {
        RVInter_subPlaceholder = std::move(subPlacement);
        Placeholder_RVInter = placement;
        if (RefuseBeforeInit("RV Inter", failed)) return;
        if (FirebaseManager::Instance().isQualityPoor()) return;
        if (!checkForNoInternetDialog()) {
            _ShowAndroidToastMessage(kRvNotAvailable);
            return;
        }
        PlaceholderReader& reader = PlaceholderReader::Instance();
        std::shared_ptr<Placeholder> entry =
            reader.getPlceHolderObj(std::string_view(reader.RVInterPlaceholder));
        if (!entry || !entry->RVInter.Enabled) {
            logWarning(kSelf, "Rewarded Inters are Nor Admob or They are Not Enabled.");
            return;
        }
        if (entry->RVInter.Network != kNetworkAdmob) {
            showRewardedVideoAds(placement, RVInter_subPlaceholder, std::move(completed), std::move(failed));
            return;
        }
        AdmobRVInter* manager = AdmobRVInter::Instance();
        if (manager == nullptr || !manager->showAdmobRVInter(placement, completed, failed)) {
            if (manager == nullptr && failed) failed();
            _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your Internet Connection.");
        }
    });
}

bool Yieldra::isRewardedVideoAvailable(Placeholders placement, bool loadIfMissing) {
    RVManager* manager = RVManager::Instance();
    return manager != nullptr && manager->isRewardedVideoAdAvailable(placement, loadIfMissing);
}

bool Yieldra::isRewardedInterestitialAvailble() {
    AdmobRVInter* manager = AdmobRVInter::Instance();
    return manager != nullptr && manager->isRewardedIntertitialAvailable();
}

void Yieldra::enabelRVInterAds() {
    if (engine::GameObject* obj = RVInterObj.get()) obj->SetActive(true);
}

// ---------------------------------------------------------------- banners

void Yieldra::ShowBanner(Placeholders placement, std::string subPlacement, platform::AdmobAdSize admobSize,
                         int admobPosition, int maxPosition, bool expandable) {
    Guarded("Exception While Showing Banner ", [&] {
        if (!checkForInternetOnly()) {
            logWarning(kSelf, "No Internet to Show Banner Ads");
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        Placeholder_Banner = placement;
        banner_subPlaceholder = std::move(subPlacement);
        mBannerExpandable = expandable;
        std::shared_ptr<Placeholder> entry = BannerEntry();
        if (!entry) {
            logWarning(kSelf, "Banners Json Object is Null. Check JSON");
            return;
        }
        const AdType banner = entry->SimpleBanner;
        if (!banner.Enabled) {
            logWarning(kSelf, "Banners are Disabled from Json");
            return;
        }
        if (SDKsessionNumber < banner.StartFromSession) {
            logWarning(kSelf, "Banners Cannot be Shown Due to Session Number." +
                                  std::to_string(banner.StartFromSession) + "/" +
                                  std::to_string(SDKsessionNumber));
            return;
        }
        AdmobBannerSize = admobSize;
        AdmobBannerPosition = admobPosition;
        MainThreadDispatcher::Execute([banner, admobSize, admobPosition, maxPosition, expandable] {
            Yieldra* sdk = Yieldra::Current();
            if (sdk == nullptr) return;
            bool created = false;
            std::string network;
            if (banner.Network == kNetworkAdmob) {
                if (AdmobBanners* admob = AdmobBanners::Instance()) {
                    created = admob->ShowBanner(admobSize, admobPosition, expandable, banner.Adaptive);
                    network = "Admob";
                }
            } else if (MaxBanners* max = MaxBanners::Instance()) {
                created = max->ShowBanner(maxPosition, banner.Adaptive);
                network = "Max";
            }
            if (created) {
                FirebaseManager::Instance().LogAdShowRequestedData(0, sdk->Placeholder_Banner,
                                                                   sdk->banner_subPlaceholder, network);
            }
        });
    });
}

void Yieldra::showBigBanner(Placeholders placement, std::string subPlacement, int admobPosition,
                            int maxPosition) {
    Guarded("Exception While Showing BigBanner ", [&] {
        if (!checkForInternetOnly()) {
            logWarning(kSelf, "No Internet to Show MRect Banner Ads");
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        Bigbanner_subPlaceholder = std::move(subPlacement);
        Placeholder_BigBanner = placement;
        if (RefuseBeforeInit("MedRect", nullptr)) return;
        std::shared_ptr<Placeholder> entry = BannerEntry();
        if (!entry) {
            logWarning(kSelf, "MedRect Json Object is Null. Check JSON");
            return;
        }
        const AdType mrec = entry->MedRect;
        if (!mrec.Enabled) {
            logWarning(kSelf, "MedRect are Disabled from Json");
            return;
        }
        if (SDKsessionNumber < mrec.StartFromSession) {
            logWarning(kSelf, "MedRect Cannot be Shown Due to Session Number." +
                                  std::to_string(mrec.StartFromSession) + "/" +
                                  std::to_string(SDKsessionNumber));
            return;
        }
        AdmobMRECPosition = admobPosition;
        const bool admob = mrec.Network == kNetworkAdmob;
        MainThreadDispatcher::Execute([admob, admobPosition, maxPosition] {
            if (admob) {
                if (AdmobBanners* banners = AdmobBanners::Instance()) banners->showBigBanner(admobPosition);
            } else if (MaxBanners* banners = MaxBanners::Instance()) {
                banners->showBigBanner(maxPosition);
            }
        });
        FirebaseManager::Instance().LogAdShowRequestedData(1, Placeholder_BigBanner, Bigbanner_subPlaceholder,
                                                           admob ? "Admob" : "Max");
    });
}

void Yieldra::showSecondBanner(platform::AdmobAdSize admobSize, int admobPosition, int maxPosition) {
    Guarded("Exception While Showing Banner ", [&] {
        if (!checkForInternetOnly()) {
            logWarning(kSelf, "No Internet to Show Double Banner Ads");
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        std::shared_ptr<Placeholder> entry = BannerEntry();
        if (!entry) {
            logWarning(kSelf, "Double Banners Json Object is Null. Check JSON");
            return;
        }
        const AdType second = entry->DoubleBanners;
        if (!second.Enabled) {
            logWarning(kSelf, "Double Banners Cant be Shown as they are Disabled.");
            return;
        }
        if (SDKsessionNumber < second.StartFromSession) {
            logWarning(kSelf, "Double Banners Cannot be Shown Due to Session Number." +
                                  std::to_string(second.StartFromSession) + "/" +
                                  std::to_string(SDKsessionNumber));
            return;
        }
        AdmobDoubleBannerSize = admobSize;
        AdmobDoubleBannerPosition = admobPosition;
        const bool admob = second.Network == kNetworkAdmob;
        MainThreadDispatcher::Execute([admob, admobSize, admobPosition, maxPosition] {
            if (admob) {
                if (AdmobBanners* banners = AdmobBanners::Instance())
                    banners->showDoubleBanner(admobSize, admobPosition);
            } else if (MaxBanners* banners = MaxBanners::Instance()) {
                banners->ShowDoubleBanner(maxPosition);
            }
        });
    });
}

void Yieldra::hideBanner() {
    MainThreadDispatcher::Execute([] {
        if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBanner();
        if (MaxBanners* max = MaxBanners::Instance()) max->hideBanner();
    });
}

void Yieldra::hideBigBanner() {
    MainThreadDispatcher::Execute([] {
        if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBigBanner();
        if (MaxBanners* max = MaxBanners::Instance()) max->hideBigBanner();
    });
}

void Yieldra::hideSecondBanner() {
    MainThreadDispatcher::Execute([] {
        if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideDoubleBanner();
        if (MaxBanners* max = MaxBanners::Instance()) max->hideDoubleBanner();
    });
}

bool Yieldra::canShowDoubleBanners() {
    std::shared_ptr<Placeholder> entry = BannerEntry();
    return entry && entry->DoubleBanners.Enabled;
}

void Yieldra::handleBannersAfterAdSDKsInit() {
    const bool act = EnableBannerOnInit ? !bannerBeingShown : (bannerCalledBeforeInit && !bannerBeingShown);
    if (!act) {
        logWarning(kSelf, "No Call sent to Show Auto Banners After SDK Inits.");
        return;
    }
    log(kSelf, "Show Banner Called Before Init.");
    ShowBanner(Placeholder_Banner, banner_subPlaceholder, AdmobBannerSize, AdmobBannerPosition,
               MaxBannerPosition, mBannerExpandable);
    if (SDKInitSuccessCallback)
        Guarded("Exception in SDK Init Callback ", [this] { SDKInitSuccessCallback(); });
}

// ---------------------------------------------------------------- analytics and remote configuration

void Yieldra::logEvent(const std::string& eventName) {
    FirebaseManager::Instance().logEvent(eventName);
}

void Yieldra::logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                               const std::string& parameterValue) {
    FirebaseManager::Instance().LogEventWithStringValueParameter(eventName, parameterName, parameterValue);
}

void Yieldra::logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                            int parameterValue) {
    FirebaseManager::Instance().logEventWithIntValueParameter(eventName, parameterName, parameterValue);
}

void Yieldra::logLevelProgression(int levelStatus, int levelType, int levelNumber, int levelFailReason) {
    FirebaseManager::Instance().logLevelProgression(static_cast<LevelStatus>(levelStatus),
                                                    static_cast<LevelType>(levelType), levelNumber,
                                                    static_cast<LevelFailReason>(levelFailReason));
}

void Yieldra::logPowerUpUsage(int powerUpNameStandardized, const std::string& powerUpNameAsPerGame) {
    FirebaseManager::Instance().logPowerUpUsage(static_cast<PowerUpNames>(powerUpNameStandardized),
                                                powerUpNameAsPerGame);
}

void Yieldra::LogGameStartTimeOfTheDay() {
    FirebaseManager::Instance().LogGameStartTimeOfTheDay();
}

void Yieldra::LogException(const std::string& exception, const std::string& message) {
    if (!message.empty()) logWarning("FirebaseManager", "Exception Helper Message: " + message);
    if (!exception.empty()) logWarning("FirebaseManager", "Exception: " + exception);
}

long long Yieldra::getRemoteLong(const std::string& key, long long defaultValue) {
    return FirebaseManager::Instance().GetRemoteLong(key, defaultValue);
}

bool Yieldra::getRemoteValuebool(const std::string& key, bool defaultValue) {
    return FirebaseManager::Instance().GetRemoteValueBool(key, defaultValue);
}

double Yieldra::getValueDouble(const std::string& key, double defaultValue) {
    return FirebaseManager::Instance().GetRemoteValueDouble(key, defaultValue);
}

std::string Yieldra::getValueString(const std::string& key, const std::string& defaultValue) {
    return FirebaseManager::Instance().GetRemoteValueString(key, defaultValue);
}

void Yieldra::setFirebaseRemoteFuntionsForGameLogic(std::function<void()> defaultsHook,
                                                    std::function<void()> valuesHook) {
    FirebaseManager::Instance().setFirebaseRemoteValuesGameLogicFN(std::move(defaultsHook),
                                                                   std::move(valuesHook));
}

void Yieldra::setByteFuntionsForGameLogic(std::function<void()> hook) {
    byteBrewHook_ = std::move(hook);
}

void Yieldra::InitializeAppsFlyer() {
    engine::GameObject* solar = SolarEngineObj.get();
    if (!EnableSolarEngine || (solar != nullptr && solar->activeSelf())) {
        logWarning(kSelf, "SolarEngine is Disabled or Already Initialized.");
        return;
    }
    if (SolarEngineID.empty()) {
        // The attribution service cannot start without its key: refuse rather than stop the game.
        engine::Debug::LogError(
            SdkLog::Format(kSelf, "Solar Engine ID not Provided. SolarEngine not started."));
        return;
    }
    if (solar != nullptr) solar->SetActive(true);
    log(kSelf, "SolarEngine Enabled");
}

void Yieldra::InitializeByteBrew() {
    engine::GameObject* helper = ByteBrewHelperObj.get();
    if (!EnableByteBrew || (helper != nullptr && helper->activeSelf())) {
        log(kSelf, "ByteBrew is Disabled or Already Active.");
        return;
    }
    if (helper != nullptr) helper->SetActive(true);
    log(kSelf, "ByteBrew Enabled");
}

// ---------------------------------------------------------------- review and update

bool Yieldra::ShowRateUsDialog(int currentGameLevel) {
    if (FirebaseManager::Instance().isQualityPoor()) return false;
    GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
    if (review == nullptr || !review->EnableInAppReview) {
        logWarning(kSelf, "Review System is Disabled.");
        return false;
    }
    log(kSelf, "Review System is Enabled. Starting Review Logic.");
    if (getUserReviewValue() != 0) {
        log(kSelf, "Cannot Show Review, Already done by User.");
        return false;
    }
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
    flg_openGoogleReviewDialog = true;
}

void Yieldra::setUserReviewValue(int value) {
    engine::PlayerPrefs::SetInt(kUserReviewedKey, value);
    engine::PlayerPrefs::Save();
}

int Yieldra::getUserReviewValue() {
    return engine::PlayerPrefs::GetInt(kUserReviewedKey, 0);
}

void Yieldra::startCheckingForAnUpdate() {
    logHiddenWarnings(kSelf, "App update check requested.");
}
