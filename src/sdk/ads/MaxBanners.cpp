/*
 * Drives the MAX banner service for a standard banner, a second banner and a medium rectangle, and
 * hands failed loads to AdMob. Requests act on the service at once and set created flags, while
 * loaded flags change later, when MAX's events have been queued through MainThreadDispatcher to
 * the On... methods. The hide flags, stored positions and unit ids live on Yieldra, so a request
 * and a later event meet there. A failed load only raises a flag here; Update turns it into an
 * AdMob request once AdMob is ready.
 */
#include "sdk/ads/MaxBanners.h"

#include <exception>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "platform/ads/IMaxSdk.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/BannerSupport.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

// Looked up at each use instead of being cached, because the installed service can be absent or
// replaced while this object lives. Callers test the result for null.
platform::IMaxSdk* Max() {
    return SdkServices::Get().max;
}

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

// Queues fn for the main thread. The Ref is resolved when the task runs, not when it is queued, so
// an event still waiting when the component is gone is dropped.
template <class Fn>
void OnMain(const engine::Ref<MaxBanners>& self, Fn fn) {
    MainThreadDispatcher::Execute([self, fn = std::move(fn)]() mutable {
        if (MaxBanners* banners = self.get()) fn(*banners);
    });
}

}  // namespace

engine::Ref<MaxBanners> MaxBanners::instance_;

MaxBanners* MaxBanners::Instance() {
    return instance_.get();
}

// ---------------------------------------------------------------- engine hooks

void MaxBanners::Awake() {
    if (instance_ && instance_.get() != this) {
        // Destroying the object does not stop this call chain by itself, so the flag keeps Start
        // and Update of the extra instance from subscribing or handling fail-overs in the
        // meantime.
        duplicate_ = true;
        engine::Object::Destroy(&gameObject());
        return;
    }
    instance_ = this;
}

void MaxBanners::Start() {
    if (!duplicate_) Subscribe();
}

void MaxBanners::OnDestroy() {
    // The subscriptions live on the service object: removed only while it is still the one installed (an
    // owner that went away took them with it).
    if (subscribedMax_ != nullptr && SdkServices::Get().max == subscribedMax_) {
        for (auto& remove : unsubscribe_) remove();
    }
    unsubscribe_.clear();
    subscribedMax_ = nullptr;
}

// Puts the handlers on the current service once. Start, Update and the show requests call it
// freely, since it returns at once when the service is missing or already subscribed.
void MaxBanners::Subscribe() {
    platform::IMaxSdk* max = Max();
    if (max == nullptr || max == subscribedMax_) return;
    // Another service was installed: the handlers on the old one are left with it.
    unsubscribe_.clear();
    subscribedMax_ = max;
    engine::Ref<MaxBanners> self(this);
    // The stored remover holds the event by reference, so it may only run while the service that
    // owns the event exists. That is why OnDestroy compares services before calling the removers.
    auto add = [this](auto& event, auto handler) {
        const auto id = event.Add(std::move(handler));
        unsubscribe_.push_back([&event, id] { event.Remove(id); });
    };
    // The unit and info are captured by copy: the references belong to MAX's callback and cannot
    // be relied on once the work has been queued for a later moment.
    add(max->banner.loaded, [self](const std::string& unit, const platform::MaxAdInfo& info) {
        OnMain(self, [unit, info](MaxBanners& b) { b.OnBannerLoaded(unit, info); });
    });
    add(max->banner.loadFailed, [self](const std::string& unit, const platform::MaxErrorInfo& error) {
        OnMain(self, [unit, error](MaxBanners& b) { b.OnBannerLoadFailed(unit, error); });
    });
    add(max->banner.clicked, [self](const std::string& unit, const platform::MaxAdInfo& info) {
        OnMain(self, [unit, info](MaxBanners& b) { b.OnBannerClicked(unit, info); });
    });
    add(max->banner.revenuePaid, [self](const std::string& unit, const platform::MaxAdInfo& info) {
        OnMain(self, [unit, info](MaxBanners& b) { b.OnBannerPaid(unit, info); });
    });
    // Only one medium rectangle unit is used here, so its handlers drop the unit id that the
    // banner handlers need.
    add(max->mrec.loaded, [self](const std::string&, const platform::MaxAdInfo& info) {
        OnMain(self, [info](MaxBanners& b) { b.OnMRecLoaded(info); });
    });
    add(max->mrec.loadFailed, [self](const std::string&, const platform::MaxErrorInfo& error) {
        OnMain(self, [error](MaxBanners& b) { b.OnMRecLoadFailed(error); });
    });
    add(max->mrec.clicked, [self](const std::string&, const platform::MaxAdInfo& info) {
        OnMain(self, [info](MaxBanners& b) { b.OnMRecClicked(info); });
    });
    add(max->mrec.revenuePaid, [self](const std::string&, const platform::MaxAdInfo& info) {
        OnMain(self, [info](MaxBanners& b) { b.OnMRecPaid(info); });
    });
}

