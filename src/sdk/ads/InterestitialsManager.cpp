/*
 * Shows and loads interstitials from two networks, MAX and AdMob, for the placement currently set
 * in the SDK object. A show request passes the configuration, session and time gates, sets the
 * open-ad pause and enters the base class's show; the network's events then lead to a close or a
 * failure. A close is only marked when it arrives, and Update settles the outcome on a later
 * frame. For each network an "available" and a "loading" flag decide whether loadInterestitials
 * sends a request, so every load, display and failure handler has to keep them right.
 */
#include "sdk/ads/InterestitialsManager.h"

#include <optional>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/IAdmob.h"
#include "platform/ads/IAdmobFullScreenAd.h"
#include "platform/ads/IMaxSdk.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"

using namespace ads_detail;

namespace {

constexpr platform::MaxFullScreenFormat kMaxInter = platform::MaxFullScreenFormat::Interstitial;
constexpr AdFormats kFormat = AdFormats::Interestitial;

}  // namespace

engine::Ref<InterestitialsManager> InterestitialsManager::instance_;

InterestitialsManager* InterestitialsManager::Instance() {
    return instance_.get();
}

// ---------------------------------------------------------------- engine hooks

void InterestitialsManager::Awake() {
    if (instance_ && instance_.get() != this) {
        // The flag turns the other engine hooks into no-ops, so a duplicate never subscribes to
        // MAX, and its OnDestroy cannot clear the instance that stays.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void InterestitialsManager::Start() {
    if (duplicate_) return;
    // With no MAX service yet, nothing is lost: loadInterestitials subscribes before its first MAX
    // load.
    if (platform::IMaxSdk* max = SdkServices::Get().max) {
        SubscribeMax(*max, max->interstitial);
        SdkLog::Log(kPlace, "Max Callbacks Added.");
    }
}

void InterestitialsManager::OnDestroy() {
    if (duplicate_) return;
    // Must precede the reset below, because the removers refer to events inside the AdMob ad.
    UnsubscribeAll();
    AdmobInterestitialAd.reset();
    // The SDK objects live for the whole process: this is its teardown, and no game code runs from here.
    outcome_.Drop();
    // A reference to another live manager is left alone.
    if (instance_.get() == this || !instance_) instance_.reset();
}

void InterestitialsManager::Update() {
    if (duplicate_) return;
    WatchShow();
    // The flag and show_ are cleared before the outcome is completed, because the closed action
    // belongs to the game and may ask for the next interstitial at once; with show_ still active,
    // that request would be refused.
    if (interAdClosed && ClosedAndDue()) {
        interAdClosed = false;
        show_ = Show{};
        outcome_.Complete(kPlace);
    }
}

// ---------------------------------------------------------------- showing

Placeholders InterestitialsManager::Placement() const {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->Placeholder_Inter : Placeholders::Default;
}

std::string InterestitialsManager::SubPlacement() const {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->Inter_subPlaceholder : std::string("Default");
}

// True means that a show was started, not that an ad appeared: the network may still fail it
// later, and the outcome then reports that. False means that the request is over and its failed
// action, if any, has already run.
bool InterestitialsManager::ShowInterestitial(std::function<void()> closed, std::function<void()> failed) {
    // A request that is not shown: its failed action, when it has one, runs at once; its closed action never.
    auto refuse = [&failed] {
        // Takes `failed` by reference and moves it out, so it may run once per request. The paths
        // that hand `failed` to BeginShow return true without coming here.
        AdOutcome refused(nullptr, std::move(failed));
        refused.Fail(kPlace);
        return false;
    };
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return refuse();
    const Placeholders placement = sdk->Placeholder_Inter;
    std::shared_ptr<Placeholder> entry = PlaceholderReader::Instance().getPlceHolderObj(placement);
    SdkLog::Log(kPlace, "Trying to Show Interestitial.");
    if (!entry) {
        SdkLog::LogWarning(kPlace, "Inter Json Object is Null. Check JSON");
        return refuse();
    }
    // Copied into the member because PrepareOpenAds reads it further down; it has to be filled
    // before any show starts.
    interTemp = *entry;
    if (!interTemp.Inter.Enabled) {
        SdkLog::LogWarning(kPlace,
                           "Inter are Disabled from Json for Placeholder: " + PlaceholderLabel(placement));
        return refuse();
    }
    // With StartFromSession at 3, sessions 1 and 2 are refused and session 3 is the first to pass.
    if (sdk->SDKsessionNumber < interTemp.Inter.StartFromSession) {
        SdkLog::LogWarning(kPlace, "Inters Cannot be Shown Due to Session Number. " +
                                       std::to_string(interTemp.Inter.StartFromSession) + "/" +
                                       std::to_string(sdk->SDKsessionNumber));
        return refuse();
    }
    // BeginShow replaces the outcome and the show state, so a second request let through here
    // would wipe out the one in progress.
    if (show_.active) {
        SdkLog::LogWarning(kPlace, "An Interestitial is already being shown.");
        return refuse();
    }
    if (!sdk->canShowInterBecauseOfTimeCheck()) {
        SdkLog::LogWarning(kPlace, "Cannot Show Ads because of time.");
        return refuse();
    }
    // Holding an ad is not enough: the object may exist and still report that it cannot be shown.
    const bool admobCanShow = AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd();

    // An AdMob placement has no fallback to MAX. The failover works in one direction, from MAX to
    // AdMob, and only with ShowAdmobOnMaxFailOver set.
    if (interTemp.Inter.Network == kNetworkAdmob) {
        if (admobCanShow) {
            PrepareOpenAds(false);
            AdEventReporter::ShowRequested(kFormat, placement, SubPlacement(), "Admob");
            BeginShow(kNetworkAdmob, AdmobInterestitialAd.get(), std::move(closed), std::move(failed));
            return true;
        }
        AdEventReporter::Admob(AdStatus::AdFailedToShowIsNull, kFormat, placement, SubPlacement(),
                               std::nullopt, false, true);
        loadInterestitials();
        return refuse();
    }

    // Any network value other than kNetworkAdmob ends up here and is treated as MAX.
    platform::IMaxSdk* max = SdkServices::Get().max;
    if (max != nullptr && max->IsAdReady(kMaxInter, sdk->MaxInterestitialUnitID)) {
        PrepareOpenAds(true);
        AdEventReporter::ShowRequested(kFormat, placement, SubPlacement(), "Max");
        BeginShow(kNetworkMax, nullptr, std::move(closed), std::move(failed));
        return true;
    }
    SdkLog::LogWarning(kPlace, "Max Inter Ad Failed to Show.");
    if (!sdk->ShowAdmobOnMaxFailOver) {
        AdEventReporter::Max(AdStatus::AdFailedToShowIsNull, kFormat, placement, SubPlacement());
        // The load is started before refuse() runs the failed action, so game code called from
        // there finds the request already made.
        loadInterestitials();
        return refuse();
    }
    SdkLog::Log(kPlace, "Trying to Show Admob on Max FailOver where AdmobInterAd is Null Value = " +
                            BoolText(!AdmobInterestitialAd) + " And AdmobInterCanShow value is " +
                            (AdmobInterestitialAd ? BoolText(admobCanShow) : std::string("None")) +
                            " and Admob Availbility is " + BoolText(AdmobAdAvailable));
    if (admobCanShow) {
        PrepareOpenAds(false);
        BeginShow(kNetworkAdmob, AdmobInterestitialAd.get(), std::move(closed), std::move(failed));
        return true;
    }
    SdkLog::LogWarning(kPlace, "Admob Inter Ad Failed to Show.");
    // The last two arguments tell a missing ad from an unusable one: with no ad they are true and
    // true, with an ad that cannot be shown they are false and false.
    AdEventReporter::Admob(AdStatus::AdFailedToShowIsNull, kFormat, placement, SubPlacement(), std::nullopt,
                           !AdmobInterestitialAd, AdmobInterestitialAd ? admobCanShow : true);
    loadInterestitials();
    return refuse();
}

// Called before BeginShow, so the open-ad pause is settled before the network is asked for
// anything. Only a MAX show updates stop_LockAdShowingAtTheMoment, which OnMaxRevenuePaid reads to
// decide whether to mark an ad as on screen.
void InterestitialsManager::PrepareOpenAds(bool max) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    if (interTemp.Inter.ShowOpenAdOnClose) {
        if (OpenAdsManager* openAds = OpenAdsManager::Instance()) openAds->OpenAdsDelayTimer = 0;
        sdk->enableOpenAdsWhichWereTemporarilyPaused(0.0f);  // cancels a pending release
        if (max) stop_LockAdShowingAtTheMoment = true;
    } else {
        sdk->pauseOpenAdsTemporarily();
        if (max) stop_LockAdShowingAtTheMoment = false;
    }
}

