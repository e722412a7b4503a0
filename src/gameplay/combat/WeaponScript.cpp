/*
 * Spins the pickup each frame and turns the player's touch into one grant, made either at once or
 * from a rewarded video's completion callback. Both routes end in Grant, and its granted_ flag
 * decides which call counts.
 */
#include "gameplay/combat/WeaponScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/InventoryUIController.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void WeaponScript::Update() {
    transform().Rotate(0.0f, kTurnSpeed * engine::Time::deltaTime, 0.0f, engine::Space::World);
}

void WeaponScript::OnTriggerEnter(engine::Collider& other) {
    if (granted_ || !other.gameObject().CompareTag("Player")) return;
    if (!isAd) {
        Grant();
        return;
    }
    engine::Ref<WeaponScript> self(this);
    RequestRewardedVideo("Weapon_Env_RV", [self] {
        if (WeaponScript* pickup = self.get()) pickup->Grant();
    });
}

void WeaponScript::Grant() {
    if (granted_) return;
    // Set before the effects below, so a later call stops at the check above and cannot count the
    // pickup or give the weapon twice.
    granted_ = true;
    ++CombatStats::Get().pickups;
    if (HeroController* hero = HeroController::instance.get()) hero->GrabWeapon(weaponType);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Grab();
    if (InventoryUIController* ui = InventoryUIController::Instance.get()) ui->ShowWeaponIcon(false);
    // A pickup awaiting the delayed Destroy can still be touched; OnTriggerEnter turns such
    // touches away by granted_.
    if (isLevelitem)
        gameObject().SetActive(false);
    else
        engine::Object::Destroy(&gameObject(), 1.0f);
}

}  // namespace MetroSandbox
