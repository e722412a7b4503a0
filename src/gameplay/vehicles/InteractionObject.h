#pragma once
// InteractionObject: on a parked bike (tag "Bike"). GetOn() (see ParkedVehicle) spawns `Bike`, the
// bike-physics template, where the parked bike stands and hands the player to it; the parked bike hides
// until the bike is left. The spawned bike (not the template, which every parked bike may share) is set to
// start under player control. Entering needs a completed rewarded video ("Get_On_Bike") while `isAd`,
// which starts set. Main thread only.

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "gameplay/vehicles/ParkedVehicle.h"

namespace MetroSandbox {

class InteractionObject : public ParkedVehicle {
public:
    engine::Prefab Bike;                       // template of the ridden bike (carries a MotoDynController)
    engine::Ref<engine::GameObject> InstBike;  // the spawned bike

    InteractionObject() : ParkedVehicle("InteractionObject", "bike", "Get_On_Bike") { isAd = true; }

protected:
    const engine::Prefab& DrivableTemplate() const override { return Bike; }
    engine::GameObject* DrivableCopy() const override { return InstBike.get(); }
    void Enter() override;
};

}  // namespace MetroSandbox
