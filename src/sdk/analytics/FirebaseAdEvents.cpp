// FirebaseManager's ad-event operations: the AdMob and MAX ad events, the show requests, the campaign counter
// ("AdsWatched_") and the stand-alone format events. The rest of FirebaseManager is in FirebaseManager.cpp.
//
// Every ad event carries the same parameters, in this order (the wire format of the analytics events):
//
//   parameter        AdMob event                  MAX event                          show request
//   Placeholder      placement name               placement ("N.A" on a failure)     placement name
//   SubPlaceholder   sub-placement                sub-placement ("N.A" on failure)   sub-placement
//   LevelNo          integer                      integer                            integer
//   AdSource         "Admob" with a paid value    MAX network name, else "N.A"       -
//   AdPlatform       "Admob"                      "Max"                              (last) the caller's
//   AdUnitName       -                            MAX ad unit, else "N.A"            -
//   LevelType        string                       string                             string
//   AdFormat         format name                  format name                        format name
//   CurrentDay       days played, as text         days played, as text               days played, as text
//
// then, by status: AdFailedToShow "AdFailedReason", "InternetAvailable"; AdFailedToShowIsNull (AdMob)
// "AdmobInterestitialAdIsNull", "AdmobInterestitialAdCanShowAd", "InternetAvailable", (MAX)
// "InternetAvailable". Booleans are "true"/"false".

#include <exception>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/log/Debug.h"
#include "platform/analytics/IFirebase.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/IByteBrewBridge.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr std::string_view kPlace = "FirebaseManager";
constexpr const char* kCustomLogsOff = "Firebase Custom Logs are Disabled. No Custom event will be logged.";

using Parameters = std::vector<platform::AnalyticsParameter>;

// The service is looked up on every call and not cached, and it is null when none is registered,
// so callers test the result before using it.
platform::IFirebase* Firebase() {
    return SdkServices::Get().firebase;
}

// Lower-case text, because these flags travel as string parameters; the "True"/"False" spelling in
// FirebaseManager.cpp goes into log lines only.
const char* Flag(bool value) {
    return value ? "true" : "false";
}

// With no SDK object the switch counts as on; once the object exists, its enableFirebaseLogs
// decides.
bool FirebaseLogsEnabled() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk == nullptr || sdk->enableFirebaseLogs;
}

// Sent as text, unlike LevelNo; with no SDK object the day is "0".
std::string CurrentDay() {
    const Yieldra* sdk = Yieldra::Current();
    return std::to_string(sdk != nullptr ? sdk->UserDayPlayingTheGame : 0);
}

// With no SDK object the answer is false, so an event logged then reports the device as offline.
bool InternetAvailable() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr && sdk->checkForInternetOnly();
}

// Reads the SDK's text at the moment of logging, so Yieldra::AdFailedReason has to be set before
// the failed ad is logged.
std::string FailedReason() {
    const Yieldra* sdk = Yieldra::Current();
    return sdk != nullptr ? sdk->AdFailedReason : std::string("N.A");
}

// Runs `fn`; anything it throws becomes the warning `format` with the exception text and the status.
template <class Fn>
void Guarded(const char* format, AdStatus status, Fn&& fn) {
    // fmt::runtime moves the check of the format text to run time, so a caller's text may use at
    // most two {} fields: the exception text, then the status. A third field would make fmt throw
    // inside the catch block, where the neighbouring handler cannot catch it, and the exception
    // would leave this function.
    try {
        fn();
    } catch (const std::exception& e) {
        SdkLog::LogWarning(kPlace, fmt::format(fmt::runtime(format), e.what(), EnumName(status)));
    } catch (...) {
        SdkLog::LogWarning(kPlace, fmt::format(fmt::runtime(format), "unknown exception", EnumName(status)));
    }
}

// The formats that advance the campaign counter; logAdsEventsForCampaigns turns any other format
// away before it counts.
bool IsFullScreen(AdFormats format) {
    return format == AdFormats::Interestitial || format == AdFormats::RewardedVideo ||
           format == AdFormats::RewardedInterestitial;
}

}  // namespace

