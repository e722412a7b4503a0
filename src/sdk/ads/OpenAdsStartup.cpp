// OpenAdsManager: the start-up (the file index is in OpenAdsManager.cpp).
#include "sdk/ads/OpenAdsManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/IAdmob.h"
#include "platform/ads/IMaxSdk.h"
#include "sdk/ads/AdmobRVInter.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/AdType.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/StartupTimeline.h"
#include "sdk/core/Yieldra.h"

using namespace ads_detail;

// ---------------------------------------------------------------- start-up waits

engine::Routine OpenAdsManager::MaxWaitToSwitchScenes() {
    Yieldra* sdk = Yieldra::Current();
    // A negative setting counts as no wait, and without the SDK object the wait is 10 seconds, so
    // the splash scene has an upper limit in either case.
    const float wait = sdk != nullptr ? std::max(sdk->maxWaitToShowOpenAd, 0.0f) : 10.0f;
    co_await engine::WaitForSecondsRealtime(wait);
    // The wait may outlast the splash scene. Once the game has moved on, neither the menu request
    // nor the timeout mark may be raised.
    if (!InSplashScene()) co_return;
    SdkLog::Log(kPlace, "Scene Switched after Waiting for Ad. " + SecondsText(wait) + " Secs");
    RequestMainMenu("MaxWaitToSwitchScenes");
    TimerOverForOpenAdToShow = true;
    LogSdkStartTimeOnce();
}

engine::Routine OpenAdsManager::WaitForSDKsInCaseOfNoOpenAds() {
    // A fallback with a fixed wait. It raises the same flag as RequestMainMenu but leaves
    // menuCallingPlace as it was.
    co_await engine::WaitForSecondsRealtime(kNoAdWaitSeconds);
    SdkLog::LogWarning(kPlace, "Time Over for SDKs Init. Setting MainMenu.");
    shouldSetMainMenu = true;
}

engine::Routine OpenAdsManager::DelayedLoadMenu() {
    co_await engine::WaitForSecondsRealtime(kDelayedMenuSeconds);
    RequestMainMenu("DelayedLoadMenu");
}

void OpenAdsManager::StartDelayedMenu() {
    // A second call while the wait runs does not restart it, so repeated calls cannot push the
    // menu further away.
    if (mainMenuSet || CR_DelayedLoadMenu.running()) return;
    CR_DelayedLoadMenu = StartCoroutine(DelayedLoadMenu());
}

void OpenAdsManager::StopLongestWait() {
    // Only a running coroutine is stopped, but the handle is emptied either way, so that a later
    // running() check does not look at the old one.
    if (CR_MaxWaitToSwitchScenes.running()) StopCoroutine(CR_MaxWaitToSwitchScenes);
    CR_MaxWaitToSwitchScenes = engine::Coroutine();
}

void OpenAdsManager::RequestMainMenu(std::string_view callingPlace) {
    // The name is copied into a string because the view may point at text that ends with the
    // caller. With several requests the last name stays.
    menuCallingPlace = std::string(callingPlace);
    // This is only a request: the scene is not switched in this call.
    shouldSetMainMenu = true;
}

