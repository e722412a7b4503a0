#include "sdk/ads/OpenAdsManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/IAdmob.h"
#include "platform/ads/IAdmobFullScreenAd.h"
#include "platform/ads/IMaxSdk.h"
#include "sdk/ads/AdmobRVInter.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/OpenAdBG.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/analytics/AnalyticsValue.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/AdType.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/StartupTimeline.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr const char* kPreloadLine = "OpenAd Pre Loading is Enabled, Loading OpenAd";
constexpr platform::MaxFullScreenFormat kMaxAppOpen = platform::MaxFullScreenFormat::AppOpen;

std::string BoolText(bool value) {
    return value ? "True" : "False";
}

std::string SecondsText(double seconds) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", seconds);
    return buffer;
}

const char* NetworkName(int network) {
    return network == kNetworkMax ? "Max" : "Admob";
}

// Runs `fn` on the main thread (through the dispatcher) while the manager still exists. Network answers
// arrive on their own threads; this is the only way they reach the manager's state.
template <class Fn>
void OnMain(const engine::Ref<OpenAdsManager>& self, Fn fn) {
    MainThreadDispatcher::Execute([self, fn = std::move(fn)]() mutable {
        if (OpenAdsManager* manager = self.get()) fn(*manager);
    });
}

template <class Event, class Handler>
std::function<void()> Subscribe(Event& event, Handler handler) {
    const auto id = event.Add(std::move(handler));
    return [&event, id] { event.Remove(id); };
}

}  // namespace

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

// ---------------------------------------------------------------- start-up waits

engine::Routine OpenAdsManager::MaxWaitToSwitchScenes() {
    Yieldra* sdk = Yieldra::Current();
    const float wait = sdk != nullptr ? std::max(sdk->maxWaitToShowOpenAd, 0.0f) : 10.0f;
    co_await engine::WaitForSecondsRealtime(wait);
    if (!InSplashScene()) co_return;
    SdkLog::Log(kPlace, "Scene Switched after Waiting for Ad. " + SecondsText(wait) + " Secs");
    RequestMainMenu("MaxWaitToSwitchScenes");
    TimerOverForOpenAdToShow = true;
    LogSdkStartTimeOnce();
}

engine::Routine OpenAdsManager::WaitForSDKsInCaseOfNoOpenAds() {
    co_await engine::WaitForSecondsRealtime(kNoAdWaitSeconds);
    SdkLog::LogWarning(kPlace, "Time Over for SDKs Init. Setting MainMenu.");
    shouldSetMainMenu = true;
}

engine::Routine OpenAdsManager::DelayedLoadMenu() {
    co_await engine::WaitForSecondsRealtime(kDelayedMenuSeconds);
    RequestMainMenu("DelayedLoadMenu");
}

void OpenAdsManager::StartDelayedMenu() {
    if (mainMenuSet || CR_DelayedLoadMenu.running()) return;
    CR_DelayedLoadMenu = StartCoroutine(DelayedLoadMenu());
}

void OpenAdsManager::StopLongestWait() {
    if (CR_MaxWaitToSwitchScenes.running()) StopCoroutine(CR_MaxWaitToSwitchScenes);
    CR_MaxWaitToSwitchScenes = engine::Coroutine();
}

void OpenAdsManager::RequestMainMenu(std::string_view callingPlace) {
    menuCallingPlace = std::string(callingPlace);
    shouldSetMainMenu = true;
}

