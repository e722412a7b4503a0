/*
 * Loads rewarded ads from MAX and AdMob, shows one at a time and pays the caller only for a reward
 * the network reported. showRewardedVideoAds picks the network from the placement's entry,
 * StartShow opens the show and AskNetworkToShow hands it to the SDK. Network callbacks are carried
 * to the main thread, where they update show_ and the load flags. A close only leaves a mark;
 * Update later reads it together with the reward mark and settles outcome_. Closing also asks for
 * the next ad, and the loading and available flags keep a network from being asked twice.
 */
#include "sdk/ads/RVManager.h"

#include <algorithm>
#include <cmath>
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
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"

using namespace ads_detail;

namespace {

constexpr platform::MaxFullScreenFormat kMaxRewarded = platform::MaxFullScreenFormat::Rewarded;
// The reporter's name for the format that kMaxRewarded names to MAX; the two must stay in step.
constexpr AdFormats kFormat = AdFormats::RewardedVideo;

}  // namespace

engine::Ref<RVManager> RVManager::instance_;

// The result is null before Awake and after OnDestroy, so callers test it, as OpenAdsManager does
// before its first loads.
RVManager* RVManager::Instance() {
    return instance_.get();
}

// ---------------------------------------------------------------- engine hooks

void RVManager::Awake() {
    if (instance_ && instance_.get() != this) {
        // The mark makes the other engine hooks of this second object do nothing while it is being
        // destroyed, so it does not subscribe to MAX or clear the state of the first one.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void RVManager::Start() {
    if (duplicate_) return;
    // The service may not be there yet; LoadMax subscribes later in that case.
    if (platform::IMaxSdk* max = SdkServices::Get().max) SubscribeMax(*max, max->rewarded);
}

void RVManager::OnDestroy() {
    if (duplicate_) return;
    // The handlers go before the ad is released, so that no late network event works on a manager
    // that is being torn down.
    UnsubscribeAll();
    rewardedVideoAd.reset();
    // The SDK objects live for the whole process: this is its teardown, and no game code runs from here.
    outcome_.Drop();
    if (instance_.get() == this || !instance_) instance_.reset();
}

void RVManager::Update() {
    if (duplicate_) return;
    WatchShow();
    // The close is judged the frame after it, so that a reward reported with the close still counts.
    if (rewardedVideoAdClosed && ClosedAndDue()) {
        // The close mark is taken down before any callback runs, so that one close is judged once.
        rewardedVideoAdClosed = false;
        // The reward mark is copied because it is cleared on the next line, while the decision
        // comes after show_ has been reset.
        const bool completed = rewardedVideoAdisCompleted;
        rewardedVideoAdisCompleted = false;  // the mark belongs to the show that closed
        // The show is cleared before the caller is told. A callback may ask for another ad at
        // once, and showRewardedVideoAds would refuse it while show_.active is still up.
        show_ = Show{};
        if (completed && outcome_.pending()) {
            outcome_.Complete(kPlace);
            SdkLog::Log(kPlace, "Rewarded Video Ad is completed with CALLBACK.");
        } else {
            SdkLog::LogWarning(kPlace, "Rewarded Video Ad is not completed or callback is Null.");
            // A close without a reward is a failure for the caller: a player who leaves early gets
            // the failed action, not silence.
            outcome_.Fail(kPlace);
        }
    }
}

// ---------------------------------------------------------------- showing

Placeholders RVManager::Placement() const {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->Placeholder_RV : Placeholders::Default;
}

std::string RVManager::SubPlacement() const {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->RV_subPlaceholder : std::string("Default");
}

void RVManager::RefuseShow(std::function<void()> failed) {
    // The refusal goes through an outcome of its own, so that outcome_, which may belong to a
    // running show, is not touched.
    AdOutcome refused(nullptr, std::move(failed));
    refused.Fail(kPlace);
}

// True means that a show was started, not that the ad appeared or paid; that comes later through
// one of the two actions. On false the failed action has been passed to RefuseShow.
bool RVManager::showRewardedVideoAds(std::function<void()> completed, std::function<void()> failed) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr || !sdk->AdsSDKInitialized) {
        SdkLog::Log(kPlace, "SDK is not Initialized. Make sure you have called init function.");
        RefuseShow(std::move(failed));
        return false;
    }
    // The second request is refused with its own failed action; the running show keeps its state
    // and callbacks.
    if (show_.active) {
        SdkLog::LogWarning(kPlace, "A Rewarded Ad is already being shown.");
        RefuseShow(std::move(failed));
        return false;
    }
    // The placement is read once, so the checks and reports below speak of the same one even if
    // Placeholder_RV changes meanwhile.
    const Placeholders placement = sdk->Placeholder_RV;
    std::shared_ptr<Placeholder> entry = PlaceholderReader::Instance().getPlceHolderObj(placement);
    if (!entry) {
        SdkLog::LogWarning(kPlace, "RV Json Object is Null. Check JSON");
        RefuseShow(std::move(failed));
        return false;
    }
    if (!entry->RV.Enabled) {
        SdkLog::Log(kPlace, "RV are Disabled from Json for Placeholder: " + PlaceholderLabel(placement));
        RefuseShow(std::move(failed));
        return false;
    }
    // This is worked out before the network is chosen, because both the AdMob branch and the
    // fallback from MAX need it.
    const bool admobCanShow = rewardedVideoAd && rewardedVideoAd->CanShowAd();

    // An entry set to AdMob does not fall back to MAX. The fallback goes in one direction only,
    // from MAX to AdMob.
    if (entry->RV.Network == kNetworkAdmob) {
        if (admobCanShow) {
            AdEventReporter::ShowRequested(kFormat, placement, SubPlacement(), "Admob");
            return StartShow(kNetworkAdmob, std::move(completed), std::move(failed));
        }
        RefuseShow(std::move(failed));
        SdkLog::LogWarning(
            kPlace,
            "Admob RV Ad Failed to Show with issues isAdmobInterNull=" + BoolText(!rewardedVideoAd) +
                " AND AdmobCanShow = " + (rewardedVideoAd ? BoolText(admobCanShow) : std::string("None")) +
                " And Admob Availbility is " + BoolText(isAdmobRVAvailable));
        // With no ad object the last value is passed as true, so that the report names the missing
        // ad and not a refusal by CanShowAd.
        AdEventReporter::Admob(AdStatus::AdFailedToShowIsNull, kFormat, placement, SubPlacement(),
                               std::nullopt, !rewardedVideoAd, rewardedVideoAd ? admobCanShow : true);
        loadRewardedVideoAds();
        return false;
    }

    platform::IMaxSdk* max = SdkServices::Get().max;
    // Any network value other than AdMob's ends up here, not just MAX's own.
    if (max != nullptr && max->IsAdReady(kMaxRewarded, sdk->MaxRewardedVideoUnitID)) {
        AdEventReporter::ShowRequested(kFormat, placement, SubPlacement(), "Max");
        return StartShow(kNetworkMax, std::move(completed), std::move(failed));
    }
    SdkLog::LogWarning(kPlace, "Max RV Failed to Show.");
    // The AdMob fallback has to be switched on; without it a MAX ad that is not ready ends the
    // request, and a load is asked for the next one.
    if (!sdk->ShowAdmobOnMaxFailOver) {
        AdEventReporter::Max(AdStatus::AdFailedToShowIsNull, kFormat, placement, SubPlacement());
        RefuseShow(std::move(failed));
        loadRewardedVideoAds();
        return false;
    }
    SdkLog::Log(kPlace, "Trying to Show Admob RV on Max RV Fail where rewardedVideoAd null value is " +
                            BoolText(!rewardedVideoAd) + " and  AdmobRVCanShow Value is " +
                            (rewardedVideoAd ? BoolText(admobCanShow) : std::string("None")) +
                            " and AdmobRVAd Availability is " + BoolText(isAdmobRVAvailable));
    // The show is opened under AdMob, the network really used, so that the AdMob callbacks
    // recognise it as theirs.
    if (admobCanShow) return StartShow(kNetworkAdmob, std::move(completed), std::move(failed));
    SdkLog::LogWarning(kPlace, "Admob RV Failed to Show on Max RV Fail");
    RefuseShow(std::move(failed));
    AdEventReporter::Admob(AdStatus::AdFailedToShowIsNull, kFormat, placement, SubPlacement(), std::nullopt,
                           !rewardedVideoAd, rewardedVideoAd ? admobCanShow : true);
    loadRewardedVideoAds();
    return false;
}

