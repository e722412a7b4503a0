/*
 * Keeps a locked table of the simulated networks' banners and translates their position codes into
 * screen anchors. A network adds a banner once, switches it on and off by id, and removes it at
 * the end; the front end takes a snapshot of the visible ones and sends clicks back by id.
 */
#include "platform/ads/BannerBoard.h"

#include <utility>

namespace platform {

void AnchorsOf(AdmobAdPosition position, BannerAnchor& horizontal, BannerAnchor& vertical) {
    using A = BannerAnchor;
    // Bottom centre is the starting point and each case changes only the anchors that differ. A
    // value outside the enumeration therefore lands at bottom centre.
    horizontal = A::Center;
    vertical = A::End;
    switch (position) {
        case AdmobAdPosition::Top:
            vertical = A::Start;
            break;
        case AdmobAdPosition::Bottom:
            break;
        case AdmobAdPosition::TopLeft:
            horizontal = A::Start;
            vertical = A::Start;
            break;
        case AdmobAdPosition::TopRight:
            horizontal = A::End;
            vertical = A::Start;
            break;
        case AdmobAdPosition::BottomLeft:
            horizontal = A::Start;
            break;
        case AdmobAdPosition::BottomRight:
            horizontal = A::End;
            break;
        case AdmobAdPosition::Center:
            vertical = A::Center;
            break;
    }
}

void AnchorsOf(MaxBannerPosition position, BannerAnchor& horizontal, BannerAnchor& vertical) {
    using A = BannerAnchor;
    // Code 4 gives row 1, column 1, which is middle left; code 7 gives row 2, column 1, which is
    // bottom centre.
    const int code = static_cast<int>(position);
    // 0..2 top, 3..5 middle, 6..8 bottom; within a row left, centre, right, except the middle row, which
    // reads centred, left, right.
    const int row = code / 3;
    const int column = code % 3;
    vertical = row == 0 ? A::Start : (row == 1 ? A::Center : A::End);
    if (row == 1) {
        horizontal = column == 0 ? A::Center : (column == 1 ? A::Start : A::End);
    } else {
        horizontal = column == 0 ? A::Start : (column == 1 ? A::Center : A::End);
    }
    // Overrides the result for codes outside the grid: 9 would otherwise come out as bottom left.
    if (code < 0 || code > 8) {
        horizontal = A::Center;
        vertical = A::End;
    }
}

BannerBoard::BannerBoard(int screenWidthDp) : screenWidthDp_(screenWidthDp > 0 ? screenWidthDp : 360) {}

OnScreenBanner::Id BannerBoard::Add(OnScreenBanner banner, std::function<void()> onClick) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Ids start at 1 and are not reused after Remove, so 0 stays free to mean no banner.
    banner.id = ++lastId_;
    const OnScreenBanner::Id id = banner.id;
    entries_[id] = Entry{std::move(banner), std::move(onClick), false};
    return id;
}

void BannerBoard::SetOnScreen(OnScreenBanner::Id id, bool onScreen) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(id);
    // An unknown id is ignored, so an update that arrives after Remove does not bring the entry
    // back.
    if (it != entries_.end()) it->second.onScreen = onScreen;
}

void BannerBoard::Remove(OnScreenBanner::Id id) {
    std::lock_guard<std::mutex> lock(mutex_);
    entries_.erase(id);
}

std::vector<OnScreenBanner> BannerBoard::OnScreen() const {
    std::vector<OnScreenBanner> out;
    std::lock_guard<std::mutex> lock(mutex_);
    // The map is sorted by id and ids only grow, which gives oldest first.
    for (const auto& [id, entry] : entries_) {
        if (entry.onScreen) out.push_back(entry.banner);
    }
    return out;
}

bool BannerBoard::Click(OnScreenBanner::Id id) {
    std::function<void()> onClick;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(id);
        if (it == entries_.end() || !it->second.onScreen) return false;
        // The handler is copied so that it can run after the lock is released. It may drop the
        // last reference to its view, whose destructor calls Remove() and would deadlock on this
        // mutex.
        onClick = it->second.onClick;
    }
    if (onClick) onClick();
    // True means the banner was on screen, even if it has no handler or its view ignores the
    // click.
    return true;
}

}  // namespace platform
