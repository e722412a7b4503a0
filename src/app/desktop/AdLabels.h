#pragma once
// What the SDK says the simulated ads on screen serve, for their labels: the placement (and sub-placement)
// it stored for the ad's format when the game asked for it. Empty without an SDK object. Main thread only.

#include <string>

#include "platform/ads/BannerBoard.h"
#include "platform/ads/FullScreenPresenter.h"

namespace desktop {

// e.g. "GamePlay / Get_On_Car" for a rewarded video.
std::string FullScreenAdPlacement(const platform::OnScreenAd& ad);
// e.g. "Menu / Main_Menu_Banner" for the standard banner, "second banner" for the second one.
std::string BannerPlacement(const platform::OnScreenBanner& banner);

}  // namespace desktop
