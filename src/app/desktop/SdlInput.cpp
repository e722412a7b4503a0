/*
 * Feeds SDL events into the engine's keyboard, mouse, touch and gamepad devices and its
 * application and screen state. PumpEvents empties the SDL queue through HandleEvent, then lets
 * ApplyCursor bring SDL's mouse mode in line with what the game asked of engine::Cursor. Positions
 * are scaled from window units to drawable pixels and flipped, because SDL counts y from the top
 * and the engine from the bottom. The onKeyDown and onLeftClick callbacks see a press first, with
 * y still counted from the top, and can keep it from the engine. One game controller is in use at
 * a time, and another is looked for when it is unplugged.
 */
#include "app/desktop/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "engine/core/Application.h"
#include "engine/input/Cursor.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"
#include "engine/log/Debug.h"
#include "engine/render/Screen.h"

namespace desktop {

namespace {

using engine::Key;

// Translates a physical key position, not the character printed on it; typed characters arrive
// separately as text input. Letters, digits, F1 to F12 and keypad 1 to 9 are mapped by offset, so
// the engine's Key values must stay consecutive in those runs: scancode C is A + 2 and becomes
// Key::A + 2. Keys without a match give Key::None.
Key MapScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9, 0 like the engine does.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_0)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
    // SDL numbers F13 and above in a separate run, so they fall through to Key::None.
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    // SDL places keypad 0 after keypad 9, so it lies outside this run and has its own case below.
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Numpad1) + (s - SDL_SCANCODE_KP_1));
    switch (s) {
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Quote;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        // The GUI keys are the Windows or Command keys.
        case SDL_SCANCODE_LGUI:
            return Key::LeftMeta;
        case SDL_SCANCODE_RGUI:
            return Key::RightMeta;
        case SDL_SCANCODE_APPLICATION:
            return Key::ContextMenu;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_CAPSLOCK:
            return Key::CapsLock;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return Key::NumLock;
        case SDL_SCANCODE_PRINTSCREEN:
            return Key::PrintScreen;
        case SDL_SCANCODE_SCROLLLOCK:
            return Key::ScrollLock;
        case SDL_SCANCODE_PAUSE:
            return Key::Pause;
        case SDL_SCANCODE_KP_ENTER:
            return Key::NumpadEnter;
        case SDL_SCANCODE_KP_DIVIDE:
            return Key::NumpadDivide;
        case SDL_SCANCODE_KP_MULTIPLY:
            return Key::NumpadMultiply;
        case SDL_SCANCODE_KP_PLUS:
            return Key::NumpadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return Key::NumpadMinus;
        case SDL_SCANCODE_KP_PERIOD:
            return Key::NumpadPeriod;
        case SDL_SCANCODE_KP_EQUALS:
            return Key::NumpadEquals;
        case SDL_SCANCODE_KP_0:
            return Key::Numpad0;
        // Covers keys the engine has no name for here, such as media keys.
        default:
            return Key::None;
    }
}

// Returns false for an unknown button and leaves `out` untouched, so the caller must not read it
// then.
bool MapMouseButton(Uint8 b, engine::MouseButton& out) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            out = engine::MouseButton::Left;
            return true;
        case SDL_BUTTON_RIGHT:
            out = engine::MouseButton::Right;
            return true;
        case SDL_BUTTON_MIDDLE:
            out = engine::MouseButton::Middle;
            return true;
        case SDL_BUTTON_X1:
            out = engine::MouseButton::Back;
            return true;
        case SDL_BUTTON_X2:
            out = engine::MouseButton::Forward;
            return true;
        default:
            return false;
    }
}

// SDL names the face buttons by their Xbox labels and the engine by position, so A, the bottom
// one, becomes South. Returns false with `out` untouched for the rest, such as the guide button.
bool MapPadButton(Uint8 b, engine::GamepadButton& out) {
    using G = engine::GamepadButton;
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = G::South;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = G::East;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = G::West;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = G::North;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = G::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = G::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = G::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = G::Select;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = G::LeftStickPress;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = G::RightStickPress;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = G::DpadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = G::DpadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = G::DpadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = G::DpadRight;
            return true;
        default:
            return false;
    }
}

