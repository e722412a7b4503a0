/*
 * Turns ad events from both networks into one record type and passes them through a single route.
 * Each record first updates the in-memory readings, then is either buffered on the SDK object
 * while an analytics back end is still starting, or sent to Firebase and, for payments with a
 * payload, to SolarEngine. Records already buffered are flushed before a new one is sent. The file
 * also decides which back ends are still awaited and shortens failure messages. The readings are
 * shared static state without a lock, so calls must not overlap between threads.
 */
#include "sdk/analytics/AdEventReporter.h"

#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "platform/analytics/IByteBrew.h"
#include "sdk/analytics/AnalyticsValue.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/Yieldra_SolarEngine.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace {

constexpr std::string_view kPlace = "AdEventReporter";
// Counted in bytes, not characters, so text with multi-byte characters is cut after fewer than 100
// characters.
constexpr std::size_t kMaxFailureReason = 100;

struct Readings {
    std::map<AdEventReporter::ActivityKey, AdEventReporter::Activity> activities;
    std::map<AdEventReporter::LoadKey, AdEventReporter::LoadReading> loads;
    double totalRevenue = 0.0;
};

// A function-local static is built on first use, so the readings exist even if something asks for
// them during static initialisation.
Readings& State() {
    static Readings readings;
    return readings;
}

// Registers Reset with the engine's reset hooks, because the static readings would otherwise keep
// their values for the life of the process.
const engine::ResetHooks::Registrar kResetHook("AdEventReporter", &AdEventReporter::Reset);

double Now() {
    return engine::Time::Realtime();
}

// The lines a MAX payment's "ad_impression" event is logged with, per format: what was logged, and what
// could not be.
struct ImpressionLines {
    const char* logged;
    const char* issue;
    // Picks the log level of the issue line: true logs a warning, false a plain log line. Of the
    // formats below only OpenAd uses false.
    bool issueIsWarning;
};

// Rewarded interstitials share the rewarded video lines, and a format without its own case gets
// the banner lines, so a newly added format is logged as a banner until it has a case here.
ImpressionLines LinesFor(AdFormats format) {
    switch (format) {
        case AdFormats::Interestitial:
            return {
                "ad_impression Logged for Max Interestitial to Firebase",
                "ISSUES IN FIREBASE SDK While Logging ad_impression for Max InterAds. Needs Investigation.",
                true};
        case AdFormats::RewardedVideo:
        case AdFormats::RewardedInterestitial:
            return {"ad_impression Logged for Max Rewarded to Firebase",
                    "ISSUES IN FIREBASE SDK While Logging ad_impression for Max RV. Needs Investigation.",
                    true};
        case AdFormats::OpenAd:
            return {
                "ad_impression Logged for Max OpenAds to Firebase",
                "ISSUES IN FIREBASE SDK While Logging ad_impression for Max OpenAds. Needs Investigation.",
                false};
        case AdFormats::MedRect:
            return {"ad_impression Logged for Max BigBanners to Firebase",
                    "ISSUES IN FIREBASE SDK While Logging ad_impression for Max BigBanners. Needs "
                    "Investigation.",
                    true};
        default:
            return {
                "ad_impression Logged for Max Banners to Firebase",
                "ISSUES IN FIREBASE SDK While Logging ad_impression for Max Banners. Needs Investigation.",
                true};
    }
}

// Folds any network name other than "Max" into "Admob", the same split Send makes, so load
// readings use just these two keys.
const char* NetworkOf(const AdData& record) {
    return record.network == AdData::kMax ? AdData::kMax : AdData::kAdmob;
}

}  // namespace

// ---------------------------------------------------------------- reporting

void AdEventReporter::Admob(AdStatus status, AdFormats format, Placeholders placement,
                            const std::string& subPlaceholder,
                            const std::optional<platform::AdmobAdValue>& paid, bool adFailedToShowIsNull,
                            bool canShowAdmobAd) {
    AdData record(status, format, placement, subPlaceholder, AdData::kAdmob);
    record.AdmobData = paid;
    record.AdFailedToShowIsNull = adFailedToShowIsNull;
    record.CanShowAdmobAd = canShowAdmobAd;
    Route(std::move(record));
}

void AdEventReporter::Max(AdStatus status, AdFormats format, Placeholders placement,
                          const std::string& subPlaceholder, const std::optional<platform::MaxAdInfo>& info) {
    // The constructor taking a network name is needed here because info may be empty, as for a
    // click without ad information. The payload constructor would then label the record "Admob"
    // and Send would take the wrong path.
    AdData record(status, format, placement, subPlaceholder, AdData::kMax);
    record.MaxAdData = info;
    Route(std::move(record));
}

void AdEventReporter::ShowRequested(AdFormats format, Placeholders placement,
                                    const std::string& subPlaceholder, const std::string& adPlatform) {
    // The platform name is stored as given and Send hands it on unchanged, since a show request is
    // dispatched before the network is compared.
    Route(AdData(AdStatus::ShowAdRequested, format, placement, subPlaceholder, adPlatform));
}

