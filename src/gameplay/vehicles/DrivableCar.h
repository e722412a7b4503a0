#pragma once
// DrivableCar: the vehicle controller of a drivable car, the object a parked car's CarInteraction spawns and
// the player controller hands itself to. The car's driving, input and camera belong to the car-physics
// package; until that package is part of the build this component stands in for its controller: it marks
// the spawned car as drivable and, under keyboard and mouse, leaves the car when the interact key is released
// (the HUD's car-exit button does the same through CarComponents). Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class DrivableCar : public engine::Component {
public:
    void Update() override;
};

}  // namespace MetroSandbox
