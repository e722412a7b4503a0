/*
 * Works on the player's medkits, spare rounds and weapon ownership without holding any counts in
 * the component. Medkits sit under one PlayerPrefs key, while rounds and ownership are fields of
 * PlayerSave. A read loads the store afresh, and a change loads it, edits one value and writes it
 * back, so two callers in turn see each other's result. Weapon types are turned into array
 * positions only after a range test. Equipping, healing and closing the panel are handed to the
 * live player controller and HUD, and are skipped when those are null.
 */
#include "gameplay/hud/InventoryManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/PlayerSave.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

using engine::PlayerPrefs;

engine::Ref<InventoryManager> InventoryManager::Instance;

namespace {
constexpr const char* kMedkitKey = "MedkitAmount";

bool IsWeapon(WeaponType type) {
    return WeaponSlot(type) >= 0;
}

// Call this only after IsWeapon has passed: a negative slot cast to std::size_t becomes a huge
// number and would index far outside the save's arrays.
std::size_t Slot(WeaponType type) {
    return static_cast<std::size_t>(WeaponSlot(type));
}
}  // namespace

void InventoryManager::Awake() {
    Instance = this;
}

void InventoryManager::Start() {
    RefreshTheItems();
}

int InventoryManager::MedkitAmount() {
    return std::max(0, PlayerPrefs::GetInt(kMedkitKey, 0));
}

int InventoryManager::AmmoAmount(WeaponType type) {
    return IsWeapon(type) ? std::max(0, PlayerSave::Load().ammoAmount[Slot(type)]) : 0;
}

bool InventoryManager::Owns(WeaponType type) {
    return IsWeapon(type) && PlayerSave::Load().weaponOwned[static_cast<std::size_t>(WeaponSlot(type))];
}

void InventoryManager::GetMedkit() {
    PlayerPrefs::SetInt(kMedkitKey, MedkitAmount() + 1);
    PlayerPrefs::Save();
}

void InventoryManager::GetMagazine(WeaponType type, int ammoAmount) {
    if (!IsWeapon(type)) return;
    PlayerSave save = PlayerSave::Load();
    // A reference into the local copy of the save, so the assignment below reaches the store only
    // through save.Save().
    int& stock = save.ammoAmount[Slot(type)];
    // Saturating, and a corrupt negative stock counts as empty.
    const long long sum = static_cast<long long>(std::max(0, stock)) + ammoAmount;
    // The sum is made in 64 bits so that it cannot overflow before the clamp: 2147483600 rounds
    // plus 100 gives 2147483700, stored as 2147483647. A negative ammoAmount can lower the stock
    // to 0 at most.
    stock = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    save.Save();
}

int InventoryManager::GetAmmo(WeaponType type, int requestedAmmoAmount, int capacity) {
    if (!IsWeapon(type)) return 0;
    // A magazine already fuller than its capacity needs nothing (and must not feed the stock).
    const int need = std::max(0, capacity - requestedAmmoAmount);
    PlayerSave save = PlayerSave::Load();
    int& stock = save.ammoAmount[Slot(type)];
    // With capacity 12 and 5 rounds loaded, need is 7: a stock of 30 gives 7 and keeps 23, a stock
    // of 4 gives 4 and keeps 0.
    const int taken = std::min(std::max(0, stock), need);
    stock = std::max(0, stock) - taken;
    save.Save();
    return taken;
}

// Every owned weapon counts, the pistols as the player controller stores them ("Pistol1" ... "Pistol6").
bool InventoryManager::HasAnyWeapon() const {
    return std::any_of(kAllWeapons.begin(), kAllWeapons.end(), [](WeaponType type) { return Owns(type); });
}

void InventoryManager::RefreshTheItems() {
    if (HeroController* hero = HeroController::instance.get()) {
        for (WeaponType type : kAllWeapons)
            if (Owns(type)) hero->EquipWeapon(type);
    }
    const bool mobile = !GameManager::UsesKeyboardMouse();
    if (mobile && HasAnyWeapon())
        if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
            hud->Show_Button_WeaponInOut();
    // Set in both directions on each call, unlike the draw button above, which this method shows
    // but never hides.
    if (Button_Inventory) Button_Inventory->SetActive(mobile);
}

void InventoryManager::Use(int i) {
    HeroController* hero = HeroController::instance.get();
    // An index outside 0 to kMedkitSlot, such as -1 or 8, matches neither branch and just closes
    // the panel.
    if (i >= 0 && i < kMedkitSlot) {
        const WeaponType type = kAllWeapons[static_cast<std::size_t>(i)];
        if (hero && Owns(type)) hero->HoldTheWeapon(type);
    } else if (i == kMedkitSlot) {
        const int medkits = MedkitAmount();
        if (medkits > 0) {
            PlayerPrefs::SetInt(kMedkitKey, medkits - 1);
            PlayerPrefs::Save();
            if (hero) hero->Heal();
        }
    }
    CloseInventory();
}

// Closing is the HUD's: the panel hides and play resumes (not behind the game-over panel).
void InventoryManager::CloseInventory() {
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Click_CloseInventory();
}

}  // namespace MetroSandbox
