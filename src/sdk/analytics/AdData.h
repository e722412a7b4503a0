#pragma once
// AdData: one ad event kept in the SDK's buffer (Yieldra::adDataList) until the analytics back ends are
// ready: what happened, to which format, for which placement and sub-placement, on which network, and the
// network's payload of a payment (AdMob's paid value or MAX's ad information).
//
// Every record names its network ("Admob" or "Max"), also a payment or a click, so that the flush sends it
// down that network's path with its own placement. A plain value; copy freely.

#include <optional>
#include <string>

#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/core/Placeholders.h"

class AdData {
public:
    static constexpr const char* kAdmob = "Admob";
    static constexpr const char* kMax = "Max";

    AdData() = default;
    // A show request (or any event without a payload) on `network`.
    AdData(::AdStatus status, AdFormats format, Placeholders placeholderName, std::string subPlaceholder,
           std::string network);
    // A payment: exactly one of the two payloads is present; the network follows from it.
    AdData(::AdStatus status, AdFormats format, Placeholders placeholderName, std::string subPlaceholder,
           std::optional<platform::AdmobAdValue> admobData, std::optional<platform::MaxAdInfo> maxAdData);

    ::AdStatus AdStatus = ::AdStatus::ShowAdRequested;
    AdFormats AdFormat = AdFormats::Banner;
    Placeholders PlaceholderName = Placeholders::Default;
    std::string SubPlaceholder = "Default";
    std::string network;
    std::optional<platform::AdmobAdValue> AdmobData;
    std::optional<platform::MaxAdInfo> MaxAdData;
    // An AdMob AdFailedToShowIsNull event's two flags.
    bool AdFailedToShowIsNull = false;
    bool CanShowAdmobAd = true;
};
