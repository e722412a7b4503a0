// HeroController: what the player stands next to (the trigger table, prompts, pickups) and the interaction
// dispatch.

#include <gtest/gtest.h>

#include <string>

#include "PlayerFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/combat/AmmoScript.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/MedkitScript.h"
#include "gameplay/player/MeatScript.h"
#include "gameplay/vehicles/DoorScript.h"
#include "gameplay/vehicles/KeyScript.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;
using MetroSandbox::ItemType;

// Places tagged trigger volumes around the player and checks which object, type and prompt the
// hero records, what a pickup stores, and what the interact key does. VolumeHere creates a volume
// and Leave ends the contact, and both need frames to take effect: Leave steps the world itself,
// while after VolumeHere the test must do so. Components such as keys or cash are added before
// that step, so they are in place when the hero first meets the volume. The object and its type
// are kept apart in the hero and are not always cleared together.
class Interaction : public PlayerTest {
protected:
    // A trigger volume with `tag` around the player.
    engine::GameObject* VolumeHere(const std::string& tag) {
        return gw.Box(tag + "Volume", player().position() + engine::Vector3(0, 1, 0), {3, 3, 3}, tag, true);
    }
    void Leave(engine::GameObject* volume) {
        // Ends the contact without destroying the object or moving the player, so the tests can
        // still compare InteractedItem with it.
        volume->GetComponent<engine::BoxCollider>()->SetEnabled(false);
        gw.world.Step(2);
    }
};

struct TagCase {
    const char* tag;
    ItemType type;
    const char* prompt;  // "" for none
    bool withKey;        // an "Item" carrying a key
};

class TriggerTable : public Interaction, public ::testing::WithParamInterface<TagCase> {};

TEST_P(TriggerTable, EnteringSetsTheItemAndPromptAndLeavingClearsThem) {
    const TagCase c = GetParam();
    engine::GameObject* volume = VolumeHere(c.tag);
    if (c.withKey) volume->AddComponent<MetroSandbox::KeyScript>();
    // Starting from a type other than None also means that the Door or Bed row passes only if
    // entering really wrote the type.
    hero().InteractedItemType = ItemType::Bike;  // what an "Item" without a key leaves unchanged
    gw.world.Step(2);
    EXPECT_EQ(hero().InteractedItem.get(), volume);
    EXPECT_EQ(hero().InteractedItemType, c.type);
    EXPECT_EQ(Prompt(), c.prompt);
    Leave(volume);
    EXPECT_EQ(hero().InteractedItem.get(), nullptr);
    EXPECT_EQ(hero().InteractedItemType, ItemType::None);
    // For every other tag the prompt must be cleared together with the item and its type.
    if (std::string(c.tag) != "Enemy") {
        EXPECT_EQ(Prompt(), "");  // leaving an enemy keeps the prompt as it was
    }
}

// Character and Enemy share one type and show no prompt. The Item row carries a key, which is what
// gives it the Key type.
INSTANTIATE_TEST_SUITE_P(
    Tags, TriggerTable,
    ::testing::Values(TagCase{"Character", ItemType::Character, "", false},
                      TagCase{"Enemy", ItemType::Character, "", false},
                      TagCase{"Door", ItemType::Door, "PRESS E TO OPEN", false},
                      TagCase{"Bed", ItemType::Bed, "PRESS E TO SLEEP", false},
                      TagCase{"Boat", ItemType::Boat, "PRESS E TO GET ON", false},
                      TagCase{"Helicopter", ItemType::Helicopter, "PRESS E TO GET ON", false},
                      TagCase{"Airplane", ItemType::Airplane, "PRESS E TO GET ON", false},
                      TagCase{"Car", ItemType::Car, "PRESS E TO GET ON", false},
                      TagCase{"Bike", ItemType::Bike, "PRESS E TO GET ON", false},
                      TagCase{"Item", ItemType::Key, "PRESS E TO INTERACT", true}),
    [](const auto& tp) { return std::string(tp.param.tag); });

TEST_F(Interaction, AnItemWithoutAKeyKeepsTheTypeAndOtherTagsAreIgnored) {
    hero().InteractedItemType = ItemType::Bike;
    engine::GameObject* item = VolumeHere("Item");
    gw.world.Step(2);
    EXPECT_EQ(hero().InteractedItem.get(), item);
    EXPECT_EQ(hero().InteractedItemType, ItemType::Bike);
    Leave(item);
    EXPECT_EQ(hero().InteractedItem.get(), item) << "only an item of the key type is emptied on leaving";
    EXPECT_EQ(hero().InteractedItemType, ItemType::None);
    // The item left behind above is still recorded, so it is removed by hand; otherwise the check
    // for the ignored tag would find it.
    hero().InteractedItem.reset();
    engine::GameObject* other = VolumeHere("Untagged");
    gw.world.Step(2);
    EXPECT_EQ(hero().InteractedItem.get(), nullptr);
    Leave(other);
    EXPECT_EQ(hero().InteractedItemType, ItemType::None);
}

