/*
 * Draws the simulated ads over the game and routes clicks and Escape to them. Draw paints the
 * board's banners first and then the presenter's full-screen ad, and remembers the window size;
 * HandleClick rebuilds the same rectangles from that size, so what is hit matches what was last
 * drawn. Whether an ad is up is asked of the presenter each time and not stored here, and closing
 * goes through the presenter too.
 */
#include "app/desktop/AdOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/desktop/UiRenderer.h"
#include "engine/log/Debug.h"

namespace desktop {

namespace {

using engine::Color;
using engine::TextAnchor;

std::string NetworkName(const std::string& network) {
    if (network == "admob") return "AdMob";
    if (network == "max") return "AppLovin MAX";
    return network;
}

std::string FormatName(const std::string& format) {
    if (format == "interstitial") return "Interstitial";
    if (format == "rewarded") return "Rewarded video";
    if (format == "rewardedInterstitial") return "Rewarded interstitial";
    if (format == "appOpen") return "App open";
    return format;
}

// A non-adaptive 320x50 banner of "admob" gives "Ad  AdMob banner  320x50"; the size shown is in
// dp, not window pixels.
std::string BannerTitle(const platform::OnScreenBanner& banner) {
    std::string title = "Ad  " + NetworkName(banner.network);
    title += banner.kind == "mrec" ? " medium rectangle" : (banner.adaptive ? " adaptive banner" : " banner");
    title += "  " + std::to_string(banner.widthDp) + "x" + std::to_string(banner.heightDp);
    return title;
}

// Offset of an item along one axis, used for both x and y. With an extent of 1280 and a size of
// 320, Start gives 0, Center 480 and End 960.
float Place(platform::BannerAnchor anchor, float extent, float size) {
    switch (anchor) {
        case platform::BannerAnchor::Start:
            return 0.0f;
        case platform::BannerAnchor::Center:
            return (extent - size) * 0.5f;
        case platform::BannerAnchor::End:
            return extent - size;
    }
    return 0.0f;
}

}  // namespace

AdOverlay::AdOverlay(platform::FullScreenPresenter* presenter, std::function<double()> now)
    : presenter_(presenter), now_(std::move(now)) {}

bool AdOverlay::fullScreenUp() const {
    return presenter_ != nullptr && presenter_->Current().has_value();
}

TextBox AdOverlay::CloseButtonRect(int width, int height) {
    // The button is 7% of the shorter side, kept between 28 and 96 pixels. A 1280x720 window gives
    // a size of 50.4 and a margin of about 20.2, so it spans x from about 1209.4 to 1259.8.
    const float size = std::clamp(static_cast<float>(std::min(width, height)) * 0.07f, 28.0f, 96.0f);
    const float margin = size * 0.4f;
    const float w = static_cast<float>(width);
    return TextBox{w - margin - size, margin, w - margin, margin + size};
}

TextBox AdOverlay::BannerRect(const platform::OnScreenBanner& banner, int screenWidthDp, int width,
                              int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // One scale, taken from the width, serves both axes and so keeps the banner's proportions
    // unless it is cut to the window. With 640 dp on a 1280 pixel window the scale is 2, and a
    // 320x50 banner becomes 640x100. The lower bound of 1 prevents a division by zero.
    const float scale = w / static_cast<float>(std::max(screenWidthDp, 1));
    const float bw = std::min(static_cast<float>(std::max(banner.widthDp, 1)) * scale, w);
    const float bh = std::min(static_cast<float>(std::max(banner.heightDp, 1)) * scale, h);
    const float x = Place(banner.horizontal, w, bw);
    const float y = Place(banner.vertical, h, bh);
    return TextBox{x, y, x + bw, y + bh};
}

void AdOverlay::Draw(UiRenderer& ui) {
    // Kept for HandleClick, which has no renderer to ask; both stay 0 until the first Draw.
    width_ = ui.width();
    height_ = ui.height();
    ImDrawList* dl = ui.overlay();
    const TextPainter& text = ui.text();
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);