void InterestitialsManager::AskNetworkToShow(int network) {
    if (network == kNetworkAdmob) {
        // The ask comes through the dispatcher, so the ad chosen in ShowInterestitial may have
        // been released or replaced by now. Showing a different one would leave its events
        // unmatched, since OurAdmobShow compares against the ad recorded at the start.
        if (!AdmobInterestitialAd || AdmobInterestitialAd.get() != show_.admobAd) {
            EndShowFailed("the AdMob interstitial is gone");
            return;
        }
        AdmobInterestitialAd->Show();
        return;
    }
    const Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = SdkServices::Get().max;
    if (max == nullptr || sdk == nullptr) {
        EndShowFailed("the MAX service is not available");
        return;
    }
    max->ShowAd(kMaxInter, sdk->MaxInterestitialUnitID);
}

// EndShowFailed has already cleared show_, so either action may start another show. A request
// without a failed action gets its closed action here, unlike a refused request, whose closed
// action never runs.
void InterestitialsManager::OnShowFailed(bool hadFailedAction) {
    interAdClosed = false;
    if (hadFailedAction) {
        outcome_.Fail(kPlace);
    } else {
        outcome_.Complete(kPlace);  // the interstitial is over: the game goes on
    }
}

void InterestitialsManager::OnClosed(bool ours) {
    // A close can arrive after the watch has already failed the show, or be reported twice.
    // Neither belongs to an open show, so the outcome is not settled again.
    if (!ours) return;
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->lastAdShownTime = Yieldra::UtcNowSeconds();
        sdk->AdShowingAtTheMoment = false;
    }
    // Only marked here: Update completes the outcome once ClosedAndDue agrees. Until then show_
    // stays active, and new requests are refused.
    interAdClosed = true;
    AdEventReporter::NoteLoadState(kFormat, show_.network == kNetworkMax ? AdData::kMax : AdData::kAdmob,
                                   AdEventReporter::LoadState::Hidden);
    MarkClosed();
    ReleaseOpenAdPause();
}