void AdEventReporter::Route(AdData record) {
    try {
        // Noted before the choice between buffering and sending, so the readings show an event at
        // once even while its record waits for the back ends.
        Note(record);
        Yieldra* sdk = Yieldra::Current();
        // Without an SDK object there is no buffer to wait in, so the record goes out directly.
        if (sdk == nullptr) {
            Send(record);
            return;
        }
        if (!AnalyticsReady()) {
            sdk->setBufferDataObjs(std::move(record));
            return;
        }
        // Events buffered earlier go first, so that the back ends see every event in the order it happened.
        if (!sdk->adDataList.empty()) sdk->pushBufferData();
        Send(record);
    } catch (const std::exception& e) {
        // Exceptions from noting, buffering or sending stop here, so a failed report does not
        // unwind into the ad code that raised the event.
        SdkLog::LogWarning(kPlace, std::string("Exception while reporting an ad event: ") + e.what());
    } catch (...) {
        SdkLog::LogWarning(kPlace, "Exception while reporting an ad event.");
    }
}

void AdEventReporter::Send(const AdData& record) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    // Show requests are handled first for both networks, because they carry no payload and use
    // their own Firebase call.
    if (record.AdStatus == AdStatus::ShowAdRequested) {
        firebase.LogAdShowRequestedData(record.AdFormat, record.PlaceholderName, record.SubPlaceholder,
                                        record.network);
        return;
    }
    const bool paid = record.AdStatus == AdStatus::AdPaid;
    if (record.network == AdData::kMax) {
        // A paid MAX record makes up to three reports: the "ad_impression" event, the general ad
        // event and the SolarEngine revenue. Without ad information only the general event is
        // sent.
        if (paid && record.MaxAdData) MaxImpression(*record.MaxAdData, record.AdFormat);
        firebase.logMaxAdData(record.AdStatus, record.AdFormat, record.PlaceholderName, record.SubPlaceholder,
                              record.MaxAdData);
        if (paid && record.MaxAdData) {
            if (Yieldra_SolarEngine* solar = Yieldra_SolarEngine::Instance())
                solar->trackMaxRevenue(*record.MaxAdData, record.AdFormat);
        }
        return;
    }
    // SolarEngine needs the paid value, so a paid record without one skips it but still reaches
    // the Firebase call below.
    if (paid && record.AdmobData) {
        if (Yieldra_SolarEngine* solar = Yieldra_SolarEngine::Instance())
            solar->trackAdmobRevenue(*record.AdmobData, record.AdFormat);
    }
    firebase.logAdmobData(record.AdStatus, record.AdFormat, record.PlaceholderName, record.SubPlaceholder,
                          record.AdmobData, record.AdFailedToShowIsNull, record.CanShowAdmobAd, "N.A");
}

void AdEventReporter::MaxImpression(const platform::MaxAdInfo& info, AdFormats format) {
    FirebaseManager& firebase = FirebaseManager::Instance();
    const ImpressionLines lines = LinesFor(format);
    // When Firebase cannot be used, only this event is dropped, with a log line; Send still goes
    // on to its other calls.
    if (!firebase.isFirebaseOkToUse()) {
        if (lines.issueIsWarning) {
            SdkLog::LogWarning(kPlace, lines.issue);
        } else {
            SdkLog::Log(kPlace, lines.issue);
        }
        return;
    }
    // The factor scales only the value sent in this event. With revenue 0.02 and a factor of 0.5,
    // Firebase gets 0.01, while the totals kept by Note and the information given to SolarEngine
    // stay at 0.02.
    const double value = info.revenue * firebase.F_Factor;
    firebase.logEventWithParameter("ad_impression", EventParameters{{"ad_platform", "AppLovin"},
                                                                    {"ad_source", info.networkName},
                                                                    {"ad_unit_name", info.adUnitIdentifier},
                                                                    {"ad_format", info.adFormat},
                                                                    {"value", value},
                                                                    {"currency", "USD"}});
    SdkLog::Log(kPlace, lines.logged);
    SdkLog::LogHiddenWarning(kPlace,
                             fmt::format("MAX ON PAID REV {} {} {}", info.revenue, firebase.F_Factor, value));
}

// ---------------------------------------------------------------- failure reasons

std::string AdEventReporter::FailureReason(std::string_view message) {
    std::string text;
    text.reserve(message.size());
    for (char c : message) {
        // Dropping the carriage return makes a Windows line break become one space instead of two.
        if (c == '\r') continue;
        text.push_back(c == '\n' || c == '\t' ? ' ' : c);
    }
    // Tabs and line breaks are already spaces here, so only the remaining blank characters need
    // trimming. An empty or all-blank message yields "N.A", which also keeps the substr below from
    // working on a missing position.
    const auto first = text.find_first_not_of(" \f\v");
    if (first == std::string::npos) return "N.A";
    const auto last = text.find_last_not_of(" \f\v");
    text = text.substr(first, last - first + 1);
    if (text.size() > kMaxFailureReason) {
        // Cut at a character boundary of the UTF-8 text.
        std::size_t cut = kMaxFailureReason;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text.resize(cut);
    }
    return text;
}

