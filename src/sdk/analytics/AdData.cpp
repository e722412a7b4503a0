/*
 * Builds the buffered ad event record, either from a named network or from a payment's payload.
 */
#include "sdk/analytics/AdData.h"

#include <utility>

AdData::AdData(::AdStatus status, AdFormats format, Placeholders placeholderName, std::string subPlaceholder,
               std::string networkName)
    : AdStatus(status),
      AdFormat(format),
      PlaceholderName(placeholderName),
      SubPlaceholder(std::move(subPlaceholder)),
      network(std::move(networkName)) {}

// The network is read from the parameters before they are moved into the members. Only a MAX
// payload alone gives "Max"; two empty payloads give "Admob".
AdData::AdData(::AdStatus status, AdFormats format, Placeholders placeholderName, std::string subPlaceholder,
               std::optional<platform::AdmobAdValue> admobData, std::optional<platform::MaxAdInfo> maxAdData)
    : AdStatus(status),
      AdFormat(format),
      PlaceholderName(placeholderName),
      SubPlaceholder(std::move(subPlaceholder)),
      network(maxAdData && !admobData ? kMax : kAdmob),
      AdmobData(std::move(admobData)),
      MaxAdData(std::move(maxAdData)) {}