void OpenAdsManager::LogSdkStartTimeOnce() {
    if (logOnce) return;
    logOnce = true;
    Yieldra* sdk = Yieldra::Current();
    const double since = sdk != nullptr ? Yieldra::UtcNowSeconds() - sdk->SDKStartTime : 0.0;
    const double whole =
        std::floor(std::clamp(since, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
    const int seconds = static_cast<int>(whole);
    if (sdk != nullptr) sdk->logEventWithIntValueParameter("SDKStartTime", "Seconds", seconds);
    SdkLog::Log(kPlace, "SDK Start Time is " + std::to_string(seconds));
    StartupTimeline::Record("SDKStartTime event", kPlace, std::to_string(seconds) + " s");
}

// ---------------------------------------------------------------- MAX start-up

void OpenAdsManager::InitMaxSDK(const std::string& callingPlace) {
    SdkLog::Log(kPlace, "Init Max SDK Call Started from " + callingPlace);
    StartupTimeline::Record("MAX start-up asked", callingPlace);
    Yieldra* sdk = Yieldra::Current();
    PlaceholderReader& reader = PlaceholderReader::Instance();

    std::shared_ptr<Placeholder> rvInter =
        reader.getPlceHolderObj(std::string_view(reader.RVInterPlaceholder));
    if (rvInter && rvInter->RVInter.Enabled && rvInter->RVInter.Network == kNetworkAdmob && sdk != nullptr) {
        sdk->enabelRVInterAds();
    }

    if (!reader.isMaxEnabled || MaxSDKInitted || maxInitFailed_) {
        if (reader.isAdmobEnabled) {
            InitAdmobSDK();
            SdkLog::Log(kPlace, "Admob SDK Init Call Sent from Main as No Max Is Enabled.");
        }
        SdkLog::Log(kPlace, "There is No Ad Enabled for Max therefore not initializing Max SDK.");
        return;
    }
    if (maxInitRequested_) {
        // MAX answers its one initialisation; the answer goes on to AdMob.
        SdkLog::Log(kPlace, "Max SDK Initialization is already in progress.");
        return;
    }

    platform::IMaxSdk* max = SdkServices::Get().max;
    if (max != nullptr && !maxInitSubscribed_) {
        maxInitSubscribed_ = true;
        subscribedMax_ = max;
        engine::Ref<OpenAdsManager> self(this);
        maxUnsubscribers_.push_back(
            Subscribe(max->sdkInitialized, [self](const platform::MaxSdkConfiguration& c) {
                const bool success = c.isSuccessfullyInitialized;
                OnMain(self, [success](OpenAdsManager& m) { m.OnMaxSdkInitialized(success); });
            }));
    }

    if (sdk != nullptr && sdk->UserTypeChild) {
        SdkLog::Log("Max", "Cannot use Max because User is a Child. Initing Admob.");
        InitAdmobSDK();
        return;
    }
    SdkLog::Log("Max", "Initializing in Non Child Mode");
    if (max == nullptr) {
        SdkLog::LogWarning(kPlace, "The MAX service is not available.");
        OnMaxSdkInitialized(false);
        return;
    }
    maxInitRequested_ = true;
    max->SetHasUserConsent(true);
    max->SetDoNotSell(sdk == nullptr || !sdk->consentValue);
    max->InitializeSdk();
}

void OpenAdsManager::OnMaxSdkInitialized(bool success) {
    maxInitRequested_ = false;
    if (MaxSDKInitted) return;  // answered already
    Yieldra* sdk = Yieldra::Current();
    PlaceholderReader& reader = PlaceholderReader::Instance();
    platform::IMaxSdk* max = SdkServices::Get().max;
    if (!success || max == nullptr) {
        // An unsuccessful initialisation is not an initialisation: MAX serves nothing this process, and the
        // start-up goes on with AdMob and the waits.
        maxInitFailed_ = true;
        SdkLog::LogWarning(kPlace, "Max SDK Initialization Failed. Max ads will not be served.");
        StartupTimeline::Record("MAX initialisation failed", "Max");
    } else {
        SubscribeMaxAppOpenEvents(*max);
        if (sdk != nullptr && sdk->isTestModeEnabled) {
            max->ShowMediationDebugger();
        } else {
            max->SetCreativeDebuggerEnabled(false);
        }
        MaxSDKInitted = true;
        StartupTimeline::Record("MAX initialised", "Max");
        if (OpenAdNetwork() == kNetworkMax) ApplyLaunchRuleAfterNetworkInit();
        SdkLog::Log(kPlace, "Max SDK Initted.");
    }
    if (reader.isAdmobEnabled) {
        InitAdmobSDK();
        SdkLog::Log(kPlace, "Admob SDK Init Call Sent After Max SDK Initialized.");
    } else {
        loadIntersAndRVs("InitMaxSDK");
    }
}

void OpenAdsManager::ApplyLaunchRuleAfterNetworkInit() {
    if (!LaunchAdDue()) {
        LogSdkStartTimeOnce();
        StartDelayedMenu();
    } else {
        LoadOpenAds(true);
    }
}

void OpenAdsManager::SubscribeMaxAppOpenEvents(platform::IMaxSdk& max) {
    if (maxAdEventsSubscribed_) return;
    maxAdEventsSubscribed_ = true;
    subscribedMax_ = &max;
    engine::Ref<OpenAdsManager> self(this);
    platform::MaxFullScreenEvents& e = max.appOpen;
    maxUnsubscribers_.push_back(
        Subscribe(e.displayed, [self](const std::string&, const platform::MaxAdInfo& info) {
            OnMain(self, [info](OpenAdsManager& m) { m.OnMaxOpenAdDisplayed(info); });
        }));
    maxUnsubscribers_.push_back(Subscribe(
        e.displayFailed,
        [self](const std::string&, const platform::MaxErrorInfo& error, const platform::MaxAdInfo&) {
            OnMain(self, [error](OpenAdsManager& m) { m.OnMaxOpenAdDisplayFailed(error); });
        }));
    // The hidden event only raises the closed request; the per-frame handler does the work.
    maxUnsubscribers_.push_back(Subscribe(e.hidden, [self](const std::string&, const platform::MaxAdInfo&) {
        OnMain(self, [](OpenAdsManager& m) { m.OpenAdsClosed = true; });
    }));
    maxUnsubscribers_.push_back(
        Subscribe(e.loadFailed, [self](const std::string&, const platform::MaxErrorInfo& error) {
            OnMain(self, [error](OpenAdsManager& m) { m.OnMaxOpenAdLoadFailed(error); });
        }));
    maxUnsubscribers_.push_back(Subscribe(e.loaded, [self](const std::string&, const platform::MaxAdInfo&) {
        OnMain(self, [](OpenAdsManager& m) { m.OnMaxOpenAdLoaded(); });
    }));
    maxUnsubscribers_.push_back(
        Subscribe(e.revenuePaid, [self](const std::string&, const platform::MaxAdInfo& info) {
            OnMain(self, [info](OpenAdsManager& m) { m.OnMaxOpenAdRevenuePaid(info); });
        }));
    maxUnsubscribers_.push_back(
        Subscribe(e.clicked, [self](const std::string&, const platform::MaxAdInfo& info) {
            OnMain(self, [info](OpenAdsManager& m) { m.OnMaxOpenAdClicked(info); });
        }));
}

void OpenAdsManager::UnsubscribeAll() {
    // The MAX subscriptions live on the service object: remove them only while it is still the one
    // installed (an owner that went away took them with it).
    if (subscribedMax_ != nullptr && SdkServices::Get().max == subscribedMax_) {
        for (auto& remove : maxUnsubscribers_) remove();
    }
    maxUnsubscribers_.clear();
    subscribedMax_ = nullptr;
    ForgetAdmobAd();
}

// ---------------------------------------------------------------- AdMob start-up

void OpenAdsManager::InitAdmobSDK() {
    if (AdmobSDKInitted) {
        SdkLog::LogWarning(kPlace, "There is No Ad Enabled for Admob therefore not initializing Admob SDK." +
                                       BoolText(PlaceholderReader::Instance().isAdmobEnabled) + " " +
                                       BoolText(AdmobSDKInitted));
        return;
    }
    startAdmobSDK = true;
}

void OpenAdsManager::startAdmobSDKs() {
    SdkLog::Log(kPlace, "Call Sent to Load Admob SDK. with admobSDKInitCallSent value " +
                            BoolText(admobSDKInitCallSent));
    if (admobSDKInitCallSent) return;
    admobSDKInitCallSent = true;
    Yieldra* sdk = Yieldra::Current();
    try {
        platform::IAdmob* admob = SdkServices::Get().admob;
        if (admob == nullptr) throw std::runtime_error("the AdMob service is not available");
        // Events on the main thread, asked before the initialisation so that its answer comes there too.
        admob->SetRaiseAdEventsOnMainThread(true);
        platform::AdmobRequestConfiguration configuration;
        if (sdk != nullptr && sdk->UserTypeChild) {
            SdkLog::Log("Admob", "Initializing in CHILD Mode \u2192 Non-personalized ads only.");
            configuration.tagForChildDirectedTreatment = true;
            configuration.tagForUnderAgeOfConsent = platform::AdmobTag::Unspecified;
            configuration.maxAdContentRating = platform::AdmobMaxAdContentRating::G;
        } else {
            SdkLog::Log("Admob", "Initializing in Non Child Mode");
            configuration.tagForChildDirectedTreatment = false;
            configuration.tagForUnderAgeOfConsent = sdk != nullptr && sdk->consentValue
                                                        ? platform::AdmobTag::False
                                                        : platform::AdmobTag::Unspecified;
            configuration.maxAdContentRating = platform::AdmobMaxAdContentRating::MA;
        }
        admob->SetRequestConfiguration(configuration);
        StartupTimeline::Record("AdMob start-up asked", "Admob");
        engine::Ref<OpenAdsManager> self(this);
        admob->Initialize([self](const std::optional<platform::AdmobInitializationStatus>& status) {
            const bool success = status.has_value();
            OnMain(self, [success](OpenAdsManager& m) { m.OnAdmobInitialized(success); });
        });
    } catch (const std::exception& e) {
        admobInitFailed_ = true;
        SdkLog::LogWarning(kPlace, std::string("Exception in Initializing Google Admob SDK : ") + e.what());
        StartupTimeline::Record("AdMob initialisation failed", "Admob", e.what());
    }
}

void OpenAdsManager::OnAdmobInitialized(bool success) {
    if (AdmobSDKInitted) return;  // a repeated answer
    if (!success) {
        admobInitFailed_ = true;
        SdkLog::LogWarning(kPlace, "Admob Mobile Ads initialization failed.");
        StartupTimeline::Record("AdMob initialisation failed", "Admob");
        return;
    }
    SdkLog::Log(kPlace, "Inside Call Sent to Load Admob SDK");
    AdmobSDKInitted = true;
    admobInitFailed_ = false;
    StartupTimeline::Record("AdMob initialised", "Admob");
    if (OpenAdNetwork() != kNetworkMax) ApplyLaunchRuleAfterNetworkInit();
    SdkLog::Log(kPlace, "Admob SDK Initted.");
    StartCoroutine(DelayedAdmobLoadRoutine());
}

engine::Routine OpenAdsManager::DelayedAdmobLoadRoutine() {
    co_await engine::WaitForSecondsRealtime(kAdmobFirstLoadDelay);
    if (AdmobSDKInitted) {
        SdkLog::Log(kPlace, "[ADMOB] Scheduling ad load after initialization.");
        loadIntersAndRVs("AdMob SDK Initialized");
    } else {
        SdkLog::LogWarning(kPlace, "[ADMOB] Skipping ad load: SDK not initialized properly.");
    }
}

// ---------------------------------------------------------------- first loads per network

void OpenAdsManager::loadIntersAndRVs(const std::string& callPlace) {
    Yieldra* sdk = Yieldra::Current();
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> banners =
        reader.getPlceHolderObj(std::string_view(reader.SimpleBannerPlaceHolder));
    const int bannerNetwork = banners ? banners->SimpleBanner.Network : 0;

    if (MaxSDKInitted && !AdLoadCallSentForMax) {
        SdkLog::Log(kPlace, "Calling LoadInters and RVs MAX from " + callPlace);
        StartupTimeline::Record("first loads", callPlace, "Max");
        if (reader.areInterMax) {
            SdkLog::Log(kPlace, "Call sent to load Max Inter");
            if (InterestitialsManager* inters = InterestitialsManager::Instance())
                inters->loadInterestitials();
        }
        if (reader.areRewardedMax) {
            SdkLog::Log(kPlace, "Call sent to load Max RV");
            if (RVManager* rewarded = RVManager::Instance()) rewarded->loadRewardedVideoAds();
        }
        AdLoadCallSentForMax = true;
        if (bannerNetwork == kNetworkMax) {
            if (sdk != nullptr) sdk->handleBannersAfterAdSDKsInit();
        } else {
            SdkLog::Log(kPlace, "Cannot Show Max Banner Ads on SDK Init Because SimpleBanner.Network is " +
                                    std::to_string(bannerNetwork));
        }
        AppOpenLoadRule(false);
    }

    if (AdmobSDKInitted && !AdLoadCallSentForAdmob) {
        SdkLog::Log(kPlace, "Calling LoadInters and RVs Admob from " + callPlace);
        StartupTimeline::Record("first loads", callPlace, "Admob");
        if (reader.areInterAdmob) {
            SdkLog::Log(kPlace, "Call sent to load Admob Inter");
            if (InterestitialsManager* inters = InterestitialsManager::Instance())
                inters->loadInterestitials();
        }
        if (reader.areRewardedAdmob) {
            SdkLog::Log(kPlace, "Call sent to load Admob RV");
            if (RVManager* rewarded = RVManager::Instance()) rewarded->loadRewardedVideoAds();
        }
        std::shared_ptr<Placeholder> rvInter =
            reader.getPlceHolderObj(std::string_view(reader.RVInterPlaceholder));
        if (rvInter && rvInter->RVInter.Enabled && rvInter->RVInter.Network == kNetworkAdmob) {
            SdkLog::Log(kPlace, "Call sent to load Admob RV Inter");
            if (AdmobRVInter* manager = AdmobRVInter::Instance()) manager->loadAdmobRVInter();
        }
        AdLoadCallSentForAdmob = true;
        AppOpenLoadRule(true);
    }

    if (bannerNetwork == kNetworkAdmob) {
        if (sdk != nullptr) sdk->handleBannersAfterAdSDKsInit();
    } else {
        SdkLog::Log(kPlace, "Cannot Show Admob Banner Ads on SDK Init Because SimpleBanner.Network is " +
                                std::to_string(bannerNetwork) + " instead of 2");
    }
}

void OpenAdsManager::AppOpenLoadRule(bool admobStep) {
    const Yieldra* sdk = Yieldra::Current();
    const int session = sdk != nullptr ? sdk->SDKsessionNumber : 0;
    const std::optional<AdType> entry = OpenAdEntry();
    if (entry && session >= entry->LaunchOpenAdSessionNumber && !internalLoadOpenAdCallSent) {
        LoadOpenAds(true);
        internalLoadOpenAdCallSent = true;
        return;
    }
    if (entry && entry->ShowOnResume && session >= entry->ResumeOpenAdSessionNumber &&
        !internalLoadOpenAdCallSent) {
        LoadOpenAds(false);
        internalLoadOpenAdCallSent = true;
        return;
    }
    const bool resume = entry && entry->ShowOnResume;
    const int resumeSession = entry ? entry->ResumeOpenAdSessionNumber : 0;
    const std::string text = "Not Loading AppOpenAd because MultipleOpenAds Value is " + BoolText(resume) +
                             " and Session to Show Open Ad Value is " + std::to_string(resumeSession);
    if (admobStep) {
        SdkLog::LogWarning(kPlace, text + " or maybe load openads call is already sent " +
                                       BoolText(internalLoadOpenAdCallSent));
    } else {
        SdkLog::Log(kPlace, text + " or may be the call is alread sent with value " +
                                BoolText(internalLoadOpenAdCallSent));
    }
}

// ---------------------------------------------------------------- loading

void OpenAdsManager::LoadOpenAds(bool isStartUpOpenAd) {
    SdkLog::Log(kPlace, "LOADING AppOpenAds");
    isStartOpenAd = isStartUpOpenAd;
    if (FirebaseManager::Instance().isQualityPoor()) {  // writes "Device Quality Poor : SDK Working Stopped."
        if (isStartUpOpenAd) {
            StopLongestWait();
            RequestMainMenu("QualityPoor");
        }
        isStartOpenAd = false;
        SetCover(false);
        return;
    }
    const char* kind = isStartUpOpenAd ? "launch" : "resume";
    if (OpenAdNetwork() == kNetworkMax) {
        SdkLog::Log(kPlace, "Max AppOpenAd Logic Started.");
        platform::IMaxSdk* max = SdkServices::Get().max;
        if (max == nullptr) {
            OnMaxOpenAdLoadFailed(platform::MaxErrorInfo{-1, "The MAX service is not available.", ""});
            return;
        }
        if (max->IsAdReady(kMaxAppOpen, OpenAdUnit(true))) {
            SdkLog::LogWarning(kPlace,
                               "Max AppOpenAd is Already Loaded and Ready to Show, Not Loading Again.");
            // The ready ad serves this request as a fresh load would (a cover may be waiting for it).
            if (!showPending_ && !isShowingOpenAd) OnOpenAdReady();
            return;
        }
        maxLoadInFlight_ = true;
        StartupTimeline::Record("app-open ad load", kind, "Max");
        max->LoadAd(kMaxAppOpen, OpenAdUnit(true));
        return;
    }

    if (isOpenAdLoading) {
        SdkLog::LogWarning(
            kPlace,
            "Admob AppOpenAd is Already Loaded or being Loaded and Ready to Show, Not Loading Again.");
        return;
    }
    if (appOpenAd && appOpenAd->CanShowAd()) {
        SdkLog::LogWarning(
            kPlace,
            "Admob AppOpenAd is Already Loaded or being Loaded and Ready to Show, Not Loading Again.");
        if (!showPending_ && !isShowingOpenAd) OnOpenAdReady();
        return;
    }
    platform::IAdmob* admob = SdkServices::Get().admob;
    if (admob == nullptr) {
        OnAdmobOpenAdLoadFailed(-1, "The AdMob service is not available.");
        return;
    }
    isOpenAdLoading = true;
    platform::AdmobAdRequest request;
    const Yieldra* sdk = Yieldra::Current();
    if (sdk != nullptr && sdk->UserTypeChild) request.AddExtra("npa", "1");
    StartupTimeline::Record("app-open ad load", kind, "Admob");
    engine::Ref<OpenAdsManager> self(this);
    admob->Load(platform::AdmobFullScreenFormat::AppOpen, OpenAdUnit(false), request,
                [self](std::shared_ptr<platform::IAdmobFullScreenAd> ad,
                       const std::optional<platform::AdmobAdError>& error) {
                    if (ad && !error) {
                        OnMain(self, [ad](OpenAdsManager& m) { m.OnAdmobOpenAdLoaded(ad); });
                        return;
                    }
                    const int code = error ? error->code : 0;
                    const std::string message = error ? error->message : "no ad";
                    OnMain(self,
                           [code, message](OpenAdsManager& m) { m.OnAdmobOpenAdLoadFailed(code, message); });
                });
    SdkLog::Log(kPlace, "Loading Admob AppOpenAd!");
}

void OpenAdsManager::OnOpenAdReady() {
    if (isStartOpenAd) {
        isStartOpenAd = false;
        ShowOpenAd = true;
    } else if (!preLoadOpenAd) {
        ShowOpenAd = true;
    }
    OpenAdFailedCounter = 0;
}

void OpenAdsManager::OnMaxOpenAdLoaded() {
    maxLoadInFlight_ = false;
    StartupTimeline::Record("app-open ad loaded", "Max");
    OnOpenAdReady();
}

void OpenAdsManager::OnMaxOpenAdLoadFailed(const platform::MaxErrorInfo& error) {
    maxLoadInFlight_ = false;
    isStartOpenAd = false;
    SdkLog::LogWarning(
        kPlace, "Failed to load the open ad. (reason: " + std::to_string(error.code) + ") " + error.message);
    StartupTimeline::Record("app-open ad load failed", "Max", error.message);
    SetCover(false);
    if (InSplashScene()) {
        RequestMainMenu("onOpenAdFailed");
        StopLongestWait();
    }
    RequestPreloadAfterFailure();
}

void OpenAdsManager::OnAdmobOpenAdLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad) {
    isOpenAdLoading = false;
    std::optional<platform::AdmobResponseInfo> response = ad->GetResponseInfo();
    SdkLog::Log(kPlace, "Admob AppOpenAd loaded with response : " +
                            (response ? response->ToString() : std::string()));
    ForgetAdmobAd();
    appOpenAd = std::move(ad);
    SubscribeAdmobAdEvents();
    StartupTimeline::Record("app-open ad loaded", "Admob");
    OnOpenAdReady();
}

void OpenAdsManager::OnAdmobOpenAdLoadFailed(int code, const std::string& message) {
    isOpenAdLoading = false;
    isStartOpenAd = false;
    SdkLog::LogWarning(kPlace, "Failed to load AppOpenAd. (reason: " + std::to_string(code) + ") " + message);
    StartupTimeline::Record("app-open ad load failed", "Admob", message);
    SetCover(false);
    if (InSplashScene()) {
        RequestMainMenu("openAdLoadCallbackFailed");
        StopLongestWait();
    }
}

void OpenAdsManager::RequestPreloadAfterFailure() {
    if (!preLoadOpenAd || OpenAdFailedCounter > kMaxPreloadCounter) return;
    loadOpenAdsForPreloading = true;
    SdkLog::Log(kPlace, kPreloadLine);
    ++OpenAdFailedCounter;
}

// ---------------------------------------------------------------- showing

void OpenAdsManager::showOpenAds() {
    LogSdkStartTimeOnce();
    if (TimerOverForOpenAdToShow) {
        SdkLog::LogWarning(kPlace, "Timer Over For AppOpenAd To Show");
        TimerOverForOpenAdToShow = false;
        SetCover(false);  // the ad stays loaded, but nothing shows now
        return;
    }
    if (FirebaseManager::Instance().isQualityPoor()) {
        SetCover(false);
        return;
    }
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;

    if (OpenAdNetwork() == kNetworkMax) {
        platform::IMaxSdk* max = SdkServices::Get().max;
        const bool ready = max != nullptr && max->IsAdReady(kMaxAppOpen, OpenAdUnit(true));
        if (!ready) {
            SdkLog::LogWarning(kPlace, "Cannot Show AppOpenAd, Either its Null of Its Not Loaded.");
            SetCover(false);
            if (InSplashScene()) {
                RequestMainMenu("ShowOpenAd-MaxNotReady");
                StopLongestWait();
            }
        } else {
            SdkLog::Log(kPlace, "AppOpenAd Show call Started.");
            if (isShowingOpenAd || showPending_) {
                SdkLog::Log(kPlace, "AppOpenAd Not Available, Already Showing. Returning.");
                return;
            }
            ReportAdEvent("AdRequest", "Max");
            HideBannersForOpenAd(false);
            SetCover(true);
            FirebaseManager::Instance().LogAdShowRequestedData(static_cast<int>(AdFormats::OpenAd),
                                                               sdk->Placeholder_OpenAd, "OpenAds", "Max");
            showPending_ = true;
            StartCoroutine(ShowOpenAd_CR(kNetworkMax));
            return;
        }
    } else {
        ReportAdEvent("AdRequest", "Admob");
        if (isShowingOpenAd || showPending_) {
            SdkLog::Log(kPlace, "AppOpenAd Not Available, Already Showing. Returning.");
            return;
        }
        if (appOpenAd && appOpenAd->CanShowAd()) {
            SetCover(true);
            HideBannersForOpenAd(true);
            FirebaseManager::Instance().LogAdShowRequestedData(static_cast<int>(AdFormats::OpenAd),
                                                               sdk->Placeholder_OpenAd, "OpenAds", "Admob");
            showPending_ = true;
            StartCoroutine(ShowOpenAd_CR(kNetworkAdmob));
            return;
        }
        SetCover(false);
        SdkLog::LogWarning(kPlace, "AppOpenAd is not ready yet.");
    }
    if (preLoadOpenAd) LoadOpenAds(false);
}

engine::Routine OpenAdsManager::ShowOpenAd_CR(int network) {
    co_await engine::WaitForSecondsRealtime(kShowDelaySeconds);
    showPending_ = false;
    try {
        if (network == kNetworkMax) {
            platform::IMaxSdk* max = SdkServices::Get().max;
            if (max == nullptr) throw std::runtime_error(": the MAX service is not available");
            showAskedAt_ = engine::Time::Realtime();
            max->ShowAd(kMaxAppOpen, OpenAdUnit(true));
        } else {
            if (!appOpenAd) throw std::runtime_error(": the AdMob app-open ad is gone");
            showAskedAt_ = engine::Time::Realtime();
            appOpenAd->Show();
        }
        StartupTimeline::Record("app-open ad show", NetworkName(network));
    } catch (const std::exception& e) {
        showAskedAt_ = -1.0;
        SdkLog::LogWarning(kPlace, std::string("Error While Showing OpenAds") + e.what());
        AbandonShow(e.what());
    }
}

void OpenAdsManager::AbandonShow(std::string_view why) {
    StartupTimeline::Record("app-open ad show abandoned", kPlace, why);
    isShowingOpenAd = false;
    SetCover(false);
    BringBannersBack();
}

bool OpenAdsManager::IsOpenAdInProgress() const {
    if (isShowingOpenAd || showPending_ || ShowOpenAd || isOpenAdLoading || maxLoadInFlight_) return true;
    return showAskedAt_ >= 0.0 && engine::Time::Realtime() - showAskedAt_ < kShowAnswerGraceSeconds;
}

void OpenAdsManager::HideBannersForOpenAd(bool logStatus) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    if (sdk->bannerBeingShown) {
        sdk->OpenAdCheck_BannerBeingShown = true;
        sdk->hideBanner();
    } else if (logStatus) {
        SdkLog::Log(kPlace,
                    "Status of Banner Showing While Showing Open Ads is " + BoolText(sdk->bannerBeingShown));
    }
    if (sdk->BigbannerBeingShown) {
        sdk->OpenAdCheck_BigBannerBeingShown = true;
        sdk->hideBigBanner();
    } else if (logStatus) {
        SdkLog::Log(kPlace, "Status of BigBanner Showing While Showing Open Ads is " +
                                BoolText(sdk->BigbannerBeingShown));
    }
}

