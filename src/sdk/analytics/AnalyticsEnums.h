#pragma once
// The analytics enumerations of the SDK. Their member names are sent as event names and parameter values, so
// the names below are part of the wire format. FirebaseManager re-exports them as nested names
// (FirebaseManager::LevelStatus, ...), which is how the game and the SDK spell them.
//
// Game tables hand these over as plain integers through the facade; a value outside an enumeration is named
// by its number (as an enum without that member prints), never by reading past the name table.

#include <cstdint>
#include <string>

enum class LevelStatus : std::int32_t { LevelStart = 0, LevelFailed = 1, LevelComplete = 2, LevelSkip = 3 };

enum class LevelType : std::int32_t {
    Classic = 0,
    Boss = 1,
    Multiplayer = 2,
    Challenge = 3,
    MetaGame = 4,
    Puzzle = 5,
    Mode1 = 6,
    Mode2 = 7,
    Mode3 = 8,
};

enum class LevelFailReason : std::int32_t {
    NotApplicable = 0,
    OutOfTime = 1,
    OutOfMoves = 2,
    Collided = 3,
    OutOfHealth = 4,
};

enum class PowerUpNames : std::int32_t {
    PowerUp1 = 0,
    PowerUp2 = 1,
    PowerUp3 = 2,
    PowerUp4 = 3,
    PowerUp5 = 4,
    PowerUp6 = 5,
    PowerUp7 = 6,
    PowerUp8 = 7,
    PowerUp9 = 8,
    PowerUp10 = 9,
};

enum class AdFormats : std::int32_t {
    Banner = 0,
    MedRect = 1,
    OpenAd = 2,
    Interestitial = 3,
    RewardedVideo = 4,
    RewardedInterestitial = 5,
    NativeAds = 6,
};

enum class AdStatus : std::int32_t {
    AdRequest = 0,
    AdClick = 1,
    AdPaid = 2,
    AdFailedToShow = 3,
    ShowAdRequested = 4,
    AdFailedToShowIsNull = 5,
};

// Member names, or the decimal number for a value outside the enumeration.
std::string EnumName(LevelStatus value);
std::string EnumName(LevelType value);
std::string EnumName(LevelFailReason value);
std::string EnumName(PowerUpNames value);
std::string EnumName(AdFormats value);
std::string EnumName(AdStatus value);
