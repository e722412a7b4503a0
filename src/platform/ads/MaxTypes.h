#pragma once
// Plain records of the AppLovin MAX interface (IMaxSdk).

#include <string>

namespace platform {

// What MAX reports about a loaded or shown ad. Revenue is in US dollars for this one impression.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "APPOPEN", "BANNER", "MREC"
    std::string networkName;
    double revenue = 0.0;
};

struct MaxErrorInfo {
    int code = 0;
    std::string message;
    // The mediated network's own words, as MAX passes them on.
    std::string adLoadFailureInfo;
};

struct MaxReward {
    std::string label = "coins";
    int amount = 1;
};

struct MaxSdkConfiguration {
    bool isSuccessfullyInitialized = true;
    std::string countryCode = "US";
};

// Position codes of MAX banners and medium rectangles (the SDK's own enumeration).
enum class MaxBannerPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8
};

enum class MaxFullScreenFormat { Interstitial, Rewarded, AppOpen };

const char* ToString(MaxFullScreenFormat format);
const char* ToString(MaxBannerPosition position);

}  // namespace platform
