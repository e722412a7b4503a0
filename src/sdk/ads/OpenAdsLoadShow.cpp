// OpenAdsManager: loading and showing app-open ads (the file index is in OpenAdsManager.cpp).
#include "sdk/ads/OpenAdsManager.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/IAdmob.h"
#include "platform/ads/IAdmobFullScreenAd.h"
#include "platform/ads/IMaxSdk.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/analytics/AnalyticsValue.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/AdType.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/StartupTimeline.h"
#include "sdk/core/Yieldra.h"

using namespace ads_detail;

namespace {

constexpr const char* kPreloadLine = "OpenAd Pre Loading is Enabled, Loading OpenAd";
constexpr platform::MaxFullScreenFormat kMaxAppOpen = platform::MaxFullScreenFormat::AppOpen;

}  // namespace

// ---------------------------------------------------------------- loading

void OpenAdsManager::LoadOpenAds(bool isStartUpOpenAd) {
    SdkLog::Log(kPlace, "LOADING AppOpenAds");
    // Set before every early return below, because OnOpenAdReady reads this mark when an ad
    // becomes ready, not when it was asked for. A request that finds an AdMob load already in
    // flight therefore still changes how that load's ad is treated.
    isStartOpenAd = isStartUpOpenAd;
    if (FirebaseManager::Instance().isQualityPoor()) {  // writes "Device Quality Poor : SDK Working Stopped."
        // No load starts on this path, so no ad event will ever ask for the main menu. A launch
        // request has to ask for it here or the start-up would have to wait for another path to do
        // so.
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
            // A missing service goes through the ordinary failure handler, so the cover, the main
            // menu and the preload retry are handled as for a real load error. Code -1 is this
            // manager's own.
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
        // Raised before LoadAd so that the answer finds it set and clears it. IsOpenAdInProgress
        // reads it, as MAX has no counterpart to isOpenAdLoading here.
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
        // With a show pending or an ad on screen the ready ad is already taken, and raising
        // ShowOpenAd again would only ask for a second show of it.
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
    // The callback may run on another thread and after this call has returned, so it holds a Ref
    // and touches no member itself. OnMain hands the manager to the handler on the main thread.
    engine::Ref<OpenAdsManager> self(this);
    admob->Load(platform::AdmobFullScreenFormat::AppOpen, OpenAdUnit(false), request,
                [self](std::shared_ptr<platform::IAdmobFullScreenAd> ad,
                       const std::optional<platform::AdmobAdError>& error) {
                    // Only an ad without an error counts as loaded. An ad that comes with an error
                    // is treated as a failure, and an answer with neither becomes code 0 with "no
                    // ad".
                    if (ad && !error) {
                        OnMain(self, [ad](OpenAdsManager& m) { m.OnAdmobOpenAdLoaded(ad); });
                        return;
                    }
                    // Code and message are copied out because error is a reference that is valid
                    // only during the callback, while the handler may run later.
                    const int code = error ? error->code : 0;
                    const std::string message = error ? error->message : "no ad";
                    OnMain(self,
                           [code, message](OpenAdsManager& m) { m.OnAdmobOpenAdLoadFailed(code, message); });
                });
    SdkLog::Log(kPlace, "Loading Admob AppOpenAd!");
}

// Decides whether a ready ad is shown at once. A launch ad is shown whatever the preload setting;
// another ad is shown only when preLoadOpenAd is off, and otherwise stays loaded until something
// asks for it. Nothing is shown from here: ShowOpenAd is a request that Update turns into a
// showOpenAds call.
void OpenAdsManager::OnOpenAdReady() {
    if (isStartOpenAd) {
        isStartOpenAd = false;
        ShowOpenAd = true;
    } else if (!preLoadOpenAd) {
        ShowOpenAd = true;
    }
    // A ready ad ends the run of failures, which gives RequestPreloadAfterFailure its full number
    // of attempts again.
    OpenAdFailedCounter = 0;
}

void OpenAdsManager::OnMaxOpenAdLoaded() {
    maxLoadInFlight_ = false;
    StartupTimeline::Record("app-open ad loaded", "Max");
    AdEventReporter::NoteLoadState(AdFormats::OpenAd, AdData::kMax, AdEventReporter::LoadState::Loaded);
    OnOpenAdReady();
}

// Ends a MAX load that brought no ad. In the splash scene it must ask for the main menu, since no
// close event will follow to do it. Update sets the menu only once, guarded by mainMenuSet.
void OpenAdsManager::OnMaxOpenAdLoadFailed(const platform::MaxErrorInfo& error) {
    maxLoadInFlight_ = false;
    isStartOpenAd = false;
    SdkLog::LogWarning(
        kPlace, "Failed to load the open ad. (reason: " + std::to_string(error.code) + ") " + error.message);
    StartupTimeline::Record("app-open ad load failed", "Max", error.message);
    AdEventReporter::NoteLoadState(AdFormats::OpenAd, AdData::kMax, AdEventReporter::LoadState::Failed);
    SetCover(false);
    if (InSplashScene()) {
        RequestMainMenu("onOpenAdFailed");
        StopLongestWait();
    }
    RequestPreloadAfterFailure();
}

void OpenAdsManager::OnAdmobOpenAdLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad) {
    isOpenAdLoading = false;
    // Read while the local pointer still owns the ad; it is moved into appOpenAd below and is
    // empty after that.
    std::optional<platform::AdmobResponseInfo> response = ad->GetResponseInfo();
    SdkLog::Log(kPlace, "Admob AppOpenAd loaded with response : " +
                            (response ? response->ToString() : std::string()));
    // The previous ad must go before the new one is stored. Its removers act on its events, so
    // replacing the pointer first could release the old ad with those removers still waiting to
    // run.
    ForgetAdmobAd();
    appOpenAd = std::move(ad);
    SubscribeAdmobAdEvents();
    StartupTimeline::Record("app-open ad loaded", "Admob");
    AdEventReporter::NoteLoadState(AdFormats::OpenAd, AdData::kAdmob, AdEventReporter::LoadState::Loaded);
    OnOpenAdReady();
}

