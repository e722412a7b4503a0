/*
 * Turns the ad format and banner position enumerations into fixed lower-camel-case names. Each
 * switch covers every enumerator and has no default label, so a compiler that checks enum switches
 * can point out a newly added one; the return after it catches values cast from outside the
 * enumeration. The results are string literals, so callers never free them.
 */
#include "platform/ads/MaxTypes.h"

namespace platform {

const char* ToString(MaxFullScreenFormat format) {
    switch (format) {
        case MaxFullScreenFormat::Interstitial:
            return "interstitial";
        case MaxFullScreenFormat::Rewarded:
            return "rewarded";
        case MaxFullScreenFormat::AppOpen:
            return "appOpen";
    }
    return "unknown";
}

const char* ToString(MaxBannerPosition position) {
    switch (position) {
        case MaxBannerPosition::TopLeft:
            return "topLeft";
        case MaxBannerPosition::TopCenter:
            return "topCenter";
        case MaxBannerPosition::TopRight:
            return "topRight";
        case MaxBannerPosition::Centered:
            return "centered";
        case MaxBannerPosition::CenterLeft:
            return "centerLeft";
        case MaxBannerPosition::CenterRight:
            return "centerRight";
        case MaxBannerPosition::BottomLeft:
            return "bottomLeft";
        case MaxBannerPosition::BottomCenter:
            return "bottomCenter";
        case MaxBannerPosition::BottomRight:
            return "bottomRight";
    }
    return "unknown";
}

}  // namespace platform
