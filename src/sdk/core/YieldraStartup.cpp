// Yieldra: the start-up sequence (see the table in Yieldra.h; the file index is in Yieldra.cpp).
#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/DateTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/ads/IUmpConsent.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/ByteBrewHelper.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/Yieldra_SolarEngine.h"
#include "sdk/core/AgeSignalsService.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"
#include "sdk/core/YieldraShared.h"

using namespace yieldra_detail;

namespace {

constexpr const char* kSessionKey = "SDKsessionNumber";
constexpr const char* kFirstSessionKey = "FirstSessionDate";
constexpr std::int64_t kSecondsPerDay = 86400;

}  // namespace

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
    // The form gets the same bounded wait as the update: a form that never answers cannot hold the game in
    // the splash scene.
    consentFormAnswered_ = false;
    ConsentFormFailSafeApplied = false;
    CR_FailSafeForConsentForm = StartCoroutine(FailSafeForConsentForm());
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
    if (ConsentFormFailSafeApplied) {
        log(kSelf, "Consent form answer after the fail-safe ignored.");
        return;
    }
    if (consentFormAnswered_) return;
    consentFormAnswered_ = true;
    if (CR_FailSafeForConsentForm.running()) StopCoroutine(CR_FailSafeForConsentForm);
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
    co_await engine::WaitForSecondsRealtime(kConsentFailSafeSeconds);
    if (consentAnswered_ || ConsentFailSafeApplied) co_return;
    StartFirebaseInitialization = true;
    ConsentFailSafeApplied = true;
    logWarning(kSelf, "Consent Fail Safe Applied.");
}

engine::Routine Yieldra::FailSafeForConsentForm() {
    co_await engine::WaitForSecondsRealtime(kConsentFailSafeSeconds);
    if (consentFormAnswered_ || ConsentFormFailSafeApplied) co_return;
    ConsentFormFailSafeApplied = true;
    // Nothing was decided: the value an unknown consent status gives.
    consentValue = true;
    StartFirebaseInitialization = true;
    logWarning(kSelf, "Consent Form Fail Safe Applied.");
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

// ---------------------------------------------------------------- attribution and ByteBrew

void Yieldra::InitializeAppsFlyer() {
    engine::GameObject* solar = SolarEngineObj.get();
    if (!EnableSolarEngine || (solar != nullptr && solar->activeSelf())) {
        logWarning(kSelf, "SolarEngine is Disabled or Already Initialized.");
        return;
    }
    if (solar != nullptr) solar->SetActive(true);
    // Without its key the bridge logs the error and attribution stays off; the game goes on.
    if (Yieldra_SolarEngine* bridge = Yieldra_SolarEngine::Instance()) bridge->initSolarEngine();
    log(kSelf, "SolarEngine Enabled");
}

void Yieldra::InitializeByteBrew() {
    // In every case the buffered ad events are flushed 10 s later (or once the back ends are ready).
    CallPushBufferDataAfterDelay(10.0f);
    engine::GameObject* helper = ByteBrewHelperObj.get();
    if (!EnableByteBrew || (helper != nullptr && helper->activeSelf())) {
        log(kSelf, "ByteBrew is Disabled or Already Active.");
        return;
    }
    if (helper != nullptr) helper->SetActive(true);
    log(kSelf, "ByteBrew Enabled");
    // The game's hook, kept while the bridge did not exist yet.
    ByteBrewHelper* bridge = ByteBrewHelper::Instance();
    if (bridge != nullptr && byteBrewHook_ && !byteBrewHookPassed_) {
        bridge->setRemoteConfigOnSuccess(std::move(byteBrewHook_));
        byteBrewHook_ = nullptr;
        byteBrewHookPassed_ = true;
    }
}