void MaxBanners::Update() {
    if (duplicate_) return;
    Subscribe();  // the services may be installed after this object started
    if (!showAdmobBannerOnMaxFailed && !showAdmobBigBannerOnMaxFailed) {
        // With no request pending the wait clock is reset, so the next fail-over gets the full
        // kAdmobStartWaitSeconds.
        admobWaitSince_ = -1.0;
        return;
    }
    // The poor-device gate stops the fail-over's request as it stops every other.
    if (FirebaseManager::Instance().isQualityPoor()) {
        // The requests are cleared, not just held back, so they do not come to life later if the
        // quality verdict changes. The next frame then resets the wait clock.
        showAdmobBannerOnMaxFailed = false;
        showAdmobBigBannerOnMaxFailed = false;
        return;
    }
    if (!AdmobReadyForFailOver()) return;
    if (showAdmobBannerOnMaxFailed) {
        // Cleared before the call, so one failed load leads to at most one AdMob attempt, even
        // when FailOverBanner returns early.
        showAdmobBannerOnMaxFailed = false;
        FailOverBanner();
    }
    if (showAdmobBigBannerOnMaxFailed) {
        showAdmobBigBannerOnMaxFailed = false;
        FailOverBigBanner();
    }
}

// ---------------------------------------------------------------- fail-over

bool MaxBanners::AdmobReadyForFailOver() {
    OpenAdsManager* openAds = OpenAdsManager::Instance();
    // Without the ad start-up object there is nothing to wait for.
    if (openAds == nullptr || openAds->AdmobSDKInitted) return true;
    const double now = engine::Time::Realtime();
    // A negative value means no wait is running. The first call starts the clock and AdMob; Update
    // then asks again every frame while a request flag stays set.
    if (admobWaitSince_ < 0.0) {
        admobWaitSince_ = now;
        SdkLog::Log(kPlace, "AdMob has not started yet: starting it for the banner fail-over.");
        openAds->InitAdmobSDK();
        return false;
    }
    // With a wait begun at 100.0, calls at 109.9 still answer false and keep the request, and from
    // 110.0 on it is dropped. Both kinds share this clock, so a medium rectangle that fails at
    // 105.0 is also dropped at 110.0.
    if (now - admobWaitSince_ < kAdmobStartWaitSeconds) return false;
    SdkLog::LogWarning(kPlace, "AdMob did not start in time: the banner fail-over is dropped.");
    showAdmobBannerOnMaxFailed = false;
    showAdmobBigBannerOnMaxFailed = false;
    admobWaitSince_ = -1.0;
    return false;
}

