// Yieldra: the facade that game code calls (the file index is in Yieldra.cpp).
#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/log/Debug.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/AdmobRVInter.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/MaxBanners.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/ByteBrewHelper.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"
#include "sdk/core/YieldraShared.h"
#include "sdk/store/GooglePlayReviewManager.h"

using namespace yieldra_detail;

namespace {

// Shown in the error log by RefuseBeforeInit, which puts the name of the refused format after it.
constexpr const char* kNotInitialized =
    "!!!!SDK is not Initialized. Make sure you have called init funtion.!!!";
constexpr const char* kRvNotAvailable = "Rewarded Videos are Not Available. Check your internet connection.";

}  // namespace

// ---------------------------------------------------------------- opening the facade and the time gate

bool Yieldra::canShowInterBecauseOfTimeCheck() {
    // The elapsed time is in seconds, and lastAdShownTime is its only moving reference.
    // showRewardedVideoAds relies on this: it shifts lastAdShownTime back to open the gate early
    // instead of passing a flag through the interstitial path.
    const double elapsed = UtcNowSeconds() - lastAdShownTime;
    // The comparison is strict. With adTimerInter at 30, an elapsed time of exactly 30.0 still
    // gives false, and 30.001 gives true.
    const bool open = elapsed > static_cast<double>(adTimerInter);
    log(kSelf, "LastAdShow Time: " + SecondsText(elapsed) + "/" + std::to_string(adTimerInter) +
                   " So Returning: " + BoolText(open));
    return open;
}

// Opens the facade once per object. The order matters: the positions and the run-once mark come
// first, then the version event and the update check, then the flag that lets requests through,
// and the game's callback last.
void Yieldra::initYieldra(int admobBannerPosition, int maxBannerPosition, bool defaultBannerAdaptive) {
    (void)defaultBannerAdaptive;  // has no effect: the entry's "Adaptive" decides
    // A second call leaves here before it touches anything, so it cannot change the banner
    // positions given the first time.
    if (runOnce) return;
    log(kSelf, "SDK VERSION: " + sdkVersion);
    // These positions and the size below serve handleBannersAfterAdSDKsInit when the game has not
    // asked for a banner itself. A later ShowBanner call that passes its checks replaces the AdMob
    // size and position.
    MaxBannerPosition = maxBannerPosition;
    AdmobBannerPosition = admobBannerPosition;
    AdmobBannerSize = platform::AdmobAdSize::Banner();
    // initAdsSDKs: open the facade to show requests. The ad networks themselves start with the ad start-up.
    if (engine::Application::platform == engine::RuntimePlatform::Android) {
        if (GooglePlayReviewManager* review = GooglePlayReviewManager::Instance()) review->loadData();
    }
    // Set before the steps that call out to other code, so an initYieldra call made from inside
    // the success callback returns at once instead of starting the sequence again.
    runOnce = true;
    logEventWithStringValueParameter("SDKInfo", "Version", sdkVersion);
    if (EnableForceUpdate && engine::Application::platform == engine::RuntimePlatform::Android &&
        !FirebaseManager::Instance().isQualityPoor()) {
        startCheckingForAnUpdate();
    }
    SDKInitCallSent = true;
    // RefuseBeforeInit reads this flag. It has to be true before the callback below runs, or an ad
    // requested from inside that callback would be refused.
    AdsSDKInitialized = true;
    if (SDKInitSuccessCallback)
        Guarded("Exception in SDK Init Callback ", [this] { SDKInitSuccessCallback(); });
}

// Register the callback before initYieldra, which does not look at it again after its single run.
// The callback is kept after use, and handleBannersAfterAdSDKsInit can run it too, so it must
// tolerate being called more than once.
void Yieldra::setSDKInitCallback(std::function<void()> callback) {
    SDKInitSuccessCallback = std::move(callback);
}

// ---------------------------------------------------------------- interstitials and ad breaks

bool Yieldra::ShowInterestitial(Placeholders placement, std::string subPlacement,
                                std::function<void()> closed) {
    // The same request without a failed action, so a refusal is visible to the caller just through
    // the false result.
    return ShowInterestitialFor(placement, std::move(subPlacement), std::move(closed), nullptr);
}

