/*
 * Builds a snapshot from three sources: the hero's selection, the FireScript on the selected
 * pistol's model, and the inventory's stored rounds.
 */
#include "gameplay/combat/WeaponStatus.h"

#include "engine/core/GameObject.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

FireScript* WeaponStatus::HeldPistol(HeroController& hero) {
    // Tested first because the WeaponObject result below is dereferenced directly, so just pistol
    // types may reach it.
    if (!IsPistol(hero.currentWeaponType)) return nullptr;
    engine::GameObject* model = hero.WeaponObject(hero.currentWeaponType)->get();
    return model ? model->GetComponent<FireScript>() : nullptr;
}

WeaponStatus WeaponStatus::Of(HeroController& hero) {
    WeaponStatus s;
    s.weapon = hero.currentWeaponType;
    s.drawn = hero.WeaponsonHands;
    s.pistol = IsPistol(s.weapon);
    if (FireScript* fire = HeldPistol(hero)) {
        s.magazine = fire->CurrentAmmoAmount;
        s.capacity = fire->Capacity;
        s.reloading = fire->Reloading;
    }
    // Depends on the weapon type alone: a pistol without a model keeps magazine 0, so 30 spare
    // rounds give a total of 30.
    if (s.pistol) s.spare = InventoryManager::AmmoAmount(s.weapon);
    s.total = s.magazine + s.spare;
    return s;
}

WeaponStatus WeaponStatus::Current() {
    HeroController* hero = HeroController::instance.get();
    return hero ? Of(*hero) : WeaponStatus{};
}

}  // namespace MetroSandbox