bool RVManager::StartShow(int network, std::function<void()> completed, std::function<void()> failed) {
    // App-open ads are held back before the ad takes the screen, since its end can look like a
    // return to the game. ReleaseOpenAdPause undoes this on close.
    if (Yieldra* sdk = Yieldra::Current()) sdk->pauseOpenAdsTemporarily();
    // Marks left by an earlier show must go before the new one opens, or an old reward would pay
    // for it and an old close would end it.
    rewardedVideoAdisCompleted = false;
    rewardedVideoAdClosed = false;
    // For AdMob the ad's address is stored as the show's identity; MAX hands out no ad object, so
    // its shows carry null.
    BeginShow(network, network == kNetworkAdmob ? rewardedVideoAd.get() : nullptr, std::move(completed),
              std::move(failed));
    return true;
}

void RVManager::AskNetworkToShow(int network) {
    if (network == kNetworkAdmob) {
        // The local pointer keeps the ad alive during Show, even if a callback drops the member.
        std::shared_ptr<platform::IAdmobFullScreenAd> ad = rewardedVideoAd;
        // The ad may have been replaced since StartShow. Showing another one would leave its
        // events without a matching show, so the request fails instead.
        if (!ad || ad.get() != show_.admobAd) {
            EndShowFailed("the AdMob rewarded ad is gone");
            return;
        }
        engine::Ref<RVManager> self(this);
        // The address is only compared in OnAdmobReward and not read through, so it does not
        // matter if the ad is gone by then.
        const platform::IAdmobFullScreenAd* identity = ad.get();
        ad->Show([self, identity](const platform::AdmobReward&) {
            OnMain(self, [identity](RVManager& m) { m.OnAdmobReward(identity); });
        });
        return;
    }
    const Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = SdkServices::Get().max;
    if (max == nullptr || sdk == nullptr) {
        EndShowFailed("the MAX service is not available");
        return;
    }
    // No result comes back here: display, failure, reward and close arrive through the MAX events.
    max->ShowAd(kMaxRewarded, sdk->MaxRewardedVideoUnitID);
}

