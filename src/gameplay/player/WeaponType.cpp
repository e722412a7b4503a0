/*
 * Converts weapons to names and back through one table indexed by the enum value, so the table's
 * order must match the enumeration.
 */
#include "gameplay/player/WeaponType.h"

namespace MetroSandbox {

std::string_view WeaponTypeName(WeaponType type) {
    static constexpr std::array<std::string_view, 8> kNames = {
        "None", "BaseballBat", "Pistol1", "Pistol2", "Pistol3", "Pistol4", "Pistol5", "Pistol6"};
    const int v = static_cast<int>(type);
    return v >= 0 && v < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(v)] : "";
}

std::optional<WeaponType> ParseWeaponType(std::string_view name) {
    for (int v = 0; v <= 7; ++v) {
        auto type = static_cast<WeaponType>(v);
        // No entry is empty, so an empty name ends as nullopt.
        if (WeaponTypeName(type) == name) return type;
    }
    return std::nullopt;
}

}  // namespace MetroSandbox
