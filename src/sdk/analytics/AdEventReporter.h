#pragma once
// AdEventReporter: the one door through which the ad format managers (banners, app-open, interstitial,
// rewarded, rewarded interstitial) report what happens to their ads. It sends each event to the analytics
// back ends (FirebaseManager's ad-event operations, which also feed the ByteBrew bridge) and each payment to
// the attribution service (Yieldra_SolarEngine), or keeps it in the SDK's buffer (Yieldra::adDataList) while
// the back ends are still starting, and flushes the buffer, in order and exactly once, as soon as they are.
//
// How a manager uses it (main thread; network callbacks marshal first):
//
//   AdEventReporter::Admob(AdStatus::AdRequest, AdFormats::Interestitial, sdk->Placeholder_Inter,
//                          sdk->Inter_subPlaceholder);                     // a load was asked for
//   AdEventReporter::SetFailureReason(error.message);                      // before a failure event
//   AdEventReporter::Admob(AdStatus::AdFailedToShow, format, placement, sub);
//   AdEventReporter::Admob(AdStatus::AdPaid, format, placement, sub, paidValue);  // SolarEngine + AdPaid
//   AdEventReporter::Max(AdStatus::AdPaid, format, placement, sub, adInfo);       // ad_impression + AdPaid
//                                                                                 // + SolarEngine
//   AdEventReporter::ShowRequested(format, placement, sub, "Max");         // the game asked to show one
//   AdEventReporter::NoteLoadState(format, "Max", LoadState::Loaded);      // for the SDK inspector only
//
// A MAX AdRequest reaches ByteBrew but not Firebase; an AdMob one reaches both (FirebaseManager's rules). A
// MAX payment sends the Firebase "ad_impression" event first (revenue x F_Factor), then AdPaid, then the
// SolarEngine impression; an AdMob payment the SolarEngine impression, then AdPaid.
//
// When the back ends are ready (AnalyticsReady): Firebase's start-up has an outcome (usable or not),
// SolarEngine is initialised or has failed for good (or is off), and ByteBrew is initialised (or is off).
// Until then events are buffered (at most Yieldra::kMaxBufferedAdEvents; beyond that they are counted and
// reported, never dropped without a word). Events keep their own placement, sub-placement and network
// through the buffer. A back end that is still not usable when its events are sent drops them with a
// warning, as it does for live events.
//
// The reporter also keeps, per format and placement, the last event and the revenue reported so far, and
// per format and network the last load state, for the in-game SDK inspector.
//
// Main thread only. Nothing here throws to its caller.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"
#include "sdk/analytics/AdData.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/core/Placeholders.h"

class AdEventReporter {
public:
    // ---- reporting

    // An AdMob ad event of any status but ShowAdRequested. `paid` goes with AdPaid; the two flags describe
    // the ad behind an AdFailedToShowIsNull event.
    static void Admob(AdStatus status, AdFormats format, Placeholders placement,
                      const std::string& subPlaceholder,
                      const std::optional<platform::AdmobAdValue>& paid = std::nullopt,
                      bool adFailedToShowIsNull = false, bool canShowAdmobAd = true);
    // A MAX ad event of any status but ShowAdRequested; `info` is MAX's ad information when it gave one.
    static void Max(AdStatus status, AdFormats format, Placeholders placement,
                    const std::string& subPlaceholder,
                    const std::optional<platform::MaxAdInfo>& info = std::nullopt);
    // The game asked to show an ad of `format`; `adPlatform` is "Admob" or "Max".
    static void ShowRequested(AdFormats format, Placeholders placement, const std::string& subPlaceholder,
                              const std::string& adPlatform);

    // Sends one event to the back ends now, whatever their state (the buffer's flush and the live path).
    static void Send(const AdData& record);

    // Stores the network's failure message as Yieldra::AdFailedReason, cleaned as FailureReason says.
    static void SetFailureReason(std::string_view message);
    // The message with surrounding white space removed, line feeds and tabs as one space each, carriage
    // returns removed, cut to at most 100 characters; "N.A" for no message.
    static std::string FailureReason(std::string_view message);

    // The back ends can take ad events now (see the header comment).
    static bool AnalyticsReady();
    // The same, naming the back ends that are not ready yet ("" when all are). With `askByteBrew` off
    // ByteBrew counts as ready once its bridge is registered, without asking the service (no service call).
    static std::string NotReadyBackEnds(bool askByteBrew = true);

    // ---- for the inspector

    enum class LoadState { None, Loading, Loaded, Failed, Shown, Hidden };
    static const char* ToString(LoadState state);
    // A manager's own reading of a network's ad of `format` (AdRequest, AdFailedToShow and AdPaid events
    // note Loading, Failed and Shown by themselves).
    static void NoteLoadState(AdFormats format, const std::string& network, LoadState state);

    struct Activity {
        std::string lastEvent;    // the last status reported, e.g. "AdPaid"
        std::string lastNetwork;  // "Admob" or "Max"
        double lastAt = -1.0;     // engine real time of it
        double revenue = 0.0;     // summed payments in the networks' units (US dollars in this game)
        int payments = 0;
    };
    struct LoadReading {
        LoadState state = LoadState::None;
        double at = -1.0;
    };
    using ActivityKey = std::pair<AdFormats, Placeholders>;
    using LoadKey = std::pair<AdFormats, std::string>;

    static std::map<ActivityKey, Activity> Activities();
    static std::map<LoadKey, LoadReading> LoadStates();
    // Total revenue reported in this process, every format together.
    static double TotalRevenue();
    // Forgets the inspector's readings (tests; a new process starts empty).
    static void Reset();

private:
    static void Route(AdData record);
    static void Note(const AdData& record);
    static void MaxImpression(const platform::MaxAdInfo& info, AdFormats format);
};
