#pragma once
// AirplaneGunController: the airplane's missile gun (see MissileGunController).

#include "gameplay/vehicles/MissileGunController.h"

namespace MetroSandbox {

class AirplaneGunController : public MissileGunController {
public:
    AirplaneGunController() : MissileGunController("AirplaneFire") {}
};

}  // namespace MetroSandbox
