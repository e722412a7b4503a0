// The inventory in the preference store: medkits, magazines and refills (including a request above the
// capacity), weapon ownership, the re-equip on refresh and the slot table of Use, and the slot buttons.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "HudFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/hud/InventorySlot.h"
#include "gameplay/player/HeroController.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;
using MetroSandbox::InventoryManager;
using MetroSandbox::WeaponType;

class Inventory : public HudTest {
protected:
    InventoryManager& inventory() { return *rig.inventory; }
    MetroSandbox::HeroController& hero() { return *rig.hero; }
    void OpenPanel() {
        engine::Time::timeScale = 0.0f;
        rig.hud->Panel_Inventory->SetActive(true);
    }
    bool PanelOpen() { return rig.hud->Panel_Inventory->activeSelf(); }
};

TEST_F(Inventory, MedkitsAndMagazinesAddUp) {
    inventory().GetMedkit();
    inventory().GetMedkit();
    inventory().GetMagazine(WeaponType::Pistol3, 20);
    inventory().GetMagazine(WeaponType::Pistol3, 20);
    inventory().GetMagazine(WeaponType::None, 20);
    EXPECT_EQ(PlayerPrefs::GetInt("MedkitAmount"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Pistol3AmmoAmount"), 40);
    EXPECT_FALSE(PlayerPrefs::HasKey("NoneAmmoAmount"));
}

TEST_F(Inventory, GetAmmoTakesWhatTheMagazineMissesFromTheStock) {
    const struct {
        int stock, inMagazine, capacity;
        int returned, left;
    } table[] = {
        {30, 4, 12, 8, 22},   // refill
        {5, 4, 12, 5, 0},     // the stock runs out
        {30, 12, 12, 0, 30},  // full already
        {30, 20, 12, 0, 30},  // above capacity: nothing taken, the stock is not fed
        {-7, 0, 12, 0, 0},    // a corrupt negative stock counts as empty
    };
    for (const auto& row : table) {
        PlayerPrefs::SetInt("Pistol2AmmoAmount", row.stock);
        EXPECT_EQ(inventory().GetAmmo(WeaponType::Pistol2, row.inMagazine, row.capacity), row.returned)
            << row.stock << " " << row.inMagazine;
        EXPECT_EQ(PlayerPrefs::GetInt("Pistol2AmmoAmount"), row.left) << row.stock << " " << row.inMagazine;
    }
}

TEST_F(Inventory, AnyStoredWeaponCountsAndRefreshEquipsTheOwnedOnes) {
    EXPECT_TRUE(inventory().HasAnyWeapon());  // the player starts with the bat
    PlayerPrefs::DeleteKey("BaseballBat");
    EXPECT_FALSE(inventory().HasAnyWeapon());
    PlayerPrefs::SetInt("Pistol4", 1);
    EXPECT_TRUE(inventory().HasAnyWeapon());
    hero().UnholdTheWeapon();
    inventory().RefreshTheItems();
    EXPECT_TRUE(hero().Weapon_Pistol4_Grabbed);
    EXPECT_FALSE(hero().Weapon_Pistol5_Grabbed);
    EXPECT_FALSE(hero().WeaponsonHands);  // owned, not drawn
}

struct UseCase {
    const char* name;
    int slot;
    const char* ownedKey;  // stored before (may be "")
    int medkits;
    WeaponType held;  // None: nothing drawn afterwards
    int medkitsAfter;
    bool healed;
};
void PrintTo(const UseCase& c, std::ostream* os) {
    *os << c.name;
}

class InventoryUse : public Inventory, public ::testing::WithParamInterface<UseCase> {};

TEST_P(InventoryUse, SlotActsThenTheInventoryCloses) {
    const UseCase& c = GetParam();
    if (*c.ownedKey) PlayerPrefs::SetInt(c.ownedKey, 1);
    PlayerPrefs::SetInt("MedkitAmount", c.medkits);
    inventory().RefreshTheItems();
    hero().UnholdTheWeapon();
    hero().Health = 40;
    OpenPanel();
    inventory().Use(c.slot);
    EXPECT_FALSE(PanelOpen());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(hero().WeaponsonHands, c.held != WeaponType::None);
    if (c.held != WeaponType::None) {
        EXPECT_EQ(hero().currentWeaponType, c.held);
    }
    EXPECT_EQ(PlayerPrefs::GetInt("MedkitAmount"), c.medkitsAfter);
    EXPECT_EQ(hero().Health, c.healed ? static_cast<int>(hero().TotalHealth) : 40);
}

INSTANTIATE_TEST_SUITE_P(
    Slots, InventoryUse,
    ::testing::Values(UseCase{"bat", 0, "BaseballBat", 0, WeaponType::BaseballBat, 0, false},
                      UseCase{"pistol1", 1, "Pistol1", 0, WeaponType::Pistol1, 0, false},
                      UseCase{"pistol6", 6, "Pistol6", 0, WeaponType::Pistol6, 0, false},
                      UseCase{"unownedPistol", 3, "", 0, WeaponType::None, 0, false},
                      UseCase{"medkit", 7, "", 2, WeaponType::None, 1, true},
                      UseCase{"noMedkit", 7, "", 0, WeaponType::None, 0, false},
                      UseCase{"beyondTheTable", 8, "BaseballBat", 1, WeaponType::None, 1, false},
                      UseCase{"negative", -1, "BaseballBat", 1, WeaponType::None, 1, false}),
    [](const ::testing::TestParamInfo<UseCase>& p) { return std::string(p.param.name); });

TEST_F(Inventory, SlotButtonsFollowTheStoreWhenThePanelOpensAndUseTheirSlot) {
    PlayerPrefs::SetInt("Pistol2", 1);
    PlayerPrefs::SetInt("Pistol2AmmoAmount", 24);
    PlayerPrefs::SetInt("MedkitAmount", 1);
    inventory().RefreshTheItems();
    OpenPanel();
    gw.world.Step(1);
    auto slots = rig.hud->Panel_Inventory->GetComponentsInChildren<MetroSandbox::InventorySlot>();
    ASSERT_EQ(slots.size(), 8u);
    EXPECT_TRUE(slots[0]->button->interactable);   // the bat the player starts with
    EXPECT_FALSE(slots[1]->button->interactable);  // no Pistol1
    EXPECT_TRUE(slots[2]->button->interactable);   // Pistol2
    EXPECT_EQ(slots[2]->label->text, "Pistol 2\n24 ammo");
    EXPECT_TRUE(slots[7]->button->interactable);
    EXPECT_EQ(slots[7]->label->text, "Medkit\nx1");

    slots[2]->button->onClick.Invoke();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(hero().currentWeaponType, WeaponType::Pistol2);
    PlayerPrefs::SetInt("MedkitAmount", 0);
    OpenPanel();
    gw.world.Step(1);
    EXPECT_FALSE(slots[7]->button->interactable);
}

}  // namespace
}  // namespace ruzo::test