void OpenAdsManager::LogSdkStartTimeOnce() {
    // The launch rule and the longest wait can both get here; the first one to arrive fixes the
    // reported time.
    if (logOnce) return;
    logOnce = true;
    Yieldra* sdk = Yieldra::Current();
    const double since = sdk != nullptr ? Yieldra::UtcNowSeconds() - sdk->SDKStartTime : 0.0;
    // The clamp comes before the cast because converting a double outside the range of int is
    // undefined. A wait of 3.9 seconds gives 3, and a clock that was set back, giving -5, gives 0.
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
    // This check stands before the returns below, so the AdMob rewarded interstitial is enabled
    // whether or not MAX is started.
    if (rvInter && rvInter->RVInter.Enabled && rvInter->RVInter.Network == kNetworkAdmob && sdk != nullptr) {
        sdk->enabelRVInterAds();
    }

    // MAX has nothing to start when it is disabled, already up or has failed. AdMob is then asked
    // directly, since no MAX answer will come to pass the start-up on.
    if (!reader.isMaxEnabled || MaxSDKInitted || maxInitFailed_) {
        if (reader.isAdmobEnabled) {
            InitAdmobSDK();
            SdkLog::Log(kPlace, "Admob SDK Init Call Sent from Main as No Max Is Enabled.");
        }
        SdkLog::Log(kPlace, "There is No Ad Enabled for Max therefore not initializing Max SDK.");
        return;
    }
    // The flag also stays up after MaxInitWait has given up, so a later call does not initialise
    // MAX a second time while its answer is still open.
    if (maxInitRequested_) {
        // MAX answers its one initialisation; the answer goes on to AdMob.
        SdkLog::Log(kPlace, "Max SDK Initialization is already in progress.");
        return;
    }

    platform::IMaxSdk* max = SdkServices::Get().max;
    // The subscription must be in place before InitializeSdk, or an early answer would be lost.
    // The flag keeps a repeated call from adding a second handler, which would deliver the answer
    // twice.
    if (max != nullptr && !maxInitSubscribed_) {
        maxInitSubscribed_ = true;
        subscribedMax_ = max;
        engine::Ref<OpenAdsManager> self(this);
        maxUnsubscribers_.push_back(
            Subscribe(max->sdkInitialized, [self](const platform::MaxSdkConfiguration& c) {
                // Only the result is copied out, because the configuration is a reference that
                // need not outlive the callback while OnMain carries the work on.
                const bool success = c.isSuccessfullyInitialized;
                OnMain(self, [success](OpenAdsManager& m) { m.OnMaxSdkInitialized(success); });
            }));
    }

    // For a child MAX is not initialised at all, and AdMob, which startAdmobSDKs sets up in child
    // mode, takes over. maxInitRequested_ stays down because no answer is expected.
    if (sdk != nullptr && sdk->UserTypeChild) {
        SdkLog::Log("Max", "Cannot use Max because User is a Child. Initing Admob.");
        InitAdmobSDK();
        return;
    }
    SdkLog::Log("Max", "Initializing in Non Child Mode");
    if (max == nullptr) {
        SdkLog::LogWarning(kPlace, "The MAX service is not available.");
        // A missing service takes the same path as a failed answer, so maxInitFailed_ is set and
        // the start-up goes on with AdMob.
        OnMaxSdkInitialized(false);
        return;
    }
    // The flag goes up before the call, because the answer takes it down and MaxInitWait reads it
    // to tell silence from an answer.
    maxInitRequested_ = true;
    max->SetHasUserConsent(true);
    // Data sale is refused unless consent is known: a missing SDK object or a false consentValue
    // both give true. Both privacy values are set before InitializeSdk so that they hold from the
    // start.
    max->SetDoNotSell(sdk == nullptr || !sdk->consentValue);
    max->InitializeSdk();
    // AdMob does not wait for ever on a MAX that never answers.
    if (CR_MaxInitWait.running()) StopCoroutine(CR_MaxInitWait);
    CR_MaxInitWait = StartCoroutine(MaxInitWait());
}

engine::Routine OpenAdsManager::MaxInitWait() {
    co_await engine::WaitForSecondsRealtime(kMaxInitWaitSeconds);
    // A cleared request means that MAX has answered, with success or failure, and
    // OnMaxSdkInitialized has already moved the start-up on.
    if (!maxInitRequested_ || MaxSDKInitted) co_return;
    SdkLog::LogWarning(kPlace, "Max SDK did not answer its initialization in " +
                                   SecondsText(kMaxInitWaitSeconds) + " Secs. Going on without it.");
    StartupTimeline::Record("MAX initialisation silent", "Max");
    // maxInitRequested_ and maxInitFailed_ are left alone, so an answer that comes after this
    // timeout is still handled in OnMaxSdkInitialized.
    if (PlaceholderReader::Instance().isAdmobEnabled) InitAdmobSDK();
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
        // The events are subscribed before the launch rule below, which may load an app-open ad at
        // once; its loaded or failed event would otherwise have no listener.
        SubscribeMaxAppOpenEvents(*max);
        if (sdk != nullptr && sdk->isTestModeEnabled) {
            max->ShowMediationDebugger();
        } else {
            max->SetCreativeDebuggerEnabled(false);
        }
        // The flag must be up before the first loads, because LoadFirstForMax and AppOpenLoadRule
        // refuse while it is down.
        MaxSDKInitted = true;
        StartupTimeline::Record("MAX initialised", "Max");
        // The launch rule belongs to the network that serves app-open ads. If that is AdMob,
        // OnAdmobInitialized applies it instead, so it is not run for both networks.
        if (OpenAdNetwork() == kNetworkMax) ApplyLaunchRuleAfterNetworkInit();
        SdkLog::Log(kPlace, "Max SDK Initted.");
    }
    if (CR_MaxInitWait.running()) StopCoroutine(CR_MaxInitWait);
    // AdMob is asked here only if nobody has asked, sent or finished its start-up. MAX's first
    // loads then wait for AdMob's answer, its failure or the end of AdmobInitWait.
    if (reader.isAdmobEnabled && !admobSDKInitCallSent && !startAdmobSDK && !AdmobSDKInitted) {
        InitAdmobSDK();
        SdkLog::Log(kPlace, "Admob SDK Init Call Sent After Max SDK Initialized.");
    } else if (reader.isAdmobEnabled) {
        // AdMob went ahead without MAX (MAX answered late) or has already answered: MAX's first loads do not
        // wait for it.
        if (MaxSDKInitted) LoadFirstForMax("InitMaxSDK");
    } else {
        // With AdMob disabled there is no second answer to wait for, so MAX loads at once; the
        // AdMob step returns because AdmobSDKInitted is down.
        loadIntersAndRVs("InitMaxSDK");
    }
}

