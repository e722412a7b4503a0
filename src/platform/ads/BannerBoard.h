#pragma once
// BannerBoard: the banners the simulated ad networks have on the device's screen right now, for a front end
// to draw and to click. Both simulations (AdMob banner views, MAX banners and medium rectangles) put their
// banners here when they are created, and mark them on screen while they are loaded and shown.
//
// A banner's place is given by two anchors (start / centre / end of the screen's width and height) as the
// networks' position codes say, and its size in density-independent pixels (dp); the device's screen is
// `screenWidthDp` wide, so a front end scales dp by its width over that. A click reaches the network that
// owns the banner, which then does what a real click does (the clicked and opened events, the game loses
// focus while the advertiser is open).
//
// Thread-safe: the simulations write from any thread; the front end reads and clicks on the main thread. A
// click handler runs outside the board's lock.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdmobTypes.h"
#include "platform/ads/MaxTypes.h"

namespace platform {

enum class BannerAnchor { Start, Center, End };

struct OnScreenBanner {
    using Id = std::uint64_t;

    Id id = 0;
    std::string network;  // "admob" or "max"
    std::string kind;     // "banner" or "mrec"
    std::string adUnitId;
    int widthDp = 320;
    int heightDp = 50;
    bool adaptive = false;
    BannerAnchor horizontal = BannerAnchor::Center;
    BannerAnchor vertical = BannerAnchor::End;
};

// Anchors of the networks' own position codes.
void AnchorsOf(AdmobAdPosition position, BannerAnchor& horizontal, BannerAnchor& vertical);
void AnchorsOf(MaxBannerPosition position, BannerAnchor& horizontal, BannerAnchor& vertical);

class BannerBoard {
public:
    explicit BannerBoard(int screenWidthDp);
    BannerBoard(const BannerBoard&) = delete;
    BannerBoard& operator=(const BannerBoard&) = delete;

    int screenWidthDp() const { return screenWidthDp_; }

    // A new banner, not yet on screen. `onClick` is what a user's click on it does (may be empty). The
    // returned id names it from now on (`banner.id` is ignored).
    OnScreenBanner::Id Add(OnScreenBanner banner, std::function<void()> onClick);
    void SetOnScreen(OnScreenBanner::Id id, bool onScreen);
    void Remove(OnScreenBanner::Id id);

    // The banners on screen, oldest first.
    std::vector<OnScreenBanner> OnScreen() const;
    // A user's click on a banner (main thread). False when it is not on screen.
    bool Click(OnScreenBanner::Id id);

private:
    struct Entry {
        OnScreenBanner banner;
        std::function<void()> onClick;
        bool onScreen = false;
    };

    const int screenWidthDp_;
    mutable std::mutex mutex_;
    OnScreenBanner::Id lastId_ = 0;
    std::map<OnScreenBanner::Id, Entry> entries_;
};

}  // namespace platform