TEST_F(Interaction, LeavingAnotherKindOfVolumeEmptiesTheTypeButKeepsTheObject) {
    engine::GameObject* door = VolumeHere("Door");
    gw.world.Step(2);
    // A car volume was entered after the door's.
    engine::GameObject* car = gw.world.Create("ParkedCar");
    car->tag = "Car";
    // The car is a bare object without a collider and is recorded by hand, so the only contact
    // that ends below is the door's.
    hero().InteractedItem = car;
    hero().InteractedItemType = ItemType::Car;
    Leave(door);
    EXPECT_EQ(hero().InteractedItem.get(), car);
    EXPECT_EQ(hero().InteractedItemType, ItemType::None);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(Interaction, NothingIsDetectedOnceDead) {
    // The player dies before the volume exists, so there is no earlier detection that could
    // linger.
    hero().GetDamagePlayer(500);
    VolumeHere("Door");
    gw.world.Step(2);
    EXPECT_EQ(hero().InteractedItem.get(), nullptr);
}

struct PickupCase {
    const char* tag;
    const char* key;  // preference that the pickup changes
    int expected;
};

class Pickups : public Interaction, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(Pickups, TouchingAPickupCollectsItAtOnce) {
    const PickupCase c = GetParam();
    engine::GameObject* pickup = VolumeHere(c.tag);
    const std::string tag = c.tag;
    if (tag == "Medkit") pickup->AddComponent<MetroSandbox::MedkitScript>();
    // The weapon type selects the preference that grows: Pistol3 here matches the
    // Pistol3AmmoAmount key in the table.
    if (tag == "Ammo")
        pickup->AddComponent<MetroSandbox::AmmoScript>()->AmmoWeaponType = MetroSandbox::WeaponType::Pistol3;
    if (tag == "Cash") pickup->AddComponent<MetroSandbox::CashScript>()->isGainable = true;
    // The pickup is destroyed on contact, so the raw pointer must not be used afterwards; the Ref
    // turns false instead.
    engine::Ref<engine::GameObject> ref(pickup);
    gw.world.Step(2);
    EXPECT_FALSE(ref) << "the pickup is gone";
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, 0), c.expected);
    EXPECT_EQ(hero().InteractedItem.get(), nullptr) << "a pickup is no interaction";
    EXPECT_EQ(Prompt(), "");
}

INSTANTIATE_TEST_SUITE_P(Tags, Pickups,
                         ::testing::Values(PickupCase{"Medkit", "MedkitAmount", 1},
                                           PickupCase{"Ammo", "Pistol3AmmoAmount", 20},
                                           PickupCase{"Cash", "GameCash", 100}),
                         [](const auto& tp) { return std::string(tp.param.tag); });

TEST_F(Interaction, CashThatCostsAVideoStaysWithoutTheSdk) {
    engine::GameObject* cash = VolumeHere("Cash");
    cash->AddComponent<MetroSandbox::CashScript>()->isGainable = false;
    engine::Ref<engine::GameObject> ref(cash);
    gw.world.Step(2);
    // Refused cash must stay in the world as well as pay nothing.
    EXPECT_TRUE(ref);
    EXPECT_EQ(hero().Coin, 0);
}

TEST_F(Interaction, InteractPicksUpAKeyAndALockedDoorOpensWithIt) {
    // The door volume starts 2 m ahead of the player, out of contact, so the first key press can
    // only concern the key.
    engine::GameObject* door =
        gw.Box("Door", player().position() + engine::Vector3(0, 1, 3), {2, 3, 2}, "Door", true);
    auto* script = door->AddComponent<MetroSandbox::DoorScript>();
    script->isLocked = true;
    // The same number is given to the key below; the door opens for a key with this ID among those
    // grabbed.
    script->KeyID_ToOpen = 7;
    engine::GameObject* key = VolumeHere("Item");
    key->AddComponent<MetroSandbox::KeyScript>()->Key_ID = 7;
    gw.world.Step(2);
    Run(1.1);  // past the door's one-second guard from the start

    gw.device.Tap(rig.manager->Keycode_Interact);
    gw.world.Step(3);
    EXPECT_EQ(hero().Keys_Grabbed, std::vector<int>{7});
    // Grabbed keys are also written to the store as text, so the list with the single key 7
    // becomes the string 7.
    EXPECT_EQ(PlayerPrefs::GetString("Keys", ""), "7");
    EXPECT_EQ(hero().InteractedItemType, ItemType::None);

    // Walks forward into the door volume. The run lasts 0.3 s longer than the key is held, so the
    // player has stopped before the next press.
    gw.device.HoldKey(engine::Key::W, Frames(1.2));
    Run(1.5);
    ASSERT_EQ(hero().InteractedItem.get(), door);
    gw.device.Tap(rig.manager->Keycode_Interact);
    gw.world.Step(3);
    EXPECT_FALSE(script->isLocked) << "unlocked at once";
    // Three frames after the press the door is unlocked but still shut, which shows that the two
    // happen separately; the 0.6 s below covers the half second between them.
    EXPECT_FALSE(script->isOpened);
    Run(0.6);
    EXPECT_TRUE(script->isOpened) << "and opened half a second later";
}

}  // namespace
}  // namespace ruzo::test
