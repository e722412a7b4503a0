#pragma once
// Yieldra: the monetization SDK's central object and the only door game code uses into it.
//
// One Yieldra component lives in the splash scene and survives every later scene load. It owns the SDK's
// settings (build values from the SDK settings file, values from the placement document and from remote
// configuration) and its shared run-time state (session number, user type, consent, the interstitial time
// gate, banner bookkeeping, the placement each format is serving). It runs the start-up sequence from the
// splash scene to the held main-menu load:
//
//   first frame:  user-type check (3 s limit) | main menu loading, activation held | start time |
//                 local placement document | scene tracking | start values
//   after the user type is known, at the end of that frame: session count, days played, consent branch
//                 (child: no form; adult online: consent update and form, each with a 5 s fail-safe;
//                 adult offline: none),
//                 attribution start
//   any Firebase start request: Firebase initialisation 0.3 s later (FirebaseManager)
//   the hand-over to the ad start-up (OpenAdsManager), exactly once per process, from whichever scheduled
//                 call fires first; the ad start-up then activates the main menu (setMainmenuScene).
//
// Times are real (unscaled) seconds: the SDK's timers run on while the game is paused. All state is main-
// thread only; callbacks from other threads come in through MainThreadDispatcher.
//
// The facade never throws and never quits the application: a request made too early or with a missing
// configuration is logged and refused (its failure action runs, when it has one).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/store/UpdateTypes.h"
#include "sdk/analytics/AdData.h"
#include "sdk/core/Placeholders.h"

namespace platform {
class IUpdateService;
}

namespace engine {
class AsyncOperation;
class GameObject;
class Scene;
}  // namespace engine

class Yieldra : public engine::Component {
public:
    using Placeholders = ::Placeholders;

    // The one SDK object. On first use it is looked up among the loaded scene objects and marked to survive
    // scene loads; null when there is none.
    static Yieldra* Instance();
    // The registered object without a lookup (null when none); what the SDK's own parts use.
    static Yieldra* Current();

    // ---- identity and scenes
    std::string sdkVersion = "Yieldra_7.1S";
    std::string SplashSceneName;
    std::string MainMenuSceneName;
    std::string currentActiveSceneName;
    std::shared_ptr<engine::AsyncOperation> SceneSwitchasyncOperation;

    // ---- feature switches (build settings)
    bool EnableLogs = true;
    bool EnableByteBrew = false;
    bool EnableSolarEngine = true;
    std::string SolarEngineID;  // a key: never logged
    bool EnableBannerOnInit = false;
    engine::Ref<engine::GameObject> ByteBrewHelperObj;
    engine::Ref<engine::GameObject> SolarEngineObj;
    engine::Ref<engine::GameObject> OpenAdBG;
    engine::Ref<engine::GameObject> RateUsDialog;
    engine::Ref<engine::GameObject> NoInternetDialog;
    engine::Ref<engine::GameObject> RVInterObj;

    // ---- ad unit identifiers (build settings)
    std::string AdmobOpenAdID, AdmobBannerID, AdmobDoubleBannerID, AdmobMrectID, AdmobInterID, AdmobRVideoID,
        AdmobRVInterID;
    std::string MaxOpenAdID, MaxBannerUnitID, MaxDoubleBannerUnitID, MaxMrectUnitID, MaxInterestitialUnitID,
        MaxRewardedVideoUnitID;

    // ---- the placement each format request was made for (labels its analytics events)
    Placeholders Placeholder_Banner = Placeholders::Default;
    Placeholders Placeholder_BigBanner = Placeholders::Default;
    Placeholders Placeholder_RVInter = Placeholders::Default;
    Placeholders Placeholder_Inter = Placeholders::Default;
    Placeholders Placeholder_RV = Placeholders::Default;
    Placeholders Placeholder_OpenAd = Placeholders::Default;
    std::string banner_subPlaceholder = "Default";
    std::string Bigbanner_subPlaceholder = "Default";
    std::string Inter_subPlaceholder = "Default";
    std::string RV_subPlaceholder = "Default";
    std::string RVInter_subPlaceholder = "Default";

    // ---- user, session and consent
    bool UserTypeChild = false;
    bool consentValue = true;
    int SDKsessionNumber = 0;
    int UserDayPlayingTheGame = 0;
    double SDKStartTime = 0;  // UTC, Unix seconds
    bool StartFirebaseInitialization = false;
    engine::Coroutine CR_FailSafeForConsent;
    bool ConsentFailSafeApplied = false;
    // The consent form's own bounded wait: a form that never answers is given up after the same time, with
    // the consent value of an unknown status.
    engine::Coroutine CR_FailSafeForConsentForm;
    bool ConsentFormFailSafeApplied = false;
    static constexpr float kConsentFailSafeSeconds = 5.0f;