// Runs after Update has cleared the request flag, so an early return here ends the request instead
// of postponing it.
void MaxBanners::FailOverBanner() {
    Yieldra* sdk = Yieldra::Current();
    AdmobBanners* admob = AdmobBanners::Instance();
    if (sdk == nullptr || admob == nullptr) return;
    SdkLog::LogWarning(kPlace, "Banner Ads Failed to Show for Max Trying Admob.");
    // The standard banner's own hide request decides (the game hid it meanwhile).
    if (sdk->bannerHideCallSent) {
        SdkLog::Log(kPlace, "Tried to Show Admob Banner on Max Banner Fail but Hide Call is Already Sent.");
        return;
    }
    std::shared_ptr<Placeholder> entry = banners::BannerEntry();
    // Without a placement entry the AdMob banner is asked for as non-adaptive.
    const bool adaptive = entry && entry->SimpleBanner.Adaptive;
    // Size and position come from the AdMob settings on Yieldra; the position last passed to
    // ShowBanner is kept separately for MAX and is not used here.
    admob->ShowBanner(sdk->AdmobBannerSize, sdk->AdmobBannerPosition, sdk->mBannerExpandable, adaptive);
}

void MaxBanners::FailOverBigBanner() {
    Yieldra* sdk = Yieldra::Current();
    AdmobBanners* admob = AdmobBanners::Instance();
    if (sdk == nullptr || admob == nullptr) return;
    SdkLog::LogWarning(kPlace, "Big Banner Ads Failed to Show for Max Trying Admob.");
    // The medium rectangle has its own hide flag, so hiding the standard banner does not cancel
    // this fail-over.
    if (sdk->bigBannerHideCallSent) {
        SdkLog::Log(kPlace,
                    "Tried to Show Admob BigBanner on Max BigBanner Fail but Hide Call is Already Sent.");
        return;
    }
    admob->showBigBanner(sdk->AdmobMRECPosition);
}

// ---------------------------------------------------------------- requests

bool MaxBanners::ShowBanner(int position, bool adaptive) {
    Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = Max();
    if (sdk == nullptr || max == nullptr) {
        SdkLog::LogWarning(kPlace, "No MAX service: no banner.");
        return false;
    }
    Subscribe();
    const std::string& unit = sdk->MaxBannerUnitID;
    // Both conditions are needed to reuse the banner. One loaded at position 1 is shown again for
    // a request at 1, but a request at 2 destroys it and creates another, as does a request at 1
    // before loading has finished.
    if (position == sdk->MaxBannerPosition && isBannerLoaded) {
        max->ShowBanner(unit);
        SdkLog::Log(kPlace, "Showing Previosly Loaded and Hidden Max Banner");
        sdk->bannerBeingShown = true;  // loaded, so on screen at once
        return false;
    }
    ++testCounter;
    SdkLog::Log(kPlace, fmt::format("ShowBanner Requested Count {}", testCounter));
    // Must be cleared for a new banner, otherwise OnBannerLoaded would take an old hide request as
    // meant for this one and hide it on arrival.
    sdk->bannerHideCallSent = false;
    sdk->MaxBannerPosition = position;
    // MAX keeps one banner per unit: the old one goes before a new one is made (elsewhere or reloaded).
    if (_isBannerCreated) max->DestroyBanner(unit);
    // Stays false until OnBannerLoaded runs. Until then hideBanner destroys the banner instead of
    // hiding it, and another ShowBanner starts over.
    isBannerLoaded = false;
    max->CreateBanner(unit, banners::MaxPosition(position, kPlace), adaptive);
    SdkLog::Log(kPlace, adaptive ? "Showing Adaptive Banner" : "Showing Banner: Size Banner");
    _isBannerCreated = true;
    // Asked for before the load has finished. bannerBeingShown is therefore left alone here and
    // set by OnBannerLoaded.
    max->ShowBanner(unit);
    AdEventReporter::NoteLoadState(AdFormats::Banner, AdData::kMax, AdEventReporter::LoadState::Loading);
    return true;
}

