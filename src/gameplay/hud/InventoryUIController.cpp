#include "gameplay/hud/InventoryUIController.h"

#include "engine/core/GameObject.h"

namespace MetroSandbox {

engine::Ref<InventoryUIController> InventoryUIController::Instance;

void InventoryUIController::Awake() {
    if (!Instance) Instance = this;
}

void InventoryUIController::ShowWeaponIcon(bool melee) {
    if (MeleeIcon) MeleeIcon->SetActive(melee);
    if (BulletIcon) BulletIcon->SetActive(!melee);
}

}  // namespace MetroSandbox
