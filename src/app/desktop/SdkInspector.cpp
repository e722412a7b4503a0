/*
 * Builds one snapshot of the ad SDK's state as plain text and flags, ready to be drawn. Take fills
 * a Context with the shared readings, writes three header lines, then hands the Context to the row
 * builders, which append banner, app-open and full-screen rows in that order. The builders look up
 * each placement's settings in the PlaceholderReader and fall back to a default AdType when it has
 * no entry. They dereference the Context's SDK pointer without checking it, so Take has to return
 * early when there is no SDK.
 */
#include "app/desktop/SdkInspector.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string_view>

#include "engine/core/Time.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/MaxBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/IQualityControl.h"
#include "sdk/analytics/Yieldra_SolarEngine.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/Yieldra.h"

namespace desktop {

namespace {

using Row = SdkInspector::Row;
using Gate = SdkInspector::Gate;
using LoadState = AdEventReporter::LoadState;

// Formats with a fixed number of decimals, so Fixed(0.01234, 4) gives "0.0123". The buffer bounds
// the result: a value needing more than 47 characters is cut, not overflowed.
std::string Fixed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The SDK's own readings, gathered once per snapshot.
struct Context {
    // Null until Take sets it. The helpers that receive a Context rely on it being non-null.
    Yieldra* sdk = nullptr;
    FirebaseManager* firebase = nullptr;
    bool online = false;
    bool poor = false;
    // Keyed by format and placement, so two banners of the same format at different placements
    // keep separate histories.
    std::map<AdEventReporter::ActivityKey, AdEventReporter::Activity> activities;
    // Keyed by format and network. There is no placement in the key, which is why rows of one
    // format share the same load text.
    std::map<AdEventReporter::LoadKey, AdEventReporter::LoadReading> loads;
    // Realtime clock reading that event ages are measured from. The ad time gaps use the SDK's UTC
    // clock instead, so the two must not be mixed.
    double now = 0.0;
};

// The poor-device gate as the SDK reads it, without the warning its own check writes.
bool PoorDevice(FirebaseManager& firebase) {
    const IQualityControl* quality = firebase.qualityControl();
    // True only when the feature is switched on, a quality control exists, its adjuster is enabled
    // and it reports poor quality. The null test has to stay ahead of the two calls through the
    // pointer.
    return firebase.DisableSDKOnLowMemory && quality != nullptr && quality->IsQualityAdjusterEnabled() &&
           quality->IsQualityPoor();
}

// Each gate is named by its state: what it says when it lets requests through, or what holds them back.
void CommonGates(const Context& c, Row& row, bool needsFacade) {
    // A Gate is name, open, detail. The poor flag is inverted because a poor device closes the
    // gate.
    row.gates.push_back({c.poor ? "poor device" : "device ok", !c.poor, ""});
    row.gates.push_back({c.online ? "online" : "offline", c.online, ""});
    // The "(child)" note depends on the user type alone, so it can appear beside either consent
    // state.
    row.gates.push_back({c.sdk->consentValue ? "consent" : "no consent", c.sdk->consentValue,
                         c.sdk->UserTypeChild ? "(child)" : ""});
    // Callers pass false for formats whose row should not list the facade: the simple and second
    // banners and the app-open ad.
    if (needsFacade)
        row.gates.push_back(
            {c.sdk->AdsSDKInitialized ? "facade" : "facade closed", c.sdk->AdsSDKInitialized, ""});
}

Gate EnabledGate(bool enabled) {
    return {enabled ? "enabled" : "disabled", enabled, ""};
}

// Opens from session `from` onwards, that session included: session 1 with `from` 2 is closed and
// reads "1/2", session 2 is open and reads "2/2".
Gate SessionGate(const Context& c, int from) {
    return {"session", c.sdk->SDKsessionNumber >= from,
            std::to_string(c.sdk->SDKsessionNumber) + "/" + std::to_string(from)};
}

// Anything other than the MAX identifier reads as AdMob, an empty name included.
std::string NetworkName(const std::string& network) {
    return network == AdData::kMax ? "MAX" : "AdMob";
}

// Last event and revenue of a format at a placement.
void Activity(const Context& c, AdFormats format, Placeholders placement, Row& row) {
    // A pair without a recorded event shows "-" and leaves the row's revenue and payments at their
    // zero defaults.
    auto it = c.activities.find({format, placement});
    if (it == c.activities.end()) {
        row.lastEvent = "-";
        return;
    }
    const AdEventReporter::Activity& a = it->second;
    // The age is clamped at zero and rounded down: an event at 9.2 read at 12.9 is 3.7 seconds old
    // and shows "3 s ago".
    row.lastEvent = a.lastEvent + " (" + NetworkName(a.lastNetwork) + ") " +
                    std::to_string(static_cast<long>(std::floor(std::max(0.0, c.now - a.lastAt)))) + " s ago";
    row.revenue = a.revenue;
    row.payments = a.payments;
}

// "AdMob loaded  MAX -" from the reporter's readings of a format.
std::string NotedLoads(const Context& c, AdFormats format) {
    // A network that has no reading for this format shows "-".
    auto state = [&](const char* network) {
        auto it = c.loads.find({format, network});
        return it == c.loads.end() ? std::string("-")
                                   : std::string(AdEventReporter::ToString(it->second.state));
    };
    return std::string("AdMob ") + state(AdData::kAdmob) + "  MAX " + state(AdData::kMax);
}

// Loaded wins over created, so a banner that exists but has not loaded yet reads "loading", and
// one that was never created reads "-".
std::string MaxBannerState(bool created, bool loaded) {
    return loaded ? "loaded" : (created ? "loading" : "-");
}

// Appends three rows in a fixed order. All three take their settings from the one placeholder
// entry found under the simple banner's name.
void BannerRows(const Context& c, std::vector<Row>& rows) {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> entry =
        reader.getPlceHolderObj(std::string_view(reader.SimpleBannerPlaceHolder));
    // Stands in for the settings when the placeholder is not found. The table below holds
    // references to it or into `entry`, so both must outlive the loop.
    const AdType none;
    const AdmobBanners* admob = AdmobBanners::Instance();
    const MaxBanners* max = MaxBanners::Instance();
    struct Kind {
        const char* name;
        const AdType& entry;
        AdFormats format;
        Placeholders placement;
        bool shown;
        bool needsFacade;
    };
    // The second banner has no placement of its own to report: its Default value only fills the
    // field, as the loop prints "-" and skips the activity lookup for it.
    const Kind kinds[] = {
        {"Banner", entry ? entry->SimpleBanner : none, AdFormats::Banner, c.sdk->Placeholder_Banner,
         c.sdk->bannerBeingShown, false},
        {"Big banner", entry ? entry->MedRect : none, AdFormats::MedRect, c.sdk->Placeholder_BigBanner,
         c.sdk->BigbannerBeingShown, true},
        {"Second banner", entry ? entry->DoubleBanners : none, AdFormats::Banner, Placeholders::Default,
         false, false},
    };
    for (const Kind& k : kinds) {
        Row row;
        row.format = k.name;
        // The second banner is recognised by its display name, so changing that text in the table
        // means changing it here too.
        const bool second = std::string_view(k.name) == "Second banner";
        row.placement = second ? "-" : PlaceholderLabel(k.placement);
        // For banners anything that is not AdMob reads as MAX. The app-open row falls back the
        // other way, to AdMob.
        row.network = k.entry.Network == kNetworkAdmob ? "AdMob" : "MAX";
        row.gates.push_back(EnabledGate(k.entry.Enabled));
        row.gates.push_back(SessionGate(c, k.entry.StartFromSession));
        CommonGates(c, row, k.needsFacade);
        // Both states stay "-" when the network's banner object does not exist.
        std::string admobState = "-";
        std::string maxState = "-";
        if (admob != nullptr) {
            admobState =
                AdmobBanners::ToString(second ? admob->doubleBannerState()
                                              : (k.format == AdFormats::Banner ? admob->simpleBannerState()
                                                                               : admob->bigBannerState()));
        }
        if (max != nullptr) {
            maxState = second ? MaxBannerState(max->isDoubleBannerCreated(), max->isDoubleBannerLoaded)
                              : (k.format == AdFormats::Banner
                                     ? MaxBannerState(max->_isBannerCreated, max->isBannerLoaded)
                                     : MaxBannerState(max->_isBigBannerCreated, max->isBigBannerLoaded()));
        }
        // Reads, for example, "AdMob loaded  MAX -  on screen".
        row.load = "AdMob " + admobState + "  MAX " + maxState + (k.shown ? "  on screen" : "");
        // The second banner shares the Banner format with the simple one, so its row reports no
        // event and no revenue instead of borrowing figures from another placement.
        if (second) {
            row.lastEvent = "-";
        } else {
            Activity(c, k.format, k.placement, row);
        }
        rows.push_back(std::move(row));
    }
}

// Appends the single app-open row. Its launch and resume gates are two separate ways to show the
// ad, so one may be open while the other is closed.
void OpenAdRow(const Context& c, std::vector<Row>& rows) {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    std::shared_ptr<Placeholder> entry = reader.getPlceHolderObj(std::string_view(reader.OpenAdPlaceHolder));
    const AdType ad = entry ? entry->OpenAd : AdType{};
    const OpenAdsManager* manager = OpenAdsManager::Instance();
    Row row;
    row.format = "App open";
    row.placement = PlaceholderLabel(c.sdk->Placeholder_OpenAd);
    row.network = ad.Network == kNetworkMax ? "MAX" : "AdMob";
    const int session = c.sdk->SDKsessionNumber;
    // The gate needs both the switch and the session, but the detail shows only the session. At
    // session 3 with 2 needed and the switch off, the gate is closed although it reads "3/2".
    row.gates.push_back({"launch", ad.ShowOnLaunch && session >= ad.LaunchOpenAdSessionNumber,
                         std::to_string(session) + "/" + std::to_string(ad.LaunchOpenAdSessionNumber)});
    row.gates.push_back({"resume", ad.ShowOnResume && session >= ad.ResumeOpenAdSessionNumber,
                         std::to_string(session) + "/" + std::to_string(ad.ResumeOpenAdSessionNumber)});
    row.gates.push_back({c.sdk->pauseOpenAds ? "paused" : "not paused", !c.sdk->pauseOpenAds, ""});
    // The required delay is stored in the manager, so without a manager the row has no delay gate
    // at all.
    if (manager != nullptr) {
        const double elapsed = Yieldra::UtcNowSeconds() - c.sdk->lastAdShownTime;
        // Opens as soon as the elapsed time equals the delay. The clamp affects only the printed
        // figure, so a last-shown time ahead of the clock prints 0 and not a negative number.
        row.gates.push_back(
            {"delay", elapsed >= manager->OpenAdsDelayTimer,
             Fixed(std::max(0.0, elapsed), 0) + "/" + std::to_string(manager->OpenAdsDelayTimer)});
    }
    CommonGates(c, row, false);
    row.load = NotedLoads(c, AdFormats::OpenAd);
    if (manager != nullptr) {
        // Being on screen takes precedence over loading, so at most one of the two notes is added.
        if (manager->isShowingOpenAd) {
            row.load += "  on screen";
        } else if (manager->isOpenAdLoading) {
            row.load += "  (AdMob loading)";
        }
    }
    Activity(c, AdFormats::OpenAd, c.sdk->Placeholder_OpenAd, row);
    rows.push_back(std::move(row));
}

// The placements of a full-screen format: the game's own, then any other that reported an event.
std::vector<Placeholders> PlacementsOf(const Context& c, AdFormats format) {
    // These four are listed even when nothing has been reported for them, so their gates can still
    // be inspected.
    std::vector<Placeholders> out = {Placeholders::Menu, Placeholders::GamePlay, Placeholders::AdBreak,
                                     Placeholders::Revive};
    std::set<Placeholders> seen(out.begin(), out.end());
    for (const auto& [key, activity] : c.activities) {
        // The format is tested first so that another format's placement never enters `seen`. The
        // insert then fails for a placement already listed, which keeps every placement to one
        // row.
        if (key.first == format && seen.insert(key.second).second) out.push_back(key.second);
    }
    return out;
}

// Appends a row per interstitial placement, then per rewarded placement, then one for the rewarded
// interstitial.
void FullScreenRows(const Context& c, std::vector<Row>& rows) {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    // Read once before the loop, so the interstitial rows all show the same elapsed time.
    const double elapsed = Yieldra::UtcNowSeconds() - c.sdk->lastAdShownTime;
    for (Placeholders placement : PlacementsOf(c, AdFormats::Interestitial)) {
        std::shared_ptr<Placeholder> entry = reader.getPlceHolderObj(placement);
        const AdType inter = entry ? entry->Inter : AdType{};
        Row row;
        row.format = "Interstitial";
        row.placement = PlaceholderLabel(placement);
        row.network = inter.Network == kNetworkAdmob ? "AdMob" : "MAX";
        row.gates.push_back(EnabledGate(inter.Enabled));
        row.gates.push_back(SessionGate(c, inter.StartFromSession));
        // The comparison is strict, so the gate is still closed at exactly the limit. The printed
        // time is rounded: 29.6 seconds shows as 30.
        row.gates.push_back({"time", elapsed > c.sdk->adTimerInter,
                             Fixed(std::max(0.0, elapsed), 0) + "/" + std::to_string(c.sdk->adTimerInter)});
        CommonGates(c, row, true);
        row.load = NotedLoads(c, AdFormats::Interestitial);
        Activity(c, AdFormats::Interestitial, placement, row);
        rows.push_back(std::move(row));
    }
    for (Placeholders placement : PlacementsOf(c, AdFormats::RewardedVideo)) {
        std::shared_ptr<Placeholder> entry = reader.getPlceHolderObj(placement);
        const AdType rv = entry ? entry->RV : AdType{};
        Row row;
        row.format = "Rewarded";
        row.placement = PlaceholderLabel(placement);
        row.network = rv.Network == kNetworkAdmob ? "AdMob" : "MAX";
        // Rewarded rows carry no session or time gate, only the switch and the common gates.
        row.gates.push_back(EnabledGate(rv.Enabled));
        CommonGates(c, row, true);
        row.load = NotedLoads(c, AdFormats::RewardedVideo);
        Activity(c, AdFormats::RewardedVideo, placement, row);
        rows.push_back(std::move(row));
    }
    // This placeholder is looked up by its name, unlike the loops above, which look up by
    // placement value.
    std::shared_ptr<Placeholder> rvInter =
        reader.getPlceHolderObj(std::string_view(reader.RVInterPlaceholder));
    const AdType entry = rvInter ? rvInter->RVInter : AdType{};
    Row row;
    row.format = "Rewarded interstitial";
    row.placement = PlaceholderLabel(c.sdk->Placeholder_RVInter);
    // When the network is not AdMob this row says "via rewarded", where the other full-screen rows
    // say "MAX".
    row.network = entry.Network == kNetworkAdmob ? "AdMob" : "via rewarded";
    row.gates.push_back(EnabledGate(entry.Enabled));
    CommonGates(c, row, true);
    row.load = NotedLoads(c, AdFormats::RewardedInterestitial);
    Activity(c, AdFormats::RewardedInterestitial, c.sdk->Placeholder_RVInter, row);
    rows.push_back(std::move(row));
}

// Tells a startup that has ended without success ("not usable") from one that has no outcome yet
// ("starting").
std::string FirebaseState(const FirebaseManager& firebase) {
    if (firebase.isFirebaseOkToUse()) return "usable";
    return firebase.hasStartupOutcome() ? "not usable" : "starting";
}

// The order of the checks matters: the switch comes first, then whether the object exists, then
// success. Only an object that settled without being initialised counts as failed.
std::string SolarEngineState(const Yieldra& sdk) {
    if (!sdk.EnableSolarEngine) return "off";
    const Yieldra_SolarEngine* solar = Yieldra_SolarEngine::Current();
    if (solar == nullptr) return "not started";
    if (solar->isSolarInitialized) return "ready";
    return solar->hasSettled() ? "failed" : "starting";
}

}  // namespace

SdkInspector::Snapshot SdkInspector::Take() {
    Snapshot snapshot;
    Context c;
    c.sdk = Yieldra::Current();
    // Without an SDK the snapshot holds this one line, no rows, and sdkPresent stays false.
    if (c.sdk == nullptr) {
        snapshot.header.push_back("No SDK in this run.");
        return snapshot;
    }
    snapshot.sdkPresent = true;
    c.firebase = &FirebaseManager::Instance();
    c.online = c.sdk->checkForInternetOnly();
    c.poor = PoorDevice(*c.firebase);
    // The maps are held by value in the Context, so every row of this snapshot draws on the same
    // set of readings.
    c.activities = AdEventReporter::Activities();
    c.loads = AdEventReporter::LoadStates();
    c.now = engine::Time::Realtime();

    const Yieldra& sdk = *c.sdk;
    const OpenAdsManager* openAds = OpenAdsManager::Instance();
    snapshot.header.push_back(
        "Session " + std::to_string(sdk.SDKsessionNumber) + "   day " +
        std::to_string(sdk.UserDayPlayingTheGame) + "   " + (sdk.UserTypeChild ? "child" : "adult") +
        ", consent " + (sdk.consentValue ? "granted" : "denied") + "   " + (c.online ? "online" : "offline") +
        "   device " + (c.poor ? "poor (SDK stopped)" : "ok") + "   facade " +
        (sdk.AdsSDKInitialized ? "open" : "closed"));
    // When this comes back empty, the "(for ...)" suffix is left off the line below.
    const std::string waiting = AdEventReporter::NotReadyBackEnds(false);
    snapshot.header.push_back(
        "Firebase " + FirebaseState(*c.firebase) + "   SolarEngine " + SolarEngineState(sdk) +
        "   ByteBrew " +
        (!sdk.EnableByteBrew ? "off" : (c.firebase->byteBrewBridge() != nullptr ? "on" : "waiting")) +
        "   ad events waiting: " + std::to_string(sdk.adDataList.size()) +
        (waiting.empty() ? "" : " (for " + waiting + ")"));
    // Without an app-open manager both networks read "down", since their start flags are stored
    // there. Four decimals keep sums below a cent visible, such as $0.0123.
    snapshot.header.push_back(
        std::string("MAX ") + (openAds != nullptr && openAds->MaxSDKInitted ? "up" : "down") + "   AdMob " +
        (openAds != nullptr && openAds->AdmobSDKInitted ? "up" : "down") + "   revenue so far $" +
        Fixed(AdEventReporter::TotalRevenue(), 4) + "   last failure: " + sdk.AdFailedReason);

    BannerRows(c, snapshot.rows);
    OpenAdRow(c, snapshot.rows);
    FullScreenRows(c, snapshot.rows);
    return snapshot;
}

}  // namespace desktop
