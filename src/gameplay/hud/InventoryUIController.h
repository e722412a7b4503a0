#pragma once
// InventoryUIController: the character and weapon inventory panel of the gameplay HUD. One per scene,
// published as `Instance` on creation (the first live instance wins). This class carries the two icons that
// the player controller toggles to show whether a melee weapon or a gun is equipped; the character slots come
// with the shop and inventory's own work. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class InventoryUIController : public engine::Component {
public:
    static engine::Ref<InventoryUIController> Instance;

    engine::Ref<engine::GameObject> MeleeIcon;
    engine::Ref<engine::GameObject> BulletIcon;

    void Awake() override;
    // Shows MeleeIcon (melee true) or BulletIcon, hiding the other.
    void ShowWeaponIcon(bool melee);
};

}  // namespace MetroSandbox
