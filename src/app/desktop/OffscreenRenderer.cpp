/*
 * Owns a hidden window for its OpenGL context and a frame buffer object of fixed size that the
 * game is drawn into. Init opens the window, falls back to a private X server, then builds the
 * frame buffer and the FrameRenderer. RenderFrame draws into that buffer, and Capture reads it
 * back for SavePng. A non-zero fbo_ marks the object as ready, and Release undoes a full or
 * partial Init.
 */
#include "app/desktop/OffscreenRenderer.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "engine/log/Debug.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace desktop {

OffscreenRenderer::~OffscreenRenderer() {
    Release();
}

// Runs from the destructor and from Init's later failures. Zeroing fbo_ makes ready() false again,
// so Init can be retried.
void OffscreenRenderer::Release() {
    if (window_.isOpen()) {
        frame_.reset();  // GL objects go while the context is alive
        if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
        if (color_ != 0) glDeleteRenderbuffers(1, &color_);
        if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    }
    fbo_ = color_ = depth_ = 0;
    frame_.reset();
    // The window closes before the X server it may be connected to is stopped.
    window_.Close();
    display_.Stop();
}

bool OffscreenRenderer::Init(int width, int height) {
    std::string error;
    if (Init(width, height, error)) return true;
    engine::Debug::LogError("desktop: off-screen drawing unavailable: " + error);
    return false;
}

bool OffscreenRenderer::Init(int width, int height, std::string& error) {
    // A repeated call keeps the first picture size; the new width and height are ignored.
    if (ready()) return true;
    if (width < 1 || height < 1 || width > engine::Screen::kMaxSize || height > engine::Screen::kMaxSize) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) + " out of range";
        return false;
    }
    WindowOptions options;
    options.hidden = true;
    options.resizable = false;
    options.width = width;
    options.height = height;
    options.vsync = 0;
    options.title = "Ruzo (off-screen)";
    if (!window_.Open(options, error)) {
        // No display and no off-screen driver: a private X server, when the machine has one.
        std::string displayError;
        if (!display_.Start(displayError)) {
            // Both messages are kept, so the caller sees why the normal window failed as well as
            // why the fallback did.
            error += "; " + displayError;
            return false;
        }
        // Xvfb is an X server, so the retry asks SDL for its X11 driver by name.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        std::string retryError;
        if (!window_.Open(options, retryError)) {
            error += "; on Xvfb: " + retryError;
            display_.Stop();
            return false;
        }
        // The first attempt left its message here, which must not remain after a successful retry.
        error.clear();
    }

    // From here ready() is true, so each failure below has to go through Release before returning.
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // One renderbuffer holds both depth and stencil, which is why it is attached once, at the
    // combined attachment point.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the off-screen frame buffer is incomplete";
        Release();
        return false;
    }
    frame_ = std::make_unique<FrameRenderer>();
    if (!frame_->Init(error)) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    engine::Screen::SetResolution(width, height, false);
    engine::Debug::Log("desktop: drawing off-screen at " + std::to_string(width) + "x" +
                       std::to_string(height) + " (" + window_.videoDriver() + ", " + window_.glRenderer() +
                       ")");
    return true;
}

void OffscreenRenderer::RenderFrame(float deltaSeconds) {
    if (!ready()) return;
    // Runs without a UI system (autoplay) still draw an up-to-date layout.
    engine::Canvas::ForceUpdateCanvases();
    // Bound again for each frame, since other OpenGL work may have left a different frame buffer
    // bound.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    frame_->Draw(width_, height_, deltaSeconds);
    // Waits until the GPU has carried out the whole frame.
    glFinish();
}

// Before Init this gives an empty picture, which Save refuses. Only the read binding is changed;
// the draw binding stays as it was.
PngImage OffscreenRenderer::Capture() {
    if (!ready()) return {};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    return PngImage::FromFramebuffer(width_, height_);
}

bool OffscreenRenderer::SavePng(const std::string& path, std::string& error) {
    // Checked here so the message names the real cause instead of Save's "empty picture".
    if (!ready()) {
        error = "the off-screen renderer is not initialised";
        return false;
    }
    return Capture().Save(path, error);
}

bool OffscreenRenderer::SavePng(const std::string& path) {
    std::string error;
    if (SavePng(path, error)) return true;
    engine::Debug::LogError("desktop: screenshot not saved: " + error);
    return false;
}

}  // namespace desktop
