#pragma once
// KeyCode: the legacy key-code enumeration used by direct key polling (Input::GetKey) and by scene data that
// names keys (a game's interact key, a debug toggle key). Its enumeration names ("E", "Space", "Alpha1",
// "LeftShift", "Mouse0") are part of the game's text: a prompt shows "PRESS " + KeyCodeName(key), and a
// keyboard binding path is built as "<Keyboard>/" + KeyCodeName(key). Only names that are also keyboard
// control names (Key.h) give a working binding that way: "E", "Space", "Escape", "LeftShift", "F1" do;
// "Alpha1", "Return", "Mouse0" do not, and such an action never fires.

#include <optional>
#include <string_view>

#include "engine/input/Key.h"
#include "engine/input/MouseButton.h"

namespace engine {

// clang-format off
enum class KeyCode {
    None = 0,
    Backspace = 8, Tab = 9, Clear = 12, Return = 13, Pause = 19, Escape = 27, Space = 32,
    Exclaim = 33, DoubleQuote = 34, Hash = 35, Dollar = 36, Percent = 37, Ampersand = 38, Quote = 39,
    LeftParen = 40, RightParen = 41, Asterisk = 42, Plus = 43, Comma = 44, Minus = 45, Period = 46, Slash = 47,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Colon = 58, Semicolon = 59, Less = 60, Equals = 61, Greater = 62, Question = 63, At = 64,
    LeftBracket = 91, Backslash = 92, RightBracket = 93, Caret = 94, Underscore = 95, BackQuote = 96,
    A = 97, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftCurlyBracket = 123, Pipe = 124, RightCurlyBracket = 125, Tilde = 126, Delete = 127,
    Keypad0 = 256, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod = 266, KeypadDivide = 267, KeypadMultiply = 268, KeypadMinus = 269, KeypadPlus = 270,
    KeypadEnter = 271, KeypadEquals = 272,
    UpArrow = 273, DownArrow = 274, RightArrow = 275, LeftArrow = 276,
    Insert = 277, Home = 278, End = 279, PageUp = 280, PageDown = 281,
    F1 = 282, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15,
    Numlock = 300, CapsLock = 301, ScrollLock = 302,
    RightShift = 303, LeftShift = 304, RightControl = 305, LeftControl = 306, RightAlt = 307, LeftAlt = 308,
    RightMeta = 309, LeftMeta = 310, LeftWindows = 311, RightWindows = 312, AltGr = 313,
    Help = 315, Print = 316, SysReq = 317, Break = 318, Menu = 319,
    Mouse0 = 323, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
};
// clang-format on

// The enumeration name of a key code ("E", "Space", "Alpha1", "Mouse0"); "" for a value outside the
// enumeration.
std::string_view KeyCodeName(KeyCode code);

// The key code named `name` (compared without regard to case, so scene data may say "e" or "leftshift");
// nullopt for an unknown name.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

// The keyboard key that direct polling reads for a key code, nullopt for key codes that are no keyboard key
// (mouse buttons, shifted characters such as Exclaim, F13 to F15).
std::optional<Key> KeyCodeToKey(KeyCode code);

// The mouse button of Mouse0 (left) to Mouse4 (forward); nullopt otherwise.
std::optional<MouseButton> KeyCodeToMouseButton(KeyCode code);

}  // namespace engine
