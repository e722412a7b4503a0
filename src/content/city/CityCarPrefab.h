#pragma once
// CityCarPrefab: the template of the drivable car that a parked car of the city turns into: the car-physics
// package's car (body, four wheel colliders, VehicleController) drawn as the parked car was, with the pieces
// the game's car exit needs (DrivableCar, CarComponents and a getting-out point beside the driver's door).

#include "engine/core/Prefab.h"
#include "gameplay/models/CarModel.h"

namespace content {

class CityCarPrefab {
public:
    static engine::Prefab Make(const MetroSandbox::CarLook& look);
};

}  // namespace content
