/*
 * Renders the game offscreen at regular times and saves the pictures as PNG files in one folder.
 * Start has to succeed first: without renderer_ no picture is taken, and ShowAdsOf has no frame to
 * attach its overlay to. Timed pictures go through Take, which moves the schedule on; TakeNamed
 * goes straight to Write and leaves the schedule alone.
 */
#include "app/desktop/ScreenshotRecorder.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/desktop/AdLabels.h"
#include "engine/log/Debug.h"

namespace desktop {

bool ScreenshotRecorder::Start(const std::string& dir, double everySeconds, int width, int height,
                               std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error = "cannot create the screenshot folder " + dir + (ec ? ": " + ec.message() : "");
        return false;
    }
    auto renderer = std::make_unique<OffscreenRenderer>();
    if (!renderer->Init(width, height, error)) return false;
    renderer_ = std::move(renderer);
    dir_ = dir;
    every_ = (std::isfinite(everySeconds) && everySeconds > 0.0) ? everySeconds : 1.0;
    if (!(std::isfinite(everySeconds) && everySeconds > 0.0))
        engine::Debug::LogWarning(
            "desktop: --screenshot-every must be a positive number of seconds; using 1");
    // A negative last_ means no timed picture yet, so the first AfterFrame takes one at once.
    last_ = -1.0;
    files_.clear();
    return true;
}

void ScreenshotRecorder::ShowAdsOf(platform::FullScreenPresenter* presenter, platform::BannerBoard* board,
                                   std::function<double()> now) {
    ads_ = std::make_unique<AdOverlay>(presenter, std::move(now));
    ads_->SetBannerBoard(board);
    ads_->placementLabel = FullScreenAdPlacement;
    ads_->bannerLabel = BannerPlacement;
    if (renderer_) renderer_->frame().SetAdOverlay(ads_.get());
}

void ScreenshotRecorder::ShowInspector(bool show) {
    inspector_.visible = show;
    if (renderer_) renderer_->frame().SetInspector(show ? &inspector_ : nullptr);
}

void ScreenshotRecorder::AfterFrame(double seconds) {
    if (!renderer_) return;
    // A small tolerance so that a virtual clock landing just short of the mark still takes it.
    if (last_ >= 0.0 && seconds + 1e-6 < last_ + every_) return;
    Take(seconds);
}

void ScreenshotRecorder::Finish(double seconds) {
    // Skips the closing picture if a timed one was already taken at this very moment.
    if (!renderer_ || seconds == lastTaken_) return;
    Take(seconds);
}

void ScreenshotRecorder::Take(double seconds) {
    // Moves to the latest mark already reached, not to the current time, so late frames don't make
    // the schedule drift. With every_ = 2, last_ = 4 and seconds = 9.1, floor(2.55) = 2 gives 8,
    // and the next picture is due at 10.
    last_ = last_ < 0.0 ? seconds : last_ + every_ * std::floor((seconds - last_) / every_ + 1e-9);
    lastTaken_ = seconds;
    Write(seconds, "");
}

void ScreenshotRecorder::TakeNamed(double seconds, const std::string& label) {
    if (!renderer_) return;
    std::string clean;
    for (char c : label)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') clean += c;
    Write(seconds, clean.substr(0, 40));
}

void ScreenshotRecorder::Write(double seconds, const std::string& label) {
    renderer_->RenderFrame();
    char name[64];
    // The number counts saved files, so a failed save doesn't use one up. The first picture at
    // 12.5 seconds is shot-0001-t0012.50s.
    std::snprintf(name, sizeof(name), "shot-%04d-t%07.2fs", static_cast<int>(files_.size()) + 1, seconds);
    const std::string file = std::string(name) + (label.empty() ? "" : "-" + label) + ".png";
    const std::string path = (std::filesystem::path(dir_) / file).string();
    std::string error;
    if (renderer_->SavePng(path, error)) {
        files_.push_back(path);
    } else {
        engine::Debug::LogError("desktop: screenshot not saved: " + error);
    }
}

}  // namespace desktop
