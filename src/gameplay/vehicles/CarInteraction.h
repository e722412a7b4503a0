#pragma once
// CarInteraction: on a parked car (tag "Car"). GetOn() turns it into the drivable car: it spawns `Car` (the
// drivable car's template) where the parked car stands, hands the player to it, switches it on and hides the
// parked car until the player leaves (CarComponents). While `isAd`, entering needs a completed rewarded video
// ("Get_On_Car"); a completed video clears it for this object's lifetime. Without a template nothing is
// spawned and the car stays parked (logged). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class CarInteraction : public engine::Component {
public:
    bool isAd = false;
    engine::Ref<engine::GameObject> AdIcon;
    engine::Prefab Car;                       // template of the drivable car (carries a DrivableCar)
    engine::Ref<engine::GameObject> InstCar;  // the spawned drivable car

    void GetOn();

private:
    void Enter(bool afterVideo);
};

}  // namespace MetroSandbox
