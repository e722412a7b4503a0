#pragma once
// CityCarPrefab: the template of the drivable car that a parked car of the city turns into: the game's
// drivable car (DrivableCarPrefab: the car-physics package's car with the player's controls and the exit
// sequence) drawn as the parked car was.

#include "engine/core/Prefab.h"
#include "gameplay/models/CarModel.h"

namespace content {

class CityCarPrefab {
public:
    static engine::Prefab Make(const MetroSandbox::CarLook& look);
};

}  // namespace content