// Handles a network error, an answer with neither ad nor error (code 0) and a missing service
// (code -1, called directly by LoadOpenAds). Clearing isOpenAdLoading is what lets the next
// LoadOpenAds call get past its in-flight check.
void OpenAdsManager::OnAdmobOpenAdLoadFailed(int code, const std::string& message) {
    isOpenAdLoading = false;
    isStartOpenAd = false;
    SdkLog::LogWarning(kPlace, "Failed to load AppOpenAd. (reason: " + std::to_string(code) + ") " + message);
    StartupTimeline::Record("app-open ad load failed", "Admob", message);
    AdEventReporter::NoteLoadState(AdFormats::OpenAd, AdData::kAdmob, AdEventReporter::LoadState::Failed);
    SetCover(false);
    if (InSplashScene()) {
        RequestMainMenu("openAdLoadCallbackFailed");
        StopLongestWait();
    }
}

// Limits retries. With kMaxPreloadCounter at 2, calls at counter 0, 1 and 2 each request a load
// and leave it at 1, 2 and 3; at 3 the call returns until OnOpenAdReady resets the counter. It
// only raises a flag for Update, so a load that fails inside LoadOpenAds does not call LoadOpenAds
// again from within itself.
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
        // The mark drops one show request and is used up by it, so a later request, such as one on
        // return from background, goes through.
        TimerOverForOpenAdToShow = false;
        SetCover(false);  // the ad stays loaded, but nothing shows now
        return;
    }
    if (FirebaseManager::Instance().isQualityPoor()) {
        SetCover(false);
        return;
    }
    Yieldra* sdk = Yieldra::Current();
    // Without the SDK object there is no cover to take down either, since SetCover works through
    // the same object.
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
            // The cover is left alone here, because the show that is pending or running still
            // needs it.
            if (isShowingOpenAd || showPending_) {
                SdkLog::Log(kPlace, "AppOpenAd Not Available, Already Showing. Returning.");
                return;
            }
            ReportAdEvent(AdStatus::AdRequest, AdData::kMax);
            HideBannersForOpenAd(false);
            SetCover(true);
            AdEventReporter::ShowRequested(AdFormats::OpenAd, sdk->Placeholder_OpenAd, "OpenAds",
                                           AdData::kMax);
            // Set before the coroutine starts, so that further requests are refused during its
            // delay and IsOpenAdInProgress already counts this show.
            showPending_ = true;
            StartCoroutine(ShowOpenAd_CR(kNetworkMax));
            return;
        }
    } else {
        ReportAdEvent(AdStatus::AdRequest, AdData::kAdmob);
        if (isShowingOpenAd || showPending_) {
            SdkLog::Log(kPlace, "AppOpenAd Not Available, Already Showing. Returning.");
            return;
        }
        if (appOpenAd && appOpenAd->CanShowAd()) {
            SetCover(true);
            HideBannersForOpenAd(true);
            AdEventReporter::ShowRequested(AdFormats::OpenAd, sdk->Placeholder_OpenAd, "OpenAds",
                                           AdData::kAdmob);
            showPending_ = true;
            StartCoroutine(ShowOpenAd_CR(kNetworkAdmob));
            return;
        }
        SetCover(false);
        SdkLog::LogWarning(kPlace, "AppOpenAd is not ready yet.");
    }
    // Reached only when no ad was ready, as the paths that scheduled a show or found one under way
    // have returned. The load is not a launch load, so with preloading on its ad is kept rather
    // than shown.
    if (preLoadOpenAd) LoadOpenAds(false);
}