// Passes a fixed series of gates: device quality, the bridge, Firebase readiness, the paid-ad
// events, the custom-log switch, then the detailed event. Each gate stops only what comes after
// it, so moving one changes which service receives what. logMaxAdData uses a different order.
void FirebaseManager::logAdmobData(AdStatus adStatus, AdFormats adFormat, Placeholders placeholderName,
                                   const std::string& subPlaceholder,
                                   const std::optional<platform::AdmobAdValue>& admobData,
                                   bool AdFailedToShowIsNull, bool CanShowAdmobAd,
                                   const std::string& AdFailedReason) {
    (void)AdFailedReason;  // the failure text is the SDK's own (Yieldra::AdFailedReason)
    if (isQualityPoor()) return;
    Guarded("Firebase Exception while logging AdmobData: {} | AdStatus: {}", adStatus, [&] {
        const std::string placement = PlaceholderLabel(placeholderName);
        // The bridge comes before the Firebase checks, so ByteBrew is handed the event even when
        // Firebase is unusable or its custom logs are off.
        if (byteBrewBridge_ != nullptr) {
            byteBrewBridge_->logAdmobData(adStatus, adFormat, placement, subPlaceholder, admobData,
                                          AdFailedToShowIsNull, CanShowAdmobAd);
        }
        platform::IFirebase* firebase = Firebase();
        // This return also skips the paid-ad block below, so an AdMob ad paid while Firebase is
        // unusable does not advance the campaign counter; a MAX ad does.
        if (!_FirebaseOkToUse || firebase == nullptr) {
            SdkLog::LogWarning(kPlace, "Firebase has issues, cannot log event.");
            return;
        }
        // Placed ahead of the custom-log switch, so the campaign and format events go out even
        // when detailed logs are off. For example, 2500 micros become 0.0025 currency units. A
        // paid ad without a value adds no revenue but is still counted.
        if (adStatus == AdStatus::AdPaid) {
            // Micros to currency units, in single precision as the network reports them.
            const float revenue = admobData ? static_cast<float>(admobData->valueMicros) / 1000000.0f : 0.0f;
            logAdsEventsForCampaigns(adFormat, revenue);
            logStandAloneFormatEvents(adFormat, revenue);
        }
        if (!FirebaseLogsEnabled()) {
            SdkLog::LogWarning(kPlace, kCustomLogsOff);
            return;
        }
        // LevelNo is cast to a 64-bit integer so that it is stored as a number parameter; the
        // level fields are those last set by logLevelProgression.
        Parameters parameters{{"Placeholder", placement},
                              {"SubPlaceholder", subPlaceholder},
                              {"LevelNo", static_cast<std::int64_t>(currentLevelNumber)},
                              {"AdSource", admobData ? "Admob" : "N.A"},
                              {"AdPlatform", "Admob"},
                              {"LevelType", currentLevelType},
                              {"AdFormat", EnumName(adFormat)},
                              {"CurrentDay", CurrentDay()}};
        // The extra parameters are appended after the common eight, so the common order is the
        // same for every status.
        if (adStatus == AdStatus::AdFailedToShow) {
            parameters.push_back({"AdFailedReason", FailedReason()});
            parameters.push_back({"InternetAvailable", Flag(InternetAvailable())});
        } else if (adStatus == AdStatus::AdFailedToShowIsNull) {
            parameters.push_back({"AdmobInterestitialAdIsNull", Flag(AdFailedToShowIsNull)});
            parameters.push_back({"AdmobInterestitialAdCanShowAd", Flag(CanShowAdmobAd)});
            parameters.push_back({"InternetAvailable", Flag(InternetAvailable())});
        }
        // The status name itself is the event name, so renaming an AdStatus changes the event that
        // reports are built on.
        firebase->LogEvent(EnumName(adStatus), parameters);
        SdkLog::Log(kPlace,
                    fmt::format("Admob Data Log Successful for Firebase for AdStatus {}: Placeholder: "
                                "{}: SubPlaceholder: {}",
                                EnumName(adStatus), placement, subPlaceholder));
    });
}

