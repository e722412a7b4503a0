#pragma once
// OpenAdsManager: the second half of the SDK's start-up and the app-open ad format.
//
// Start-up. The SDK object hands over exactly once per process (the StartOpenAdLogic request flag), after
// Firebase and remote configuration have finished or failed. From there this manager
//   - starts the configured ad networks: MAX first (skipped for a child user), then AdMob, which is told to
//     raise its events on the main thread before it is initialised; each network at most once per process.
//     AdMob starts without MAX when MAX has not answered within kMaxInitWaitSeconds, and MAX's first loads
//     go without AdMob when AdMob failed or has not answered within kAdmobInitWaitSeconds;
//   - issues the first interstitial, rewarded and banner loads of the other formats once per network that
//     initialised, whatever the other network does (one failing or silent never starves the other);
//   - loads and shows the launch app-open ad when it is due (FirebaseManager's session rule);
//   - activates the main menu exactly once (Yieldra::setMainmenuScene), with the calling place that says why:
//       the launch ad closed, failed to load or to show, or was not ready: that event's own calling place;
//       no launch ad due and a network finished initialising: "DelayedLoadMenu", 0.3 s later;
//       no launch ad due and no network answered in 5 s: "Time Over for SDKs Init." (place "Default");
//       the longest wait (Yieldra::maxWaitToShowOpenAd seconds) ran out: "MaxWaitToSwitchScenes", and a
//         launch ad that loads later is not shown;
//       offline at the hand-over: "FailSafeAppOpenAd" at once;
//       poor device (the SDK-wide gate closed) with the launch ad due: "QualityPoor";
//     and logs the "SDKStartTime" event (whole seconds since the SDK started) once per process.
// After start-up it serves app-open ads on return from background (checkForOpenAdsOnStateChanged, asked by
// the SDK object), optionally keeps one preloaded, and hides the standard and big banners while an app-open
// ad is on screen, bringing them back afterwards.
//
// The app-open cover (Yieldra::OpenAdBG, guarded by an OpenAdBG component) is shown just before an app-open
// ad is shown and hidden on every path that ends, fails or skips that ad; the cover's own guard takes it
// down should an ad never come.
//
// Waits count real (unscaled) seconds. Threads: everything here runs on the main thread. Network answers
// and events may arrive on other threads (MAX always does); every one is carried to the main thread through
// MainThreadDispatcher. MAX's hidden event only raises the OpenAdsClosed request, which the per-frame
// handler consumes.
//
// One instance lives in the splash scene: the first one created becomes Instance, a later one destroys its
// own object. Missing services are treated as networks that fail at once. Nothing here throws to callers.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "sdk/analytics/AnalyticsEnums.h"

namespace platform {
class IAdmobFullScreenAd;
class IMaxSdk;
struct AdmobAdError;
struct AdmobAdValue;
struct MaxAdInfo;
struct MaxErrorInfo;
}  // namespace platform

struct AdType;

class OpenAdsManager : public engine::Component {
public:
    // Calling place of this manager's SDK log lines.
    static constexpr std::string_view kPlace = "OpenAdsManager";
    // Waits, in real seconds.
    static constexpr float kNoAdWaitSeconds = 5.0f;       // no launch ad due: longest time to the main menu
    static constexpr float kDelayedMenuSeconds = 0.3f;    // a network is up and no launch ad is due
    static constexpr float kAdmobFirstLoadDelay = 0.3f;   // AdMob is up: first loads of the other formats
    static constexpr float kMaxInitWaitSeconds = 5.0f;    // MAX silent this long: AdMob starts without it
    static constexpr float kAdmobInitWaitSeconds = 5.0f;  // AdMob silent this long: MAX loads without it
    static constexpr float kShowDelaySeconds = 0.5f;      // cover up, then the network shows the ad
    // Preloads after failures (or MAX closes) before a successful load resets the counter: counter <= this.
    static constexpr int kMaxPreloadCounter = 2;
    // A shown ad that has not reported back within this time no longer counts as in progress.
    static constexpr double kShowAnswerGraceSeconds = 2.0;
    // A focus return this soon after an app-open ad ended is that ad giving the focus back, not the user
    // coming back from the background: it never brings another app-open ad.
    static constexpr double kOwnFocusReturnSeconds = 2.0;

    static OpenAdsManager* Instance();

    // ---- request flags consumed by the per-frame handler (main thread, except OpenAdsClosed)
    bool StartOpenAdLogic = false;  // from the start-up: begin the ad start-up (set exactly once)
    bool InitSDKManually = false;   // from remote configuration after the no-internet dialog
    bool startAdmobSDK = false;     // start AdMob on the next frame
    bool shouldSetMainMenu = false;
    bool ShowOpenAd = false;
    bool loadOpenAdsForPreloading = false;
    std::atomic<bool> OpenAdsClosed{false};  // MAX's hidden event; any thread may set it
    bool showBanner = false;
    bool showBigBanner = false;