void OpenAdsManager::BringBannersBack() {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    if (sdk->OpenAdCheck_BannerBeingShown) {
        sdk->OpenAdCheck_BannerBeingShown = false;
        showBanner = true;
    }
    if (sdk->OpenAdCheck_BigBannerBeingShown) {
        sdk->OpenAdCheck_BigBannerBeingShown = false;
        showBigBanner = true;
    }
}

void OpenAdsManager::SetCover(bool show) {
    if (Yieldra* sdk = Yieldra::Current()) sdk->showOpenAdBG(kPlace, show);
}

// ---------------------------------------------------------------- MAX app-open events

void OpenAdsManager::OnMaxOpenAdDisplayed(const platform::MaxAdInfo& info) {
    if (!InSplashScene()) SetCover(false);
    isShowingOpenAd = true;
    showAskedAt_ = -1.0;
    StartupTimeline::Record("app-open ad on screen", "Max", info.networkName);
    SdkLog::Log(kPlace, "Displayed app open ad with network: " + info.networkName);
}

void OpenAdsManager::OnMaxOpenAdDisplayFailed(const platform::MaxErrorInfo& error) {
    SdkLog::LogWarning(
        kPlace, "Failed to present the ad (reason: " + std::to_string(error.code) + ") " + error.message);
    StartupTimeline::Record("app-open ad failed to show", "Max", error.message);
    isShowingOpenAd = false;
    showAskedAt_ = -1.0;
    lastOpenAdEndedAt_ = engine::Time::Realtime();
    BringBannersBack();
    if (InSplashScene()) {
        RequestMainMenu("HandleAdFailedToPresentFullScreenContent");
        StopLongestWait();
    }
    SetCover(false);
}