// ---------------------------------------------------------------- readiness and loading

bool InterestitialsManager::isInterestitialReadyToShow(Placeholders placement, bool loadIfMissing) {
    // Answers only whether the placement's network has an ad. The Enabled switch, the session
    // number, the time check and a show in progress are not considered, nor is the AdMob failover,
    // so ShowInterestitial may still refuse after a true, or succeed after a false. It also
    // overwrites interTemp.
    std::shared_ptr<Placeholder> entry = PlaceholderReader::Instance().getPlceHolderObj(placement);
    if (!entry) return false;
    interTemp = *entry;
    bool ready = false;
    if (interTemp.Inter.Network == kNetworkAdmob) {
        ready = AdmobInterestitialAd && AdmobInterestitialAd->CanShowAd();
    } else {
        const Yieldra* sdk = Yieldra::Current();
        platform::IMaxSdk* max = SdkServices::Get().max;
        ready = max != nullptr && sdk != nullptr && max->IsAdReady(kMaxInter, sdk->MaxInterestitialUnitID);
    }
    if (!ready && loadIfMissing) loadInterestitials();
    return ready;
}

void InterestitialsManager::loadInterestitials() {
    // On a poor connection nothing is requested and no new attempt is scheduled, even when the
    // call comes from a retry timer; loading resumes with the next call that finds a better one.
    if (FirebaseManager::Instance().isQualityPoor()) return;
    PlaceholderReader& reader = PlaceholderReader::Instance();
    // Repeated calls are harmless: a network is asked only if the configuration uses it, no ad is
    // held, no load is under way and it has initialised. The two networks are judged separately,
    // so one call may start both loads.
    if (reader.areInterAdmob && !AdmobAdAvailable && !isAdmobInterLoading && AdmobInitialised()) {
        AdEventReporter::Admob(AdStatus::AdRequest, kFormat, Placement(), SubPlacement());
        loadAdmobInterAd();
        SdkLog::Log(kPlace, "Call Sent to Load Admob Inter 1");
    }
    if (reader.areInterMax && !MaxAdAvailable && !isMaxInterLoading && MaxInitialised()) {
        const Yieldra* sdk = Yieldra::Current();
        platform::IMaxSdk* max = SdkServices::Get().max;
        if (max != nullptr && sdk != nullptr) {
            // Subscribed before LoadAd, so that the answer finds a listener, also when the service
            // was not there at Start.
            if (!SubscribedTo(max)) SubscribeMax(*max, max->interstitial);
            max->LoadAd(kMaxInter, sdk->MaxInterestitialUnitID);
            isMaxInterLoading = true;
            AdEventReporter::Max(AdStatus::AdRequest, kFormat, Placement(), SubPlacement());
            SdkLog::Log(kPlace, "Call Sent to Load Max Inter 1");
        }
    }
    SdkLog::Log(kPlace, " Load Inters: Are InterAdmob = " + BoolText(reader.areInterAdmob) +
                            " Admob Available  = " + BoolText(AdmobAdAvailable) +
                            " Are InterMax = " + BoolText(reader.areInterMax) +
                            " Max Available  = " + BoolText(MaxAdAvailable) + " ");
}