void RVManager::OnShowFailed(bool hadFailedAction) {
    (void)hadFailedAction;
    // Both marks are cleared so that Update does not judge this show a second time after the
    // failure has been reported.
    rewardedVideoAdClosed = false;
    rewardedVideoAdisCompleted = false;
    outcome_.Fail(kPlace);
}

void RVManager::OnClosed(bool ours) {
    // A close of no open show (a repeated event) changes nothing but the next load.
    if (ours) {
        if (Yieldra* sdk = Yieldra::Current()) {
            // The moved time also holds back resume app-open ads: with a close at second 1000 and
            // OpenAdsDelayTimer at 30, they are refused until 1030.
            if (sdk->ResetAdTimerOnRV) {
                sdk->lastAdShownTime = Yieldra::UtcNowSeconds();
            } else {
                SdkLog::Log(kPlace, "Not Reseting Ad Timer on Rewarded Ads");
            }
            sdk->AdShowingAtTheMoment = false;
        }
        ReleaseOpenAdPause();
        AdEventReporter::NoteLoadState(kFormat, show_.network == kNetworkMax ? AdData::kMax : AdData::kAdmob,
                                       AdEventReporter::LoadState::Hidden);
        MarkClosed();
        // The outcome is not settled here, because some rewards are reported just behind the
        // close; Update decides once ClosedAndDue agrees.
        rewardedVideoAdClosed = true;
    }
    // The closed ad is used up, so the next one is asked for right away. The load flags filter the
    // request if one is already there.
    loadRewardedVideoAds();
}

// ---------------------------------------------------------------- readiness and loading

bool RVManager::isRewardedVideoAdAvailable(Placeholders placement, bool loadIfMissing) {
    std::shared_ptr<Placeholder> entry = PlaceholderReader::Instance().getPlceHolderObj(placement);
    if (!entry) {
        SdkLog::LogWarning(kPlace, "RV Json Object is Null. Check JSON");
        return false;
    }
    if (!entry->RV.Enabled) {
        SdkLog::LogWarning(kPlace,
                           "RV are Disabled from Json for Placeholder: " + PlaceholderLabel(placement));
        return false;
    }
    if (entry->RV.Network != kNetworkAdmob) {
        const Yieldra* sdk = Yieldra::Current();
        platform::IMaxSdk* max = SdkServices::Get().max;
        const bool ready =
            max != nullptr && sdk != nullptr && max->IsAdReady(kMaxRewarded, sdk->MaxRewardedVideoUnitID);
        // With loadIfMissing false the caller can ask often, for example to refresh a button,
        // without starting loads.
        if (!ready && loadIfMissing) loadRewardedVideoAds();
        return ready;
    }
    if (rewardedVideoAd && rewardedVideoAd->CanShowAd()) return true;
    if (loadIfMissing) loadRewardedVideoAds();
    SdkLog::LogWarning(kPlace, "Admob RewardedAd is Null");
    return false;
}