// Order of work: device quality, the bridge, the paid-ad events, the custom-log switch, the
// request filter, Firebase readiness, then the detailed event. The paid-ad events come before the
// readiness check here, unlike in logAdmobData.
void FirebaseManager::logMaxAdData(AdStatus adStatus, AdFormats adFormat, Placeholders placeholderName,
                                   const std::string& subPlaceholder,
                                   const std::optional<platform::MaxAdInfo>& maxAdData) {
    if (isQualityPoor()) return;
    Guarded("Firebase Exception while logging MaxData: {} | AdStatus: {}", adStatus, [&] {
        const std::string placement = PlaceholderLabel(placeholderName);
        if (byteBrewBridge_ != nullptr)
            byteBrewBridge_->logMaxAdData(adStatus, adFormat, placement, subPlaceholder, maxAdData);
        // Running this before the readiness check lets the campaign counter and its revenue total
        // grow while Firebase is down; only the sending is skipped then.
        if (adStatus == AdStatus::AdPaid) {
            // These run whether or not Firebase is usable (each checks for itself).
            const double revenue = maxAdData ? maxAdData->revenue : 0.0;
            logAdsEventsForCampaigns(adFormat, revenue);
            logStandAloneFormatEvents(adFormat, revenue);
        }
        if (!FirebaseLogsEnabled()) {
            SdkLog::LogWarning(kPlace, kCustomLogsOff);
            return;
        }
        // Ad requests stop here and are not sent to Firebase; the bridge has already been handed
        // them above.
        if (adStatus == AdStatus::AdRequest) {
            SdkLog::LogWarning(kPlace, "Not logging ADREQUESTS");
            return;
        }
        platform::IFirebase* firebase = Firebase();
        if (!_FirebaseOkToUse || firebase == nullptr) {
            SdkLog::LogWarning(kPlace, "Firebase has issues cannot log Event.");
            return;
        }
        // Only AdFailedToShow blanks the placement names. AdFailedToShowIsNull keeps the real ones
        // and adds just the connection flag. The log line at the end prints the real names in both
        // cases.
        const bool failed = adStatus == AdStatus::AdFailedToShow;
        Parameters parameters{{"Placeholder", failed ? std::string("N.A") : placement},
                              {"SubPlaceholder", failed ? std::string("N.A") : subPlaceholder},
                              {"LevelNo", static_cast<std::int64_t>(currentLevelNumber)},
                              {"AdSource", maxAdData ? maxAdData->networkName : std::string("N.A")},
                              {"AdPlatform", "Max"},
                              {"AdUnitName", maxAdData ? maxAdData->adUnitIdentifier : std::string("N.A")},
                              {"LevelType", currentLevelType},
                              {"AdFormat", EnumName(adFormat)},
                              {"CurrentDay", CurrentDay()}};
        if (failed) {
            parameters.push_back({"AdFailedReason", FailedReason()});
            parameters.push_back({"InternetAvailable", Flag(InternetAvailable())});
        } else if (adStatus == AdStatus::AdFailedToShowIsNull) {
            parameters.push_back({"InternetAvailable", Flag(InternetAvailable())});
        }
        firebase->LogEvent(EnumName(adStatus), parameters);
        SdkLog::Log(kPlace,
                    fmt::format("Max Data Log Successful for Firebase for AdStatus {}: Placeholder: {}: "
                                "SubPlaceholder: {}",
                                EnumName(adStatus), placement, subPlaceholder));
    });
}