void InterestitialsManager::loadAdmobInterAd() {
    SdkLog::Log(kPlace, "Trying to Load Admob Inter.");
    const Yieldra* sdk = Yieldra::Current();
    platform::IAdmob* admob = SdkServices::Get().admob;
    // Returns before the loading flag is raised; otherwise the flag would block later loads with
    // no answer coming to lower it.
    if (admob == nullptr || sdk == nullptr) return;
    // The ad of the open show is kept, and this includes one that has just closed, because show_
    // stays active until Update settles it.
    if (AdmobInterestitialAd && !(show_.active && show_.admobAd == AdmobInterestitialAd.get())) {
        AdmobInterestitialAd->Destroy();
        ForgetAdmobAd();
    }
    platform::AdmobAdRequest request;
    if (sdk->UserTypeChild) request.AddExtra("npa", "1");
    isAdmobInterLoading = true;
    engine::Ref<InterestitialsManager> self(this);
    // The callback touches no member, since it may run on the network's thread. It copies what it
    // needs and lets OnMain do the rest, which does nothing if the manager has gone.
    admob->Load(platform::AdmobFullScreenFormat::Interstitial, sdk->AdmobInterID, request,
                [self](std::shared_ptr<platform::IAdmobFullScreenAd> ad,
                       const std::optional<platform::AdmobAdError>& error) {
                    // An ad that comes with an error counts as a failed load.
                    if (ad && !error) {
                        OnMain(self, [ad](InterestitialsManager& m) { m.OnAdmobLoaded(ad); });
                        return;
                    }
                    const std::string message = error ? error->message : "no ad";
                    OnMain(self, [message](InterestitialsManager& m) { m.OnAdmobLoadFailed(message); });
                });
}

void InterestitialsManager::ScheduleMaxRetry() {
    engine::Ref<InterestitialsManager> self(this);
    // `self` is used without a check because ScheduleRetry tests that the manager still exists
    // before it calls this.
    ScheduleRetry(retryAttempt, [self] { self->loadInterestitials(); });
}

// ---------------------------------------------------------------- MAX events (carried to the main thread)