    // ---- state
    bool AdmobSDKInitted = false;
    bool MaxSDKInitted = false;
    bool admobSDKInitCallSent = false;
    bool AdLoadCallSentForMax = false;
    bool AdLoadCallSentForAdmob = false;
    bool internalLoadOpenAdCallSent = false;
    std::string menuCallingPlace = "Default";
    bool mainMenuSet = false;
    bool isStartOpenAd = false;                               // the app-open ad being loaded is the launch ad
    bool isShowingOpenAd = false;                             // an app-open ad is on screen
    bool isOpenAdLoading = false;                             // an AdMob app-open load is in flight
    std::shared_ptr<platform::IAdmobFullScreenAd> appOpenAd;  // the loaded AdMob app-open ad
    bool TimerOverForOpenAdToShow = false;   // the launch wait ran out: the next show request is dropped
    bool preLoadOpenAd = false;              // from the configuration
    bool ShowInterestitialOnResume = false;  // from the configuration
    int OpenAdFailedCounter = 0;
    int OpenAdsDelayTimer = 30;  // seconds since the last full-screen ad before a resume app-open ad
    bool logOnce = false;        // the "SDKStartTime" event has been logged
    engine::Coroutine CR_MaxWaitToSwitchScenes;
    engine::Coroutine CR_WaitForSDKsWhenNoOpenAds;
    engine::Coroutine CR_DelayedLoadMenu;
    engine::Coroutine CR_MaxInitWait;
    engine::Coroutine CR_AdmobInitWait;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- operations
    // Asked by the SDK object when the app regains focus: try a resume app-open ad behind its gates.
    void checkForOpenAdsOnStateChanged(bool focus);
    // The resume gate: enough time since the last full-screen ad, app-open ads not paused, session reached.
    bool shouldShowOpenAdOnAppStateChanged();
    void LoadOpenAds(bool isStartUpOpenAd);
    void showOpenAds();
    // First loads of the other formats, once per initialised network; banner work on every call.
    void loadIntersAndRVs(const std::string& callPlace);
    void InitMaxSDK(const std::string& callingPlace);
    void InitAdmobSDK();
    void startAdmobSDKs();
    void setOpenAdsDelayTimer(int seconds) { OpenAdsDelayTimer = seconds; }

    // True while an app-open ad is being loaded, waits to be shown, is being shown or is on screen: what
    // may legitimately keep the cover up.
    bool IsOpenAdInProgress() const;

private:
    engine::Routine MaxWaitToSwitchScenes();
    engine::Routine WaitForSDKsInCaseOfNoOpenAds();
    engine::Routine DelayedLoadMenu();
    engine::Routine DelayedAdmobLoadRoutine();
    engine::Routine MaxInitWait();
    engine::Routine AdmobInitWait();
    // The first loads of one network, once (the halves of loadIntersAndRVs); nothing before it is up.
    void LoadFirstForMax(const std::string& callPlace);
    void LoadFirstForAdmob(const std::string& callPlace);
    int BannerNetwork() const;
    engine::Routine ShowOpenAd_CR(int network);

    // network answers, on the main thread
    void OnMaxSdkInitialized(bool success);
    void OnAdmobInitialized(bool success);
    void OnMaxOpenAdLoaded();
    void OnMaxOpenAdLoadFailed(const platform::MaxErrorInfo& error);
    void OnMaxOpenAdDisplayed(const platform::MaxAdInfo& info);
    void OnMaxOpenAdDisplayFailed(const platform::MaxErrorInfo& error);
    void OnMaxOpenAdClicked(const platform::MaxAdInfo& info);
    void OnMaxOpenAdRevenuePaid(const platform::MaxAdInfo& info);
    void HandleMaxOpenAdClosed();
    void OnAdmobOpenAdLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad);
    void OnAdmobOpenAdLoadFailed(int code, const std::string& message);
    void OnAdmobOpenAdOpened();
    void OnAdmobOpenAdClosed();
    void OnAdmobOpenAdFailedToShow(const platform::AdmobAdError& error);
    void OnAdmobOpenAdClicked();
    void OnAdmobOpenAdPaid(const platform::AdmobAdValue& value);

    void SubscribeMaxAppOpenEvents(platform::IMaxSdk& max);
    void SubscribeAdmobAdEvents();
    void ForgetAdmobAd();
    void UnsubscribeAll();

    // A loaded (or already ready) app-open ad: the launch ad and, without preloading, any other is shown.
    void OnOpenAdReady();
    void ApplyLaunchRuleAfterNetworkInit();
    void AppOpenLoadRule(bool admobStep);
    void RequestMainMenu(std::string_view callingPlace);
    void StopLongestWait();
    void StartDelayedMenu();
    void LogSdkStartTimeOnce();
    void HideBannersForOpenAd(bool logStatus);
    void BringBannersBack();
    void SetCover(bool show);
    void RequestPreloadAfterFailure();
    // The delayed show failed or was skipped: nothing will show, so the cover and banners are restored.
    void AbandonShow(std::string_view why);
    void ReportAdEvent(AdStatus status, std::string_view network);

    bool InSplashScene() const;
    bool LaunchAdDue();
    std::optional<AdType> OpenAdEntry() const;
    int OpenAdNetwork() const;
    std::string OpenAdUnit(bool max) const;

    static engine::Ref<OpenAdsManager> instance_;
    bool duplicate_ = false;

    bool maxInitRequested_ = false;  // MAX was asked to initialise and has not answered yet
    bool maxInitFailed_ = false;     // MAX answered with a failed initialisation (or is missing)
    bool admobInitFailed_ = false;
    bool maxLoadInFlight_ = false;     // a MAX app-open load is in flight
    bool showPending_ = false;         // a delayed show is scheduled
    double showAskedAt_ = -1.0;        // real time the network was last asked to show (< 0: never)
    double lastOpenAdEndedAt_ = -1.0;  // real time an app-open ad last closed or failed to show

    // Subscriptions on the network objects as removers, run when this manager goes (MAX's only while the
    // MAX service that carries them is still installed) or when the AdMob ad is dropped.
    platform::IMaxSdk* subscribedMax_ = nullptr;
    bool maxInitSubscribed_ = false;
    bool maxAdEventsSubscribed_ = false;
    std::vector<std::function<void()>> maxUnsubscribers_;
    std::vector<std::function<void()>> admobAdUnsubscribers_;
};