void OpenAdsManager::HandleMaxOpenAdClosed() {
    SdkLog::Log(kPlace, "Closed app open ad");
    StartupTimeline::Record("app-open ad closed", "Max");
    SetCover(false);
    isShowingOpenAd = false;
    showAskedAt_ = -1.0;
    lastOpenAdEndedAt_ = engine::Time::Realtime();
    Yieldra* sdk = Yieldra::Current();
    if (InSplashScene()) {
        RequestMainMenu("HandleAdDidDismissFullScreenContent");
        // The launch ad counts as elapsed for the interstitial gap: one may follow at once.
        if (sdk != nullptr) sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - sdk->getadTimerInter();
        StopLongestWait();
    } else {
        if (sdk != nullptr) sdk->lastAdShownTime = Yieldra::UtcNowSeconds();
        SdkLog::Log(kPlace, "Setting LAST at HandleAdDidDismissFullScreenContent else ");
    }
    BringBannersBack();
    RequestPreloadAfterFailure();
}

void OpenAdsManager::OnMaxOpenAdClicked(const platform::MaxAdInfo& info) {
    (void)info;
    ReportAdEvent("AdClick", "Max");
}

void OpenAdsManager::OnMaxOpenAdRevenuePaid(const platform::MaxAdInfo& info) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    if (firebase.isFirebaseOkToUse()) {
        const double value = info.revenue * firebase.F_Factor;
        firebase.logEventWithParameter("ad_impression",
                                       EventParameters{{"ad_platform", "AppLovin"},
                                                       {"ad_source", info.networkName},
                                                       {"ad_unit_name", info.adUnitIdentifier},
                                                       {"ad_format", info.adFormat},
                                                       {"value", value},
                                                       {"currency", "USD"}});
        SdkLog::Log(kPlace, "ad_impression Logged for Max OpenAds to Firebase");
        SdkLog::LogHiddenWarning(kPlace, "MAX ON PAID REV " + std::to_string(info.revenue) + " " +
                                             std::to_string(firebase.F_Factor) + " " + std::to_string(value));
    } else {
        SdkLog::Log(
            kPlace,
            "ISSUES IN FIREBASE SDK While Logging ad_impression for Max OpenAds. Needs Investigation.");
    }
    ReportAdPaid("Max", info.revenue);
}

