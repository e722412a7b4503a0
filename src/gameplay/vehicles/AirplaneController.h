#pragma once
// AirplaneController: an airplane the player boards with the interact input (tag "Airplane"). GetOn (see
// RiddenVehicle) boards, after a rewarded video ("Get_On_AirPlane") while `isAD`, or, when already flying,
// takes the player out (with the "GoOut" animation) and leaves. While flown, the player's hit input fires
// the gun when `canFire` and `isInUse` hold and the gun is enabled. Flight comes with the airplane's own
// work. Main thread only.

#include "engine/core/Ref.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace MetroSandbox {

class AirplaneGunController;

class AirplaneController : public RiddenVehicle {
public:
    bool isAD = false;
    bool canFire = true;
    engine::Ref<AirplaneGunController> airplaneGunController;
    // The target speed the engine-power slider asks for (EngineLevel); the flight reads it.
    float CacheTopSpeed = 0.0f;

    AirplaneController() : RiddenVehicle("Get_On_AirPlane") {}
    void Leave() override;
    // The HUD's engine-power slider, rounded: the new target speed.
    void EngineLevel(int power) { CacheTopSpeed = static_cast<float>(power); }

protected:
    bool& VideoFirst() override { return isAD; }
    void Board() override;
    void LeaveFromGetOn() override;
    void OnStartToUse(bool use) override;
};

}  // namespace MetroSandbox
