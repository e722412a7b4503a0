#pragma once
// What the two banner managers (AdmobBanners, MaxBanners) share: their configuration entry, the networks'
// position codes from the game's integers, the request extras and the click rule.
//
// Main thread only.

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"
#include "sdk/core/Placeholder.h"

namespace banners {

// The placement document's "BannerAds" entry (its SimpleBanner, MedRect and DoubleBanners members), or null.
std::shared_ptr<Placeholder> BannerEntry();

// AdMob positions 0 to 6 and MAX positions 0 to 8; any other code is logged (with `place`) and read as the
// bottom centre of the screen.
platform::AdmobAdPosition AdmobPosition(int code, std::string_view place);
platform::MaxBannerPosition MaxPosition(int code, std::string_view place);

// The collapsible extra for a banner at `position`: "top" for the top row, "bottom" for the bottom row, none
// for the centre.
std::optional<std::string_view> CollapsibleExtra(platform::AdmobAdPosition position);

// An ad request for a banner: "npa" = "1" for a child user.
platform::AdmobAdRequest BannerRequest();

// What a click on a banner does to app-open ads. With `showOpenAdsAfterClick` an app-open ad may greet the
// user on return (the open-ad delay timer drops to 0 and a pending release of the pause is cancelled);
// without it open ads are paused and the click is remembered, so that the return shows none.
void ApplyClickRule(bool showOpenAdsAfterClick);

}  // namespace banners
