#pragma once
// Screenshots of a headless run (`ruzo autoplay --screenshots DIR [--screenshot-every SECONDS]`): after a
// frame, when at least `every` seconds of game clock have passed since the last picture (the first frame is
// always taken), the current frame is drawn off-screen and written as DIR/shot-NNNN-tSSSS.SSs.png. Finish
// takes a last picture of the final frame.
//
// The autoplay runner calls, around its frame loop:
//   desktop::ScreenshotRecorder shots;
//   if (!shots.Start(options.screenshotsDir, options.screenshotEvery, 1280, 720, error)) -> report, exit 1
//   each frame, after engine.RunFrame():  shots.AfterFrame(engine.clock().Now());
//   after the loop:                        shots.Finish(engine.clock().Now());
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/AdOverlay.h"
#include "app/desktop/InspectorOverlay.h"
#include "app/desktop/OffscreenRenderer.h"

namespace desktop {

class ScreenshotRecorder {
public:
    // Creates `dir`; `everySeconds` <= 0 (or not a number) takes one picture per second. False with `error`
    // when the folder cannot be made or nothing can be drawn.
    bool Start(const std::string& dir, double everySeconds, int width, int height, std::string& error);
    // Draws the full-screen ads of `presenter` and the banners of `board` over the pictures (optional;
    // either may be null), labelled with the placements the SDK stored for them.
    void ShowAdsOf(platform::FullScreenPresenter* presenter, platform::BannerBoard* board,
                   std::function<double()> now);

    // Draws the SDK inspector over the pictures.
    void ShowInspector(bool show);

    void AfterFrame(double seconds);
    void Finish(double seconds);
    // A picture of the current frame now, named DIR/shot-NNNN-tSSSS.SSs-LABEL.png (LABEL keeps letters,
    // digits, '-' and '_'), outside the regular schedule (an autopilot asks for one on each screen).
    void TakeNamed(double seconds, const std::string& label);

    bool started() const { return renderer_ != nullptr; }
    const std::vector<std::string>& files() const { return files_; }
    OffscreenRenderer* renderer() { return renderer_.get(); }

private:
    void Take(double seconds);
    void Write(double seconds, const std::string& label);

    std::unique_ptr<OffscreenRenderer> renderer_;
    std::unique_ptr<AdOverlay> ads_;
    InspectorOverlay inspector_;
    std::string dir_;
    double every_ = 5.0;
    double last_ = -1.0;
    double lastTaken_ = -1.0;
    std::vector<std::string> files_;
};

}  // namespace desktop
