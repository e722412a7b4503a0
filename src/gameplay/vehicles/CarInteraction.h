#pragma once
// CarInteraction: on a parked car (tag "Car"). GetOn() (see ParkedVehicle) spawns `Car`, the drivable car's
// template, where the parked car stands, switches it on and hands the player to it; the parked car hides
// until the player leaves (CarComponents). While `isAd`, entering needs a completed rewarded video
// ("Get_On_Car"). Main thread only.

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "gameplay/vehicles/ParkedVehicle.h"

namespace MetroSandbox {

class CarInteraction : public ParkedVehicle {
public:
    engine::Prefab Car;                       // template of the drivable car (carries a DrivableCar)
    engine::Ref<engine::GameObject> InstCar;  // the spawned drivable car

    CarInteraction() : ParkedVehicle("CarInteraction", "drivable car", "Get_On_Car") {}

protected:
    const engine::Prefab& DrivableTemplate() const override { return Car; }
    void Enter() override;
};

}  // namespace MetroSandbox
