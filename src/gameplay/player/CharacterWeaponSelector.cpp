/*
 * Copies the weapon models of one character body into the player controller's weapon slots, so
 * that the controller holds the weapons of the body being shown.
 */
#include "gameplay/player/CharacterWeaponSelector.h"

#include "engine/core/GameObject.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

engine::Ref<CharacterWeaponSelector> CharacterWeaponSelector::Instance;

void CharacterWeaponSelector::Awake() {
    if (!Instance) Instance = this;
}

void CharacterWeaponSelector::AssignWeapons() {
    HeroController* hero = HeroController::instance.get();
    if (!hero) return;
    // An empty reference is copied too and clears that slot.
    hero->Weapon_BaseballBat = BaseBallBat;
    hero->Weapon_Pistol1 = Pistol1;
    hero->Weapon_Pistol2 = Pistol2;
    hero->Weapon_Pistol3 = Pistol3;
    hero->Weapon_Pistol4 = Pistol4;
    hero->Weapon_Pistol5 = Pistol5;
    hero->Weapon_Pistol6 = Pistol6;
}

}  // namespace MetroSandbox
