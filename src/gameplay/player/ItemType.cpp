/*
 * Turns an ItemType into readable text by using its number as a table index.
 */
#include "gameplay/player/ItemType.h"

#include <array>

namespace MetroSandbox {

std::string_view ItemTypeName(ItemType type) {
    // Must keep the enum's order: 11 gives "Bike", 12 falls to "Unknown".
    static constexpr std::array<std::string_view, 12> kNames = {
        "Key",        "Door",     "Character", "None",     "Boat", "Car",
        "Helicopter", "Airplane", "Medkit",    "Magazine", "Bed",  "Bike"};
    const int v = static_cast<int>(type);
    return v >= 0 && v < static_cast<int>(kNames.size()) ? kNames[static_cast<std::size_t>(v)] : "Unknown";
}

}  // namespace MetroSandbox