// ---------------------------------------------------------------- AdMob app-open events

void OpenAdsManager::SubscribeAdmobAdEvents() {
    if (!appOpenAd) return;
    // The removers touch the ad's events; ForgetAdmobAd runs them before it lets the ad go.
    platform::IAdmobFullScreenAd& ad = *appOpenAd;
    engine::Ref<OpenAdsManager> self(this);
    auto add = [this](std::function<void()> remove) { admobAdUnsubscribers_.push_back(std::move(remove)); };
    add(Subscribe(ad.opened, [self] { OnMain(self, [](OpenAdsManager& m) { m.OnAdmobOpenAdOpened(); }); }));
    add(Subscribe(ad.impression, [self] {
        OnMain(self, [](OpenAdsManager&) { SdkLog::Log(kPlace, "AppOpenAd recorded an impression."); });
    }));
    add(Subscribe(ad.clicked, [self] { OnMain(self, [](OpenAdsManager& m) { m.OnAdmobOpenAdClicked(); }); }));
    add(Subscribe(ad.paid, [self](const platform::AdmobAdValue& value) {
        OnMain(self, [value](OpenAdsManager& m) { m.OnAdmobOpenAdPaid(value); });
    }));
    add(Subscribe(ad.closed, [self] { OnMain(self, [](OpenAdsManager& m) { m.OnAdmobOpenAdClosed(); }); }));
    add(Subscribe(ad.failedToShow, [self](const platform::AdmobAdError& error) {
        OnMain(self, [error](OpenAdsManager& m) { m.OnAdmobOpenAdFailedToShow(error); });
    }));
}