// Second half of showOpenAds, after the cover has had kShowDelaySeconds on screen. The wait uses
// real time, so a paused game (time scale 0) does not hold it up. The service and the ad are
// looked up again afterwards, because either may have gone during the wait.
engine::Routine OpenAdsManager::ShowOpenAd_CR(int network) {
    co_await engine::WaitForSecondsRealtime(kShowDelaySeconds);
    showPending_ = false;
    try {
        if (network == kNetworkMax) {
            platform::IMaxSdk* max = SdkServices::Get().max;
            if (max == nullptr) throw std::runtime_error(": the MAX service is not available");
            // Noted before the call, so that an event that answers it resets the time to -1
            // afterwards and is not overwritten. From here the grace period in IsOpenAdInProgress
            // takes over from showPending_.
            showAskedAt_ = engine::Time::Realtime();
            max->ShowAd(kMaxAppOpen, OpenAdUnit(true));
        } else {
            if (!appOpenAd) throw std::runtime_error(": the AdMob app-open ad is gone");
            showAskedAt_ = engine::Time::Realtime();
            appOpenAd->Show();
        }
        StartupTimeline::Record("app-open ad show", NetworkName(network));
    } catch (const std::exception& e) {
        // No answer is coming, so the grace period must not keep this show counted as in progress.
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
    // Covers the gap between asking the network and its first event. Asked at 100.0 s with no
    // answer, this is true at 101.9 s and false from 102.0 s, so a silent network cannot hold the
    // state for ever.
    return showAskedAt_ >= 0.0 && engine::Time::Realtime() - showAskedAt_ < kShowAnswerGraceSeconds;
}

// Remembers which banners were up, then hides them. The marks are set but never cleared here, so
// calling it again while the banners are hidden does not lose them. logStatus affects only the log
// lines.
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

// Asks only for banners that HideBannersForOpenAd marked, so one that was off before the ad stays
// off. Each mark is cleared as it is used, which makes a repeated call do nothing. Update does the
// actual showing, using the placement stored in the SDK object.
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
    // In the splash scene the cover stays up behind the ad until the close or failure handler
    // takes it down.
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
    // A failed show counts as an ended ad too: kOwnFocusReturnSeconds is measured from this time,
    // so the focus coming back is not taken for the user's return.
    lastOpenAdEndedAt_ = engine::Time::Realtime();
    BringBannersBack();
    if (InSplashScene()) {
        RequestMainMenu("HandleAdFailedToPresentFullScreenContent");
        StopLongestWait();
    }
    SetCover(false);
}

