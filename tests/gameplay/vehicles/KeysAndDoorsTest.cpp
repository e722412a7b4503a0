// Keys and doors: taking a key records it in "Keys" (and back from there), hides it at once and takes it
// once; a locked door without its key rattles at most once a second; with the key it unlocks at once and
// opens half a second later whatever the one-second guard says; an unlocked door toggles and its opening
// counts for the objectives.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "VehicleFixture.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/vehicles/DoorScript.h"
#include "gameplay/vehicles/KeyScript.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using MetroSandbox::DoorScript;
using MetroSandbox::ItemType;
using MetroSandbox::KeyScript;

// Exercises key pickup and door opening on the player rig, with keys and doors built from trigger
// boxes and scripts. Grabbing a key writes its id both to the player's Keys_Grabbed list and to
// the "Keys" preference, and a door looks for its KeyID_ToOpen among the player's keys when
// TryToOpen is called. Timing drives most checks: the world is run for spans just short of or just
// past the half-second opening delay and the one-second guard. Door results are read from the
// script's flags, the playing clip and the objective reports.
class KeysAndDoors : public VehicleTest {
protected:
    KeyScript* Key(const std::string& name, int id, bool levelItem) {
        GameObject* key = gw.Box(name, {0.0f, 1.0f, 0.0f}, {1.6f, 2.0f, 1.6f}, "Item", true);
        auto* script = key->AddComponent<KeyScript>();
        script->Key_ID = id;
        script->Name = name;
        script->isLevelitem = levelItem;
        return script;
    }
    DoorScript* Door(int keyId, bool locked) {
        GameObject* door = gw.Box("Door", {0.0f, 1.0f, 3.0f}, {3.0f, 2.0f, 2.0f}, "Door", true);
        auto* script = door->AddComponent<DoorScript>();
        script->isLocked = locked;
        script->KeyID_ToOpen = keyId;
        // The tests expect clips whose names end in this type, so "Garage" has to match the
        // endings of the three clip names added below.
        script->doorType = "Garage";
        script->doorMaterial = "Metal";
        auto* anim = door->AddComponent<engine::Animation>();
        for (const char* clip : {"Open_Door_Garage", "Close_Door_Garage", "TryToOpen_Garage"}) {
            auto c = std::make_shared<engine::AnimationClip>();
            c->name = clip;
            // Short and played once, so a clip started by one attempt has ended well before the
            // guard lets the next one through, and IsPlaying then speaks for the latest attempt.
            c->length = 0.3f;
            c->wrapMode = engine::WrapMode::Once;
            anim->AddClip(c, clip);
        }
        auto* checker = door->AddComponent<MetroSandbox::ObjectiveChecker>();
        checker->Name = "Door";
        checker->objectiveType = MetroSandbox::ObjectiveType::Count;
        checker->isDestroy = false;
        return script;
    }
    bool Playing(DoorScript& door, const char* clip) {
        return door.GetComponent<engine::Animation>()->IsPlaying(clip);
    }
};

struct KeyCase {
    const char* name;
    bool levelItem;
};

class KeyPickup : public KeysAndDoors, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyPickup, IsHiddenAtOnceAndTakenOnce) {
    KeyScript* key = Key("IronDoorKey", 7, GetParam().levelItem);
    // A Ref rather than a raw pointer, because the loose key is destroyed during the test and the
    // last check asks whether the object still exists.
    engine::Ref<GameObject> object = &key->gameObject();
    Run(0.2);
    ASSERT_EQ(hero().InteractedItem.get(), object.get());
    ASSERT_EQ(hero().InteractedItemType, ItemType::Key);

    PressInteract(0.0);
    gw.world.Step(2);
    EXPECT_FALSE(object->activeSelf()) << "hidden the moment it is taken";
    EXPECT_EQ(hero().InteractedItem.get(), nullptr);
    EXPECT_EQ(hero().InteractedItemType, ItemType::None);
    EXPECT_EQ(engine::PlayerPrefs::GetString("Keys"), "7");
    key->GrabIt();  // the objective checker's trigger, say, in the same second
    EXPECT_EQ(engine::PlayerPrefs::GetString("Keys"), "7");
    EXPECT_EQ(hero().Keys_Grabbed, std::vector<int>{7});

    // Runs past the delay after which a loose key is destroyed; until then it is merely inactive,
    // which is why the second GrabIt above can still reach the script.
    Run(1.2);
    EXPECT_EQ(static_cast<bool>(object), GetParam().levelItem) << "a level item stays (hidden); others go";
}

INSTANTIATE_TEST_SUITE_P(Kinds, KeyPickup,
                         ::testing::Values(KeyCase{"LevelItem", true}, KeyCase{"Loose", false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(KeysAndDoors, KeysRoundTripThroughTheStoreAndOpenTheirDoor) {
    Key("A", 7, false)->GrabIt();
    Key("B", 9, false)->GrabIt();
    EXPECT_EQ(engine::PlayerPrefs::GetString("Keys"), "7_9");
    // Empties just the list in memory. The stored "7_9" stays, so LoadGrabbedKey has to split that
    // string to bring back 7 and 9 in pickup order.
    hero().Keys_Grabbed.clear();  // as a new scene starts
    hero().LoadGrabbedKey();
    EXPECT_EQ(hero().Keys_Grabbed, (std::vector<int>{7, 9}));

    // Needs key 9, the second in the list, so a lookup that stopped at the first key would leave
    // the door locked.
    DoorScript* door = Door(9, true);
    Run(1.5);
    door->TryToOpen();
    EXPECT_FALSE(door->isLocked);
    EXPECT_FALSE(door->isOpened) << "the unlock comes first";
    // The two runs bracket the delay: at 0.45 s the door must still be shut, at 0.55 s it must be
    // open, with its 0.3 s clip still playing.
    Run(0.45);
    EXPECT_FALSE(door->isOpened);
    Run(0.1);
    EXPECT_TRUE(door->isOpened) << "half a second after the unlock, within the one-second guard";
    EXPECT_TRUE(Playing(*door, "Open_Door_Garage"));
    ASSERT_FALSE(rig.objectives->reports().empty());
    EXPECT_EQ(rig.objectives->reports().back().objectName, "Door");

    // Outlasts the one-second guard, so this attempt is accepted and toggles the open door shut.
    Run(1.1);
    door->TryToOpen();
    EXPECT_FALSE(door->isOpened);
    EXPECT_TRUE(Playing(*door, "Close_Door_Garage"));
}

TEST_F(KeysAndDoors, ALockedDoorWithoutItsKeyRattlesAtMostOnceASecond) {
    DoorScript* door = Door(9, true);
    Run(1.5);
    int tries = 0;
    // LastTimeTry moves when an attempt gets past the guard, so a changed value marks an accepted
    // try and an unchanged one a press that was ignored.
    float last = door->LastTimeTry;
    // Press 0 is accepted at once and the next about a second later, at press 16 or 17; the last
    // press comes at 19/16 = 1.19 s, too early for a third. Hence two tries.
    for (int i = 0; i < 20; ++i) {  // a press every 1/16 s for 1.25 s
        door->TryToOpen();
        if (door->LastTimeTry != last) {
            ++tries;
            last = door->LastTimeTry;
            EXPECT_TRUE(Playing(*door, "TryToOpen_Garage"));
        }
        gw.world.Step(4);
    }
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(door->isLocked);
    EXPECT_FALSE(door->isOpened);
    EXPECT_TRUE(rig.objectives->reports().empty());
}

}  // namespace
}  // namespace ruzo::test
