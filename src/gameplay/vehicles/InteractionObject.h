#pragma once
// InteractionObject: on a parked bike (tag "Bike"). GetOn() spawns `Bike` (the bike-physics template, set to
// start under player control) where the parked bike stands, hands the player to it and hides the parked bike.
// While `isAd`, entering needs a completed rewarded video ("Get_On_Bike"). Without a template nothing is
// spawned and the bike stays parked (logged). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class InteractionObject : public engine::Component {
public:
    bool isAd = true;
    engine::Ref<engine::GameObject> AdIcon;
    engine::Prefab Bike;                       // template of the ridden bike (carries a MotoDynController)
    engine::Ref<engine::GameObject> InstBike;  // the spawned bike

    void GetOn();

private:
    void Enter(bool afterVideo);
};

}  // namespace MetroSandbox