// Runs from Update once OpenAdsClosed is set, not from the hidden event itself, which may arrive
// on another thread. The preload request at the end shares its counter with the failures.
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
    const Yieldra* sdk = Yieldra::Current();
    AdEventReporter::Max(AdStatus::AdClick, AdFormats::OpenAd,
                         sdk != nullptr ? sdk->Placeholder_OpenAd : Placeholders::Default, "OpenAd", info);
}

void OpenAdsManager::OnMaxOpenAdRevenuePaid(const platform::MaxAdInfo& info) {
    // The "ad_impression" event, AdPaid and the attribution service's revenue; held back until the analytics
    // back ends are ready.
    const Yieldra* sdk = Yieldra::Current();
    AdEventReporter::Max(AdStatus::AdPaid, AdFormats::OpenAd,
                         sdk != nullptr ? sdk->Placeholder_OpenAd : Placeholders::Default, "OpenAd", info);
}

// ---------------------------------------------------------------- AdMob app-open events

void OpenAdsManager::SubscribeAdmobAdEvents() {
    // Each handler is carried to the main thread by OnMain, and each subscription leaves a remover
    // in admobAdUnsubscribers_. Event arguments are captured by value, since the references end
    // with the event.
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

// The removers run while the ad still exists, and the list is emptied so that none runs twice.
// With no ad and no removers it does nothing.
void OpenAdsManager::ForgetAdmobAd() {
    for (auto& remove : admobAdUnsubscribers_) remove();
    admobAdUnsubscribers_.clear();
    appOpenAd.reset();
}

// Leaves the cover as it is; for AdMob the close or failure handler takes it down.
void OpenAdsManager::OnAdmobOpenAdOpened() {
    isShowingOpenAd = true;
    showAskedAt_ = -1.0;
    StartupTimeline::Record("app-open ad on screen", "Admob");
    SdkLog::Log(kPlace, "Displayed AppOpenAd with Network AB");
}

void OpenAdsManager::OnAdmobOpenAdClicked() {
    SdkLog::Log(kPlace, "AppOpenAd was clicked.");
    ReportAdEvent(AdStatus::AdClick, AdData::kAdmob);
}

void OpenAdsManager::OnAdmobOpenAdPaid(const platform::AdmobAdValue& value) {
    const Yieldra* sdk = Yieldra::Current();
    AdEventReporter::Admob(AdStatus::AdPaid, AdFormats::OpenAd,
                           sdk != nullptr ? sdk->Placeholder_OpenAd : Placeholders::Default, "OpenAd", value);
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
        // Replaces the time stored above. With a gap of 30 s and a close at 1000, the stored time
        // is 970, so the gap already counts as elapsed; outside the splash scene it stays 1000 and
        // the full gap applies.
        if (sdk != nullptr) sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - sdk->getadTimerInter();
    }
    // The shown ad is dropped before the preload request is served, so LoadOpenAds finds no old ad
    // and starts a new load. Unlike RequestPreloadAfterFailure, this request neither checks nor
    // raises the failure counter.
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

// ---------------------------------------------------------------- ad events

// A request or click event of the app-open ad, for the placement it serves (AdEventReporter buffers it
// while the analytics back ends are starting).
void OpenAdsManager::ReportAdEvent(AdStatus status, std::string_view network) {
    const Yieldra* sdk = Yieldra::Current();
    const Placeholders placement = sdk != nullptr ? sdk->Placeholder_OpenAd : Placeholders::Default;
    // Any network name other than kMax is reported as AdMob.
    if (network == AdData::kMax) {
        AdEventReporter::Max(status, AdFormats::OpenAd, placement, "OpenAd");
    } else {
        AdEventReporter::Admob(status, AdFormats::OpenAd, placement, "OpenAd");
    }
}
