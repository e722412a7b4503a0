/*
 * Passes the look to the game's drivable car and returns its prefab.
 */
#include "content/city/CityCarPrefab.h"

#include "gameplay/vehicles/DrivableCarPrefab.h"

namespace content {

engine::Prefab CityCarPrefab::Make(const MetroSandbox::CarLook& look) {
    return MetroSandbox::DrivableCarPrefab::Make(look);
}

}  // namespace content