// Passes the request through the checks and then to the manager, with settled recording who is
// responsible for the failed action. While it is false, that duty stays here, so an early return
// or an exception inside the guarded block still ends with one call to failed.
bool Yieldra::ShowInterestitialFor(Placeholders placement, std::string subPlacement,
                                   std::function<void()> closed, std::function<void()> failed) {
    bool shown = false;
    bool settled = false;  // the manager took the request (and with it the failed action)
    Guarded("Exception While Showing Inter ", [&] {
        if (!checkForNoInternetDialog()) {
            logWarning(kSelf, "No Internet to Show Inter Ads");
            return;
        }
        // Leaves without a log line. Because settled is still false, the failed action runs after
        // the guarded block.
        if (FirebaseManager::Instance().isQualityPoor()) return;
        // The manager call below takes no placement arguments, so the placement and its
        // sub-placement are left in these members first. They are overwritten even when the
        // request is then refused for coming before initYieldra.
        Inter_subPlaceholder = std::move(subPlacement);
        Placeholder_Inter = placement;
        // RefuseBeforeInit has already run the failed action when it returns true. Marking the
        // request settled prevents a second run below.
        if (RefuseBeforeInit("Inter", failed)) {
            settled = true;
            return;
        }
        InterestitialsManager* manager = InterestitialsManager::Instance();
        if (manager == nullptr) {
            logWarning(kSelf, "InterestitialsManager is missing.");
            return;
        }
        // Set before the call because the next line moves failed away. If the manager throws, this
        // function must not use the moved-from action or run it a second time.
        settled = true;
        shown = manager->ShowInterestitial(std::move(closed), std::move(failed));
    });
    // A request refused before the manager saw it: its failed action, when it has one, runs once.
    if (!settled && failed) Guarded("Exception in Failure Callback ", [&] { failed(); });
    return shown;
}

// A missing manager counts as no ad available. With loadIfMissing the question is not a pure
// query, since the manager is told that it may start a load.
bool Yieldra::isInterestitialAvailable(Placeholders placement, bool loadIfMissing) {
    InterestitialsManager* manager = InterestitialsManager::Instance();
    return manager != nullptr && manager->isInterestitialReadyToShow(placement, loadIfMissing);
}

// Installs the callback and restarts the wait from zero, so calling this again halfway through a
// period postpones the next ad break. When ad breaks are disabled it returns early, and a callback
// set earlier stays in place.
void Yieldra::setAdBreakCallBack(std::function<void()> callback, bool runOnlyOnce) {
    if (!EnableAdBreak) {
        logWarning(kSelf, "AdBreak is Disabled..Make sure it is enabled.");
        return;
    }
    adBreakCallBack = std::move(callback);
    // One timer at a time: a new callback replaces the running one.
    if (adBreakTimer_.running()) StopCoroutine(adBreakTimer_);
    adBreakTimer_ = StartCoroutine(AdBreakLoop(runOnlyOnce));
    // Remembers that a timer was started at some point, even after it ends by itself.
    // stopAdBreakLogic uses it to tell "never started" from "started and already finished".
    adBreakEverStarted_ = true;
    log(kSelf, "AdBreak Started");
}

// Waits first and calls afterwards, so the first ad break comes one full period after
// setAdBreakCallBack. For example, with AdBreakTimer at 60 the calls come about 60, 120 and 180
// seconds after the start.
engine::Routine Yieldra::AdBreakLoop(bool runOnlyOnce) {
    while (true) {
        // The period is read again on each round, so a changed AdBreakTimer applies from the next
        // wait and not to the one in progress. A negative value is treated as 0.
        co_await engine::WaitForSecondsRealtime(static_cast<float>(std::max(AdBreakTimer, 0)));
        // The guard keeps the timer alive: without it, an exception from the game's callback would
        // leave the routine and end the later ad breaks too.
        if (adBreakCallBack) Guarded("Exception in AdBreak Callback ", [this] { adBreakCallBack(); });
        if (runOnlyOnce) {
            log(kSelf, "AdBreak Set to Run Only Once.");
            co_return;
        }
        log(kSelf, "AdBreak Timer Restarted.");
        // A zero period still waits a frame between calls.
        if (AdBreakTimer <= 0) co_await engine::NextFrame();
    }
}

