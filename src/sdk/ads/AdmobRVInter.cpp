/*
 * Loads one rewarded interstitial at a time, shows it on request and turns the end of that show
 * into one outcome for the caller. Network callbacks only set flags and timestamps; Update reads
 * them, settles the outcome and schedules the next load. A show runs from showAdmobRVInter through
 * a queued AskToShow to the opened, reward and closed handlers. The raw pointer showing_ ties
 * these steps together: handlers compare it with their own ad, and clearing it ends the show, so
 * later events cannot settle it twice.
 */
#include "sdk/ads/AdmobRVInter.h"

#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/IAdmob.h"
#include "platform/ads/IAdmobFullScreenAd.h"
#include "sdk/ads/AdsShared.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"

using namespace ads_detail;

namespace {

constexpr AdFormats kFormat = AdFormats::RewardedInterestitial;

// Read when an event is reported, not when the ad was loaded, so a placement changed on the SDK
// object in between is the one reported.
Placeholders Placement() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->Placeholder_RVInter : Placeholders::Default;
}

std::string SubPlacement() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->RVInter_subPlaceholder : std::string("Default");
}

}  // namespace

engine::Ref<AdmobRVInter> AdmobRVInter::instance_;

// Null also while the registered component is inactive or disabled, so callers must check the
// result each time.
AdmobRVInter* AdmobRVInter::Instance() {
    AdmobRVInter* manager = instance_.get();
    return manager != nullptr && manager->isActiveAndEnabled() ? manager : nullptr;
}

