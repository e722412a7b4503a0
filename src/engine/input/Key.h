#pragma once
// Physical keys of the keyboard device and their control names, the last segment of a keyboard control path
// ("<Keyboard>/space", "<Keyboard>/leftShift", "<Keyboard>/1"). Control names match without regard to case,
// so "<Keyboard>/E" and "<Keyboard>/Space" find the keys "e" and "space".
//
// Key is the keyboard's own enumeration; KeyCode (KeyCode.h) is the legacy key-code enumeration used by
// direct polling and by scene data. The two share many names but not all: KeyCode::Alpha1 is the key "1",
// KeyCode::Return is "enter", KeyCode::LeftControl is "leftCtrl". A binding path is resolved against the
// control names only.

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class Key {
    None = 0,
    Space, Enter, Tab, Backquote, Quote, Semicolon, Comma, Period, Slash, Backslash, LeftBracket, RightBracket,
    Minus, Equals,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    LeftShift, RightShift, LeftAlt, RightAlt, LeftCtrl, RightCtrl, LeftMeta, RightMeta, ContextMenu,
    Escape, LeftArrow, RightArrow, UpArrow, DownArrow, Backspace, PageDown, PageUp, Home, End, Insert, Delete,
    CapsLock, NumLock, PrintScreen, ScrollLock, Pause,
    NumpadEnter, NumpadDivide, NumpadMultiply, NumpadPlus, NumpadMinus, NumpadPeriod, NumpadEquals,
    Numpad0, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count  // number of keys; not a key
};
// clang-format on

inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// The control name of a key ("space", "leftShift", "1", "numpad0", "f1"); "" for None and Count.
std::string_view KeyControlName(Key key);

// The key whose control name (or one of the accepted aliases: "leftWindows", "leftCommand", "rightWindows",
// "rightCommand" for the meta keys) equals `name` without regard to case; nullopt for anything else.
std::optional<Key> ParseKeyControlName(std::string_view name);

}  // namespace engine
