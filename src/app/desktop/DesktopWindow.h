#pragma once
// The SDL2 window with its OpenGL 3.3 core context (functions through libepoxy). One per process.
//
// A visible window needs a display (X11 or Wayland). A hidden one (screenshots, tests) uses the display when
// there is one and SDL's "offscreen" video driver (EGL on Mesa) otherwise; drawing then goes to a frame
// buffer object of the caller's (see OffscreenRenderer). Sizes are in pixels of the drawing surface. Main
// thread only.

#include <string>

struct SDL_Window;

namespace desktop {

struct WindowOptions {
    std::string title = "Ruzo";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool hidden = false;
    bool resizable = true;
    int vsync = 1;  // swap interval: 0 off, 1 every vertical blank
};

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // Initialises SDL's video (and game controller) subsystems, makes the window and the context current.
    // False with `error` when no window or no OpenGL 3.3 context can be had.
    bool Open(const WindowOptions& options, std::string& error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    SDL_Window* sdlWindow() const { return window_; }
    // The drawing surface in pixels (may differ from the window's size on high-density displays).
    void DrawableSize(int& width, int& height) const;
    // Window size in the window system's units (what mouse events use).
    void WindowSize(int& width, int& height) const;
    void SetSize(int width, int height);
    void SetFullscreen(bool fullscreen);
    void SetVSync(int interval);
    void Swap();

    // The SDL video driver in use ("x11", "wayland", "offscreen") and the GL renderer string.
    const std::string& videoDriver() const { return driver_; }
    const std::string& glRenderer() const { return renderer_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool ownsVideo_ = false;
    int vsync_ = -99;
    std::string driver_;
    std::string renderer_;
};

}  // namespace desktop
