#pragma once
// Draws the game without a visible window, into a frame buffer object of a fixed size, and saves pictures of
// it: `ruzo autoplay --screenshots DIR` and the window tests.
//
// Init opens a hidden window for the OpenGL context: on the display when there is one, else with SDL's
// "offscreen" video driver (EGL on Mesa), else on a private Xvfb server started for the purpose (stopped
// with this object). It sets the engine's Screen to the picture's size, so cameras and canvases lay out for
// it. RenderFrame draws the engine's current state (call it after Engine::RunFrame); SavePng writes the last
// drawn picture. Main thread only; one at a time.
//
//   desktop::OffscreenRenderer shots;
//   if (!shots.Init(1280, 720, error)) ...;
//   engine.RunFrame(); shots.RenderFrame(); shots.SavePng("out/frame.png", error);

#include <memory>
#include <string>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/FrameRenderer.h"
#include "app/desktop/HeadlessDisplay.h"
#include "app/desktop/PngImage.h"

namespace desktop {

class OffscreenRenderer {
public:
    OffscreenRenderer() = default;
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool Init(int width, int height, std::string& error);
    bool Init(int width, int height);
    bool ready() const { return fbo_ != 0; }

    // Draws the current frame (`deltaSeconds` paces the UI's animations).
    void RenderFrame(float deltaSeconds = 1.0f / 60.0f);
    // The last drawn picture.
    PngImage Capture();
    bool SavePng(const std::string& path, std::string& error);
    bool SavePng(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    FrameRenderer& frame() { return *frame_; }
    DesktopWindow& window() { return window_; }

private:
    void Release();

    HeadlessDisplay display_;
    DesktopWindow window_;
    std::unique_ptr<FrameRenderer> frame_;
    unsigned fbo_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace desktop