// Here the readiness flag is tested together with device quality, ahead of the bridge, so ByteBrew
// too gets no show request until _FirebaseOkToUse is on.
void FirebaseManager::LogAdShowRequestedData(AdFormats adFormat, Placeholders placeholderName,
                                             const std::string& subPlaceholder,
                                             const std::string& AdPlatform) {
    if (isQualityPoor() || !_FirebaseOkToUse) return;
    Guarded("Exception while logging AdmobData: {} | AdStatus: {}", AdStatus::ShowAdRequested, [&] {
        const std::string placement = PlaceholderLabel(placeholderName);
        if (byteBrewBridge_ != nullptr)
            byteBrewBridge_->LogAdShowRequestedData(adFormat, placement, subPlaceholder, AdPlatform);
        if (!FirebaseLogsEnabled()) {
            engine::Debug::Log(kCustomLogsOff);
            return;
        }
        platform::IFirebase* firebase = Firebase();
        // The flag can be on while no service is registered, so the pointer is tested separately;
        // the bridge has its event by then.
        if (firebase == nullptr) return;
        const std::string format = EnumName(adFormat);
        firebase->LogEvent("ShowAdRequested", {{"Placeholder", placement},
                                               {"SubPlaceholder", subPlaceholder},
                                               {"LevelNo", static_cast<std::int64_t>(currentLevelNumber)},
                                               {"LevelType", currentLevelType},
                                               {"AdFormat", format},
                                               {"CurrentDay", CurrentDay()},
                                               {"AdPlatform", AdPlatform}});
        SdkLog::Log(kPlace, fmt::format("Data Log Successful for Firebase - AdStatus: {}, Placeholder: {}, "
                                        "SubPlaceholder: {} for Fomrat {} For AdPlatform {} with AdFormat {}",
                                        EnumName(AdStatus::ShowAdRequested), placement, subPlaceholder,
                                        format, AdPlatform, format));
    });
}

// Keeps a running count and revenue total of full-screen ads and reports the 3rd to the 20th, each
// under its own event name. Count and total are updated before any check that could skip the
// event, so an unsent event does not shift the later numbers.
void FirebaseManager::logAdsEventsForCampaigns(AdFormats adFormat, double revenue) {
    if (!IsFullScreen(adFormat)) return;
    const int before = IntersAndRVCounter;
    IntersAndRVCounter = before + 1;
    IntersAndRVRevenue += revenue;
    // The test uses the count before this ad: with before = 2 the event is "AdsWatched_3", with
    // before = 19 it is "AdsWatched_20", and with before = 1 or 20 nothing is sent.
    if (before < 2 || before > 19 || !_FirebaseOkToUse) return;
    platform::IFirebase* firebase = Firebase();
    if (firebase == nullptr) return;
    // revenue_value is the total of all ads counted so far, not the value of this one: ads worth
    // 0.01, 0.02 and 0.03 give 0.06 in "AdsWatched_3".
    firebase->LogEvent("AdsWatched_" + std::to_string(before + 1),
                       {{"ad_format", EnumName(adFormat)}, {"revenue_value", IntersAndRVRevenue}});
    SdkLog::LogHiddenWarning(
        kPlace, fmt::format("Interestitial_Watched Called with Revenue {} and Counter {}", IntersAndRVRevenue,
                            IntersAndRVCounter));
}

// Called for every paid ad whatever its format, with no look at the custom-log switch. The event
// name is the format name followed by "Shown" and stays in tempEventName after the call.
void FirebaseManager::logStandAloneFormatEvents(AdFormats adFormat, double revenue) {
    (void)revenue;  // the event carries the level, not the revenue
    tempEventName = EnumName(adFormat) + "Shown";
    platform::IFirebase* firebase = Firebase();
    // Both conditions are checked here because logMaxAdData calls this without testing Firebase
    // first.
    if (!_FirebaseOkToUse || firebase == nullptr) {
        SdkLog::LogWarning(kPlace, "Stand alone Ad Event Failed to Log with Name " + tempEventName);
        return;
    }
    firebase->LogEvent(tempEventName, {{"levelType", currentLevelStatus},
                                       {"levelNo", static_cast<std::int64_t>(currentLevelNumber)}});
    SdkLog::Log(kPlace, "Stand alone Ad Event Logged with Name " + tempEventName);
}
