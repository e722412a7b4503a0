#pragma once
// The simulated ads on screen: banners as labelled rectangles at their places and sizes (the simulations'
// banner board), and the full-screen ad of either network (interstitial, rewarded, app-open) as an overlay
// covering the game with its network, format, placement and unit, a countdown to the end of its duration and
// a close button. The app-open ad draws as a cover with the game's name.
//
// The full-screen ad comes from the presenter the simulations share (it must have been told that a front end
// draws ads: FullScreenPresenter::SetFrontEndDrawsAds(true)). A click on the close button, or Escape, calls
// FullScreenPresenter::Close, after which the simulation emits the ad's reward (when its duration had passed)
// and close events. While a full-screen ad is up it takes every click, as a real ad's activity would.
//
// Banner sizes are in density-independent pixels (dp) of the simulated device, whose screen is the board's
// screenWidthDp wide: the overlay maps that width onto the window's, so an adaptive banner spans it. A click
// on a banner goes to its network (clicked, then the game loses focus for a second while the advertiser is
// open). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/desktop/TextPainter.h"
#include "platform/ads/BannerBoard.h"
#include "platform/ads/FullScreenPresenter.h"

namespace desktop {

class UiRenderer;

class AdOverlay {
public:
    // `presenter` may be null (no full-screen ads); `now` is the clock the presenter's runtime runs on.
    AdOverlay(platform::FullScreenPresenter* presenter, std::function<double()> now);

    // Text naming the placement a full-screen ad serves (empty: not shown).
    std::function<std::string(const platform::OnScreenAd&)> placementLabel;
    // The banners on the simulated device's screen (not owned; may be null: no banners).
    void SetBannerBoard(platform::BannerBoard* board) { board_ = board; }
    // Text naming what a banner serves, e.g. "Menu / Main_Menu_Banner" (empty: not shown).
    std::function<std::string(const platform::OnScreenBanner&)> bannerLabel;

    // Draws banners and any full-screen ad on the UI's overlay list (between UiRenderer::Begin and End).
    void Draw(UiRenderer& ui);

    bool fullScreenUp() const;
    // A left click at (x, y), window pixels from the top-left. True when an ad took it (a full-screen ad
    // takes every click; a banner the clicks on it).
    bool HandleClick(float x, float y);
    // Escape while a full-screen ad is up closes it. True when it did.
    bool HandleEscape();

    // Layout, for drawing, clicks and tests.
    static TextBox CloseButtonRect(int width, int height);
    // Where a banner sits on a `width` x `height` window for a device screen `screenWidthDp` wide.
    static TextBox BannerRect(const platform::OnScreenBanner& banner, int screenWidthDp, int width,
                              int height);

private:
    platform::FullScreenPresenter* presenter_;
    platform::BannerBoard* board_ = nullptr;
    std::function<double()> now_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace desktop
