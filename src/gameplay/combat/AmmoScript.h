#pragma once
// AmmoScript: an ammunition pickup (tag "Ammo"). It turns at 75 degrees per second; Get() adds AmmoAmont
// spare rounds of AmmoWeaponType to the inventory, plays the grab sound and removes the pickup. It pays
// once: a second Get() before the pickup is gone does nothing. Main thread only.

#include "engine/core/Component.h"
#include "gameplay/player/WeaponType.h"

namespace MetroSandbox {

class AmmoScript : public engine::Component {
public:
    int AmmoAmont = 20;
    WeaponType AmmoWeaponType = WeaponType::Pistol1;

    void Update() override;
    void Get();

    bool taken() const { return taken_; }

private:
    bool taken_ = false;
};

}  // namespace MetroSandbox
