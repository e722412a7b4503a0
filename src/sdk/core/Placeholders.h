#pragma once
// The game's ad placements. Every value has a member of the same name in the placement document (Root);
// requests name a placement and a free sub-placement text that only labels analytics events.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Placeholders : std::int32_t {
    Default = 0,
    Menu = 1,
    Selection = 2,
    Selection1 = 3,
    LevelComplete = 4,
    LevelFailed = 5,
    GamePlay = 6,
    GamePlay1 = 7,
    AdBreak = 8,
    Revive = 9,
    Reward = 10,
    SkipLevel = 11,
    Shop = 12,
};

inline constexpr std::array<std::string_view, 13> kPlaceholderNames = {
    "Default",   "Menu",    "Selection", "Selection1", "LevelComplete", "LevelFailed", "GamePlay",
    "GamePlay1", "AdBreak", "Revive",    "Reward",     "SkipLevel",     "Shop"};

// The member name of a placement; a value outside the enumeration (cast from a game table) has none.
inline std::optional<std::string_view> PlaceholderName(Placeholders placement) {
    auto index = static_cast<std::int64_t>(placement);
    if (index < 0 || index >= static_cast<std::int64_t>(kPlaceholderNames.size())) return std::nullopt;
    return kPlaceholderNames[static_cast<std::size_t>(index)];
}

// The name for logs and analytics: the member name, or the number for a value outside the enumeration.
std::string PlaceholderLabel(Placeholders placement);