void OpenAdsManager::ApplyLaunchRuleAfterNetworkInit() {
    // Without a launch ad nothing holds the player in the splash scene, so the start time is
    // logged now and the short menu wait begins. With one, the load comes first.
    if (!LaunchAdDue()) {
        LogSdkStartTimeOnce();
        StartDelayedMenu();
    } else {
        LoadOpenAds(true);
    }
}

void OpenAdsManager::SubscribeMaxAppOpenEvents(platform::IMaxSdk& max) {
    // This guard is separate from the one for the initialisation event, because app-open events
    // are added only after a successful answer.
    if (maxAdEventsSubscribed_) return;
    maxAdEventsSubscribed_ = true;
    // UnsubscribeAll compares this pointer with the installed service before it runs any of the
    // collected removers.
    subscribedMax_ = &max;
    engine::Ref<OpenAdsManager> self(this);
    platform::MaxFullScreenEvents& e = max.appOpen;
    maxUnsubscribers_.push_back(
        Subscribe(e.displayed, [self](const std::string&, const platform::MaxAdInfo& info) {
            // The ad info is captured by value, as the reference given to the callback may be gone
            // when the main thread runs the lambda.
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
    // The removers are dropped even when they were not run, since they would act on a service that
    // is no longer installed.
    maxUnsubscribers_.clear();
    subscribedMax_ = nullptr;
    ForgetAdmobAd();
}

// ---------------------------------------------------------------- AdMob start-up

void OpenAdsManager::InitAdmobSDK() {
    // Only a finished initialisation is turned away here. A second request before that just raises
    // the same flag again and is filtered by admobSDKInitCallSent.
    if (AdmobSDKInitted) {
        SdkLog::LogWarning(kPlace, "There is No Ad Enabled for Admob therefore not initializing Admob SDK." +
                                       BoolText(PlaceholderReader::Instance().isAdmobEnabled) + " " +
                                       BoolText(AdmobSDKInitted));
        return;
    }
    // The SDK is not called from here: the flag records the request, and startAdmobSDKs does the
    // work.
    startAdmobSDK = true;
}

void OpenAdsManager::startAdmobSDKs() {
    SdkLog::Log(kPlace, "Call Sent to Load Admob SDK. with admobSDKInitCallSent value " +
                            BoolText(admobSDKInitCallSent));
    if (admobSDKInitCallSent) return;
    // The flag goes up before anything can throw and is not taken back in the catch, so AdMob gets
    // one attempt, even after an exception.
    admobSDKInitCallSent = true;
    Yieldra* sdk = Yieldra::Current();
    try {
        platform::IAdmob* admob = SdkServices::Get().admob;
        // Throwing sends a missing service into the same catch as an error from the SDK, so there
        // is one failure path to keep right.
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
            // The under-age tag is a definite False only with consent; without it, or without the
            // SDK object, the tag stays Unspecified.
            configuration.tagForUnderAgeOfConsent = sdk != nullptr && sdk->consentValue
                                                        ? platform::AdmobTag::False
                                                        : platform::AdmobTag::Unspecified;
            configuration.maxAdContentRating = platform::AdmobMaxAdContentRating::MA;
        }
        // The request configuration goes in before Initialize, so that the child or adult settings
        // are in force when the SDK starts.
        admob->SetRequestConfiguration(configuration);
        StartupTimeline::Record("AdMob start-up asked", "Admob");
        if (CR_AdmobInitWait.running()) StopCoroutine(CR_AdmobInitWait);
        // The wait starts before Initialize. If that call throws, admobInitFailed_ makes the
        // routine end without a second fallback.
        CR_AdmobInitWait = StartCoroutine(AdmobInitWait());
        engine::Ref<OpenAdsManager> self(this);
        admob->Initialize([self](const std::optional<platform::AdmobInitializationStatus>& status) {
            // An empty status is how a failed initialisation is told apart; its content is not
            // looked at.
            const bool success = status.has_value();
            OnMain(self, [success](OpenAdsManager& m) { m.OnAdmobInitialized(success); });
        });
    } catch (const std::exception& e) {
        admobInitFailed_ = true;
        SdkLog::LogWarning(kPlace, std::string("Exception in Initializing Google Admob SDK : ") + e.what());
        StartupTimeline::Record("AdMob initialisation failed", "Admob", e.what());
        // MAX may have been waiting for AdMob's answer before its first loads. If MAX is not up,
        // the call returns at once.
        LoadFirstForMax("Admob SDK Failed");
    }
}

void OpenAdsManager::OnAdmobInitialized(bool success) {
    // Only an earlier success blocks the answer. After a failure, a later success still gets
    // through and clears admobInitFailed_.
    if (AdmobSDKInitted) return;  // a repeated answer
    if (!success) {
        admobInitFailed_ = true;
        SdkLog::LogWarning(kPlace, "Admob Mobile Ads initialization failed.");
        StartupTimeline::Record("AdMob initialisation failed", "Admob");
        // MAX, when it is up, still gets its first loads.
        LoadFirstForMax("Admob SDK Failed");
        return;
    }
    SdkLog::Log(kPlace, "Inside Call Sent to Load Admob SDK");
    if (CR_AdmobInitWait.running()) StopCoroutine(CR_AdmobInitWait);
    AdmobSDKInitted = true;
    admobInitFailed_ = false;
    StartupTimeline::Record("AdMob initialised", "Admob");
    if (OpenAdNetwork() != kNetworkMax) ApplyLaunchRuleAfterNetworkInit();
    SdkLog::Log(kPlace, "Admob SDK Initted.");
    // The ad loads follow after a short delay, while the launch rule above has already run without
    // it.
    StartCoroutine(DelayedAdmobLoadRoutine());
}

engine::Routine OpenAdsManager::AdmobInitWait() {
    co_await engine::WaitForSecondsRealtime(kAdmobInitWaitSeconds);
    // An answer of either kind has already let MAX load. Silence sets no flag, so a late answer is
    // still taken.
    if (AdmobSDKInitted || admobInitFailed_) co_return;
    SdkLog::LogWarning(kPlace, "Admob SDK did not answer its initialization in " +
                                   SecondsText(kAdmobInitWaitSeconds) + " Secs. Going on without it.");
    StartupTimeline::Record("AdMob initialisation silent", "Admob");
    LoadFirstForMax("Admob SDK Silent");
}

engine::Routine OpenAdsManager::DelayedAdmobLoadRoutine() {
    co_await engine::WaitForSecondsRealtime(kAdmobFirstLoadDelay);
    // The state is checked again after the wait, because loading needs an SDK that is up at this
    // moment.
    if (AdmobSDKInitted) {
        SdkLog::Log(kPlace, "[ADMOB] Scheduling ad load after initialization.");
        loadIntersAndRVs("AdMob SDK Initialized");
    } else {
        SdkLog::LogWarning(kPlace, "[ADMOB] Skipping ad load: SDK not initialized properly.");
    }
}

// ---------------------------------------------------------------- first loads per network

void OpenAdsManager::loadIntersAndRVs(const std::string& callPlace) {
    // Both steps can be called at any time: each returns unless its network is up and its first
    // loads are still to be sent. MAX goes first, so it has the first claim on the shared app-open
    // load.
    LoadFirstForMax(callPlace);
    LoadFirstForAdmob(callPlace);
    // On every call: the AdMob banner's start-up work.
    const int bannerNetwork = BannerNetwork();
    if (bannerNetwork == kNetworkAdmob) {
        if (Yieldra* sdk = Yieldra::Current()) sdk->handleBannersAfterAdSDKsInit();
    } else {
        SdkLog::Log(kPlace, "Cannot Show Admob Banner Ads on SDK Init Because SimpleBanner.Network is " +
                                std::to_string(bannerNetwork) + " instead of 2");
    }
}

int OpenAdsManager::BannerNetwork() const {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> banners =
        reader.getPlceHolderObj(std::string_view(reader.SimpleBannerPlaceHolder));
    // Without a banner entry the result is 0, which ends in the log lines of the callers if it
    // matches no network.
    return banners ? banners->SimpleBanner.Network : 0;
}

void OpenAdsManager::LoadFirstForMax(const std::string& callPlace) {
    // This is reached from MAX's late answer, AdMob's failure or silence, and the common load. The
    // second flag lets only the first of them through.
    if (!MaxSDKInitted || AdLoadCallSentForMax) return;
    PlaceholderReader& reader = PlaceholderReader::Instance();
    SdkLog::Log(kPlace, "Calling LoadInters and RVs MAX from " + callPlace);
    StartupTimeline::Record("first loads", callPlace, "Max");
    if (reader.areInterMax) {
        SdkLog::Log(kPlace, "Call sent to load Max Inter");
        if (InterestitialsManager* inters = InterestitialsManager::Instance()) inters->loadInterestitials();
    }
    if (reader.areRewardedMax) {
        SdkLog::Log(kPlace, "Call sent to load Max RV");
        // The rewarded manager picks the networks itself: it asks those that are up and have no ad
        // loaded or loading. The AdMob step can therefore call it again without a second MAX
        // request.
        if (RVManager* rewarded = RVManager::Instance()) rewarded->loadRewardedVideoAds();
    }
    AdLoadCallSentForMax = true;
    const int bannerNetwork = BannerNetwork();
    if (bannerNetwork == kNetworkMax) {
        if (Yieldra* sdk = Yieldra::Current()) sdk->handleBannersAfterAdSDKsInit();
    } else {
        SdkLog::Log(kPlace, "Cannot Show Max Banner Ads on SDK Init Because SimpleBanner.Network is " +
                                std::to_string(bannerNetwork));
    }
    // The argument changes only the log level of a refusal, not the rule.
    AppOpenLoadRule(false);
}

void OpenAdsManager::LoadFirstForAdmob(const std::string& callPlace) {
    if (!AdmobSDKInitted || AdLoadCallSentForAdmob) return;
    PlaceholderReader& reader = PlaceholderReader::Instance();
    SdkLog::Log(kPlace, "Calling LoadInters and RVs Admob from " + callPlace);
    StartupTimeline::Record("first loads", callPlace, "Admob");
    if (reader.areInterAdmob) {
        SdkLog::Log(kPlace, "Call sent to load Admob Inter");
        if (InterestitialsManager* inters = InterestitialsManager::Instance()) inters->loadInterestitials();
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
    // From here on a repeated loadIntersAndRVs skips this step, and only its banner work at the
    // end is done again.
    AdLoadCallSentForAdmob = true;
    AppOpenLoadRule(true);
}

void OpenAdsManager::AppOpenLoadRule(bool admobStep) {
    // An app-open ad is loaded only on a network that is up (the other network's first loads may come
    // without it, when it failed or stayed silent).
    const bool openAdNetworkUp = OpenAdNetwork() == kNetworkMax ? MaxSDKInitted : AdmobSDKInitted;
    // Returning without raising internalLoadOpenAdCallSent leaves the load open for the other
    // network's step, which may come when the right network is up.
    if (!openAdNetworkUp) {
        SdkLog::Log(kPlace, std::string("Not Loading AppOpenAd because its network ") +
                                NetworkName(OpenAdNetwork()) + " is not initialized.");
        return;
    }
    const Yieldra* sdk = Yieldra::Current();
    const int session = sdk != nullptr ? sdk->SDKsessionNumber : 0;
    const std::optional<AdType> entry = OpenAdEntry();
    // The launch rule is tried before the resume rule. With launch session 3, resume session 2 and
    // ShowOnResume set, session 1 loads nothing, session 2 loads with false and session 3 loads
    // with true.
    if (entry && session >= entry->LaunchOpenAdSessionNumber && !internalLoadOpenAdCallSent) {
        LoadOpenAds(true);
        internalLoadOpenAdCallSent = true;
        return;
    }
    // Here a launch ad is not yet due, but one for the return from the background is, so it is
    // loaded ahead with false.
    if (entry && entry->ShowOnResume && session >= entry->ResumeOpenAdSessionNumber &&
        !internalLoadOpenAdCallSent) {
        LoadOpenAds(false);
        internalLoadOpenAdCallSent = true;
        return;
    }
    const bool resume = entry && entry->ShowOnResume;
    // These values are gathered for the log only; the same text also covers the case where an
    // earlier step has already sent the load.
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