void MaxBanners::ShowDoubleBanner(int position) {
    Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = Max();
    if (sdk == nullptr || max == nullptr) return;
    Subscribe();
    const std::string& unit = sdk->MaxDoubleBannerUnitID;
    // Compared before the stored position is overwritten at the end of the method; storing the new
    // one first would make every request look like the same position.
    const bool samePosition = position == sdk->MaxDoubleBannerPosition;
    if (samePosition && isDoubleBannerLoaded) {
        max->ShowBanner(unit);
        SdkLog::Log(kPlace, "Showing Previosly Loaded and Hidden Max Double Banner");
        return;
    }
    SdkLog::Log(kPlace, fmt::format("Creating New Double Banner on Max. {} {}", BoolText(samePosition),
                                    BoolText(isDoubleBannerLoaded)));
    if (doubleBannerCreated_) max->DestroyBanner(unit);
    isDoubleBannerLoaded = false;
    max->CreateBanner(unit, banners::MaxPosition(position, kPlace), false);
    doubleBannerCreated_ = true;
    max->ShowBanner(unit);
    sdk->MaxDoubleBannerPosition = position;
}

void MaxBanners::showBigBanner(int position) {
    Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = Max();
    if (sdk == nullptr || max == nullptr) return;
    Subscribe();
    SdkLog::Log(kPlace, "Creating and Showing New Max Big Banner");
    // The hide flag and position are updated before the start-up check, so they keep the values of
    // this request even when it is refused below.
    sdk->bigBannerHideCallSent = false;
    sdk->MaxMRECPosition = position;
    if (!sdk->AdsSDKInitialized) {
        SdkLog::LogWarning(kPlace, "SDK is not Initialized. Make sure you have called init function.");
        return;
    }
    AdEventReporter::Max(AdStatus::AdRequest, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                         sdk->Bigbanner_subPlaceholder);
    const std::string& unit = sdk->MaxMrectUnitID;
    // An existing rectangle is always replaced, loaded or not, and the loaded flag is reset with
    // it so that it describes only the new one.
    if (_isBigBannerCreated) max->DestroyMRec(unit);
    bigBannerLoaded_ = false;
    max->CreateMRec(unit, banners::MaxPosition(position, kPlace));
    _isBigBannerCreated = true;
    max->ShowMRec(unit);
}

void MaxBanners::hideBanner() {
    if (!_isBannerCreated) {
        SdkLog::LogWarning(kPlace, "MaxBanner Not Created so Not Hiding it.");
        return;
    }
    Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = Max();
    if (sdk == nullptr || max == nullptr) return;
    // Set before the service is called, so the hide request stands even if that call throws, and a
    // load event that arrives afterwards hides the banner.
    sdk->bannerHideCallSent = true;
    sdk->bannerBeingShown = false;
    SdkLog::Log(kPlace, "Hiding Max BannerAds");
    try {
        // A loaded banner is kept, and isBannerLoaded stays true, so ShowBanner can bring it back
        // at the same position without a new load. One still loading is destroyed, and its created
        // flag is cleared so it is not destroyed again by the next ShowBanner.
        if (isBannerLoaded) {
            max->HideBanner(sdk->MaxBannerUnitID);
        } else {
            max->DestroyBanner(sdk->MaxBannerUnitID);
            _isBannerCreated = false;
        }
    } catch (const std::exception& e) {
        SdkLog::LogWarning(kPlace, std::string("Exception while Hiding Max Banner: ") + e.what());
    }
}

void MaxBanners::hideDoubleBanner() {
    Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = Max();
    if (sdk == nullptr || max == nullptr) return;
    // Hiding leaves isDoubleBannerLoaded true, which lets ShowDoubleBanner reuse the banner at the
    // same position. After the destroy branch the next request creates a new one.
    if (isDoubleBannerLoaded) {
        max->HideBanner(sdk->MaxDoubleBannerUnitID);
        SdkLog::Log(kPlace, "Hiding Max Double Banner");
    } else {
        max->DestroyBanner(sdk->MaxDoubleBannerUnitID);
        doubleBannerCreated_ = false;
        SdkLog::Log(kPlace, "Destroying Max Double Banner");
    }
}

