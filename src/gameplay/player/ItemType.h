#pragma once
// What the player touches (HeroController::InteractedItemType). Medkit and Magazine are never assigned by the
// player controller; they are kept for the values the scene data may carry.

#include <string_view>

namespace MetroSandbox {

enum class ItemType {
    Key = 0,
    Door = 1,
    Character = 2,
    None = 3,
    Boat = 4,
    Car = 5,
    Helicopter = 6,
    Airplane = 7,
    Medkit = 8,
    Magazine = 9,
    Bed = 10,
    Bike = 11,
};

// The member name ("Key", "Door"...), or "Unknown" for a value outside the enumeration.
std::string_view ItemTypeName(ItemType type);

}  // namespace MetroSandbox