// Stops the timer but keeps adBreakCallBack, so nothing fires until setAdBreakCallBack starts a
// new loop. Calling it after a run-once loop has finished is harmless: running() is then false and
// just the handle is reset.
void Yieldra::stopAdBreakLogic() {
    if (!adBreakEverStarted_) {
        log(kSelf, "AdBreak Coroutine is Null so there is nothing to Stop.");
        return;
    }
    if (adBreakTimer_.running()) StopCoroutine(adBreakTimer_);
    adBreakTimer_ = engine::Coroutine();
    log(kSelf, "AdBreak Coroutine Stopped.");
}

// A request made before initYieldra is a game integration mistake. It is refused with an error; the player
// keeps the game (the failure action runs, when there is one).
bool Yieldra::RefuseBeforeInit(std::string_view request, const std::function<void()>& failed) {
    // The result reads as "refused". On true the failed action, if any, has already run, so a
    // caller that holds one must mark its request settled and return.
    if (AdsSDKInitialized) return false;
    engine::Debug::LogError(SdkLog::Format(
        kSelf, std::string(kNotInitialized) + " " + std::string(request) + " request refused."));
    if (failed) Guarded("Exception in Failure Callback ", [&] { failed(); });
    return true;
}

// ---------------------------------------------------------------- rewarded formats

void Yieldra::showRewardedVideoAds(Placeholders placement, std::string subPlacement,
                                   std::function<void()> completed, std::function<void()> failed) {
    // Every refusal below runs the failed action once: the caller always hears how its request ended.
    bool settled = false;
    Guarded("Exception While Showing RVs ", [&] {
        // Stored ahead of the checks, so these members describe the latest request even if it is
        // refused. The sub-placement is moved here, which is why the interstitial branch below
        // reads it back from the member and not from the parameter.
        RV_subPlaceholder = std::move(subPlacement);
        Placeholder_RV = placement;
        log(kSelf, "Trying to show ad for " + PlaceholderLabel(placement));
        if (RefuseBeforeInit("RV", failed)) {
            settled = true;
            return;
        }
        // Unlike the connection failure below, this refusal shows no toast. The caller still
        // learns of it through the failed action after the guarded block.
        if (FirebaseManager::Instance().isQualityPoor()) return;
        if (!checkForNoInternetDialog()) {
            _ShowAndroidToastMessage(kRvNotAvailable);
            return;
        }
        // In this mode the completed action is passed as the interstitial's closed action, so the
        // reward depends on the interstitial closing and not on a rewarded video being watched.
        if (ShowInterInsteadOfRV) {
            logWarning(kSelf, "Showing Interestitials Instead of Rewarded Videos.");
            // Makes the last ad look older so that the interstitial time gate does not block this
            // replacement. If 5 seconds have passed and getadTimerInter() returns 30,
            // canShowInterBecauseOfTimeCheck now measures 35.
            lastAdShownTime -= getadTimerInter();
            // ShowInterestitialFor handles the failed action for its own refusals, so this
            // function gives up that duty before handing it over.
            settled = true;
            ShowInterestitialFor(placement, RV_subPlaceholder, std::move(completed), std::move(failed));
            return;
        }
        RVManager* manager = RVManager::Instance();
        if (manager == nullptr) {
            logWarning(kSelf, "RVManager is missing.");
            _ShowAndroidToastMessage(kRvNotAvailable);
            return;
        }
        settled = true;
        // Both actions now belong to the manager. A false result adds the toast for the player,
        // but failed is not called from here.
        if (!manager->showRewardedVideoAds(std::move(completed), std::move(failed))) {
            _ShowAndroidToastMessage(kRvNotAvailable);
        }
    });
    if (!settled && failed) Guarded("Exception in Failure Callback ", [&] { failed(); });
}