void MaxBanners::hideBigBanner() {
    if (!_isBigBannerCreated) {
        SdkLog::Log(kPlace, "Max Big Banner Not Created so Not Hiding it.");
        return;
    }
    Yieldra* sdk = Yieldra::Current();
    platform::IMaxSdk* max = Max();
    if (sdk == nullptr || max == nullptr) return;
    sdk->bigBannerHideCallSent = true;
    sdk->BigbannerBeingShown = false;
    SdkLog::Log(kPlace, "Destroying BigBannerAds: ");
    // No hidden rectangle is kept for reuse, so both the created and loaded flags go back to false
    // along with it.
    max->DestroyMRec(sdk->MaxMrectUnitID);
    _isBigBannerCreated = false;
    bigBannerLoaded_ = false;
}

// ---------------------------------------------------------------- events

void MaxBanners::OnBannerLoaded(const std::string& adUnitId, const platform::MaxAdInfo& info) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    // The second banner is handled first and returns, so its load cannot mark the standard banner
    // as loaded or use up the standard banner's hide request.
    if (adUnitId == sdk->MaxDoubleBannerUnitID) {
        isDoubleBannerLoaded = true;
        SdkLog::Log(kPlace, "Max Double Banner Loaded event received Network: " + info.networkName);
        AdEventReporter::NoteLoadState(AdFormats::Banner, "Max second", AdEventReporter::LoadState::Loaded);
        return;
    }
    sdk->bannerCalledBeforeInit = false;
    isBannerLoaded = true;
    SdkLog::Log(kPlace, "Max Simple Banner Loaded event received Network: " + info.networkName);
    AdEventReporter::NoteLoadState(AdFormats::Banner, AdData::kMax, AdEventReporter::LoadState::Loaded);
    // A hide request that is still standing wins over the load: the banner is hidden, the request
    // is used up and bannerBeingShown is not set. The banner still counts as loaded, so it can be
    // shown again.
    if (sdk->bannerHideCallSent) {
        if (platform::IMaxSdk* max = Max()) max->HideBanner(sdk->MaxBannerUnitID);
        sdk->bannerHideCallSent = false;
    } else {
        sdk->bannerBeingShown = true;
    }
}

void MaxBanners::OnBannerLoadFailed(const std::string& adUnitId, const platform::MaxErrorInfo& error) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    // A failed second banner only updates its flag and load state; it raises no AdMob request. The
    // cleared flag makes the next ShowDoubleBanner create a new one.
    if (adUnitId == sdk->MaxDoubleBannerUnitID) {
        isDoubleBannerLoaded = false;
        SdkLog::LogWarning(kPlace, "Max Double Banner Failed event received with message: " + error.message);
        AdEventReporter::NoteLoadState(AdFormats::Banner, "Max second", AdEventReporter::LoadState::Failed);
        return;
    }
    SdkLog::Log(kPlace, "Max Simple Banner Failed event received with message: " + error.message);
    AdEventReporter::SetFailureReason(error.message);
    isBannerLoaded = false;
    AdEventReporter::Max(AdStatus::AdFailedToShow, AdFormats::Banner, sdk->Placeholder_Banner,
                         sdk->banner_subPlaceholder);
    if (sdk->ShowAdmobOnMaxFailOver) {
        // The failed MAX banner goes away without a hide request of the game's: that flag stays the
        // game's, and the fail-over reads it.
        if (platform::IMaxSdk* max = Max()) max->DestroyBanner(sdk->MaxBannerUnitID);
        _isBannerCreated = false;
        sdk->bannerBeingShown = false;
        // Only a flag is raised, because AdMob may still have to start; Update does the waiting.
        // Without fail-over the MAX banner is left in place and stays marked as created, so the
        // next ShowBanner destroys it first.
        showAdmobBannerOnMaxFailed = true;
    } else {
        sdk->bannerBeingShown = false;
    }
}

