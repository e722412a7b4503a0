/*
 * Converts between keys and their control names through one table indexed by the numeric value of
 * Key, with a short alias list consulted when parsing finds no regular name.
 */
#include "engine/input/Key.h"

#include <array>

#include "engine/input/InputStrings.h"

namespace engine {
namespace {

// clang-format off
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",
    "space", "enter", "tab", "backquote", "quote", "semicolon", "comma", "period", "slash", "backslash",
    "leftBracket", "rightBracket", "minus", "equals",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v",
    "w", "x", "y", "z",
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
    "leftShift", "rightShift", "leftAlt", "rightAlt", "leftCtrl", "rightCtrl", "leftMeta", "rightMeta",
    "contextMenu",
    "escape", "leftArrow", "rightArrow", "upArrow", "downArrow", "backspace", "pageDown", "pageUp", "home", "end",
    "insert", "delete",
    "capsLock", "numLock", "printScreen", "scrollLock", "pause",
    "numpadEnter", "numpadDivide", "numpadMultiply", "numpadPlus", "numpadMinus", "numpadPeriod", "numpadEquals",
    "numpad0", "numpad1", "numpad2", "numpad3", "numpad4", "numpad5", "numpad6", "numpad7", "numpad8", "numpad9",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};
// clang-format on

struct Alias {
    std::string_view name;
    Key key;
};
// Accepted when parsing only: "leftCommand" gives Key::LeftMeta, but KeyControlName turns that key
// back into "leftMeta".
constexpr std::array<Alias, 4> kAliases = {{
    {"leftWindows", Key::LeftMeta},
    {"leftCommand", Key::LeftMeta},
    {"rightWindows", Key::RightMeta},
    {"rightCommand", Key::RightMeta},
}};

}  // namespace

// The names must stand in the exact order of the Key enumerators, since the value is the index:
// Digit1 is 41 and kNames[41] is "1". A swapped pair would still compile.
std::string_view KeyControlName(Key key) {
    const int i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCount) return {};
    return kNames[static_cast<std::size_t>(i)];
}

std::optional<Key> ParseKeyControlName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    // Starts at 1 to skip the empty name of None. "SPACE" matches at i = 1, which is Key::Space.
    for (int i = 1; i < kKeyCount; ++i) {
        if (input_detail::EqualsIgnoreCase(kNames[static_cast<std::size_t>(i)], name))
            return static_cast<Key>(i);
    }
    for (const Alias& alias : kAliases) {
        if (input_detail::EqualsIgnoreCase(alias.name, name)) return alias.key;
    }
    return std::nullopt;
}

}  // namespace engine
