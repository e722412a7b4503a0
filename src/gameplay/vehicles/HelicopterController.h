#pragma once
// HelicopterController: a helicopter the player boards with the interact input (tag "Helicopter"). One is
// published as `Instance` on creation. This class carries boarding and leaving and the gun hand-over: GetOn
// boards (after a rewarded video while `isAD`) or, when already flying, leaves; while flown the player's hit
// input fires the gun when `canFire` and `isInUse` hold and the gun is enabled. Flight comes with the
// helicopter's own work. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class HelicopterGunController;

class HelicopterController : public engine::Component {
public:
    static engine::Ref<HelicopterController> Instance;

    bool isAD = false;
    engine::Ref<engine::GameObject> AdIcon;
    bool canFire = true;
    bool isInUse = false;
    engine::Ref<HelicopterGunController> helicopterGunController;
    engine::Ref<engine::GameObject> Particle;  // shown while parked
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> playerGetOutPoint;

    void Awake() override;
    void GetOn();
    void Leave();

private:
    void Board();
    engine::Routine StartToUse(bool use);
};

}  // namespace MetroSandbox
