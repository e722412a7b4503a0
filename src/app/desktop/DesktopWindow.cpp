/*
 * Owns the SDL window, its OpenGL context and the SDL subsystems behind them. Opening goes in a
 * fixed order: hints, subsystems, context attributes, window, context, version check. A failure
 * after video has started goes through Close, which undoes whatever part exists. The size, mode
 * and swap calls do nothing harmful without a window: the queries give 0 x 0 and the others
 * return.
 */
#include "app/desktop/DesktopWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/log/Debug.h"

namespace desktop {

namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wl = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wl != nullptr && *wl != '\0');
}

}  // namespace

DesktopWindow::~DesktopWindow() {
    Close();
}

bool DesktopWindow::Open(const WindowOptions& options, std::string& error) {
    if (window_ != nullptr) return true;
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    // The hint has to be set before the video subsystem starts, since the driver is picked there.
    // A driver named in the environment wins, and a visible window never falls back to off-screen.
    if (options.hidden && !HasDisplay() && (forced == nullptr || *forced == '\0')) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    // Keep the desktop compositor running and let the window minimise normally on focus loss.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set as soon as video runs, so that Close on a later failure also shuts the subsystems down.
    ownsVideo_ = true;
    // Game controllers are optional: a machine without the subsystem still plays with keyboard and mouse.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        engine::Debug::LogWarning(std::string("desktop: no game controller support: ") + SDL_GetError());
    }
    driver_ = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";

    // SDL applies these to windows and contexts created afterwards, so they come before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    // The version query and the GL calls below work on the current context.
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    // The version is coded as major * 10 + minor: 3.3 is 33, and a driver offering 21 is reported
    // as "2.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 or later is needed; the driver offers " +
                std::to_string(epoxy_gl_version() / 10) + "." + std::to_string(epoxy_gl_version() % 10);
        Close();
        return false;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The GL string can be null, which must not reach std::string.
    renderer_ = renderer != nullptr ? renderer : "";
    SetVSync(options.vsync);
    engine::Debug::Log("desktop: window " + std::to_string(options.width) + "x" +
                       std::to_string(options.height) + " on " + driver_ + ", OpenGL renderer " + renderer_);
    return true;
}

// Takes things down in reverse order of creation: context, window, subsystems. Each step checks
// and resets its own member, so the call works on a half-opened window and may be repeated.
void DesktopWindow::Close() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        ownsVideo_ = false;
    }
    // A value no caller uses as an interval, so the first SetVSync after reopening is not taken
    // for a repeat.
    vsync_ = -99;
}

void DesktopWindow::DrawableSize(int& width, int& height) const {
    width = height = 0;
    if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &width, &height);
}

void DesktopWindow::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (window_ != nullptr) SDL_GetWindowSize(window_, &width, &height);
}

// Takes window units, not surface pixels; a caller holding pixels converts first. An unchanged
// size is not sent to the window system.
void DesktopWindow::SetSize(int width, int height) {
    if (window_ == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w != width || h != height) SDL_SetWindowSize(window_, width, height);
}

void DesktopWindow::SetFullscreen(bool fullscreen) {
    if (window_ == nullptr) return;
    // The desktop full-screen flag includes the plain full-screen bit, so this test is true for
    // either kind.
    const bool now = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (now != fullscreen) SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void DesktopWindow::SetVSync(int interval) {
    if (window_ == nullptr || interval == vsync_) return;
    // Remembers the requested interval, not the one the driver granted, so a refused request is
    // not tried again each frame.
    vsync_ = interval;
    // Adaptive sync first when asked for sync at all; plain sync when the driver lacks it.
    if (interval > 0 && SDL_GL_SetSwapInterval(interval) != 0) SDL_GL_SetSwapInterval(1);
    if (interval <= 0) SDL_GL_SetSwapInterval(0);
}

void DesktopWindow::Swap() {
    if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

}  // namespace desktop