void MaxBanners::OnBannerClicked(const std::string& adUnitId, const platform::MaxAdInfo& info) {
    (void)adUnitId;
    const Yieldra* sdk = Yieldra::Current();
    SdkLog::Log(kPlace, "BannerAd Clicked");
    std::shared_ptr<Placeholder> entry = banners::BannerEntry();
    // A missing placement entry counts as the setting being off. The rule is applied before the
    // Yieldra check, so it does not depend on the click being reported.
    banners::ApplyClickRule(entry && entry->SimpleBanner.ShowOpenAdsAfterClick);
    if (sdk != nullptr)
        AdEventReporter::Max(AdStatus::AdClick, AdFormats::Banner, sdk->Placeholder_Banner,
                             sdk->banner_subPlaceholder, info);
}

void MaxBanners::OnBannerPaid(const std::string& adUnitId, const platform::MaxAdInfo& info) {
    (void)adUnitId;  // the second banner's payment counts as a standard banner's
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    AdEventReporter::Max(AdStatus::AdPaid, AdFormats::Banner, sdk->Placeholder_Banner,
                         sdk->banner_subPlaceholder, info);
}

void MaxBanners::OnMRecLoaded(const platform::MaxAdInfo& info) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    bigBannerLoaded_ = true;
    SdkLog::Log(kPlace, "BigBannerHandleAdLoaded event received Network: " + info.networkName);
    AdEventReporter::NoteLoadState(AdFormats::MedRect, AdData::kMax, AdEventReporter::LoadState::Loaded);
    // Same order as for the standard banner: a standing hide request is applied and used up, and
    // only without one does the rectangle count as being shown.
    if (sdk->bigBannerHideCallSent) {
        if (platform::IMaxSdk* max = Max()) max->HideMRec(sdk->MaxMrectUnitID);
        sdk->bigBannerHideCallSent = false;
    } else {
        sdk->BigbannerBeingShown = true;
    }
}

void MaxBanners::OnMRecLoadFailed(const platform::MaxErrorInfo& error) {
    Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    bigBannerLoaded_ = false;
    SdkLog::LogWarning(kPlace,
                       "BigBannerHandleFailedToReceiveAd event received with message: " + error.message);
    AdEventReporter::SetFailureReason(error.message);
    AdEventReporter::Max(AdStatus::AdFailedToShow, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                         sdk->Bigbanner_subPlaceholder);
    if (sdk->ShowAdmobOnMaxFailOver) {
        // As for the standard banner: taken down without the game's hide request, so AdMob takes over.
        if (platform::IMaxSdk* max = Max()) max->DestroyMRec(sdk->MaxMrectUnitID);
        // Matches the DestroyMRec above, so a later showBigBanner does not destroy it a second
        // time. The AdMob request then waits for Update, as with the standard banner.
        _isBigBannerCreated = false;
        sdk->BigbannerBeingShown = false;
        showAdmobBigBannerOnMaxFailed = true;
    } else {
        sdk->BigbannerBeingShown = false;
    }
}

void MaxBanners::OnMRecClicked(const platform::MaxAdInfo& info) {
    const Yieldra* sdk = Yieldra::Current();
    SdkLog::Log(kPlace, "BigBannerAd Clicked");
    std::shared_ptr<Placeholder> entry = banners::BannerEntry();
    // Reads the MedRect settings of the same entry that holds the standard banner's, so the two
    // kinds can follow different click rules.
    banners::ApplyClickRule(entry && entry->MedRect.ShowOpenAdsAfterClick);
    if (sdk != nullptr)
        AdEventReporter::Max(AdStatus::AdClick, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                             sdk->Bigbanner_subPlaceholder, info);
}

void MaxBanners::OnMRecPaid(const platform::MaxAdInfo& info) {
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return;
    AdEventReporter::Max(AdStatus::AdPaid, AdFormats::MedRect, sdk->Placeholder_BigBanner,
                         sdk->Bigbanner_subPlaceholder, info);
}