void AdEventReporter::SetFailureReason(std::string_view message) {
    if (Yieldra* sdk = Yieldra::Current()) sdk->AdFailedReason = FailureReason(message);
}

// ---------------------------------------------------------------- readiness

std::string AdEventReporter::NotReadyBackEnds(bool askByteBrew) {
    // Returns the awaited back ends as a comma-separated list; an empty string means none is
    // awaited, which is also the answer without an SDK object.
    const Yieldra* sdk = Yieldra::Current();
    if (sdk == nullptr) return "";
    std::string waiting;
    auto add = [&waiting](const char* name) {
        if (!waiting.empty()) waiting += ", ";
        waiting += name;
    };
    if (!FirebaseManager::Instance().hasStartupOutcome()) add("Firebase");
    if (sdk->EnableSolarEngine) {
        const Yieldra_SolarEngine* solar = Yieldra_SolarEngine::Current();
        // An enabled SolarEngine whose object does not exist yet counts as awaited, so events stay
        // buffered until it appears and settles.
        if (solar == nullptr || !solar->hasSettled()) add("SolarEngine");
    }
    // ByteBrew last: asking the service whether it has started is the only reading that reaches it.
    if (sdk->EnableByteBrew && waiting.empty()) {
        const platform::IByteBrew* byteBrew = SdkServices::Get().byteBrew;
        // A missing bridge always counts as awaited. The service itself is asked only when
        // askByteBrew is set and it exists, so a null service does not hold events back once the
        // bridge is there.
        if (FirebaseManager::Instance().byteBrewBridge() == nullptr ||
            (askByteBrew && byteBrew != nullptr && !byteBrew->IsByteBrewInitialized()))
            add("ByteBrew");
    }
    return waiting;
}

bool AdEventReporter::AnalyticsReady() {
    return NotReadyBackEnds().empty();
}

// ---------------------------------------------------------------- inspector readings

const char* AdEventReporter::ToString(LoadState state) {
    switch (state) {
        case LoadState::None:
            return "-";
        case LoadState::Loading:
            return "loading";
        case LoadState::Loaded:
            return "loaded";
        case LoadState::Failed:
            return "failed";
        case LoadState::Shown:
            return "shown";
        case LoadState::Hidden:
            return "hidden";
    }
    return "-";
}

void AdEventReporter::NoteLoadState(AdFormats format, const std::string& network, LoadState state) {
    // Overwrites the earlier reading, so each format and network pair keeps only its latest state
    // and time.
    State().loads[{format, network}] = LoadReading{state, Now()};
}

void AdEventReporter::Note(const AdData& record) {
    Readings& readings = State();
    // The first event for a format and placement creates the entry. The reference stays valid
    // below because NoteLoadState writes to a different map.
    Activity& activity = readings.activities[{record.AdFormat, record.PlaceholderName}];
    activity.lastEvent = EnumName(record.AdStatus);
    activity.lastNetwork = record.network;
    activity.lastAt = Now();
    const char* network = NetworkOf(record);
    switch (record.AdStatus) {
        case AdStatus::AdRequest:
            NoteLoadState(record.AdFormat, network, LoadState::Loading);
            break;
        case AdStatus::AdFailedToShow:
            NoteLoadState(record.AdFormat, network, LoadState::Failed);
            break;
        case AdStatus::AdPaid: {
            double revenue = 0.0;
            // AdMob reports millionths of a currency unit, so 2500 micros become 0.0025; MAX
            // revenue is used as it comes.
            if (record.AdmobData) revenue = static_cast<double>(record.AdmobData->valueMicros) / 1'000'000.0;
            if (record.MaxAdData) revenue = record.MaxAdData->revenue;
            // A NaN or infinite value added once would spoil both running sums for good, so it
            // counts as zero while the payment itself is still counted.
            if (!std::isfinite(revenue)) revenue = 0.0;
            activity.revenue += revenue;
            ++activity.payments;
            readings.totalRevenue += revenue;
            NoteLoadState(record.AdFormat, network, LoadState::Shown);
            break;
        }
        // Other statuses update only the last event, network and time; their load state changes
        // only through direct NoteLoadState calls.
        default:
            break;
    }
}

std::map<AdEventReporter::ActivityKey, AdEventReporter::Activity> AdEventReporter::Activities() {
    // Returned as a copy, so the caller holds a snapshot that later events do not alter.
    return State().activities;
}

std::map<AdEventReporter::LoadKey, AdEventReporter::LoadReading> AdEventReporter::LoadStates() {
    return State().loads;
}

double AdEventReporter::TotalRevenue() {
    return State().totalRevenue;
}

void AdEventReporter::Reset() {
    // Clears activities, load states and total revenue together, so the total never outlives the
    // entries it was summed from.
    State() = Readings{};
}
