#pragma once
// Feeds the engine's input devices from SDL events: keyboard keys and typed text, the mouse (absolute
// position while free, relative motion while the cursor is locked), the wheel, touches, and one gamepad
// through SDL's game controller API (the first one connected; another takes over when it is removed).
// It also applies Cursor::visible and Cursor::lockState to the window, and turns the window's events into
// the application's notifications: focus (with every key and button released on focus loss), pause while
// minimised, the drawing size (Screen::SetResolution) and quit.
//
// Positions go to the devices in the engine's screen convention: drawing-surface pixels, origin bottom-left.
// Main thread only; the devices are latched by the engine's InputSystem at the next frame start.

#include <functional>

union SDL_Event;
struct SDL_Window;
typedef struct _SDL_GameController SDL_GameController;

namespace desktop {

class SdlInput {
public:
    explicit SdlInput(SDL_Window* window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Called before an event reaches the devices; returning true swallows it (the front end's own overlays
    // take clicks first). Gets the click position in window pixels from the top-left.
    std::function<bool(float x, float y)> onLeftClick;
    // Called for key presses the front end handles itself (F3, F10, Escape over an ad): true swallows it.
    std::function<bool(int scancode)> onKeyDown;

    // Drains SDL's event queue into the devices; applies the cursor state.
    void PumpEvents();
    // One event (tests feed events directly).
    void HandleEvent(const SDL_Event& event);
    // Applies Cursor::visible / lockState to the window (PumpEvents does it too).
    void ApplyCursor();

    bool gamepadConnected() const { return controller_ != nullptr; }

    // The engine key of an SDL scancode, -1 for keys the engine does not know (tests).
    static int KeyOfScancode(int scancode);

private:
    void OpenFirstController();
    void CloseController();
    float PixelScaleX() const;
    float PixelScaleY() const;
    float DrawableHeight() const;

    SDL_Window* window_;
    SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
    bool relative_ = false;
    int grab_ = -1;
    int shown_ = -1;
    bool leftHeldByOverlay_ = false;
    // Raw axis values of the gamepad (SDL's axis order), kept so that one axis event updates a whole stick.
    static constexpr int kAxisCount = 8;
    float axes_[kAxisCount] = {};
};

}  // namespace desktop