    // ---- ad timing and state shared by the formats
    double lastAdShownTime = 0;  // UTC, Unix seconds: end of the last full-screen ad
    int adTimerInter = 1;        // seconds; read through getadTimerInter
    bool ResetAdTimerOnRV = true;
    bool ShowInterInsteadOfRV = false;
    bool ShowAdmobOnMaxFailOver = false;
    bool AdShowingAtTheMoment = false;
    std::string AdFailedReason = "N.A";
    float maxWaitToShowOpenAd = 10.0f;  // seconds
    bool pauseOpenAds = false;
    bool isBannerClicked = false;
    bool mBannerExpandable = false;
    bool bannerBeingShown = false;
    bool BigbannerBeingShown = false;
    bool bannerHideCallSent = false;
    bool bigBannerHideCallSent = false;
    bool bannerCalledBeforeInit = false;
    bool OpenAdCheck_BannerBeingShown = false;
    bool OpenAdCheck_BigBannerBeingShown = false;
    platform::AdmobAdSize AdmobBannerSize = platform::AdmobAdSize::Banner();
    platform::AdmobAdSize AdmobDoubleBannerSize = platform::AdmobAdSize::Banner();
    int AdmobBannerPosition = 0;  // AdMob: 0 top, 1 bottom, 2 top left, 3 top right, 4 bottom left, ...
    int AdmobDoubleBannerPosition = 4;
    int AdmobMRECPosition = 4;
    int MaxBannerPosition = 1;  // MAX: 0 top left, 1 top centre, 2 top right, ... 6 bottom left, ...
    int MaxDoubleBannerPosition = 2;
    int MaxMRECPosition = 6;
    bool EnableAdBreak = false;
    int AdBreakTimer = 60;  // seconds
    std::function<void()> adBreakCallBack;
    bool isTestModeEnabled = false;
    bool enableFirebaseLogs = true;
    bool LogAFExtraEvents = false;
    bool EnableForceUpdate = true;
    int UserReviewLevelNo = 3;
    bool byPassCutomRateUsDialog = false;
    bool flg_openGoogleReviewDialog = false;
    // Ad events waiting for the analytics back ends (AdEventReporter), oldest first. Bounded: beyond
    // kMaxBufferedAdEvents later events are counted and reported, not kept.
    std::vector<AdData> adDataList;
    static constexpr std::size_t kMaxBufferedAdEvents = 256;

    // ---- start-up bookkeeping
    bool AdsSDKInitialized = false;  // the facade accepts show requests
    bool SDKInitCallSent = false;
    std::function<void()> SDKInitSuccessCallback;
    bool runOnce = false;
    bool logOnce = true;  // the "All Logs are Disabled" notice has not been given yet
    bool logNoInternetOnceOnly = true;
    int FocusCounter = 0;
    engine::Coroutine CR_OnResumeOpenAds;
    engine::Coroutine CR_OpenAdBackUpIfFireBaseFails;

    // ---- engine hooks
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    // ---- logging: "Yieldra: " + calling place + " : " + message
    void log(std::string_view place, std::string_view message);
    void logWarning(std::string_view place, std::string_view message);
    void logHiddenWarnings(std::string_view place, std::string_view message);

    // ---- the facade: start-up and state
    void initYieldra(int admobBannerPosition, int maxBannerPosition, bool defaultBannerAdaptive);
    void setSDKInitCallback(std::function<void()> callback);
    bool isSDKInitialized() const { return AdsSDKInitialized; }
    int getSessionNumber() const { return SDKsessionNumber; }
    void StartFirebaseInitializations();
    void ATTStatusRecieved(int status);
    void LoadSceneForMainMenu();
    void setMainmenuScene(std::string_view callingPlace);
    int CalculateDaysPlayingGame();
    bool canShowInterBecauseOfTimeCheck();
    void StartOpenAdLogic(std::string_view message);
    // Schedules the hand-over after `delay` real seconds (from `callingPlace`).
    void StartOpenAdLogic_cr(std::string callingPlace, float delay);
    // Schedules the hand-over from "FirebaseFailed" after 5 s in case Firebase never answers.
    void StartOpenAdBackUp();