// Serves the request from AdMob's rewarded interstitial, or turns it into a rewarded video when
// the placement document names another network. As in showRewardedVideoAds, settled marks the
// point where the failed action becomes someone else's duty.
void Yieldra::showRVInter(Placeholders placement, std::string subPlacement, std::function<void()> completed,
                          std::function<void()> failed) {
    bool settled = false;
    Guarded("Exception While Showing RV Inter ", [&] {
        RVInter_subPlaceholder = std::move(subPlacement);
        Placeholder_RVInter = placement;
        if (RefuseBeforeInit("RV Inter", failed)) {
            settled = true;
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        if (!checkForNoInternetDialog()) {
            _ShowAndroidToastMessage(kRvNotAvailable);
            return;
        }
        PlaceholderReader& reader = PlaceholderReader::Instance();
        // The enabled switch and the network come from one shared entry, RVInterPlaceholder, and
        // not from the placement the caller passed. A missing entry is handled like a disabled
        // one.
        std::shared_ptr<Placeholder> entry =
            reader.getPlceHolderObj(std::string_view(reader.RVInterPlaceholder));
        if (!entry || !entry->RVInter.Enabled) {
            logWarning(kSelf, "Rewarded Inters are Nor Admob or They are Not Enabled.");
            return;
        }
        // The whole request moves to showRewardedVideoAds, which repeats the connection and
        // start-up checks and settles the failed action itself. It also writes the RV placement
        // members, so both sets then describe this request.
        if (entry->RVInter.Network != kNetworkAdmob) {
            settled = true;
            showRewardedVideoAds(placement, RVInter_subPlaceholder, std::move(completed), std::move(failed));
            return;
        }
        AdmobRVInter* manager = AdmobRVInter::Instance();
        if (manager == nullptr) {
            logWarning(kSelf, "The Rewarded Inter manager is not active.");
            _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your Internet Connection.");
            return;
        }
        settled = true;
        if (!manager->showAdmobRVInter(placement, std::move(completed), std::move(failed))) {
            _ShowAndroidToastMessage("Rewarded Videos are Not Available. Check your Internet Connection.");
        }
    });
    if (!settled && failed) Guarded("Exception in Failure Callback ", [&] { failed(); });
}

bool Yieldra::isRewardedVideoAvailable(Placeholders placement, bool loadIfMissing) {
    RVManager* manager = RVManager::Instance();
    return manager != nullptr && manager->isRewardedVideoAdAvailable(placement, loadIfMissing);
}

// Takes no placement and cannot ask for a load, unlike isRewardedVideoAvailable. It reports just
// what the manager holds now, and false when there is no manager.
bool Yieldra::isRewardedInterestitialAvailble() {
    AdmobRVInter* manager = AdmobRVInter::Instance();
    return manager != nullptr && manager->isRewardedIntertitialAvailable();
}

void Yieldra::enabelRVInterAds() {
    // The reference yields null when the object does not exist, and the call then does nothing.
    if (engine::GameObject* obj = RVInterObj.get()) obj->SetActive(true);
}

// ---------------------------------------------------------------- banners

void Yieldra::ShowBanner(Placeholders placement, std::string subPlacement, platform::AdmobAdSize admobSize,
                         int admobPosition, int maxPosition, bool expandable) {
    Guarded("Exception While Showing Banner ", [&] {
        // Uses the plain connection check, while the interstitial and rewarded requests use
        // checkForNoInternetDialog. Banner refusals are just logged, as there is no failed action
        // to run.
        if (!checkForInternetOnly()) {
            logWarning(kSelf, "No Internet to Show Banner Ads");
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        // These members, with the size and position stored further down, are what
        // handleBannersAfterAdSDKsInit passes back to repeat the request.
        Placeholder_Banner = placement;
        banner_subPlaceholder = std::move(subPlacement);
        mBannerExpandable = expandable;
        std::shared_ptr<Placeholder> entry = BannerEntry();
        if (!entry) {
            logWarning(kSelf, "Banners Json Object is Null. Check JSON");
            return;
        }
        // A copy, not a reference: the closure below captures it and may run after the shared
        // entry has been released or replaced.
        const AdType banner = entry->SimpleBanner;
        if (!banner.Enabled) {
            logWarning(kSelf, "Banners are Disabled from Json");
            return;
        }
        // The start session itself is allowed. With StartFromSession at 3, sessions 1 and 2 are
        // refused and session 3 shows the banner.
        if (SDKsessionNumber < banner.StartFromSession) {
            logWarning(kSelf, "Banners Cannot be Shown Due to Session Number." +
                                  std::to_string(banner.StartFromSession) + "/" +
                                  std::to_string(SDKsessionNumber));
            return;
        }
        AdmobBannerSize = admobSize;
        AdmobBannerPosition = admobPosition;
        // Captures plain values instead of this, because the SDK object may be gone by the time
        // the closure runs. It looks the object up again and stops when there is none.
        MainThreadDispatcher::Execute([banner, admobSize, admobPosition, maxPosition, expandable] {
            Yieldra* sdk = Yieldra::Current();
            if (sdk == nullptr) return;
            bool created = false;
            std::string network;
            // Any network value other than kNetworkAdmob goes to MAX. A missing AdMob manager does
            // not fall back to MAX: created stays false and nothing is reported.
            if (banner.Network == kNetworkAdmob) {
                if (AdmobBanners* admob = AdmobBanners::Instance()) {
                    created = admob->ShowBanner(admobSize, admobPosition, expandable, banner.Adaptive);
                    network = "Admob";
                }
            } else if (MaxBanners* max = MaxBanners::Instance()) {
                created = max->ShowBanner(maxPosition, banner.Adaptive);
                network = "Max";
            }
            // Reported when the manager says it created the banner, so a call it turned down does
            // not count as a request. The placement is read from the SDK object at this moment,
            // not captured earlier.
            if (created) {
                AdEventReporter::ShowRequested(AdFormats::Banner, sdk->Placeholder_Banner,
                                               sdk->banner_subPlaceholder, network);
            }
        });
    });
}

void Yieldra::showBigBanner(Placeholders placement, std::string subPlacement, int admobPosition,
                            int maxPosition) {
    Guarded("Exception While Showing BigBanner ", [&] {
        if (!checkForInternetOnly()) {
            logWarning(kSelf, "No Internet to Show MRect Banner Ads");
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        Bigbanner_subPlaceholder = std::move(subPlacement);
        Placeholder_BigBanner = placement;
        // Big banners must wait for initYieldra. There is no failed action in this call, so
        // nullptr is passed and the refusal is just logged.
        if (RefuseBeforeInit("MedRect", nullptr)) return;
        std::shared_ptr<Placeholder> entry = BannerEntry();
        if (!entry) {
            logWarning(kSelf, "MedRect Json Object is Null. Check JSON");
            return;
        }
        const AdType mrec = entry->MedRect;
        if (!mrec.Enabled) {
            logWarning(kSelf, "MedRect are Disabled from Json");
            return;
        }
        if (SDKsessionNumber < mrec.StartFromSession) {
            logWarning(kSelf, "MedRect Cannot be Shown Due to Session Number." +
                                  std::to_string(mrec.StartFromSession) + "/" +
                                  std::to_string(SDKsessionNumber));
            return;
        }
        AdmobMRECPosition = admobPosition;
        // Reduced to one flag so that the closure and the report below agree on the network.
        const bool admob = mrec.Network == kNetworkAdmob;
        MainThreadDispatcher::Execute([admob, admobPosition, maxPosition] {
            if (admob) {
                if (AdmobBanners* banners = AdmobBanners::Instance()) banners->showBigBanner(admobPosition);
            } else if (MaxBanners* banners = MaxBanners::Instance()) {
                banners->showBigBanner(maxPosition);
            }
        });
        // Sent once the closure has been handed to the dispatcher, without using a result from the
        // banner manager. ShowBanner differs here: it reports from inside its closure, after
        // creation.
        AdEventReporter::ShowRequested(AdFormats::MedRect, Placeholder_BigBanner, Bigbanner_subPlaceholder,
                                       admob ? "Admob" : "Max");
    });
}

// Follows the same order of checks as ShowBanner, but reads the DoubleBanners settings of the
// shared banner entry. It has no placement of its own and sends no ad event.
void Yieldra::showSecondBanner(platform::AdmobAdSize admobSize, int admobPosition, int maxPosition) {
    Guarded("Exception While Showing Banner ", [&] {
        if (!checkForInternetOnly()) {
            logWarning(kSelf, "No Internet to Show Double Banner Ads");
            return;
        }
        if (FirebaseManager::Instance().isQualityPoor()) return;
        std::shared_ptr<Placeholder> entry = BannerEntry();
        if (!entry) {
            logWarning(kSelf, "Double Banners Json Object is Null. Check JSON");
            return;
        }
        const AdType second = entry->DoubleBanners;
        if (!second.Enabled) {
            logWarning(kSelf, "Double Banners Cant be Shown as they are Disabled.");
            return;
        }
        if (SDKsessionNumber < second.StartFromSession) {
            logWarning(kSelf, "Double Banners Cannot be Shown Due to Session Number." +
                                  std::to_string(second.StartFromSession) + "/" +
                                  std::to_string(SDKsessionNumber));
            return;
        }
        AdmobDoubleBannerSize = admobSize;
        AdmobDoubleBannerPosition = admobPosition;
        const bool admob = second.Network == kNetworkAdmob;
        MainThreadDispatcher::Execute([admob, admobSize, admobPosition, maxPosition] {
            if (admob) {
                if (AdmobBanners* banners = AdmobBanners::Instance())
                    banners->showDoubleBanner(admobSize, admobPosition);
            } else if (MaxBanners* banners = MaxBanners::Instance()) {
                banners->ShowDoubleBanner(maxPosition);
            }
        });
    });
}

void Yieldra::hideBanner() {
    // Both networks are told to hide, whichever one the settings name, so a banner is removed even
    // if the configured network changed after it was shown.
    MainThreadDispatcher::Execute([] {
        if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBanner();
        if (MaxBanners* max = MaxBanners::Instance()) max->hideBanner();
    });
}

void Yieldra::hideBigBanner() {
    MainThreadDispatcher::Execute([] {
        if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideBigBanner();
        if (MaxBanners* max = MaxBanners::Instance()) max->hideBigBanner();
    });
}

void Yieldra::hideSecondBanner() {
    MainThreadDispatcher::Execute([] {
        if (AdmobBanners* admob = AdmobBanners::Instance()) admob->hideDoubleBanner();
        if (MaxBanners* max = MaxBanners::Instance()) max->hideDoubleBanner();
    });
}

// Tests the enabled switch alone. showSecondBanner can still refuse after a true result, because
// of the connection, the quality check or the session number.
bool Yieldra::canShowDoubleBanners() {
    std::shared_ptr<Placeholder> entry = BannerEntry();
    return entry && entry->DoubleBanners.Enabled;
}

void Yieldra::handleBannersAfterAdSDKsInit() {
    // A banner already on screen rules out the automatic one in both modes. Otherwise
    // EnableBannerOnInit is enough by itself; without it, the game must have asked for a banner
    // before the ad networks were ready.
    const bool act = EnableBannerOnInit ? !bannerBeingShown : (bannerCalledBeforeInit && !bannerBeingShown);
    if (!act) {
        logWarning(kSelf, "No Call sent to Show Auto Banners After SDK Inits.");
        return;
    }
    log(kSelf, "Show Banner Called Before Init.");
    // Goes through the ordinary ShowBanner path, so the connection, enabled and session checks
    // apply to the automatic banner too.
    ShowBanner(Placeholder_Banner, banner_subPlaceholder, AdmobBannerSize, AdmobBannerPosition,
               MaxBannerPosition, mBannerExpandable);
    if (SDKInitSuccessCallback)
        Guarded("Exception in SDK Init Callback ", [this] { SDKInitSuccessCallback(); });
}

// ---------------------------------------------------------------- analytics and remote configuration

void Yieldra::logEvent(const std::string& eventName) {
    FirebaseManager::Instance().logEvent(eventName);
}

void Yieldra::logEventWithStringValueParameter(const std::string& eventName, const std::string& parameterName,
                                               const std::string& parameterValue) {
    FirebaseManager::Instance().LogEventWithStringValueParameter(eventName, parameterName, parameterValue);
}

void Yieldra::logEventWithIntValueParameter(const std::string& eventName, const std::string& parameterName,
                                            int parameterValue) {
    FirebaseManager::Instance().logEventWithIntValueParameter(eventName, parameterName, parameterValue);
}

// The integers are cast to the enums without a range check, so callers must pass numbers that the
// three enums define.
void Yieldra::logLevelProgression(int levelStatus, int levelType, int levelNumber, int levelFailReason) {
    FirebaseManager::Instance().logLevelProgression(static_cast<LevelStatus>(levelStatus),
                                                    static_cast<LevelType>(levelType), levelNumber,
                                                    static_cast<LevelFailReason>(levelFailReason));
}

void Yieldra::logPowerUpUsage(int powerUpNameStandardized, const std::string& powerUpNameAsPerGame) {
    FirebaseManager::Instance().logPowerUpUsage(static_cast<PowerUpNames>(powerUpNameStandardized),
                                                powerUpNameAsPerGame);
}

void Yieldra::LogGameStartTimeOfTheDay() {
    FirebaseManager::Instance().LogGameStartTimeOfTheDay();
}

void Yieldra::LogException(const std::string& exception, const std::string& message) {
    // The helper message is written before the exception text so that it introduces it in the log.
    // An empty part is skipped, and two empty strings write nothing.
    if (!message.empty()) logWarning("FirebaseManager", "Exception Helper Message: " + message);
    if (!exception.empty()) logWarning("FirebaseManager", "Exception: " + exception);
}

long long Yieldra::getRemoteLong(const std::string& key, long long defaultValue) {
    return FirebaseManager::Instance().GetRemoteLong(key, defaultValue);
}

bool Yieldra::getRemoteValuebool(const std::string& key, bool defaultValue) {
    return FirebaseManager::Instance().GetRemoteValueBool(key, defaultValue);
}

double Yieldra::getValueDouble(const std::string& key, double defaultValue) {
    return FirebaseManager::Instance().GetRemoteValueDouble(key, defaultValue);
}

std::string Yieldra::getValueString(const std::string& key, const std::string& defaultValue) {
    return FirebaseManager::Instance().GetRemoteValueString(key, defaultValue);
}

void Yieldra::setFirebaseRemoteFuntionsForGameLogic(std::function<void()> defaultsHook,
                                                    std::function<void()> valuesHook) {
    FirebaseManager::Instance().setFirebaseRemoteValuesGameLogicFN(std::move(defaultsHook),
                                                                   std::move(valuesHook));
}

// Hands the game's hook to the ByteBrew bridge, or keeps it until InitializeByteBrew has activated
// one. While ByteBrew is disabled the hook is dropped, not kept, so enabling ByteBrew later
// requires setting it again.
void Yieldra::setByteFuntionsForGameLogic(std::function<void()> hook) {
    if (!EnableByteBrew) {
        log(kSelf, "ByteBrew Functions are set but ByteBrew is Disabled in the SDK settings.");
        return;
    }
    if (ByteBrewHelper* bridge = ByteBrewHelper::Instance()) {
        bridge->setRemoteConfigOnSuccess(std::move(hook));
        // Clears a hook kept from an earlier call; together with the flag below, this stops
        // InitializeByteBrew from replacing the newer hook with the old one.
        byteBrewHook_ = nullptr;
        byteBrewHookPassed_ = true;
        return;
    }
    // Just one hook can wait, so a later call replaces it. The false flag tells InitializeByteBrew
    // that it still has to be delivered.
    byteBrewHook_ = std::move(hook);
    byteBrewHookPassed_ = false;
    log(kSelf, "ByteBerewHelper Instance Was Null. Will Initialize it Later.");
}
