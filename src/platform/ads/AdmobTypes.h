#pragma once
// Plain records of the AdMob ad network's interface (IAdmob).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// The under-age-of-consent tag of a request configuration.
enum class AdmobTag { Unspecified = -1, False = 0, True = 1 };

enum class AdmobMaxAdContentRating { Unspecified, G, PG, T, MA };

struct AdmobRequestConfiguration {
    bool tagForChildDirectedTreatment = false;
    AdmobTag tagForUnderAgeOfConsent = AdmobTag::Unspecified;
    AdmobMaxAdContentRating maxAdContentRating = AdmobMaxAdContentRating::Unspecified;
};

struct AdmobAdapterStatus {
    std::string adapter;
    bool ready = false;
    std::string description;
    double latencySeconds = 0.0;
};

// What the initialisation answer carries; the answer without a status means the initialisation failed.
struct AdmobInitializationStatus {
    std::vector<AdmobAdapterStatus> adapters;
};

// An ad request with optional string extras ("npa" = "1", "collapsible" = "top"/"bottom"), in the order
// added.
struct AdmobAdRequest {
    std::vector<std::pair<std::string, std::string>> extras;

    void AddExtra(std::string key, std::string value);
    // "" when absent.
    std::string Extra(const std::string& key) const;
};

struct AdmobAdError {
    int code = 0;
    std::string message;
    std::string domain = "com.google.android.gms.ads";
};

// The value of a paid event: micros of the currency (1,000,000 micros = 1 unit).
struct AdmobAdValue {
    enum class Precision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    Precision precision = Precision::Estimated;
};

struct AdmobReward {
    std::string type = "coins";
    double amount = 1.0;
};

// Response information of a loaded ad.
struct AdmobResponseInfo {
    std::string responseId;
    std::string mediationAdapterClassName;
    std::string ToString() const;
};

// Position codes of banner views (the network's own enumeration).
enum class AdmobAdPosition {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};

// Banner sizes in density-independent pixels.
struct AdmobAdSize {
    enum class Type { Standard, AnchoredAdaptive };
    // Passed as the width of an adaptive size to mean the full screen width.
    static constexpr int kFullWidth = -1;

    int width = 320;
    int height = 50;
    Type type = Type::Standard;

    static AdmobAdSize Banner() { return {320, 50, Type::Standard}; }
    static AdmobAdSize MediumRectangle() { return {300, 250, Type::Standard}; }
    bool operator==(const AdmobAdSize&) const = default;
};

enum class AdmobFullScreenFormat { Interstitial, Rewarded, RewardedInterstitial, AppOpen };

const char* ToString(AdmobFullScreenFormat format);
const char* ToString(AdmobAdPosition position);
const char* ToString(AdmobTag tag);
const char* ToString(AdmobMaxAdContentRating rating);

}  // namespace platform
