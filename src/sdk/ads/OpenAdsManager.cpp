// OpenAdsManager, the app-open format and the second half of the start-up. The class is split over four
// files along its seams:
//
//   OpenAdsManager.cpp .. the instance, engine hooks, the per-frame handler of the request flags, and the
//                         configuration it reads
//   OpenAdsStartup.cpp .. the start-up: its waits, MAX and AdMob start-up, the first loads per network
//   OpenAdsLoadShow.cpp . loading and showing the app-open ad, the cover and banners around it, the
//                         networks' app-open events
//   OpenAdsResume.cpp ... app-open ads on return from background
#include "sdk/ads/OpenAdsManager.h"

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/ads/OpenAdBG.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/AdType.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/StartupTimeline.h"
#include "sdk/core/Yieldra.h"

using namespace ads_detail;

bool ads_detail::MaxInitialised() {
    const OpenAdsManager* openAds = OpenAdsManager::Instance();
    return openAds != nullptr && openAds->MaxSDKInitted;
}

bool ads_detail::AdmobInitialised() {
    const OpenAdsManager* openAds = OpenAdsManager::Instance();
    return openAds != nullptr && openAds->AdmobSDKInitted;
}

engine::Ref<OpenAdsManager> OpenAdsManager::instance_;

OpenAdsManager* OpenAdsManager::Instance() {
    return instance_.get();
}

// ---------------------------------------------------------------- engine hooks

void OpenAdsManager::Awake() {
    if (instance_ && instance_.get() != this) {
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
    engine::Object::DontDestroyOnLoad(&gameObject());
    // A new process (or test) starts a new timeline.
    StartupTimeline::Clear();
    StartupTimeline::Listen();
}

void OpenAdsManager::Start() {
    if (duplicate_) return;
    // The cover gets its guard, so that it can never stay up over the game.
    if (Yieldra* sdk = Yieldra::Current()) {
        if (engine::GameObject* cover = sdk->OpenAdBG.get()) {
            if (cover->GetComponent<OpenAdBG>() == nullptr) cover->AddComponent<OpenAdBG>();
        }
    }
}

void OpenAdsManager::OnDestroy() {
    if (duplicate_) return;
    UnsubscribeAll();
    StartupTimeline::StopListening();
    if (instance_.get() == this || !instance_) instance_.reset();
}

void OpenAdsManager::Update() {
    if (duplicate_) return;
    Yieldra* sdk = Yieldra::Current();

    if (startAdmobSDK) {
        startAdmobSDK = false;
        startAdmobSDKs();
    }

    if (InitSDKManually) {
        InitSDKManually = false;
        // The networks start again after the no-internet dialog. AdMob stays initialised when it is (it is
        // initialised once per process, and the other formats read this flag); an AdMob start that failed
        // may be asked again.
        if (admobInitFailed_) {
            admobInitFailed_ = false;
            admobSDKInitCallSent = false;
        }
        InitMaxSDK("InitSDK Manualy");
        TimerOverForOpenAdToShow = true;
        return;
    }

    if (StartOpenAdLogic) {
        SdkLog::Log(kPlace, "StartOpenAdLogic Started.");
        StartOpenAdLogic = false;
        StartupTimeline::Record("ad start-up begins", kPlace);
        if (sdk == nullptr || !sdk->checkForInternetOnly()) {
            SdkLog::LogWarning(kPlace, "Fail Safe for AppOpenAd No Internet.");
            RequestMainMenu("FailSafeAppOpenAd");
        }
        InitMaxSDK("StartOpenAdLogic");
        if (!LaunchAdDue() && !CR_WaitForSDKsWhenNoOpenAds.running()) {
            CR_WaitForSDKsWhenNoOpenAds = StartCoroutine(WaitForSDKsInCaseOfNoOpenAds());
        }
        if (CR_MaxWaitToSwitchScenes.running()) StopCoroutine(CR_MaxWaitToSwitchScenes);
        CR_MaxWaitToSwitchScenes = StartCoroutine(MaxWaitToSwitchScenes());
    }

    if (shouldSetMainMenu) {
        shouldSetMainMenu = false;
        if (!mainMenuSet) {
            mainMenuSet = true;
            StartupTimeline::Record("main menu set", menuCallingPlace);
            // The menu is on its way: the shorter waits have nothing left to do (the longest one still
            // keeps a late launch ad off the screen).
            if (CR_WaitForSDKsWhenNoOpenAds.running()) StopCoroutine(CR_WaitForSDKsWhenNoOpenAds);
            if (CR_DelayedLoadMenu.running()) StopCoroutine(CR_DelayedLoadMenu);
            if (sdk != nullptr) sdk->setMainmenuScene(menuCallingPlace);
            // Every start-up reports its time once, also one that ended on a failure or offline.
            LogSdkStartTimeOnce();
            if (LaunchAdDue()) loadIntersAndRVs("shouldSetMainMenu");
        }
    }

    if (ShowOpenAd) {
        ShowOpenAd = false;
        showOpenAds();
    }

    if (loadOpenAdsForPreloading) {
        loadOpenAdsForPreloading = false;
        LoadOpenAds(false);
    }

    if (showBanner) {
        showBanner = false;
        if (sdk != nullptr) {
            sdk->ShowBanner(sdk->Placeholder_Banner, sdk->banner_subPlaceholder, sdk->AdmobBannerSize,
                            sdk->AdmobBannerPosition, sdk->MaxBannerPosition, sdk->mBannerExpandable);
        }
    }

    if (showBigBanner) {
        showBigBanner = false;
        if (sdk != nullptr) {
            sdk->showBigBanner(sdk->Placeholder_BigBanner, sdk->Bigbanner_subPlaceholder,
                               sdk->AdmobMRECPosition, sdk->MaxMRECPosition);
        }
    }

    if (OpenAdsClosed.exchange(false)) HandleMaxOpenAdClosed();
}

// ---------------------------------------------------------------- configuration and state

bool OpenAdsManager::InSplashScene() const {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr && sdk->currentActiveSceneName == sdk->SplashSceneName;
}

bool OpenAdsManager::LaunchAdDue() {
    return FirebaseManager::Instance().shouldShowOpenAdsOnStartUpBasedOnSessionNumber();
}

std::optional<AdType> OpenAdsManager::OpenAdEntry() const {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> entry = reader.getPlceHolderObj(std::string_view(reader.OpenAdPlaceHolder));
    if (!entry) return std::nullopt;
    return entry->OpenAd;
}

int OpenAdsManager::OpenAdNetwork() const {
    const std::optional<AdType> entry = OpenAdEntry();
    // 1 is MAX; every other value is served by AdMob.
    return entry && entry->Network == kNetworkMax ? kNetworkMax : kNetworkAdmob;
}

std::string OpenAdsManager::OpenAdUnit(bool max) const {
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return {};
    return max ? sdk->MaxOpenAdID : sdk->AdmobOpenAdID;
}