    if (board_ != nullptr) {
        const int screenDp = board_->screenWidthDp();
        for (const platform::OnScreenBanner& banner : board_->OnScreen()) {
            const TextBox r = BannerRect(banner, screenDp, width_, height_);
            const bool mrec = banner.kind == "mrec";
            dl->AddRectFilled(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1),
                              mrec ? IM_COL32(236, 242, 250, 255) : IM_COL32(245, 245, 240, 255));
            dl->AddRect(ImVec2(r.x0, r.y0), ImVec2(r.x1, r.y1), IM_COL32(60, 120, 200, 255), 0.0f, 0, 2.0f);
            std::string caption = BannerTitle(banner);
            const std::string serves = bannerLabel ? bannerLabel(banner) : std::string();
            if (!serves.empty()) caption += (mrec ? "\n" : "  ·  ") + serves;
            // Text follows the banner's height, but a medium rectangle is tall and holds two
            // lines, so it uses a fixed 40 * 0.3 = 12. A 100 pixel high banner would give 30 and
            // is held to 24.
            const float size = std::clamp((mrec ? 40.0f : (r.y1 - r.y0)) * 0.3f, 10.0f, 24.0f);
            text.Draw(dl, TextBox{r.x0 + 6, r.y0 + 2, r.x1 - 6, r.y1 - 2}, caption, size,
                      Color(0.15f, 0.2f, 0.3f, 1.0f), TextAnchor::MiddleCenter, true);
        }
    }

    if (presenter_ == nullptr) return;
    const std::optional<platform::OnScreenAd> ad = presenter_->Current();
    if (!ad) return;
    const bool elapsed = presenter_->CurrentElapsed();
    const bool appOpen = ad->format == "appOpen";
    // Base length for the text sizes, paddings and corner radii below: 30 pixels in a 720 pixel
    // high window, and at least 12 in a small one.
    const float unit = std::max(12.0f, h / 24.0f);

    // The cover: the whole screen, the game hidden below it.
    dl->AddRectFilled(ImVec2(0, 0), ImVec2(w, h),
                      appOpen ? IM_COL32(12, 14, 20, 255) : IM_COL32(20, 24, 36, 250));
    if (appOpen) {
        text.Draw(dl, TextBox{0, h * 0.18f, w, h * 0.42f}, "RUZO", unit * 3.0f,
                  Color(0.95f, 0.75f, 0.2f, 1.0f), TextAnchor::MiddleCenter, false, engine::FontStyle::Bold);
    }
    // The app-open card starts lower, at 45% of the height, to clear the title band that ends at
    // 42%.
    const TextBox card{w * 0.18f, h * (appOpen ? 0.45f : 0.2f), w * 0.82f, h * (appOpen ? 0.85f : 0.8f)};
    dl->AddRectFilled(ImVec2(card.x0, card.y0), ImVec2(card.x1, card.y1), IM_COL32(44, 52, 74, 255),
                      unit * 0.4f);
    dl->AddRect(ImVec2(card.x0, card.y0), ImVec2(card.x1, card.y1), IM_COL32(110, 150, 230, 255), unit * 0.4f,
                0, 2.0f);

    std::string lines = "Simulated ad\n" + NetworkName(ad->network) + " · " + FormatName(ad->format);
    const std::string placement = placementLabel ? placementLabel(*ad) : std::string();
    if (!placement.empty()) lines += "\nPlacement: " + placement;
    lines += "\nUnit: " + ad->adUnitId;
    text.Draw(dl, TextBox{card.x0 + unit, card.y0 + unit * 0.6f, card.x1 - unit, card.y1 - unit * 2.4f},
              lines, unit * 0.9f, Color::white(), TextAnchor::UpperCenter, true, engine::FontStyle::Normal,
              1.35f);

    // Countdown to the end of the ad's duration.
    std::string status;
    if (elapsed) {
        status = ad->rewarded ? "Reward earned - close the ad" : "Ad finished - close it";
    } else if (ad->duration && now_) {
        // Rounded up, so the count shows 1 until the time is really over: with a duration of 30
        // shown at 100, a clock of 112.5 leaves 17.5 and reads 18 s. The floor of 0 covers a clock
        // past the end while the presenter does not yet report the ad as elapsed.
        const double left = std::max(0.0, *ad->duration - (now_() - ad->shownAt));
        status = (ad->rewarded ? "Reward in " : "Ends in ") +
                 std::to_string(static_cast<int>(std::ceil(left))) + " s";
        if (ad->rewarded) status += " (closing now forfeits it)";
    } else {
        // Without a duration or a clock there is nothing to count down.
        status = "Playing";
    }
    // This band begins 2.2 units above the card's bottom, just under the details box, which ends
    // at 2.4, so the two texts have separate areas.
    text.Draw(dl, TextBox{card.x0 + unit, card.y1 - unit * 2.2f, card.x1 - unit, card.y1 - unit * 0.6f},
              status, unit * 0.85f, elapsed ? Color(0.5f, 0.95f, 0.5f, 1.0f) : Color(1.0f, 0.85f, 0.4f, 1.0f),
              TextAnchor::MiddleCenter, true);

    const TextBox close = CloseButtonRect(width_, height_);
    const float cx = (close.x0 + close.x1) * 0.5f;
    const float cy = (close.y0 + close.y1) * 0.5f;
    const float r = (close.x1 - close.x0) * 0.5f;
    // The paler look before the duration is over is only a hint: HandleClick closes the ad at
    // either stage.
    dl->AddCircleFilled(ImVec2(cx, cy), r,
                        elapsed ? IM_COL32(235, 235, 235, 255) : IM_COL32(150, 150, 160, 220));
    const float k = r * 0.42f;
    const unsigned cross = IM_COL32(30, 30, 40, 255);
    dl->AddLine(ImVec2(cx - k, cy - k), ImVec2(cx + k, cy + k), cross, std::max(2.0f, r * 0.18f));
    dl->AddLine(ImVec2(cx - k, cy + k), ImVec2(cx + k, cy - k), cross, std::max(2.0f, r * 0.18f));
}