void RVManager::loadRewardedVideoAds() {
    Yieldra* sdk = Yieldra::Current();
    // When interstitials stand in for rewarded ads, no rewarded load is sent to either network.
    if (sdk != nullptr && sdk->ShowInterInsteadOfRV) {
        SdkLog::Log(
            kPlace,
            "Not Loading Rewarded Ads because Interestitials are to be Shown instead of Rewarded Ads.");
        return;
    }
    if (FirebaseManager::Instance().isQualityPoor()) return;
    PlaceholderReader& reader = PlaceholderReader::Instance();
    SdkLog::Log(kPlace, "Loading Rewarded Ads.");
    SdkLog::Log(kPlace, "AreEVAdmob " + BoolText(reader.areRewardedAdmob) +
                            " isAdmobAvailable: " + BoolText(!isAdmobRVAvailable) +
                            " isAdmobRVLoading: " + BoolText(!isAdmobRVLoading));
    // A request goes out only if AdMob is in use, up, and has no ad ready or on its way. While one
    // is loading, further calls pass over this block.
    if (reader.areRewardedAdmob && !isAdmobRVAvailable && !isAdmobRVLoading && AdmobInitialised()) {
        AdEventReporter::Admob(AdStatus::AdRequest, kFormat, Placement(), SubPlacement());
        LoadAdmob();
        SdkLog::Log(kPlace, "Loading Admob Rewarded Ads.");
    }
    // This is a separate test, not an alternative: with both networks in use, one call can start
    // both loads.
    if (reader.areRewardedMax && !isMaxRVAvailable && !isMaxRVLoading && MaxInitialised()) {
        AdEventReporter::Max(AdStatus::AdRequest, kFormat, Placement(), SubPlacement());
        LoadMax();
        SdkLog::Log(kPlace, "Loading Max Rewarded Ads.");
    }
    if (!reader.areRewardedAdmob && !reader.areRewardedMax) {
        SdkLog::LogWarning(kPlace, "Rewarded Ads are Disabled: No Rewarded Ads will be Loaded or Displayed.");
    }
}

void RVManager::LoadMax() {
    const Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = SdkServices::Get().max;
    if (max == nullptr || sdk == nullptr) return;
    // This covers a MAX service that was missing at Start or has been replaced since. It must come
    // before LoadAd, or the answer would have no listener.
    if (!SubscribedTo(max)) SubscribeMax(*max, max->rewarded);
    // The flag goes up before the request because the loaded and failed handlers take it down.
    isMaxRVLoading = true;
    max->LoadAd(kMaxRewarded, sdk->MaxRewardedVideoUnitID);
}

void RVManager::LoadAdmob() {
    const Yieldra* sdk = Yieldra::Current();
    platform::IAdmob* admob = SdkServices::Get().admob;
    if (admob == nullptr || sdk == nullptr) return;
    // The previous ad goes, unless it is the one being shown.
    if (rewardedVideoAd && !(show_.active && show_.admobAd == rewardedVideoAd.get())) {
        // The ad is destroyed before ForgetAdmobAd drops the reference, as afterwards there would
        // be no object left to call.
        rewardedVideoAd->Destroy();
        ForgetAdmobAd();
    }
    isAdmobRVLoading = true;
    platform::AdmobAdRequest request;
    // The npa extra asks AdMob for non-personalised ads, in line with the child mode chosen at
    // initialisation.
    if (sdk->UserTypeChild) request.AddExtra("npa", "1");
    engine::Ref<RVManager> self(this);
    admob->Load(platform::AdmobFullScreenFormat::Rewarded, sdk->AdmobRVideoID, request,
                [self](std::shared_ptr<platform::IAdmobFullScreenAd> ad,
                       const std::optional<platform::AdmobAdError>& error) {
                    // Only an ad without an error counts as loaded; an answer with neither is
                    // reported as "no ad".
                    if (ad && !error) {
                        OnMain(self, [ad](RVManager& m) { m.OnAdmobLoaded(ad); });
                        return;
                    }
                    // The text is copied here because the error is a reference that may end with
                    // the callback.
                    const std::string message = error ? error->message : "no ad";
                    OnMain(self, [message](RVManager& m) { m.OnAdmobLoadFailed(message); });
                });
}

