#pragma once
// MeleeWeaponScript: the damage of a melee weapon model, as scene data (the bat's swing damage is the player
// controller's own; nothing reads this value).

#include "engine/core/Component.h"

namespace MetroSandbox {

class MeleeWeaponScript : public engine::Component {
public:
    int damagePower = 10;
};

}  // namespace MetroSandbox
