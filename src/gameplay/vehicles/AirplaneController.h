#pragma once
// AirplaneController: an airplane the player boards with the interact input (tag "Airplane"). This class
// carries boarding and leaving and the gun hand-over: GetOn boards (after a rewarded video while `isAD`) or,
// when already flying, takes the player out and leaves; while flown the player's hit input fires the gun
// when `canFire` and `isInUse` hold and the gun is enabled. Flight comes with the airplane's own work.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class AirplaneGunController;

class AirplaneController : public engine::Component {
public:
    bool isAD = false;
    engine::Ref<engine::GameObject> AdIcon;
    bool canFire = true;
    bool isInUse = false;
    engine::Ref<AirplaneGunController> airplaneGunController;
    engine::Ref<engine::Transform> playerGetOutPoint;

    void GetOn();
    void Leave();

private:
    void Board();
    engine::Routine StartToUse(bool use);
};

}  // namespace MetroSandbox