// ---------------------------------------------------------------- MAX events (carried to the main thread)

void RVManager::OnMaxLoaded(const platform::MaxAdInfo& info) {
    SdkLog::Log(kPlace, "HandleRewardedVideoAdLoaded event received with Network:" + info.networkName);
    isMaxRVLoading = false;
    isMaxRVAvailable = true;
    AdEventReporter::NoteLoadState(kFormat, AdData::kMax, AdEventReporter::LoadState::Loaded);
}

void RVManager::OnMaxLoadFailed(const platform::MaxErrorInfo& error) {
    SdkLog::Log(kPlace, "HandleRewardedAdFailedToLoad event received");
    isMaxRVAvailable = false;
    // The loading flag must be down before the retry is planned, or loadRewardedVideoAds would
    // take MAX as still busy and skip it.
    isMaxRVLoading = false;
    AdEventReporter::SetFailureReason(error.message);
    AdEventReporter::NoteLoadState(kFormat, AdData::kMax, AdEventReporter::LoadState::Failed);
    engine::Ref<RVManager> self(this);
    // The retry goes through the common load, so the quality and format checks apply again and
    // AdMob is asked too if it has no ad.
    ScheduleRetry(retryAttempt, [self] { self->loadRewardedVideoAds(); });
}

void RVManager::OnMaxDisplayed() {
    // A displayed ad is used up, so availability falls even when the show is not ours.
    isMaxRVAvailable = false;
    if (OurMaxShow()) MarkDisplayed();
}

void RVManager::OnMaxDisplayFailed(const platform::MaxErrorInfo& error) {
    isMaxRVLoading = false;
    isMaxRVAvailable = false;
    AdEventReporter::SetFailureReason(error.message);
    SdkLog::Log(kPlace, "OnRewardedAdFailedToDisplayEvent");
    // For our show EndShowFailed does the whole ending. For a foreign one there is no caller to
    // tell, and just the open-ad pause is released.
    if (OurMaxShow()) {
        EndShowFailed("failed to display");
    } else {
        ReleaseOpenAdPause();
    }
}

// MAX events name no ad object, so the reward is matched by the show's network and by show_.asked,
// which leaves out a show that MAX has not been asked for yet.
void RVManager::OnMaxReward() {
    // Up to the judgement the frame after the close: a reward reported right behind the close counts.
    if (show_.active && show_.network == kNetworkMax && show_.asked) rewardedVideoAdisCompleted = true;
}

void RVManager::OnMaxHidden() {
    SdkLog::Log(kPlace, "HandleRewardedVideoAdClosed event received");
    isMaxRVAvailable = false;
    // Only the earned reward completes the ad, as with AdMob: a MAX ad closed before its reward pays
    // nothing (a reward reported with the close, in the same frame, still counts).
    OnClosed(OurMaxShow());
}

void RVManager::OnMaxClicked(const platform::MaxAdInfo& info) {
    AdEventReporter::Max(AdStatus::AdClick, kFormat, Placement(), SubPlacement(), info);
}

void RVManager::OnMaxRevenuePaid(const platform::MaxAdInfo& info) {
    // An ad is on screen from its payment to its close (a payment reported after the close changes nothing).
    if (Yieldra* sdk = Yieldra::Current(); sdk != nullptr && show_.active && !show_.closed)
        sdk->AdShowingAtTheMoment = true;
    // The payment is reported even when no show is open; only the on-screen flag depends on the
    // show.
    AdEventReporter::Max(AdStatus::AdPaid, kFormat, Placement(), SubPlacement(), info);
}

// ---------------------------------------------------------------- AdMob events (carried to the main thread)

void RVManager::OnAdmobLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad) {
    SdkLog::Log(kPlace, "Loading Admob RewardedVideoAd");
    isAdmobRVLoading = false;
    // An older ad is destroyed when a different one replaces it, except while it is on screen,
    // where its own close still has to come.
    if (rewardedVideoAd && rewardedVideoAd != ad && !(show_.active && show_.admobAd == rewardedVideoAd.get()))
        rewardedVideoAd->Destroy();
    // The old ad's handlers are removed before the member changes, because afterwards
    // UnsubscribeAdmobAd could no longer reach that ad.
    ForgetAdmobAd();
    rewardedVideoAd = std::move(ad);
    isAdmobRVAvailable = true;
    AdEventReporter::NoteLoadState(kFormat, AdData::kAdmob, AdEventReporter::LoadState::Loaded);
    SdkLog::Log(kPlace, "HandleRewardedVideoAdLoaded event received with Network Admob.");
    // The handlers are attached last, when the member and the flags already describe the new ad.
    SubscribeAdmobAd(*rewardedVideoAd);
}

