#pragma once
// CharacterWeaponSelector: on a character body, the weapon models mounted on that body. AssignWeapons()
// hands them to the player controller (its Weapon_BaseballBat and Weapon_Pistol1 ... Weapon_Pistol6), so the
// weapon the player holds belongs to the current body. The first live instance is published as `Instance`.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class CharacterWeaponSelector : public engine::Component {
public:
    static engine::Ref<CharacterWeaponSelector> Instance;

    engine::Ref<engine::GameObject> BaseBallBat;
    engine::Ref<engine::GameObject> Pistol1, Pistol2, Pistol3, Pistol4, Pistol5, Pistol6;

    void Awake() override;
    void AssignWeapons();
};

}  // namespace MetroSandbox
