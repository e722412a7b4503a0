#pragma once
// CarInteraction: on a parked car (tag "Car"). GetOn() (see ParkedVehicle) spawns `Car`, the drivable car's
// template (the car-physics package's car with its CarComponents and CarPlayerInput), where the parked car
// stands, hands the player to it, switches it on and makes it the car in use; the parked car hides until
// the player leaves (CarComponents). While `isAd`, entering needs a completed rewarded video
// ("Get_On_Car"). On an AI traffic car this component starts disabled and its AICarTrigger enables it while
// the player stands beside the car. Main thread only.

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "gameplay/vehicles/ParkedVehicle.h"

namespace MetroSandbox {

class CarInteraction : public ParkedVehicle {
public:
    engine::Prefab Car;                       // template of the drivable car
    engine::Ref<engine::GameObject> InstCar;  // the spawned drivable car

    CarInteraction() : ParkedVehicle("CarInteraction", "drivable car", "Get_On_Car") {}

    // The car interaction of what the player touches: on the object itself, or on the car it belongs to
    // (the entry volume of a traffic car is a child of the car); nullptr when there is none.
    static CarInteraction* Of(engine::GameObject* touched);
    // The drivable car spawned for what the player touches (by its CarInteraction or AICarInteraction),
    // while it exists.
    static engine::GameObject* DrivableCarOf(engine::GameObject* touched);

protected:
    const engine::Prefab& DrivableTemplate() const override { return Car; }
    engine::GameObject* DrivableCopy() const override { return InstCar.get(); }
    void Enter() override;
    void AfterHandOver() override;
};

}  // namespace MetroSandbox