void InterestitialsManager::OnMaxLoaded(const platform::MaxAdInfo& info) {
    MaxAdAvailable = true;
    isMaxInterLoading = false;
    AdEventReporter::NoteLoadState(kFormat, AdData::kMax, AdEventReporter::LoadState::Loaded);
    SdkLog::Log(kPlace, "Max Inter Ad Loaded 1 with Network:" + info.networkName);
}

void InterestitialsManager::OnMaxLoadFailed(const platform::MaxErrorInfo& error) {
    SdkLog::LogWarning(kPlace,
                       "Max InterHandleFailedToReceiveAd event received with message: " + error.message);
    // Both flags must be down before the retry fires, or loadInterestitials would skip MAX.
    MaxAdAvailable = false;
    isMaxInterLoading = false;
    AdEventReporter::SetFailureReason(error.message);
    AdEventReporter::NoteLoadState(kFormat, AdData::kMax, AdEventReporter::LoadState::Failed);
    ScheduleMaxRetry();
}

void InterestitialsManager::OnMaxDisplayed() {
    // Lowered whether or not the show is ours, because an ad that has been displayed is used up.
    MaxAdAvailable = false;
    SdkLog::Log(kPlace, "InterHandleAdOpening event received");
    if (OurMaxShow()) MarkDisplayed();
}

void InterestitialsManager::OnMaxDisplayFailed(const platform::MaxErrorInfo& error) {
    SdkLog::LogWarning(kPlace, "Max Interestitial Failed to Show with Error " + error.adLoadFailureInfo);
    AdEventReporter::SetFailureReason(error.message);
    // The flags drop before EndShowFailed because that may run the game's failed action, which can
    // call loadInterestitials. EndShowFailed releases the open-ad pause itself, so the other
    // branch does it only for a failure outside our show. The retry shares its counter with load
    // failures, so both lengthen the same wait.
    MaxAdAvailable = false;
    isMaxInterLoading = false;
    if (OurMaxShow()) {
        EndShowFailed("failed to display");
    } else {
        ReleaseOpenAdPause();
    }
    ScheduleMaxRetry();
}

void InterestitialsManager::OnMaxHidden() {
    MaxAdAvailable = false;
    SdkLog::Log(kPlace, "InterHandleAdClosed event received");
    // OurMaxShow is evaluated before OnClosed marks the close, so a second "hidden" event gets
    // false and changes nothing in the show. The reload below happens in either case.
    OnClosed(OurMaxShow());
    loadInterestitials();
}

void InterestitialsManager::OnMaxClicked(const platform::MaxAdInfo& info) {
    AdEventReporter::Max(AdStatus::AdClick, kFormat, Placement(), SubPlacement(), info);
}

void InterestitialsManager::OnMaxRevenuePaid(const platform::MaxAdInfo& info) {
    MaxAdAvailable = false;
    // The on-screen flag is raised only for a show that is still open, because its close or
    // failure lowers it again. A payment arriving after the close would otherwise leave it set
    // with no event left to clear it.
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->lastAdShownTime = Yieldra::UtcNowSeconds();
        // On screen from its payment to its close, unless the placement lets app-open ads follow it.
        if (OurMaxShow() && !stop_LockAdShowingAtTheMoment) sdk->AdShowingAtTheMoment = true;
    }
    AdEventReporter::Max(AdStatus::AdPaid, kFormat, Placement(), SubPlacement(), info);
}

// ---------------------------------------------------------------- AdMob events (carried to the main thread)

