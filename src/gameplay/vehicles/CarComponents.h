#pragma once
// CarComponents: on the drivable car; where the player stands after leaving (`gettingOutPoint`) and the exit
// sequence. The first live instance is published as `Instance` (a second car made while the first exists does
// not replace it).
//
// LeaveCar() starts the exit routine: the HUD back to the on-foot controls and camera, the player placed at
// the getting-out point with its locomotion, capsule and camera restored, the parked car moved to where the
// drivable one stands and shown again 0.5 s later, then the drivable car destroyed. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace MetroSandbox {

class CarComponents : public engine::Component {
public:
    static engine::Ref<CarComponents> Instance;

    engine::Ref<engine::Transform> gettingOutPoint;

    void Awake() override;
    void LeaveCar();

private:
    engine::Routine LeaveCarRoutine(bool isMotor);
    bool leaving_ = false;
};

}  // namespace MetroSandbox
