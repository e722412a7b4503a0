/*
 * Copies the settings of a placement document into the running SDK parts and returns a text of the
 * values used. Whole numbers are clamped first, then each value is written to its owner and noted
 * in the summary, with a few settings reserved for the remote source. The managers are looked up
 * on every call and may be absent, in which case the write is skipped but the note is still made.
 */
#include "sdk/core/SdkSettings.h"

#include <cmath>
#include <type_traits>

#include <fmt/format.h>

#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/Root.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"
#include "sdk/store/GooglePlayReviewManager.h"

namespace {

const char* BoolText(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// Returns the nearest end of the inclusive range and warns only if that changed the value. An
// SDKAdBreakTimer of 5 with range 10 to 3600 gives 10, and the warning reads "5 s". The unit
// affects only that text. Callers must pass low no greater than high.
int SdkSettings::ClampInt(std::string_view place, std::string_view key, int value, int low, int high,
                          std::string_view unit) {
    const int clamped = value < low ? low : (value > high ? high : value);
    if (clamped != value) {
        const std::string suffix = unit.empty() ? std::string() : " " + std::string(unit);
        SdkLog::LogWarning(place, fmt::format("{} of {}{} is out of range [{}, {}]; using {}.", key, value,
                                              suffix, low, high, clamped));
    }
    return clamped;
}

// Values in (0, 100] pass unchanged; 0 or -2 becomes 1, and 250 becomes 100. Zero is refused
// rather than clamped because the range has no smallest value to clamp to.
double SdkSettings::RevenueFactor(std::string_view place, std::string_view key, double value) {
    if (std::isfinite(value) && value > 0.0 && value <= kMaxRevenueFactor) return value;
    // This test must come before the sign test. NaN compares false with everything, so it would
    // otherwise fall through to the last branch and come out as 100, as would positive infinity.
    if (!std::isfinite(value)) {
        SdkLog::LogWarning(place, fmt::format("{} is not a finite number; using 1.", key));
        return 1.0;
    }
    if (value <= 0.0) {
        SdkLog::LogWarning(place, fmt::format("{} of {} is not positive; using 1.", key, value));
        return 1.0;
    }
    SdkLog::LogWarning(place, fmt::format("{} of {} is out of range (0, {}]; using {}.", key, value,
                                          kMaxRevenueFactor, kMaxRevenueFactor));
    return kMaxRevenueFactor;
}

// Nothing is reset for a setting that the source does not cover: a local document applied after a
// remote one leaves the remote-only values as they were.
std::string SdkSettings::Apply(const Root& document, Source source) {
    const AdType& config = document.Configs.Config;
    const bool remote = source == Source::Remote;
    const std::string_view place = remote ? "FirebaseManager" : "PlaceholderReader";
    Yieldra* sdk = Yieldra::Current();
    GooglePlayReviewManager* review = GooglePlayReviewManager::Instance();
    FirebaseManager& firebase = FirebaseManager::Instance();

    std::string summary;
    // Booleans need their own branch because fmt would print them in lower case. Each note starts
    // with a space, so the pieces join without a separator, as in " InterTimer:30 OpenAdWait:10".
    auto note = [&summary](std::string_view label, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, bool>) {
            summary += fmt::format(" {}:{}", label, BoolText(value));
        } else {
            summary += fmt::format(" {}:{}", label, value);
        }
    };

    // Timers, waits and levels: clamped the same way whichever source they come from.
    const int adTimerInter =
        ClampInt(place, "SDK_adTimerInter", config.SDK_adTimerInter, kMinAdTimerInter, kMaxAdTimerInter, "s");
    const int openAdWait = ClampInt(place, "SDKmaxWaitToShowOpenAd", config.SDKmaxWaitToShowOpenAd,
                                    kMinOpenAdWait, kMaxOpenAdWait, "s");
    const int adBreakTimer =
        ClampInt(place, "SDKAdBreakTimer", config.SDKAdBreakTimer, kMinAdBreakTimer, kMaxAdBreakTimer, "s");
    const int reviewLevel =
        ClampInt(place, "UserReviewLevelNo", config.UserReviewLevelNo, kMinReviewLevel, kMaxReviewLevel);
    const int reviewType = ClampInt(place, "ReviewDialogType", config.ReviewDialogType, kMinReviewDialogType,
                                    kMaxReviewDialogType);

    // The clamped locals are used from here on, never the raw document numbers.
    // Yieldra::SetStartValues also writes this timer, the open-ad wait, the review level, test
    // mode and the force-update switch, so whichever of the two runs last decides them.
    if (sdk) sdk->adTimerInter = adTimerInter;
    note("InterTimer", adTimerInter);
    // The range check works on whole seconds; the SDK object holds the wait as a float. A document
    // value of 45 is clamped to 30 and stored as 30.0.
    if (sdk) sdk->maxWaitToShowOpenAd = static_cast<float>(openAdWait);
    note("OpenAdWait", openAdWait);
    if (sdk) sdk->UserReviewLevelNo = reviewLevel;
    note("ReviewLevel", reviewLevel);
    if (sdk) sdk->isTestModeEnabled = config.SDKTestMode;
    if (remote) {
        if (sdk) sdk->setEnableNoInternetCheck(config.SDKEnableNoInternetCheck);
        note("NoInternetCheck", config.SDKEnableNoInternetCheck);
    }
    if (review) review->EnableInAppReview = config.SDKEnableInAppReview;
    note("InAppReview", config.SDKEnableInAppReview);
    if (sdk) sdk->LogAFExtraEvents = config.LogAFExtraEvents;
    note("AFExtraEvents", config.LogAFExtraEvents);
    if (sdk) sdk->EnableAdBreak = config.SDKEnableAdBreak;
    note("AdBreak", config.SDKEnableAdBreak);
    if (sdk) sdk->AdBreakTimer = adBreakTimer;
    note("AdBreakTimer", adBreakTimer);
    if (remote) {
        // The note below reads the stored field, not the document, so a factor of 0 shows up in
        // the summary as the 1 that replaced it.
        firebase.F_Factor = RevenueFactor(place, "FFactor", config.FFactor);
        note("FFactor", firebase.F_Factor);
        firebase.A_Factor = RevenueFactor(place, "AFactor", config.AFactor);
        note("AFactor", firebase.A_Factor);
    }
    if (sdk) sdk->byPassCutomRateUsDialog = config.byPassCutomRateUsDialog;
    note("ByPassRateUs", config.byPassCutomRateUsDialog);
    if (review) review->ReviewDialogType = reviewType;
    note("ReviewType", reviewType);
    firebase.EnableNativeAds = config.EnableNativeAds;
    note("NativeAds", config.EnableNativeAds);
    if (remote) {
        // The three switches are handed over in one call, so the manager gets them as a set. The
        // notes that follow report what the document asked for.
        firebase.ApplyQualitySwitches(config.EnableQualityAdjuster, config.KeepCheckingQuality,
                                      config.ChangeResolution);
        note("QualityAdjuster", config.EnableQualityAdjuster);
        note("KeepChecking", config.KeepCheckingQuality);
        note("ChangeResolution", config.ChangeResolution);
    }
    firebase.DisableSDKOnLowMemory = config.DisableSDKOnLowMemory;
    note("DisableOnLowMemory", config.DisableSDKOnLowMemory);
    firebase.SendRevDataToBB = config.SendRevDataToBB;
    note("RevToBB", config.SendRevDataToBB);
    firebase.EnableNativeAdsRevenuePostBack = config.EnableNativeAdsRevenuePostBack;
    note("NativePostBack", config.EnableNativeAdsRevenuePostBack);

    // The expandable-banner switch: the local document keeps it on its banner entry, remote configuration
    // on the settings entry.
    const bool expandable = remote ? document.Configs.SimpleBanner.ExpandableBanner
                                   : document.BannerAds.SimpleBanner.ExpandableBanner;
    // The value was chosen from the source's entry above, so a missing banner manager affects only
    // this write and the summary still shows the switch.
    if (AdmobBanners* banners = AdmobBanners::Instance()) banners->AreExpandableBanner = expandable;
    note("ExpandableBanner", expandable);
    // Unlike the expandable switch, the app-open values come from the same entry for both sources.
    const AdType& openAd = document.OpenAds.OpenAd;
    if (OpenAdsManager* openAds = OpenAdsManager::Instance()) {
        openAds->preLoadOpenAd = openAd.PreLoadOpenAd;
        openAds->ShowInterestitialOnResume = openAd.ShowInterestitialOnResume;
    }
    note("PreLoadOpenAd", openAd.PreLoadOpenAd);
    note("InterOnResume", openAd.ShowInterestitialOnResume);

    if (sdk) {
        sdk->ShowAdmobOnMaxFailOver = config.ShowAdmobOnMaxFailOver;
        sdk->ResetAdTimerOnRV = config.ResetAdTimerOnRV;
        // The same condition guards the note further down; keep the two together, or the summary
        // would list a value that a local document did not set.
        if (remote) sdk->ShowInterInsteadOfRV = config.ShowInterInsteadOfRV;
        sdk->EnableForceUpdate = config.SDKEnableForceUpdate;
    }
    note("MaxFailOver", config.ShowAdmobOnMaxFailOver);
    note("ResetTimerOnRV", config.ResetAdTimerOnRV);
    if (remote) note("InterInsteadOfRV", config.ShowInterInsteadOfRV);
    note("ForceUpdate", config.SDKEnableForceUpdate);
    return summary;
}