    // ---- the facade: connectivity and platform
    // Online: true. Offline: logs "NoInternetConnection" once; with the no-internet check on, shows the
    // dialog, slows time to 0.1 and answers false; otherwise true.
    bool checkForNoInternetDialog();
    bool checkForInternetOnly() const;
    // Hides the dialog, gives the game back the time scale it had before the dialog slowed it, and restarts
    // the Firebase start-up 0.3 s later (the dialog's Retry once the network is back).
    void disableNoInternetDialog();
    void _ShowAndroidToastMessage(std::string_view message);

    // ---- the facade: interstitials and ad breaks (InterestitialsManager)
    // True when an interstitial is being shown: `closed` then runs once on the main thread when it is over
    // (closed, or failed to display). False when none is shown; `closed` then never runs.
    bool ShowInterestitial(Placeholders placement, std::string subPlacement, std::function<void()> closed);
    // The same with a failed action, for requests that must know a failure from a close (a rewarded request
    // served by an interstitial, the debug requests): exactly one of the two runs, once, unless the request
    // is held by the no-internet dialog or the poor-device gate, which run the failed action too.
    bool ShowInterestitialFor(Placeholders placement, std::string subPlacement, std::function<void()> closed,
                              std::function<void()> failed);
    bool isInterestitialAvailable(Placeholders placement, bool loadIfMissing);
    void setAdBreakCallBack(std::function<void()> callback, bool runOnlyOnce);
    void stopAdBreakLogic();

    // ---- the facade: rewarded formats (RVManager, AdmobRVInter)
    // Exactly one of the two actions runs, once, on the main thread: completed when the ad was watched,
    // failed for every other ending, including a request refused at once (before initYieldra, offline, a
    // poor device, a placement that is off, no ad loaded).
    void showRewardedVideoAds(Placeholders placement, std::string subPlacement,
                              std::function<void()> completed, std::function<void()> failed);
    void showRVInter(Placeholders placement, std::string subPlacement, std::function<void()> completed,
                     std::function<void()> failed);
    bool isRewardedVideoAvailable(Placeholders placement, bool loadIfMissing);
    bool isRewardedInterestitialAvailble();
    void enabelRVInterAds();

    // ---- the facade: banners (AdmobBanners, MaxBanners)
    void ShowBanner(Placeholders placement, std::string subPlacement, platform::AdmobAdSize admobSize,
                    int admobPosition, int maxPosition, bool expandable);
    void showBigBanner(Placeholders placement, std::string subPlacement, int admobPosition, int maxPosition);
    void showSecondBanner(platform::AdmobAdSize admobSize, int admobPosition, int maxPosition);
    void hideBanner();
    void hideBigBanner();
    void hideSecondBanner();
    bool canShowDoubleBanners();
    void handleBannersAfterAdSDKsInit();

    // ---- the ad-event buffer (YieldraAdBuffer.cpp)
    // Keeps one event until the back ends are ready and makes sure a flush follows as soon as they are.
    void setBufferDataObjs(AdData data);
    // Sends every buffered event, in order, exactly once, and empties the buffer.
    void pushBufferData();
    // Flushes `delay` real seconds from now, or as soon as the back ends are ready after that.
    void CallPushBufferDataAfterDelay(float delay);

    // ---- the facade: app-open ads (OpenAdsManager)
    void pauseOpenAdsTemporarily();
    void enableOpenAdsWhichWereTemporarilyPaused(float delay);
    bool isOpenAdsPaused() const { return pauseOpenAds; }
    bool getIfOpenAdsArePaused() const { return pauseOpenAds; }
    bool getShowMultipleOpenAds();
    void showOpenAdBG(std::string_view callingPlace, bool show);

