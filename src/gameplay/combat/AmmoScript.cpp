/*
 * Turns the pickup by elapsed time, so the frame rate does not matter, and pays out on the first
 * Get().
 */
#include "gameplay/combat/AmmoScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/InventoryManager.h"

namespace MetroSandbox {

void AmmoScript::Update() {
    transform().Rotate(0.0f, 75.0f * engine::Time::deltaTime, 0.0f, engine::Space::World);
}

void AmmoScript::Get() {
    if (taken_) return;
    // Latched before the payout; without an inventory or audio manager the pickup is still counted
    // and removed.
    taken_ = true;
    ++CombatStats::Get().pickups;
    if (InventoryManager* inventory = InventoryManager::Instance.get())
        inventory->GetMagazine(AmmoWeaponType, AmmoAmont);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Grab();
    engine::Object::Destroy(&gameObject());
}

}  // namespace MetroSandbox