void OpenAdsManager::ForgetAdmobAd() {
    for (auto& remove : admobAdUnsubscribers_) remove();
    admobAdUnsubscribers_.clear();
    appOpenAd.reset();
}

void OpenAdsManager::OnAdmobOpenAdOpened() {
    isShowingOpenAd = true;
    showAskedAt_ = -1.0;
    StartupTimeline::Record("app-open ad on screen", "Admob");
    SdkLog::Log(kPlace, "Displayed AppOpenAd with Network AB");
}

void OpenAdsManager::OnAdmobOpenAdClicked() {
    SdkLog::Log(kPlace, "AppOpenAd was clicked.");
    ReportAdEvent("AdClick", "Admob");
}

void OpenAdsManager::OnAdmobOpenAdPaid(const platform::AdmobAdValue& value) {
    ReportAdPaid("Admob", static_cast<double>(value.valueMicros) / 1'000'000.0);
}

void OpenAdsManager::OnAdmobOpenAdClosed() {
    SdkLog::Log(kPlace, "Closed AppOpenAd");
    StartupTimeline::Record("app-open ad closed", "Admob");
    SetCover(false);
    isShowingOpenAd = false;
    showAskedAt_ = -1.0;
    lastOpenAdEndedAt_ = engine::Time::Realtime();
    Yieldra* sdk = Yieldra::Current();
    if (sdk != nullptr) sdk->lastAdShownTime = Yieldra::UtcNowSeconds();
    BringBannersBack();
    if (InSplashScene()) {
        StopLongestWait();
        RequestMainMenu("OnAdFullScreenContentClosed");
        if (sdk != nullptr) sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - sdk->getadTimerInter();
    }
    ForgetAdmobAd();
    if (preLoadOpenAd) {
        loadOpenAdsForPreloading = true;
        SdkLog::Log(kPlace, kPreloadLine);
    }
}