    // ---- the facade: analytics and remote configuration (FirebaseManager)
    void logEvent(const std::string& eventName);
    void logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                          const std::string& parameterValue);
    void logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                       int parameterValue);
    void logLevelProgression(int levelStatus, int levelType, int levelNumber, int levelFailReason);
    void logPowerUpUsage(int powerUpNameStandardized, const std::string& powerUpNameAsPerGame);
    void LogGameStartTimeOfTheDay();
    void LogException(const std::string& exception, const std::string& message);
    long long getRemoteLong(const std::string& key, long long defaultValue);
    bool getRemoteValuebool(const std::string& key, bool defaultValue);
    double getValueDouble(const std::string& key, double defaultValue);
    std::string getValueString(const std::string& key, const std::string& defaultValue);
    void setFirebaseRemoteFuntionsForGameLogic(std::function<void()> defaultsHook,
                                               std::function<void()> valuesHook);
    void setByteFuntionsForGameLogic(std::function<void()> hook);
    void InitializeAppsFlyer();
    void InitializeByteBrew();

    // ---- the facade: review and update (GooglePlayReviewManager)
    bool ShowRateUsDialog(int currentGameLevel);
    void openReviewDialogByGoogle();
    void setUserReviewValue(int value);
    int getUserReviewValue();
    // The flexible in-app update (src/sdk/store/YieldraAppUpdate.cpp): check, start, complete. One flow at a
    // time; every store error ends it with a warning that names the error, and nothing retries.
    void startCheckingForAnUpdate();
    engine::Routine CheckForUpdate();
    engine::Routine StartFlexibleUpdate();
    engine::Routine CompleteFlexibleUpdate();
    platform::IUpdateService* appUpdateManager = nullptr;  // the store's update service, once a check started
    std::optional<platform::AppUpdateInfo> appUpdateInfoResult;
    platform::AppUpdateOptions appUpdateOptions;
    engine::Coroutine CR_CheckForUpdate;

    // ---- accessors with rules of their own
    int getadTimerInter() const { return adTimerInter == 0 ? 1 : adTimerInter; }
    void setadTimerInter(int seconds) { adTimerInter = seconds; }
    bool getEnableNoInternetCheck();
    void setEnableNoInternetCheck(bool enabled);
    void setBannerExpandable(bool expandable) { mBannerExpandable = expandable; }
    bool getBannerExpandableInternalOnly() const { return mBannerExpandable; }

    // ---- plain accessors: read or write the field and nothing else
#define YIELDRA_ACCESSORS(Type, field) \
    Type get##field() const {          \
        return field;                  \
    }                                  \
    void set##field(Type value) {      \
        field = std::move(value);      \
    }
    YIELDRA_ACCESSORS(std::string, sdkVersion)
    YIELDRA_ACCESSORS(std::string, SplashSceneName)
    YIELDRA_ACCESSORS(std::string, MainMenuSceneName)
    YIELDRA_ACCESSORS(std::string, currentActiveSceneName)
    YIELDRA_ACCESSORS(bool, EnableLogs)
    YIELDRA_ACCESSORS(bool, EnableByteBrew)
    YIELDRA_ACCESSORS(bool, EnableSolarEngine)
    YIELDRA_ACCESSORS(bool, EnableBannerOnInit)
    YIELDRA_ACCESSORS(Placeholders, Placeholder_Banner)
    YIELDRA_ACCESSORS(Placeholders, Placeholder_BigBanner)
    YIELDRA_ACCESSORS(Placeholders, Placeholder_RVInter)
    YIELDRA_ACCESSORS(Placeholders, Placeholder_Inter)
    YIELDRA_ACCESSORS(Placeholders, Placeholder_RV)
    YIELDRA_ACCESSORS(Placeholders, Placeholder_OpenAd)
    YIELDRA_ACCESSORS(std::string, banner_subPlaceholder)
    YIELDRA_ACCESSORS(std::string, Bigbanner_subPlaceholder)
    YIELDRA_ACCESSORS(std::string, Inter_subPlaceholder)
    YIELDRA_ACCESSORS(std::string, RV_subPlaceholder)
    YIELDRA_ACCESSORS(std::string, RVInter_subPlaceholder)
    YIELDRA_ACCESSORS(bool, UserTypeChild)
    YIELDRA_ACCESSORS(bool, consentValue)
    YIELDRA_ACCESSORS(int, SDKsessionNumber)
    YIELDRA_ACCESSORS(int, UserDayPlayingTheGame)
    YIELDRA_ACCESSORS(double, SDKStartTime)
    YIELDRA_ACCESSORS(bool, StartFirebaseInitialization)
    YIELDRA_ACCESSORS(bool, ConsentFailSafeApplied)
    YIELDRA_ACCESSORS(double, lastAdShownTime)
    YIELDRA_ACCESSORS(bool, ResetAdTimerOnRV)
    YIELDRA_ACCESSORS(bool, ShowInterInsteadOfRV)
    YIELDRA_ACCESSORS(bool, ShowAdmobOnMaxFailOver)
    YIELDRA_ACCESSORS(bool, AdShowingAtTheMoment)
    YIELDRA_ACCESSORS(std::string, AdFailedReason)
    YIELDRA_ACCESSORS(float, maxWaitToShowOpenAd)
    YIELDRA_ACCESSORS(bool, pauseOpenAds)
    YIELDRA_ACCESSORS(bool, isBannerClicked)
    YIELDRA_ACCESSORS(bool, bannerBeingShown)
    YIELDRA_ACCESSORS(bool, BigbannerBeingShown)
    YIELDRA_ACCESSORS(bool, bannerHideCallSent)
    YIELDRA_ACCESSORS(bool, bigBannerHideCallSent)
    YIELDRA_ACCESSORS(bool, bannerCalledBeforeInit)
    YIELDRA_ACCESSORS(bool, OpenAdCheck_BannerBeingShown)
    YIELDRA_ACCESSORS(bool, OpenAdCheck_BigBannerBeingShown)
    YIELDRA_ACCESSORS(platform::AdmobAdSize, AdmobBannerSize)
    YIELDRA_ACCESSORS(platform::AdmobAdSize, AdmobDoubleBannerSize)
    YIELDRA_ACCESSORS(int, AdmobBannerPosition)
    YIELDRA_ACCESSORS(int, AdmobDoubleBannerPosition)
    YIELDRA_ACCESSORS(int, AdmobMRECPosition)
    YIELDRA_ACCESSORS(int, MaxBannerPosition)
    YIELDRA_ACCESSORS(int, MaxDoubleBannerPosition)
    YIELDRA_ACCESSORS(int, MaxMRECPosition)
    YIELDRA_ACCESSORS(bool, EnableAdBreak)
    YIELDRA_ACCESSORS(int, AdBreakTimer)
    YIELDRA_ACCESSORS(bool, isTestModeEnabled)
    YIELDRA_ACCESSORS(bool, enableFirebaseLogs)
    YIELDRA_ACCESSORS(bool, LogAFExtraEvents)
    YIELDRA_ACCESSORS(bool, EnableForceUpdate)
    YIELDRA_ACCESSORS(int, UserReviewLevelNo)
    YIELDRA_ACCESSORS(bool, byPassCutomRateUsDialog)
    YIELDRA_ACCESSORS(bool, flg_openGoogleReviewDialog)
    YIELDRA_ACCESSORS(bool, AdsSDKInitialized)
    YIELDRA_ACCESSORS(bool, SDKInitCallSent)
    YIELDRA_ACCESSORS(bool, runOnce)
    YIELDRA_ACCESSORS(bool, logOnce)
    YIELDRA_ACCESSORS(bool, logNoInternetOnceOnly)
    YIELDRA_ACCESSORS(int, FocusCounter)
