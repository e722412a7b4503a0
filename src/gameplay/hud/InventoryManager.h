#pragma once
// InventoryManager: the player's medkits and spare ammunition in the preference store, and the re-equipping
// of owned weapons when the scene starts. One per gameplay scene, published as `Instance` on creation.
//
// Keys: "MedkitAmount" (int), weapon name + "AmmoAmount" (int), and the weapon ownership keys written by the
// player controller ("BaseballBat", "Pistol1" ... "Pistol6"). On start, and whenever RefreshTheItems() is
// called, every owned weapon is equipped on the player (owned, not drawn). The inventory panel's slots come
// with the inventory's own work. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "gameplay/player/WeaponType.h"

namespace engine {
class GameObject;
}

namespace MetroSandbox {

class InventoryManager : public engine::Component {
public:
    static engine::Ref<InventoryManager> Instance;

    engine::Ref<engine::GameObject> Button_Inventory;

    void Awake() override;
    void Start() override;

    void GetMedkit();
    void GetMagazine(WeaponType type, int ammoAmount);
    // True when any weapon is owned (stored).
    bool HasAnyWeapon() const;
    // Equips every owned weapon on the player; shows the draw button and the inventory button under the
    // mobile scheme only.
    void RefreshTheItems();
};

}  // namespace MetroSandbox
