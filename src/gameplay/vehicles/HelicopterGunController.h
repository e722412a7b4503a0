#pragma once
// HelicopterGunController: the helicopter's missile gun (see MissileGunController).

#include "gameplay/vehicles/MissileGunController.h"

namespace MetroSandbox {

class HelicopterGunController : public MissileGunController {
public:
    HelicopterGunController() : MissileGunController("HelicopterFire") {}
};

}  // namespace MetroSandbox
