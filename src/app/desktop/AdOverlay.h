#pragma once
// The simulated ads on screen: banners as labelled rectangles at their positions, and the full-screen ad of
// either network (interstitial, rewarded, app-open) as an overlay covering the game with its network, format,
// placement and unit, a countdown to the end of its duration and a close button. The app-open ad draws as a
// cover with the game's name.
//
// The full-screen ad comes from the presenter the simulations share (it must have been told that a front end
// draws ads: FullScreenPresenter::SetFrontEndDrawsAds(true)). A click on the close button, or Escape, calls
// FullScreenPresenter::Close, after which the simulation emits the ad's reward (when its duration had passed)
// and close events. While a full-screen ad is up it takes every click, as a real ad's activity would.
//
// Banner sizes are in density-independent pixels; the overlay scales them with the screen's height (a 360 dp
// high screen maps 1:1). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "app/desktop/TextPainter.h"
#include "platform/ads/AdmobTypes.h"
#include "platform/ads/FullScreenPresenter.h"

namespace desktop {

class UiRenderer;

struct BannerOnScreen {
    std::string label;  // shown in the rectangle, e.g. "Banner (Menu)"
    int widthDp = 320;
    int heightDp = 50;
    platform::AdmobAdPosition position = platform::AdmobAdPosition::Bottom;
};

class AdOverlay {
public:
    // `presenter` may be null (no full-screen ads); `now` is the clock the presenter's runtime runs on.
    AdOverlay(platform::FullScreenPresenter* presenter, std::function<double()> now);

    // Text naming the placement a full-screen ad serves (empty: not shown).
    std::function<std::string(const platform::OnScreenAd&)> placementLabel;
    // The banners on screen now.
    std::function<std::vector<BannerOnScreen>()> banners;

    // Draws banners and any full-screen ad on the UI's overlay list (between UiRenderer::Begin and End).
    void Draw(UiRenderer& ui);

    bool fullScreenUp() const;
    // A left click at (x, y), window pixels from the top-left. True when an ad took it.
    bool HandleClick(float x, float y);
    // Escape while a full-screen ad is up closes it. True when it did.
    bool HandleEscape();

    // Layout, for drawing, clicks and tests.
    static TextBox CloseButtonRect(int width, int height);
    static TextBox BannerRect(const BannerOnScreen& banner, int width, int height);

private:
    platform::FullScreenPresenter* presenter_;
    std::function<double()> now_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace desktop