bool AdOverlay::HandleClick(float x, float y) {
    if (!fullScreenUp()) {
        // Without a drawn frame there is no size to place the banners by, so the click is left to
        // the caller.
        if (board_ == nullptr || width_ <= 0 || height_ <= 0) return false;
        // The banner drawn last is on top.
        const std::vector<platform::OnScreenBanner> shown = board_->OnScreen();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            const TextBox r = BannerRect(*it, board_->screenWidthDp(), width_, height_);
            // Left and top edges count as inside, right and bottom as outside, so banners that
            // share an edge never both claim a click.
            if (x < r.x0 || x >= r.x1 || y < r.y0 || y >= r.y1) continue;
            // The result decides only whether the click is logged; a banner under the pointer
            // takes the click either way, so it does not reach the game.
            if (board_->Click(it->id))
                engine::Debug::Log("desktop: " + NetworkName(it->network) + " " + it->kind + " clicked");
            return true;
        }
        return false;
    }
    const TextBox close = CloseButtonRect(width_ > 0 ? width_ : 1, height_ > 0 ? height_ : 1);
    // The test is on the square around the drawn circle, so its corners count too. Before the
    // first Draw the width is 0 and no click can close the ad, though it is still taken.
    if (width_ > 0 && x >= close.x0 && x < close.x1 && y >= close.y0 && y < close.y1) {
        presenter_->Close();
        engine::Debug::Log("desktop: full-screen ad closed by its close button");
    }
    return true;
}

bool AdOverlay::HandleEscape() {
    // False tells the caller that Escape was not used here. Unlike a click on the button, this
    // needs no earlier Draw.
    if (!fullScreenUp()) return false;
    presenter_->Close();
    engine::Debug::Log("desktop: full-screen ad closed with Escape");
    return true;
}

}  // namespace desktop
