#pragma once
// The player's weapons. Member names double as preference keys ("BaseballBat", "Pistol1" ... "Pistol6" hold 1
// once the weapon was picked up; name + "AmmoAmount" holds spare rounds).

#include <array>
#include <optional>
#include <string_view>

namespace MetroSandbox {

enum class WeaponType {
    None = 0,
    BaseballBat = 1,
    Pistol1 = 2,
    Pistol2 = 3,
    Pistol3 = 4,
    Pistol4 = 5,
    Pistol5 = 6,
    Pistol6 = 7,
};

// Every real weapon, in draw order: the bat, then the pistols.
inline constexpr std::array<WeaponType, 7> kAllWeapons = {
    WeaponType::BaseballBat, WeaponType::Pistol1, WeaponType::Pistol2, WeaponType::Pistol3,
    WeaponType::Pistol4,     WeaponType::Pistol5, WeaponType::Pistol6};

// The member name ("None", "BaseballBat", "Pistol1"...); "" for a value outside the enumeration.
std::string_view WeaponTypeName(WeaponType type);
// The weapon of a member name, or nullopt.
std::optional<WeaponType> ParseWeaponType(std::string_view name);
// True for Pistol1 to Pistol6.
constexpr bool IsPistol(WeaponType type) {
    return static_cast<int>(type) >= static_cast<int>(WeaponType::Pistol1) &&
           static_cast<int>(type) <= static_cast<int>(WeaponType::Pistol6);
}
// Index into kAllWeapons (0 for the bat), or -1 for None and values outside the enumeration.
constexpr int WeaponSlot(WeaponType type) {
    const int v = static_cast<int>(type);
    return v >= 1 && v <= 7 ? v - 1 : -1;
}

}  // namespace MetroSandbox