void InterestitialsManager::OnAdmobLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad) {
    SdkLog::Log(kPlace, "Inside Trying to Load Admob Inter.");
    if (!ad->GetResponseInfo()) SdkLog::Log(kPlace, "Error in Admob Response Info. no response information");
    // The replaced ad is destroyed unless it belongs to the open show or is the very object that
    // was just delivered. An ad kept by loadAdmobInterAd while its show was closing is normally
    // destroyed here.
    if (AdmobInterestitialAd && AdmobInterestitialAd != ad &&
        !(show_.active && show_.admobAd == AdmobInterestitialAd.get()))
        AdmobInterestitialAd->Destroy();
    // Drops the old ad's subscriptions while that ad is still held; only then does the new one
    // take its place and get subscribed.
    ForgetAdmobAd();
    AdmobInterestitialAd = std::move(ad);
    isAdmobInterLoading = false;
    AdmobAdAvailable = true;
    AdEventReporter::NoteLoadState(kFormat, AdData::kAdmob, AdEventReporter::LoadState::Loaded);
    SdkLog::Log(kPlace, "AdmobInterHandleAdLoaded event received");
    SubscribeAdmobAd(*AdmobInterestitialAd);
}

void InterestitialsManager::OnAdmobLoadFailed(const std::string& message) {
    SdkLog::Log(kPlace, "Inside Trying to Load Admob Inter.");
    SdkLog::LogWarning(kPlace, "AdmobInterHandleFailedToReceiveAd event received with message: " + message);
    AdmobAdAvailable = false;
    AdEventReporter::SetFailureReason(message);
    AdEventReporter::NoteLoadState(kFormat, AdData::kAdmob, AdEventReporter::LoadState::Failed);
    // No retry is scheduled for AdMob: with both flags down, the next call to loadInterestitials
    // sends a new request.
    isAdmobInterLoading = false;
}

void InterestitialsManager::ForgetAdmobAd() {
    // The order matters: the removers use the ad's events, and the reset may destroy the ad.
    UnsubscribeAdmobAd();
    AdmobInterestitialAd.reset();
}

void InterestitialsManager::OnAdmobImpression() {
    SdkLog::Log(kPlace, "AdmobInterHandleAdRecorded event received");
}

void InterestitialsManager::OnAdmobClicked() {
    SdkLog::Log(kPlace, "AdmobInterHandleAdClicked event received");
    AdEventReporter::Admob(AdStatus::AdClick, kFormat, Placement(), SubPlacement());
}

void InterestitialsManager::OnAdmobOpened(const platform::IAdmobFullScreenAd* ad) {
    SdkLog::Log(kPlace, "AdmobInterHandleAdOpening event received");
    // An event still queued from an earlier ad does not match the recorded one, so it cannot stop
    // the wait for the current ad's answer.
    if (OurAdmobShow(ad)) MarkDisplayed();
}

void InterestitialsManager::OnAdmobClosed(const platform::IAdmobFullScreenAd* ad) {
    AdmobAdAvailable = false;
    SdkLog::Log(kPlace, "AdmobInterHandleAdClosed event received");
    // show_ is still active after this call, so the load below requests a new ad without
    // destroying the one that is just closing.
    OnClosed(OurAdmobShow(ad));
    loadInterestitials();
}

void InterestitialsManager::OnAdmobFailedToShow(const platform::IAdmobFullScreenAd* ad,
                                                const platform::AdmobAdError& error) {
    SdkLog::LogWarning(kPlace,
                       "AdmobInterHandleAdFailedToShowAd event received with error: " + error.message);
    AdEventReporter::SetFailureReason(error.message);
    // Lowered before the failed action can run, so a load asked for from there is not skipped.
    // This handler itself starts no load.
    isAdmobInterLoading = false;
    AdmobAdAvailable = false;
    if (OurAdmobShow(ad)) {
        EndShowFailed("failed to show");
    } else {
        ReleaseOpenAdPause();
    }
}

void InterestitialsManager::OnAdmobPaid(const platform::IAdmobFullScreenAd* ad,
                                        const platform::AdmobAdValue& value) {
    if (Yieldra* sdk = Yieldra::Current()) {
        sdk->lastAdShownTime = Yieldra::UtcNowSeconds();
        // As with MAX, a payment reported after the close still updates the time and the report
        // but leaves the on-screen flag alone.
        if (OurAdmobShow(ad)) sdk->AdShowingAtTheMoment = true;
    }
    AdEventReporter::Admob(AdStatus::AdPaid, kFormat, Placement(), SubPlacement(), value);
}
