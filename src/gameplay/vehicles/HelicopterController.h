#pragma once
// HelicopterController: a helicopter the player boards with the interact input (tag "Helicopter"); one is
// published as `Instance` on creation. GetOn (see RiddenVehicle) boards, after a rewarded video
// ("Get_On_Helicopter") while `isAD`, or leaves when already flying. While flown, the player's hit input
// fires the gun when `canFire` and `isInUse` hold and the gun is enabled. Flight comes with the helicopter's
// own work. Main thread only.

#include "engine/core/Ref.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace engine {
class AudioSource;
}

namespace MetroSandbox {

class HelicopterGunController;

class HelicopterController : public RiddenVehicle {
public:
    static engine::Ref<HelicopterController> Instance;

    bool isAD = false;
    engine::Ref<engine::GameObject> Particle;  // shown while parked
    bool canFire = true;
    engine::Ref<HelicopterGunController> helicopterGunController;
    engine::Ref<engine::AudioSource> audioSource;
    // The HUD's climb and descent buttons are held (the HUD sets them on press and release).
    bool isUpPressed = false;
    bool isDownPressed = false;

    HelicopterController() : RiddenVehicle("Get_On_Helicopter") {}
    void Awake() override;
    void Leave() override;

protected:
    bool& VideoFirst() override { return isAD; }
    void Board() override;
    void OnStartToUse(bool use) override;
};

}  // namespace MetroSandbox