void OpenAdsManager::OnAdmobOpenAdFailedToShow(const platform::AdmobAdError& error) {
    SdkLog::LogWarning(
        kPlace, "Failed to present AppOpenAd (reason: " + std::to_string(error.code) + ") " + error.message);
    StartupTimeline::Record("app-open ad failed to show", "Admob", error.message);
    SetCover(false);
    if (InSplashScene()) {
        RequestMainMenu("OnAdFullScreenContentFailed");
        StopLongestWait();
    }
    isShowingOpenAd = false;
    showAskedAt_ = -1.0;
    lastOpenAdEndedAt_ = engine::Time::Realtime();
    // The banners hidden for this ad come back, as after a close; the failed ad is spent.
    BringBannersBack();
    ForgetAdmobAd();
    RequestPreloadAfterFailure();
}

// ---------------------------------------------------------------- ad events (the event logger's seam)

// The ad-event logger (request, click and payment events with their buffer and the attribution service)
// is not part of the SDK yet: these two calls are where the app-open ad hands its events to it. Until then
// the events are written as hidden warnings so that test mode shows them.
void OpenAdsManager::ReportAdEvent(std::string_view status, std::string_view network) {
    const Yieldra* sdk = Yieldra::Current();
    const std::string placement = sdk != nullptr ? PlaceholderLabel(sdk->Placeholder_OpenAd) : "Default";
    SdkLog::LogHiddenWarning(kPlace, std::string("Ad event ") + std::string(status) + " OpenAd " +
                                         std::string(network) + " " + placement + " OpenAd");
}

