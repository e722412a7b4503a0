#pragma once
// DrivableCarPrefab: the template of the car the player drives when getting into a parked car: the
// car-physics package's car (body, four wheel colliders, VehicleController) drawn as a CarModel whose wheels
// follow the colliders, with what the game adds to it: CarPlayerInput (the player's controls), CarComponents
// (the exit sequence) and a getting-out point a metre beside the driver's door. Tagged "Car" (water swallows
// it as it does every car; missiles hit it).

#include "engine/core/Prefab.h"
#include "gameplay/models/CarModel.h"

namespace MetroSandbox {

class DrivableCarPrefab {
public:
    static engine::Prefab Make(const CarLook& look);
};

}  // namespace MetroSandbox