// SDL axis values to -1..1 (sticks) or 0..1 (triggers).
float AxisValue(Sint16 v) {
    // The negative range is one step longer than the positive: -32768 / 32767 is slightly below
    // -1, and the clamp brings it back to -1.
    return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

// Lets callers outside this unit translate a scancode without using the engine's Key type. A key
// without a match is -1, whatever number Key::None has.
int SdlInput::KeyOfScancode(int scancode) {
    const Key k = MapScancode(static_cast<SDL_Scancode>(scancode));
    return k == Key::None ? -1 : static_cast<int>(k);
}

// The window may be null; the methods that use it check for that.
SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
    // Asks SDL for real motion deltas in relative mode instead of warping the cursor back to the
    // centre. It is set here, before ApplyCursor can switch that mode on.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    // SDL sends SDL_TEXTINPUT events only while text input is active, and the engine's typed text
    // comes from those events.
    SDL_StartTextInput();
    // Picks up a pad that is already plugged in. The device-added event SDL may still send for it
    // then finds a controller open and changes nothing.
    OpenFirstController();
}

// Undoes the relative mode and the window grab if they are on. It uses SDL and the window, so it
// must run before the window is destroyed and SDL is shut down.
SdlInput::~SdlInput() {
    CloseController();
    if (relative_) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (window_ != nullptr && grab_ == 1) SDL_SetWindowGrab(window_, SDL_FALSE);
}

// Drawable pixels per window unit, which differ on high-density displays: a window 1280 wide with
// a 2560 pixel drawable gives 2. Returns 1 when there is no window or a size is zero, so callers
// never divide by zero or scale a position to nothing.
float SdlInput::PixelScaleX() const {
    if (window_ == nullptr) return 1.0f;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return ww > 0 && dw > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
}

// The same ratio measured on the heights, so a window 720 high with a 1440 pixel drawable gives 2.
float SdlInput::PixelScaleY() const {
    if (window_ == nullptr) return 1.0f;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return wh > 0 && dh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
}

// The height that y positions are subtracted from when they are flipped. Falls back to the
// engine's screen height when the window is null or reports no size.
float SdlInput::DrawableHeight() const {
    int dw = 0, dh = 0;
    if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &dw, &dh);
    return dh > 0 ? static_cast<float>(dh) : static_cast<float>(engine::Screen::height());
}

// Does nothing when a controller is already open or SDL's controller subsystem is not running, so
// it can be called again at any time.
void SdlInput::OpenFirstController() {
    if (controller_ != nullptr || SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        // Joysticks that SDL has no controller mapping for are skipped, as their buttons would
        // have no known meaning.
        if (!SDL_IsGameController(i)) continue;
        controller_ = SDL_GameControllerOpen(i);
        // A device that fails to open does not end the search; the next one is tried.
        if (controller_ == nullptr) continue;
        // Later events name the pad by its instance id, not by the index used in this loop, so the
        // id is kept for comparing.
        controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
        engine::Gamepad::device().SetConnected(true);
        const char* name = SDL_GameControllerName(controller_);
        // SDL may have no name for the device, and a std::string cannot be built from a null
        // pointer.
        engine::Debug::Log(std::string("desktop: gamepad connected: ") +
                           (name != nullptr ? name : "unnamed"));
        return;
    }
}

// Closes the pad and returns the engine's gamepad to rest. Without the reset, a button or stick
// held at the moment of unplugging would stay held for the game, since no release event follows.
void SdlInput::CloseController() {
    if (controller_ == nullptr) return;
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
    controllerId_ = -1;
    std::fill(std::begin(axes_), std::end(axes_), 0.0f);
    engine::Gamepad& pad = engine::Gamepad::device();
    pad.SetLeftStick({});
    pad.SetRightStick({});
    pad.SetLeftTrigger(0.0f);
    pad.SetRightTrigger(0.0f);
    for (int b = 0; b < engine::kGamepadButtonCount; ++b)
        pad.SetButton(static_cast<engine::GamepadButton>(b), false);
    pad.SetConnected(false);
}

// Compares what the game wants with what was last set and calls SDL only on a change, so running
// it after every pump is cheap.
void SdlInput::ApplyCursor() {
    if (window_ == nullptr) return;
    // Locked becomes SDL's relative mode, where only motion is reported and the cursor has no
    // useful position.
    const bool wantRelative = engine::Cursor::lockState == engine::CursorLockMode::Locked;
    if (wantRelative != relative_) {
        relative_ = wantRelative;
        SDL_SetRelativeMouseMode(wantRelative ? SDL_TRUE : SDL_FALSE);
    }
    // Confined keeps the cursor inside the window but leaves it moving freely, so it uses a grab
    // and not relative mode.
    const int wantGrab = engine::Cursor::lockState == engine::CursorLockMode::Confined ? 1 : 0;
    if (wantGrab != grab_) {
        grab_ = wantGrab;
        SDL_SetWindowGrab(window_, wantGrab ? SDL_TRUE : SDL_FALSE);
    }
    // Uses the relative_ value updated above, so this step must come after it: a locked cursor is
    // hidden even when the game has visible set to true.
    const int wantShown = (engine::Cursor::visible && !relative_) ? 1 : 0;
    if (wantShown != shown_) {
        shown_ = wantShown;
        SDL_ShowCursor(wantShown ? SDL_ENABLE : SDL_DISABLE);
    }
}