void OpenAdsManager::ReportAdPaid(std::string_view network, double revenue) {
    const Yieldra* sdk = Yieldra::Current();
    const std::string placement = sdk != nullptr ? PlaceholderLabel(sdk->Placeholder_OpenAd) : "Default";
    SdkLog::LogHiddenWarning(kPlace, std::string("Ad event AdPaid OpenAd ") + std::string(network) + " " +
                                         placement + " OpenAd " + std::to_string(revenue));
}

// ---------------------------------------------------------------- resume

bool OpenAdsManager::shouldShowOpenAdOnAppStateChanged() {
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return false;
    const double elapsed = Yieldra::UtcNowSeconds() - sdk->lastAdShownTime;
    SdkLog::Log(kPlace, "Pause AppOpenAd Value is:" + BoolText(sdk->pauseOpenAds) +
                            " & LastAdShow Time: " + SecondsText(elapsed));
    const std::optional<AdType> entry = OpenAdEntry();
    const int resumeSession = entry ? entry->ResumeOpenAdSessionNumber : 0;
    return elapsed >= static_cast<double>(OpenAdsDelayTimer) && !sdk->pauseOpenAds &&
           sdk->SDKsessionNumber >= resumeSession;
}

void OpenAdsManager::checkForOpenAdsOnStateChanged(bool focus) {
    if (FirebaseManager::Instance().isQualityPoor()) return;
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    const std::optional<AdType> entry = OpenAdEntry();
    const bool enabled = entry && entry->ShowOnResume;
    if (!entry) {
        SdkLog::LogWarning(kPlace, "OpenAd Json Object is Null. Check JSON");
    } else if (!enabled) {
        SdkLog::LogWarning(kPlace, "OpenAds are Disabled on Resume from Json");
    }
    bool gate = shouldShowOpenAdOnAppStateChanged();
    // The focus an app-open ad gives back when it ends is not a return from the background.
    if (gate && lastOpenAdEndedAt_ >= 0.0 &&
        engine::Time::Realtime() - lastOpenAdEndedAt_ < kOwnFocusReturnSeconds) {
        SdkLog::Log(kPlace, "Focus came back from the app-open ad that just ended.");
        gate = false;
    }
    const bool noAdOnScreen = !sdk->AdShowingAtTheMoment && !isShowingOpenAd;
    if (focus && enabled && gate && noAdOnScreen) {
        sdk->Placeholder_OpenAd = Placeholders::Revive;
        SetCover(true);
        TimerOverForOpenAdToShow = false;
        StartupTimeline::Record("resume app-open ad", kPlace, preLoadOpenAd ? "preloaded" : "load");
        if (preLoadOpenAd) {
            ShowOpenAd = true;
            SdkLog::Log(kPlace,
                        "Showing AppOpenAd on State Changed with Preload Value " + BoolText(preLoadOpenAd));
        } else {
            LoadOpenAds(false);
            SdkLog::Log(kPlace,
                        "Loading AppOpenAd on State Changed with Preload Value " + BoolText(preLoadOpenAd));
        }
        return;
    }
    SdkLog::LogWarning(kPlace, "Cannot Show AppOpenAd on State Changed." + BoolText(enabled) + " : " +
                                   BoolText(gate) + " : " + BoolText(noAdOnScreen));
    SetCover(false);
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
