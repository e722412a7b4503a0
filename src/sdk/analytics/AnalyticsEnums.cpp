/*
 * Turns enumeration values into the text sent in analytics events. Each EnumName overload hands
 * its own table to NameOf, which uses the numeric value as the index. The tables must therefore
 * list the names in the numeric order of the enumerators, starting at 0 and without gaps.
 */
#include "sdk/analytics/AnalyticsEnums.h"

#include <array>
#include <string_view>

namespace {

// N is deduced from the table, so the range check follows its length: AdStatus 2 gives "AdPaid",
// while 6 or -1 comes back as "6" or "-1".
template <class E, std::size_t N>
std::string NameOf(E value, const std::array<std::string_view, N>& names) {
    // Stays signed, so a negative value is caught before the cast to an unsigned index.
    const auto index = static_cast<std::int64_t>(value);
    if (index < 0 || index >= static_cast<std::int64_t>(N)) return std::to_string(index);
    return std::string(names[static_cast<std::size_t>(index)]);
}

constexpr std::array<std::string_view, 4> kLevelStatus = {"LevelStart", "LevelFailed", "LevelComplete",
                                                          "LevelSkip"};
constexpr std::array<std::string_view, 9> kLevelType = {
    "Classic", "Boss", "Multiplayer", "Challenge", "MetaGame", "Puzzle", "Mode1", "Mode2", "Mode3"};
constexpr std::array<std::string_view, 5> kFailReason = {"NotApplicable", "OutOfTime", "OutOfMoves",
                                                         "Collided", "OutOfHealth"};
constexpr std::array<std::string_view, 10> kPowerUps = {"PowerUp1", "PowerUp2", "PowerUp3", "PowerUp4",
                                                        "PowerUp5", "PowerUp6", "PowerUp7", "PowerUp8",
                                                        "PowerUp9", "PowerUp10"};
// These spellings are what goes out as the AdFormat value.
constexpr std::array<std::string_view, 7> kAdFormats = {
    "Banner", "MedRect", "OpenAd", "Interestitial", "RewardedVideo", "RewardedInterestitial", "NativeAds"};
constexpr std::array<std::string_view, 6> kAdStatus = {
    "AdRequest", "AdClick", "AdPaid", "AdFailedToShow", "ShowAdRequested", "AdFailedToShowIsNull"};

}  // namespace

std::string EnumName(LevelStatus value) {
    return NameOf(value, kLevelStatus);
}
std::string EnumName(LevelType value) {
    return NameOf(value, kLevelType);
}
std::string EnumName(LevelFailReason value) {
    return NameOf(value, kFailReason);
}
std::string EnumName(PowerUpNames value) {
    return NameOf(value, kPowerUps);
}
std::string EnumName(AdFormats value) {
    return NameOf(value, kAdFormats);
}
std::string EnumName(AdStatus value) {
    return NameOf(value, kAdStatus);
}
