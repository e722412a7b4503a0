/*
 * Turns the game's integers and the SDK's state into what a banner request needs: a configuration
 * entry, a network position, an optional extra and a request. It also decides how a banner click
 * affects app-open ads. The functions keep no state of their own; ApplyClickRule writes to the
 * shared SDK and open-ads objects.
 */
#include "sdk/ads/BannerSupport.h"

#include <string>

#include "sdk/ads/OpenAdsManager.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkLog.h"
#include "sdk/core/Yieldra.h"

namespace banners {

std::shared_ptr<Placeholder> BannerEntry() {
    PlaceholderReader& reader = PlaceholderReader::Instance();
    return reader.getPlceHolderObj(std::string_view(reader.SimpleBannerPlaceHolder));
}

platform::AdmobAdPosition AdmobPosition(int code, std::string_view place) {
    // The range is tested before the cast, so no integer outside the accepted codes becomes an
    // enum value: 6 is cast as it is, while 7 or -1 is logged and gives Bottom.
    if (code >= 0 && code <= 6) return static_cast<platform::AdmobAdPosition>(code);
    SdkLog::LogWarning(place, "Unknown AdMob banner position " + std::to_string(code) + "; using bottom.");
    return platform::AdmobAdPosition::Bottom;
}

platform::MaxBannerPosition MaxPosition(int code, std::string_view place) {
    if (code >= 0 && code <= 8) return static_cast<platform::MaxBannerPosition>(code);
    SdkLog::LogWarning(place,
                       "Unknown MAX banner position " + std::to_string(code) + "; using bottom centre.");
    return platform::MaxBannerPosition::BottomCenter;
}

std::optional<std::string_view> CollapsibleExtra(platform::AdmobAdPosition position) {
    using P = platform::AdmobAdPosition;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a position added later.
    switch (position) {
        case P::Top:
        case P::TopLeft:
        case P::TopRight:
            return "top";
        case P::Bottom:
        case P::BottomLeft:
        case P::BottomRight:
            return "bottom";
        case P::Center:
            break;
    }
    return std::nullopt;
}

platform::AdmobAdRequest BannerRequest() {
    platform::AdmobAdRequest request;
    const Yieldra* sdk = Yieldra::Current();
    if (sdk != nullptr && sdk->UserTypeChild) request.AddExtra("npa", "1");
    return request;
}

void ApplyClickRule(bool showOpenAdsAfterClick) {
    Yieldra* sdk = Yieldra::Current();
    // Without an SDK object there is no pause to change, so the click has no effect on open ads.
    if (sdk == nullptr) return;
    if (showOpenAdsAfterClick) {
        if (OpenAdsManager* openAds = OpenAdsManager::Instance()) openAds->OpenAdsDelayTimer = 0;
        // A release of 0 s cancels the pending one and leaves the pause as it is.
        sdk->enableOpenAdsWhichWereTemporarilyPaused(0.0f);
        return;
    }
    sdk->pauseOpenAdsTemporarily();
    sdk->isBannerClicked = true;
}

}  // namespace banners