#undef YIELDRA_ACCESSORS

    // Current UTC time in Unix seconds with the fraction, from the device's wall clock.
    static double UtcNowSeconds();

private:
    engine::Routine CheckUserTypeAndInitializeEverything();
    engine::Routine startSDK();
    engine::Routine FailSafeForConsent();
    engine::Routine FailSafeForConsentForm();
    engine::Routine startFirebaseWithDealy(bool wasInternetOff);
    engine::Routine HandOverAfter(std::string callingPlace, float delay, bool isBackUp);
    engine::Routine OnResumeOpenAds();
    engine::Routine pauseOpenAdTemp(float delay);
    engine::Routine AdBreakLoop(bool runOnlyOnce);
    engine::Routine PushBufferDataAfterDelay(float delay);
    engine::Routine FlushAdEventsWhenReady();

    void RequestConsent();
    void OnConsentInfoUpdated(bool hasError, std::string errorMessage);
    void OnConsentFormDone(bool hasError, std::string errorMessage);
    void SetStartValues();
    void OnSceneLoaded(engine::Scene& scene);
    void HandleFocusGained();
    bool RefuseBeforeInit(std::string_view request, const std::function<void()>& failed);

    static engine::Ref<Yieldra> instance_;
    bool duplicate_ = false;
    bool consentAnswered_ = false;
    bool consentFormAnswered_ = false;
    bool noInternetDialogUp_ = false;
    float timeScaleBeforeNoInternetDialog_ = 1.0f;
    int sceneListener_ = 0;
    engine::Coroutine pauseRelease_;
    engine::Coroutine adBreakTimer_;
    bool adBreakEverStarted_ = false;
    std::function<void()> byteBrewHook_;  // kept for the ByteBrew bridge until it exists
    bool byteBrewHookPassed_ = false;
    engine::Coroutine adEventFlush_;   // waits for the back ends, then flushes the buffer
    std::size_t adEventsDropped_ = 0;  // events not kept because the buffer was full
    bool adBufferFullReported_ = false;
};
