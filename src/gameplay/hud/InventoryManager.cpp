#include "gameplay/hud/InventoryManager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

engine::Ref<InventoryManager> InventoryManager::Instance;

void InventoryManager::Awake() { Instance = this; }

void InventoryManager::Start() { RefreshTheItems(); }

void InventoryManager::GetMedkit() {
    engine::PlayerPrefs::SetInt("MedkitAmount", engine::PlayerPrefs::GetInt("MedkitAmount", 0) + 1);
    engine::PlayerPrefs::Save();
}

void InventoryManager::GetMagazine(WeaponType type, int ammoAmount) {
    const std::string weaponName(WeaponTypeName(type));
    if (weaponName.empty() || type == WeaponType::None) return;
    const std::string key = weaponName + "AmmoAmount";
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + ammoAmount);
    engine::PlayerPrefs::Save();
}

// Every owned weapon counts, the pistols as the player controller stores them ("Pistol1" ... "Pistol6").
bool InventoryManager::HasAnyWeapon() const {
    for (WeaponType type : kAllWeapons)
        if (engine::PlayerPrefs::GetInt(std::string(WeaponTypeName(type)), 0) != 0) return true;
    return false;
}

void InventoryManager::RefreshTheItems() {
    if (HeroController* hero = HeroController::instance.get()) {
        for (WeaponType type : kAllWeapons)
            if (engine::PlayerPrefs::GetInt(std::string(WeaponTypeName(type)), 0) != 0) hero->EquipWeapon(type);
    }
    const bool mobile = !GameManager::UsesKeyboardMouse();
    if (mobile && HasAnyWeapon())
        if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Show_Button_WeaponInOut();
    if (Button_Inventory) Button_Inventory->SetActive(mobile);
}

}  // namespace MetroSandbox
