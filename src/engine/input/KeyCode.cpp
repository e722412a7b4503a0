/*
 * Translates legacy key codes into names, keyboard keys and mouse buttons. One constant table
 * holds the name of each code and, where there is one, its keyboard key; name lookup, name parsing
 * and key lookup all scan it, so a new row serves the three at once. Mouse buttons are worked out
 * from the numeric code instead, and their rows carry a name but no key. No code yields both a key
 * and a mouse button, so a caller can ask for one and then the other.
 */
#include "engine/input/KeyCode.h"

#include <array>

#include "engine/input/InputStrings.h"

namespace engine {
namespace {

// Several codes may share a key: LeftMeta and LeftWindows both give Key::LeftMeta, RightAlt and
// AltGr both give Key::RightAlt. A key therefore cannot be turned back into one certain code.
struct KeyCodeEntry {
    KeyCode code;
    // Ends up in prompts and binding paths, so a changed spelling changes visible text and may
    // change which paths resolve.
    std::string_view name;
    // Set by hand rather than derived from the name, because the two enumerations differ in
    // places: Return gives Key::Enter, Alpha1 gives Key::Digit1 and Menu gives Key::ContextMenu.
    std::optional<Key> key;
};

// Every key code with its name and the keyboard key direct polling reads for it.
constexpr KeyCodeEntry kEntries[] = {
    {KeyCode::None, "None", std::nullopt},
    {KeyCode::Backspace, "Backspace", Key::Backspace},
    {KeyCode::Tab, "Tab", Key::Tab},
    {KeyCode::Clear, "Clear", std::nullopt},
    {KeyCode::Return, "Return", Key::Enter},
    {KeyCode::Pause, "Pause", Key::Pause},
    {KeyCode::Escape, "Escape", Key::Escape},
    {KeyCode::Space, "Space", Key::Space},
    {KeyCode::Exclaim, "Exclaim", std::nullopt},
    {KeyCode::DoubleQuote, "DoubleQuote", std::nullopt},
    {KeyCode::Hash, "Hash", std::nullopt},
    {KeyCode::Dollar, "Dollar", std::nullopt},
    {KeyCode::Percent, "Percent", std::nullopt},
    {KeyCode::Ampersand, "Ampersand", std::nullopt},
    {KeyCode::Quote, "Quote", Key::Quote},
    {KeyCode::LeftParen, "LeftParen", std::nullopt},
    {KeyCode::RightParen, "RightParen", std::nullopt},
    {KeyCode::Asterisk, "Asterisk", std::nullopt},
    {KeyCode::Plus, "Plus", std::nullopt},
    {KeyCode::Comma, "Comma", Key::Comma},
    {KeyCode::Minus, "Minus", Key::Minus},
    {KeyCode::Period, "Period", Key::Period},
    {KeyCode::Slash, "Slash", Key::Slash},
    {KeyCode::Alpha0, "Alpha0", Key::Digit0},
    {KeyCode::Alpha1, "Alpha1", Key::Digit1},
    {KeyCode::Alpha2, "Alpha2", Key::Digit2},
    {KeyCode::Alpha3, "Alpha3", Key::Digit3},
    {KeyCode::Alpha4, "Alpha4", Key::Digit4},
    {KeyCode::Alpha5, "Alpha5", Key::Digit5},
    {KeyCode::Alpha6, "Alpha6", Key::Digit6},
    {KeyCode::Alpha7, "Alpha7", Key::Digit7},
    {KeyCode::Alpha8, "Alpha8", Key::Digit8},
    {KeyCode::Alpha9, "Alpha9", Key::Digit9},
    {KeyCode::Colon, "Colon", std::nullopt},
    {KeyCode::Semicolon, "Semicolon", Key::Semicolon},
    {KeyCode::Less, "Less", std::nullopt},
    {KeyCode::Equals, "Equals", Key::Equals},
    {KeyCode::Greater, "Greater", std::nullopt},
    {KeyCode::Question, "Question", std::nullopt},
    {KeyCode::At, "At", std::nullopt},
    {KeyCode::LeftBracket, "LeftBracket", Key::LeftBracket},
    {KeyCode::Backslash, "Backslash", Key::Backslash},
    {KeyCode::RightBracket, "RightBracket", Key::RightBracket},
    {KeyCode::Caret, "Caret", std::nullopt},
    {KeyCode::Underscore, "Underscore", std::nullopt},
    {KeyCode::BackQuote, "BackQuote", Key::Backquote},
    {KeyCode::A, "A", Key::A},
    {KeyCode::B, "B", Key::B},
    {KeyCode::C, "C", Key::C},
    {KeyCode::D, "D", Key::D},
    {KeyCode::E, "E", Key::E},
    {KeyCode::F, "F", Key::F},
    {KeyCode::G, "G", Key::G},
    {KeyCode::H, "H", Key::H},
    {KeyCode::I, "I", Key::I},
    {KeyCode::J, "J", Key::J},
    {KeyCode::K, "K", Key::K},
    {KeyCode::L, "L", Key::L},
    {KeyCode::M, "M", Key::M},
    {KeyCode::N, "N", Key::N},
    {KeyCode::O, "O", Key::O},
    {KeyCode::P, "P", Key::P},
    {KeyCode::Q, "Q", Key::Q},
    {KeyCode::R, "R", Key::R},
    {KeyCode::S, "S", Key::S},
    {KeyCode::T, "T", Key::T},
    {KeyCode::U, "U", Key::U},
    {KeyCode::V, "V", Key::V},
    {KeyCode::W, "W", Key::W},
    {KeyCode::X, "X", Key::X},
    {KeyCode::Y, "Y", Key::Y},
    {KeyCode::Z, "Z", Key::Z},
    {KeyCode::LeftCurlyBracket, "LeftCurlyBracket", std::nullopt},
    {KeyCode::Pipe, "Pipe", std::nullopt},
    {KeyCode::RightCurlyBracket, "RightCurlyBracket", std::nullopt},
    {KeyCode::Tilde, "Tilde", std::nullopt},
    {KeyCode::Delete, "Delete", Key::Delete},
    {KeyCode::Keypad0, "Keypad0", Key::Numpad0},
    {KeyCode::Keypad1, "Keypad1", Key::Numpad1},
    {KeyCode::Keypad2, "Keypad2", Key::Numpad2},
    {KeyCode::Keypad3, "Keypad3", Key::Numpad3},
    {KeyCode::Keypad4, "Keypad4", Key::Numpad4},
    {KeyCode::Keypad5, "Keypad5", Key::Numpad5},
    {KeyCode::Keypad6, "Keypad6", Key::Numpad6},
    {KeyCode::Keypad7, "Keypad7", Key::Numpad7},
    {KeyCode::Keypad8, "Keypad8", Key::Numpad8},
    {KeyCode::Keypad9, "Keypad9", Key::Numpad9},
    {KeyCode::KeypadPeriod, "KeypadPeriod", Key::NumpadPeriod},
    {KeyCode::KeypadDivide, "KeypadDivide", Key::NumpadDivide},
    {KeyCode::KeypadMultiply, "KeypadMultiply", Key::NumpadMultiply},
    {KeyCode::KeypadMinus, "KeypadMinus", Key::NumpadMinus},
    {KeyCode::KeypadPlus, "KeypadPlus", Key::NumpadPlus},
    {KeyCode::KeypadEnter, "KeypadEnter", Key::NumpadEnter},
    {KeyCode::KeypadEquals, "KeypadEquals", Key::NumpadEquals},
    {KeyCode::UpArrow, "UpArrow", Key::UpArrow},
    {KeyCode::DownArrow, "DownArrow", Key::DownArrow},
    {KeyCode::RightArrow, "RightArrow", Key::RightArrow},
    {KeyCode::LeftArrow, "LeftArrow", Key::LeftArrow},
    {KeyCode::Insert, "Insert", Key::Insert},
    {KeyCode::Home, "Home", Key::Home},
    {KeyCode::End, "End", Key::End},
    {KeyCode::PageUp, "PageUp", Key::PageUp},
    {KeyCode::PageDown, "PageDown", Key::PageDown},
    {KeyCode::F1, "F1", Key::F1},
    {KeyCode::F2, "F2", Key::F2},
    {KeyCode::F3, "F3", Key::F3},
    {KeyCode::F4, "F4", Key::F4},
    {KeyCode::F5, "F5", Key::F5},
    {KeyCode::F6, "F6", Key::F6},
    {KeyCode::F7, "F7", Key::F7},
    {KeyCode::F8, "F8", Key::F8},
    {KeyCode::F9, "F9", Key::F9},
    {KeyCode::F10, "F10", Key::F10},
    {KeyCode::F11, "F11", Key::F11},
    {KeyCode::F12, "F12", Key::F12},
    {KeyCode::F13, "F13", std::nullopt},
    {KeyCode::F14, "F14", std::nullopt},
    {KeyCode::F15, "F15", std::nullopt},
    {KeyCode::Numlock, "Numlock", Key::NumLock},
    {KeyCode::CapsLock, "CapsLock", Key::CapsLock},
    {KeyCode::ScrollLock, "ScrollLock", Key::ScrollLock},
    {KeyCode::RightShift, "RightShift", Key::RightShift},
    {KeyCode::LeftShift, "LeftShift", Key::LeftShift},
    {KeyCode::RightControl, "RightControl", Key::RightCtrl},
    {KeyCode::LeftControl, "LeftControl", Key::LeftCtrl},
    {KeyCode::RightAlt, "RightAlt", Key::RightAlt},
    {KeyCode::LeftAlt, "LeftAlt", Key::LeftAlt},
    {KeyCode::RightMeta, "RightMeta", Key::RightMeta},
    {KeyCode::LeftMeta, "LeftMeta", Key::LeftMeta},
    {KeyCode::LeftWindows, "LeftWindows", Key::LeftMeta},
    {KeyCode::RightWindows, "RightWindows", Key::RightMeta},
    {KeyCode::AltGr, "AltGr", Key::RightAlt},
    {KeyCode::Help, "Help", std::nullopt},
    {KeyCode::Print, "Print", Key::PrintScreen},
    {KeyCode::SysReq, "SysReq", std::nullopt},
    {KeyCode::Break, "Break", std::nullopt},
    {KeyCode::Menu, "Menu", Key::ContextMenu},
    {KeyCode::Mouse0, "Mouse0", std::nullopt},
    {KeyCode::Mouse1, "Mouse1", std::nullopt},
    {KeyCode::Mouse2, "Mouse2", std::nullopt},
    {KeyCode::Mouse3, "Mouse3", std::nullopt},
    {KeyCode::Mouse4, "Mouse4", std::nullopt},
    {KeyCode::Mouse5, "Mouse5", std::nullopt},
    {KeyCode::Mouse6, "Mouse6", std::nullopt},
};

// Compares row by row because the numeric codes have gaps and cannot serve as an index: Tab is 9
// but Clear is 12, and Z is 122 while Keypad0 is 256. The pointer leads into the constant table,
// so it stays valid and must not be freed.
const KeyCodeEntry* Find(KeyCode code) {
    for (const KeyCodeEntry& e : kEntries) {
        if (e.code == code) return &e;
    }
    // Reached by a number cast to KeyCode that falls into a gap. 65 is such a value: the letters
    // start at A = 97, and nothing is defined between At = 64 and LeftBracket = 91.
    return nullptr;
}

}  // namespace

std::string_view KeyCodeName(KeyCode code) {
    const KeyCodeEntry* e = Find(code);
    // KeyCode::None has a row of its own and gives "None", so an empty result means an undefined
    // value and not "no key". The view points at a string literal and outlives the call.
    return e ? e->name : std::string_view{};
}

// Matches whole names, so "F1" is not mistaken for "F10". Control names from Key.h are not
// accepted as such: "1" and "enter" give nullopt, while "Alpha1" and "Return" are found. The text
// "None" succeeds with KeyCode::None, which a caller has to tell apart from nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (const KeyCodeEntry& e : kEntries) {
        if (input_detail::EqualsIgnoreCase(e.name, name)) return e.code;
    }
    return std::nullopt;
}

std::optional<Key> KeyCodeToKey(KeyCode code) {
    const KeyCodeEntry* e = Find(code);
    // Nullopt has two sources here: a value without a row, and a row whose key is empty, such as
    // Exclaim or Mouse0. The caller cannot tell them apart from this result.
    return e ? e->key : std::nullopt;
}

std::optional<MouseButton> KeyCodeToMouseButton(KeyCode code) {
    // Relies on the Mouse codes being consecutive and in the same order as MouseButton, counted
    // from zero. Mouse0 is 323, so Mouse3 (326) gives offset 3.
    const int offset = static_cast<int>(code) - static_cast<int>(KeyCode::Mouse0);
    // Keyboard codes lie below Mouse0 and give a negative offset: Space is 32 - 323 = -291. Mouse5
    // and Mouse6 have names but lie past the last button, so they end here too.
    if (offset < 0 || offset >= kMouseButtonCount) return std::nullopt;
    return static_cast<MouseButton>(offset);
}

}  // namespace engine