void AdmobRVInter::Awake() {
    if (instance_ && instance_.get() != this) {
        duplicate_ = true;
        // The duplicate mark is set before Destroy because OnDestroy and Update rely on it to
        // leave the shared instance and its state alone.
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void AdmobRVInter::OnDestroy() {
    if (duplicate_) return;
    Forget();
    outcome_.Drop();  // the process's teardown: no game code runs from here
    if (instance_.get() == this || !instance_) instance_.reset();
}

void AdmobRVInter::Update() {
    if (duplicate_) return;
    const double now = engine::Time::Realtime();
    // Two limits, one at a time: an ad asked for at 100 s that never opens expires once the clock
    // passes 105 s, but if it opens at 102 s the limit moves to 402 s. Before AskToShow has run,
    // asked_ is false and no limit applies.
    if (showing_ != nullptr && asked_ &&
        (opened_ ? now - openedAt_ > kMaxSecondsOnScreen : now - askedAt_ > kShowAnswerSeconds)) {
        SdkLog::LogWarning(kPlace, "The rewarded interstitial did not report its end in time.");
        showing_ = nullptr;
        adFailed = true;
        invokeLoadCall = true;
        // Marking this frame as the end leaves the outcome to the next frame's Update, though the
        // reload below is already scheduled in this one.
        endedFrame_ = engine::Time::frameCount;
        ReleaseOpenAdPause();
    }
    // Judged the frame after the end, so that a reward reported with the close still counts.
    if (engine::Time::frameCount > endedFrame_) {
        if (adCompleted) {
            // Both flags are cleared before the action runs, so a flag set again from inside the
            // game's action is not wiped afterwards. Completion wins if both are set.
            adCompleted = false;
            adFailed = false;
            outcome_.Complete(kPlace);
        } else if (adFailed) {
            adFailed = false;
            outcome_.Fail(kPlace);
        }
    }
    if (invokeLoadCall) {
        invokeLoadCall = false;
        // Raised before the delay is computed, so the first reload passes 1 to RetryDelay.
        ++retryAttempt;
        // The delayed call holds a Ref and checks it, so a component destroyed during the wait is
        // not touched.
        engine::Ref<AdmobRVInter> self(this);
        Invoke(
            [self] {
                if (AdmobRVInter* manager = self.get()) manager->loadAdmobRVInter();
            },
            RVManager::RetryDelay(retryAttempt));
    }
}

// ---------------------------------------------------------------- loading

void AdmobRVInter::loadAdmobRVInter() {
    if (FirebaseManager::Instance().isQualityPoor() || CurrentlyTheAdIsBeingLoaded || !AdmobInitialised())
        return;
    // The ad of an open show stays until that show has ended.
    if (showing_ != nullptr) return;
    const Yieldra* sdk = Yieldra::Current();
    platform::IAdmob* admob = SdkServices::Get().admob;
    if (sdk == nullptr || admob == nullptr) return;
    // Set only after every early return above; set sooner, a missing SDK or AdMob would leave it
    // true and block later loads.
    CurrentlyTheAdIsBeingLoaded = true;
    AdEventReporter::Admob(AdStatus::AdRequest, kFormat, Placement(), SubPlacement());
    if (_rewardedInterstitialAd) _rewardedInterstitialAd->Destroy();
    Forget();
    platform::AdmobAdRequest request;
    if (sdk->UserTypeChild) request.AddExtra("npa", "1");
    engine::Ref<AdmobRVInter> self(this);
    admob->Load(platform::AdmobFullScreenFormat::RewardedInterstitial, sdk->AdmobRVInterID, request,
                [self](std::shared_ptr<platform::IAdmobFullScreenAd> ad,
                       const std::optional<platform::AdmobAdError>& error) {
                    // An ad that arrives together with an error counts as a failed load.
                    if (ad && !error) {
                        OnMain(self, [ad](AdmobRVInter& m) { m.OnLoaded(ad); });
                        return;
                    }
                    const std::string message = error ? error->message : "no ad";
                    OnMain(self, [message](AdmobRVInter& m) { m.OnLoadFailed(message); });
                });
}

void AdmobRVInter::OnLoaded(std::shared_ptr<platform::IAdmobFullScreenAd> ad) {
    const std::optional<platform::AdmobResponseInfo> response = ad->GetResponseInfo();
    SdkLog::Log(kPlace, "Rewarded interstitial ad loaded with response : " +
                            (response ? response->ToString() : std::string()));
    // Drops the handlers of any earlier ad before the new one is stored.
    // CurrentlyTheAdIsBeingLoaded stays true, which keeps another load from replacing this ad
    // before it is opened.
    Forget();
    _rewardedInterstitialAd = std::move(ad);
    AdEventReporter::NoteLoadState(kFormat, AdData::kAdmob, AdEventReporter::LoadState::Loaded);
    platform::IAdmobFullScreenAd& loaded = *_rewardedInterstitialAd;
    // Captured only to be compared with showing_, never dereferenced, so it may outlive the ad.
    const platform::IAdmobFullScreenAd* identity = &loaded;
    engine::Ref<AdmobRVInter> self(this);
    using M = AdmobRVInter;
    auto add = [this](std::function<void()> remove) { unsubscribers_.push_back(std::move(remove)); };
    add(Subscribe(loaded.opened,
                  [self, identity] { OnMain(self, [identity](M& m) { m.OnOpened(identity); }); }));
    add(Subscribe(loaded.closed,
                  [self, identity] { OnMain(self, [identity](M& m) { m.OnClosed(identity); }); }));
    add(Subscribe(loaded.failedToShow, [self, identity](const platform::AdmobAdError& error) {
        OnMain(self, [identity, error](M& m) { m.OnFailedToOpen(identity, error); });
    }));
    add(Subscribe(loaded.impression, [self] {
        OnMain(self,
               [](M&) { SdkLog::Log(kPlace, "Admob Rewarded interstitial ad recorded an impression."); });
    }));
    add(Subscribe(loaded.clicked, [self] {
        OnMain(self, [](M&) {
            SdkLog::Log(kPlace, "Rewarded interstitial ad was clicked.");
            AdEventReporter::Admob(AdStatus::AdClick, kFormat, Placement(), SubPlacement());
        });
    }));
    // Paid, click and impression events carry no identity, so they are reported even when the show
    // has already been settled.
    add(Subscribe(loaded.paid, [self](const platform::AdmobAdValue& value) {
        OnMain(self, [value](M& m) { m.OnPaid(value); });
    }));
}

// Clears the loading flag so that a new load can start, but schedules none itself; a show request
// that finds no ad does that.
void AdmobRVInter::OnLoadFailed(const std::string& message) {
    SdkLog::LogWarning(kPlace, "rewarded interstitial ad failed to load an ad with error : " + message);
    CurrentlyTheAdIsBeingLoaded = false;
    AdEventReporter::SetFailureReason(message);
}

void AdmobRVInter::Forget() {
    // Handlers are removed while the ad is still held, since the removers may refer to its events.
    for (auto& remove : unsubscribers_) remove();
    unsubscribers_.clear();
    _rewardedInterstitialAd.reset();
}

// ---------------------------------------------------------------- showing

bool AdmobRVInter::isRewardedIntertitialAvailable() {
    try {
        return _rewardedInterstitialAd && _rewardedInterstitialAd->CanShowAd();
    } catch (const std::exception& e) {
        SdkLog::LogWarning(kPlace, std::string("Error While Getting RV Inter Available ") + e.what());
        return false;
    }
}

bool AdmobRVInter::showAdmobRVInter(Placeholders placement, std::function<void()> completed,
                                    std::function<void()> failed) {
    if (outcome_.pending()) {
        // One request at a time: a second one is refused the same way as one with no ad.
        SdkLog::LogWarning(kPlace, "A Rewarded Inter is already being shown.");
        // A separate local outcome carries the refusal, leaving outcome_ and the running request
        // untouched.
        AdOutcome refused(nullptr, std::move(failed));
        refused.Fail(kPlace);
        return false;
    }
    outcome_ = AdOutcome(std::move(completed), std::move(failed));
    adRewarded = false;
    if (isRewardedIntertitialAvailable()) {
        AdEventReporter::ShowRequested(kFormat, placement, SubPlacement(), "Admob");
        if (Yieldra* sdk = Yieldra::Current()) sdk->pauseOpenAdsTemporarily();
        // Set before the show is queued, so loadAdmobRVInter already refuses to replace the ad
        // while AskToShow waits its turn.
        showing_ = _rewardedInterstitialAd.get();
        asked_ = false;
        opened_ = false;
        engine::Ref<AdmobRVInter> self(this);
        const platform::IAdmobFullScreenAd* identity = showing_;
        MainThreadDispatcher::Execute([self, identity] {
            if (AdmobRVInter* manager = self.get()) manager->AskToShow(identity);
        });
        return true;
    }
    SdkLog::LogWarning(
        kPlace,
        "Admob RV Inter Failed to Show. Either it is Null of is not Able to Show. Trying to Load Again.");
    // The failure goes through the same flags as a real show: a request refused in frame 50 gets
    // its failed action in the first Update after that frame.
    adFailed = true;
    invokeLoadCall = true;
    endedFrame_ = engine::Time::frameCount;
    AdEventReporter::Admob(AdStatus::AdFailedToShow, kFormat, placement, SubPlacement(), std::nullopt, false,
                           true);
    return false;
}

void AdmobRVInter::AskToShow(const platform::IAdmobFullScreenAd* ad) {
    // Ignores a queued call whose show has ended or was already asked for.
    if (showing_ != ad || asked_) return;
    asked_ = true;
    askedAt_ = engine::Time::Realtime();
    if (!_rewardedInterstitialAd || _rewardedInterstitialAd.get() != ad) {
        // showing_ still equals ad here, so the ordinary failure path accepts it and settles the
        // request.
        OnFailedToOpen(ad, platform::AdmobAdError{0, "the rewarded interstitial is gone"});
        return;
    }
    engine::Ref<AdmobRVInter> self(this);
    _rewardedInterstitialAd->Show([self, ad](const platform::AdmobReward&) {
        OnMain(self, [ad](AdmobRVInter& m) { m.OnReward(ad); });
    });
}

bool AdmobRVInter::Ours(const platform::IAdmobFullScreenAd* ad) const {
    return showing_ != nullptr && showing_ == ad;
}

// Counterpart of pauseOpenAdsTemporarily in showAdmobRVInter. Timeout, close and failure to open
// each call it, and because each also clears showing_, it runs once per show. A new way of ending
// a show must do both.
void AdmobRVInter::ReleaseOpenAdPause() {
    if (Yieldra* sdk = Yieldra::Current()) sdk->enableOpenAdsWhichWereTemporarilyPaused(kPauseReleaseSeconds);
}

void AdmobRVInter::OnOpened(const platform::IAdmobFullScreenAd* ad) {
    // Cleared even for an ad that is not the current show's, since an opened ad is used up and a
    // new load may follow.
    CurrentlyTheAdIsBeingLoaded = false;
    if (Ours(ad) && !opened_) {
        opened_ = true;
        openedAt_ = engine::Time::Realtime();
    }
}

void AdmobRVInter::OnReward(const platform::IAdmobFullScreenAd* ad) {
    if (Ours(ad)) adRewarded = true;
}

void AdmobRVInter::OnClosed(const platform::IAdmobFullScreenAd* ad) {
    if (!Ours(ad)) return;
    ReleaseOpenAdPause();
    SdkLog::Log(kPlace, "Rewarded interstitial ad full screen content closed.");
    // Turns the reward mark into the flag that Update settles, and clears it so that it cannot
    // carry over.
    if (adRewarded) {
        adCompleted = true;
        adRewarded = false;
    } else {
        adFailed = true;
    }
    showing_ = nullptr;
    endedFrame_ = engine::Time::frameCount;
    CurrentlyTheAdIsBeingLoaded = false;
    invokeLoadCall = true;
}

void AdmobRVInter::OnFailedToOpen(const platform::IAdmobFullScreenAd* ad,
                                  const platform::AdmobAdError& error) {
    // Cleared before the ownership check, so a failure arriving after the timeout still unblocks
    // loading although it no longer affects the outcome.
    CurrentlyTheAdIsBeingLoaded = false;
    if (!Ours(ad)) return;
    showing_ = nullptr;
    adRewarded = false;
    adFailed = true;
    endedFrame_ = engine::Time::frameCount;
    ReleaseOpenAdPause();
    SdkLog::LogWarning(
        kPlace, "Rewarded interstitial ad failed to open full screen content with error : " + error.message);
    AdEventReporter::SetFailureReason(error.message);
    invokeLoadCall = true;
}

void AdmobRVInter::OnPaid(const platform::AdmobAdValue& value) {
    // The value comes in millionths of the currency unit, so 2500 is logged as 0.0025; the
    // reporter receives it unconverted.
    SdkLog::Log(kPlace, fmt::format("Rewarded interstitial ad paid {} {}.",
                                    static_cast<double>(value.valueMicros) / 1000000.0, value.currencyCode));
    AdEventReporter::Admob(AdStatus::AdPaid, kFormat, Placement(), SubPlacement(), value);
}