// The cursor mode is applied after the queue is empty, so all events of one pump are read under
// the same relative_ setting, and a lock the game requested takes effect for the next pump.
void SdlInput::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) HandleEvent(event);
    ApplyCursor();
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            // The callback is asked only about a first press, not about auto-repeats. If it
            // returns true the engine does not see the press, while the later release is still
            // passed on.
            if (down && e.key.repeat == 0 && onKeyDown && onKeyDown(e.key.keysym.scancode)) break;
            const Key key = MapScancode(e.key.keysym.scancode);
            // Auto-repeat presses are dropped, so a held key is reported down once and up once.
            if (key != Key::None && (e.key.repeat == 0 || !down))
                engine::Keyboard::current().SetKey(key, down);
            break;
        }
        case SDL_TEXTINPUT:
            engine::Keyboard::current().AddText(e.text.text);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches are fed as touches
            // In relative mode the deltas are used and y changes sign: a yrel of 5, downwards, at
            // scale 2 becomes -10.
            if (relative_) {
                engine::Mouse::current().AddMotion({static_cast<float>(e.motion.xrel) * PixelScaleX(),
                                                    -static_cast<float>(e.motion.yrel) * PixelScaleY()});
            } else {
                // With a drawable 1440 high and scale 2, a window y of 100 becomes 1440 - 200 =
                // 1240, counted from the bottom.
                engine::Mouse::current().MoveTo(
                    {static_cast<float>(e.motion.x) * PixelScaleX(),
                     DrawableHeight() - static_cast<float>(e.motion.y) * PixelScaleY()});
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL can also report a touch as a mouse click. Those copies are skipped because the
            // finger events below handle it.
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Pixels counted from the top left, as the click callback receives them. The y is
            // flipped only where it is passed to the engine.
            const float x = static_cast<float>(e.button.x) * PixelScaleX();
            const float y = static_cast<float>(e.button.y) * PixelScaleY();
            if (e.button.button == SDL_BUTTON_LEFT) {
                // An overlay can claim a left press, but not in relative mode, where there is no
                // cursor to point with. The flag remembers that the matching release belongs to
                // the overlay too.
                if (down && !relative_ && onLeftClick && onLeftClick(x, y)) {
                    leftHeldByOverlay_ = true;
                    break;
                }
                // Swallows the release of a claimed press, so the engine does not get a release
                // for a press it never saw.
                if (!down && leftHeldByOverlay_) {
                    leftHeldByOverlay_ = false;
                    break;
                }
            }
            engine::MouseButton button;
            // A button the engine does not know leaves `button` unset, so the event has to end
            // here.
            if (!MapMouseButton(e.button.button, button)) break;
            // The position is updated before the button, so the game sees the click where it
            // happened even if no motion event came first.
            if (!relative_) engine::Mouse::current().MoveTo({x, DrawableHeight() - y});
            engine::Mouse::current().SetButton(button, down);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With reversed ("natural") scrolling SDL reports the values with opposite sign and
            // marks them flipped; multiplying by -1 restores the usual direction.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            engine::Mouse::current().AddScroll({e.wheel.preciseX * flip, e.wheel.preciseY * flip});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions arrive as fractions of the window, so they are multiplied by the
            // drawable size: x 0.5 on 1280 pixels is 640. The engine's screen size is used when
            // the window gives none.
            int dw = 0, dh = 0;
            if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &dw, &dh);
            if (dw <= 0 || dh <= 0) {
                dw = engine::Screen::width();
                dh = engine::Screen::height();
            }
            const float px = e.tfinger.x * static_cast<float>(dw);
            const float py = e.tfinger.y * static_cast<float>(dh);
            const int finger = static_cast<int>(e.tfinger.fingerId);
            engine::Touchscreen& touch = engine::Touchscreen::current();
            if (e.type == SDL_FINGERDOWN) {
                // A finger press goes to the same callback as a left click. If it is claimed, no
                // touch begins in the engine.
                if (onLeftClick && onLeftClick(px, py)) break;
                touch.BeginTouch(finger, {px, static_cast<float>(dh) - py});
            } else if (e.type == SDL_FINGERMOTION) {
                touch.MoveTouch(finger, {px, static_cast<float>(dh) - py});
            } else {
                // The last position is set before the touch ends, so the game sees the finger lift
                // at the right place.
                touch.MoveTouch(finger, {px, static_cast<float>(dh) - py});
                touch.EndTouch(finger);
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Has no effect while a pad is already in use; an extra pad is not opened.
            OpenFirstController();
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Only the loss of the pad in use matters. Once it is closed, another pad that is
            // still connected can take over.
            if (controller_ != nullptr && e.cdevice.which == controllerId_) {
                engine::Debug::Log("desktop: gamepad disconnected");
                CloseController();
                OpenFirstController();
            }
            break;
        case SDL_CONTROLLERAXISMOTION: {
            // Ignores axis events from a controller other than the one in use.
            if (controllerId_ >= 0 && e.caxis.which != controllerId_) break;
            // The axis number indexes axes_, so it is checked against both SDL's range and the
            // array's size first.
            if (e.caxis.axis >= SDL_CONTROLLER_AXIS_MAX || e.caxis.axis >= kAxisCount) break;
            // SDL reports one axis per event, but a stick is set as an x and y pair. The stored
            // values supply the half that did not change.
            axes_[e.caxis.axis] = AxisValue(e.caxis.value);
            engine::Gamepad& pad = engine::Gamepad::device();
            // SDL's stick y grows downwards; the engine's upwards.
            pad.SetLeftStick({axes_[SDL_CONTROLLER_AXIS_LEFTX], -axes_[SDL_CONTROLLER_AXIS_LEFTY]});
            pad.SetRightStick({axes_[SDL_CONTROLLER_AXIS_RIGHTX], -axes_[SDL_CONTROLLER_AXIS_RIGHTY]});
            // AxisValue can return negative numbers, while a trigger runs from 0 to 1, so anything
            // below zero is cut off.
            pad.SetLeftTrigger(std::max(0.0f, axes_[SDL_CONTROLLER_AXIS_TRIGGERLEFT]));
            pad.SetRightTrigger(std::max(0.0f, axes_[SDL_CONTROLLER_AXIS_TRIGGERRIGHT]));
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            if (controllerId_ >= 0 && e.cbutton.which != controllerId_) break;
            engine::GamepadButton button;
            // `button` is set only when the mapping succeeds, so it must not be used otherwise.
            if (MapPadButton(e.cbutton.button, button))
                engine::Gamepad::device().SetButton(button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    engine::Application::SetFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST: {
                    // Keys and mouse buttons let go while another window has the focus may not be
                    // reported here, so all of them are released now; otherwise the game could go
                    // on seeing them held.
                    engine::Application::SetFocus(false);
                    engine::Keyboard::current().ReleaseAllKeys();
                    engine::Mouse& mouse = engine::Mouse::current();
                    for (int b = 0; b < engine::kMouseButtonCount; ++b)
                        mouse.SetButton(static_cast<engine::MouseButton>(b), false);
                    // Cleared with the buttons, since a flag left set would swallow the next left
                    // release.
                    leftHeldByOverlay_ = false;
                    break;
                }
                case SDL_WINDOWEVENT_MINIMIZED:
                    engine::Application::SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                // A minimised window can come back either restored or maximised, so both end the
                // pause.
                case SDL_WINDOWEVENT_MAXIMIZED:
                    engine::Application::SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    int dw = 0, dh = 0;
                    if (window_ != nullptr) SDL_GL_GetDrawableSize(window_, &dw, &dh);
                    // Compares drawable pixels, not window units. A zero size is ignored, and so
                    // is a size the engine already has.
                    if (dw > 0 && dh > 0 &&
                        (dw != engine::Screen::width() || dh != engine::Screen::height())) {
                        // SDL's desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so
                        // this test is true for both kinds of fullscreen.
                        const bool full =
                            window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
                        engine::Screen::SetResolution(dw, dh, full);
                    }
                    break;
                }
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL can also send SDL_QUIT when the last window closes, so Quit may be
                    // called twice for one close.
                    engine::Application::Quit();
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace desktop
