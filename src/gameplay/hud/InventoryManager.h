#pragma once
// InventoryManager: the player's medkits and spare ammunition in the preference store, the re-equipping of
// owned weapons when the scene starts, and the inventory panel's slot buttons. One per gameplay scene,
// published as `Instance` on creation.
//
// Keys: "MedkitAmount" (int), weapon name + "AmmoAmount" (int, e.g. "Pistol3AmmoAmount"), and the weapon
// ownership keys written by the player controller ("BaseballBat", "Pistol1" ... "Pistol6"). Every change is
// saved at once. On start, and whenever RefreshTheItems() is called, every owned weapon is equipped on the
// player (owned, not drawn). A negative stored amount reads as 0. Main thread only.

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

    // The slot of Use() for the medkit; slots 0 .. kMedkitSlot - 1 are the weapons of kAllWeapons in order.
    static constexpr int kMedkitSlot = 7;

    engine::Ref<engine::GameObject> Button_Inventory;

    void Awake() override;
    void Start() override;

    // One more medkit.
    void GetMedkit();
    // Adds `ammoAmount` spare rounds for the weapon (nothing for None or a value outside the enumeration).
    void GetMagazine(WeaponType type, int ammoAmount);
    // Refills a magazine holding `requestedAmmoAmount` of `capacity` rounds from the spare stock: takes what
    // is missing (never less than 0), or the whole stock when it is smaller, and returns the rounds taken.
    int GetAmmo(WeaponType type, int requestedAmmoAmount, int capacity);
    // True when any weapon is owned (stored).
    bool HasAnyWeapon() const;
    // Equips every owned weapon on the player; shows the draw button and the inventory button under the
    // mobile scheme only.
    void RefreshTheItems();
    // A slot button: slots 0 to 6 hold the weapon of kAllWeapons (the bat, then Pistol1 ... Pistol6) when it
    // is owned; slot 7 uses a medkit when there is one (heals the player). The inventory closes in every
    // case.
    void Use(int i);

    // Stored amounts.
    static int MedkitAmount();
    static int AmmoAmount(WeaponType type);
    static bool Owns(WeaponType type);

private:
    static void CloseInventory();
};

}  // namespace MetroSandbox