void RVManager::OnAdmobLoadFailed(const std::string& message) {
    SdkLog::Log(kPlace, "Loading Admob RewardedVideoAd");
    SdkLog::LogWarning(kPlace, "HandleRewardedAdFailedToLoad event received with message: " + message);
    AdEventReporter::SetFailureReason(message);
    AdEventReporter::NoteLoadState(kFormat, AdData::kAdmob, AdEventReporter::LoadState::Failed);
    // No retry is planned here, unlike for MAX. The lowered flag lets the next
    // loadRewardedVideoAds call, such as the one after a close, ask again.
    isAdmobRVLoading = false;
}

// The handlers go first, while the ad still exists. The ad is not destroyed here; callers that
// want that do it beforehand.
void RVManager::ForgetAdmobAd() {
    UnsubscribeAdmobAd();
    rewardedVideoAd.reset();
}

void RVManager::OnAdmobImpression() {
    SdkLog::Log(kPlace, "HandleRewardedVideoAdImpressionRecorded event received");
}

void RVManager::OnAdmobOpened(const platform::IAdmobFullScreenAd* ad) {
    // An AdMob ad can be shown once, so from its opening it no longer counts as available and a
    // new load is allowed.
    isAdmobRVAvailable = false;
    isAdmobRVLoading = false;
    SdkLog::Log(kPlace, "HandleRewardedAdOpening event received for RV with Availability " +
                            BoolText(isAdmobRVAvailable));
    // The address decides whose event this is: one from a replaced ad does not mark the current
    // show as displayed.
    if (OurAdmobShow(ad)) MarkDisplayed();
}

void RVManager::OnAdmobClosed(const platform::IAdmobFullScreenAd* ad) {
    SdkLog::Log(kPlace, "HandleRewardedVideoAdClosed event received for RV with Availability " +
                            BoolText(isAdmobRVAvailable));
    // For an ad that is not the current show, OnClosed leaves the flags and the outcome alone and
    // only asks for a load.
    OnClosed(OurAdmobShow(ad));
}

void RVManager::OnAdmobReward(const platform::IAdmobFullScreenAd* ad) {
    // Only the earned reward completes the ad; up to the judgement the frame after the close.
    if (show_.active && show_.network == kNetworkAdmob && show_.admobAd == ad)
        rewardedVideoAdisCompleted = true;
}

void RVManager::OnAdmobFailedToShow(const platform::IAdmobFullScreenAd* ad,
                                    const platform::AdmobAdError& error) {
    SdkLog::Log(kPlace, "HandleRewardedAdFailedToShow event received with message: " + error.message);
    AdEventReporter::SetFailureReason(error.message);
    // The flags fall whether or not the ad is ours, so that the next load is not blocked by an ad
    // that could not be shown.
    isAdmobRVAvailable = false;
    isAdmobRVLoading = false;
    // The caller hears of the failure and the open-ad pause is released (neither would happen otherwise).
    if (OurAdmobShow(ad)) EndShowFailed("failed to show");
}

void RVManager::OnAdmobClicked() {
    SdkLog::Log(kPlace, "HandleRewardedVideoAdClicked event received");
    AdEventReporter::Admob(AdStatus::AdClick, kFormat, Placement(), SubPlacement());
}

void RVManager::OnAdmobPaid(const platform::IAdmobFullScreenAd* ad, const platform::AdmobAdValue& value) {
    (void)ad;
    // A paid ad has been seen, so availability is also cleared here, whichever of the opening and
    // payment events comes first.
    isAdmobRVAvailable = false;
    SdkLog::Log(kPlace, "Admob Ad Paid.");
    if (Yieldra* sdk = Yieldra::Current(); sdk != nullptr && show_.active && !show_.closed)
        sdk->AdShowingAtTheMoment = true;
    AdEventReporter::Admob(AdStatus::AdPaid, kFormat, Placement(), SubPlacement(), value);
}
