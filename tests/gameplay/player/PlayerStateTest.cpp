// HeroController: stored keys and location, the character selection, vehicles taking the player and giving
// it back, and routines cut short when the player object is switched off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/core/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "frontend/PlayerSave.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/CarPlayerInput.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "platform/car_physics/VehicleController.h"

namespace ruzo::test {
namespace {

using engine::PlayerPrefs;
using engine::Vector3;
using MetroSandbox::HeroController;
using MetroSandbox::ItemType;

// These tests cover what the player keeps in the preference store and how it is handed to vehicles
// and back. The parsers are checked first on plain strings, without a world. The remaining tests
// build the full rig, call the hero and then look at the parts it has to keep in step: capsule,
// motor, body, camera and HUD. The preference store is shared state, so a stored selection has to
// be written before the player is built. For vehicles, the interacted item and its type are set
// before the hero is told to get on.
struct KeysCase {
    const char* text;
    std::vector<int> keys;
    // Pieces that hold text but are not a whole int. Empty pieces between or after separators are
    // dropped without being counted.
    int skipped;
};

class KeysParsing : public ::testing::TestWithParam<KeysCase> {};

TEST_P(KeysParsing, StoredKeysAreReadWithoutThrowing) {
    const KeysCase& c = GetParam();
    // Starts at a value no row expects, so the parser has to write the count even when it is zero.
    int skipped = -1;
    EXPECT_EQ(HeroController::ParseKeys(c.text, &skipped), c.keys);
    EXPECT_EQ(skipped, c.skipped);
}

// A piece is taken whole or not at all: "4 " and "1.5" are skipped, not read as 4 and 1. A minus
// sign is accepted but a plus sign is not, and 99999999999 is skipped because it does not fit a
// 32-bit int. Good pieces after a bad one are still kept.
INSTANTIATE_TEST_SUITE_P(Texts, KeysParsing,
                         ::testing::Values(KeysCase{"", {}, 0}, KeysCase{"7", {7}, 0},
                                           KeysCase{"3_9_12", {3, 9, 12}, 0}, KeysCase{"3__9_", {3, 9}, 0},
                                           KeysCase{"_", {}, 0}, KeysCase{"-4_5", {-4, 5}, 0},
                                           KeysCase{"x_4", {4}, 1}, KeysCase{"4 _5", {5}, 1},
                                           KeysCase{"1.5_2", {2}, 1}, KeysCase{"99999999999_1", {1}, 1},
                                           KeysCase{"+3", {}, 1}));

// The expected vector is compared only for rows that parse; rows that fail leave it empty.
struct LocationCase {
    const char* text;
    bool ok;
    Vector3 expected;
};

class LocationParsing : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationParsing, ALocationIsExactlyThreeFiniteNumbers) {
    const LocationCase& c = GetParam();
    Vector3 out(-1, -1, -1);
    EXPECT_EQ(HeroController::ParseLocation(c.text, out), c.ok) << c.text;
    if (c.ok) {
        // The comparison is exact, so the parsed number must be the same float as the literal in
        // the row.
        EXPECT_EQ(out.x, c.expected.x);
        EXPECT_EQ(out.y, c.expected.y);
        EXPECT_EQ(out.z, c.expected.z);
    }
}

// Unlike the keys, an empty piece makes the whole location invalid, as in "1__2_3" and "1_2_". The
// value 1e40 is a valid number but exceeds the float range of about 3.4e38, so it counts as not
// finite. A decimal comma and a leading space are refused too.
INSTANTIATE_TEST_SUITE_P(
    Texts, LocationParsing,
    ::testing::Values(LocationCase{"1.5_2_-3.25", true, {1.5f, 2.0f, -3.25f}},
                      LocationCase{"0_0_0", true, {0, 0, 0}},
                      LocationCase{"1e2_-1e-2_7", true, {100.0f, -0.01f, 7.0f}}, LocationCase{"", false, {}},
                      LocationCase{"1_2", false, {}}, LocationCase{"1_2_3_4", false, {}},
                      LocationCase{"1__2_3", false, {}}, LocationCase{"1_2_", false, {}},
                      LocationCase{"nan_0_0", false, {}}, LocationCase{"0_inf_0", false, {}},
                      LocationCase{"0_0_1e40", false, {}}, LocationCase{"a_b_c", false, {}},
                      LocationCase{"1,5_2_3", false, {}}, LocationCase{" 1_2_3", false, {}}));

// The save keys are indexed by weapon slot and must match the type names entry by entry.
// Reordering or renaming on one side only would make ownership be looked up under another weapon's
// key.
TEST(PlayerSaveKeys, WeaponOwnershipIsStoredUnderTheWeaponNames) {
    for (MetroSandbox::WeaponType t : MetroSandbox::kAllWeapons)
        EXPECT_EQ(PlayerSave::kWeaponKeys[static_cast<std::size_t>(MetroSandbox::WeaponSlot(t))],
                  MetroSandbox::WeaponTypeName(t));
}

TEST_F(PlayerTest, KeysRoundTripThroughThePreferenceStore) {
    hero().Grab_Key(3);
    hero().Grab_Key(9);
    // Grabbing a key that is already held must not store it twice, which is why the text below is
    // "3_9".
    hero().Grab_Key(3);
    EXPECT_EQ(PlayerPrefs::GetString("Keys", ""), "3_9");
    // The list is emptied first, so what it holds after loading can only have come from the store.
    hero().Keys_Grabbed.clear();
    hero().LoadGrabbedKey();
    EXPECT_EQ(hero().Keys_Grabbed, (std::vector<int>{3, 9}));

    // The unreadable "x" is skipped and logged, while the empty pieces at the end are simply
    // dropped. Both good keys survive.
    PlayerPrefs::SetString("Keys", "3_x_9__");
    hero().Keys_Grabbed.clear();
    hero().LoadGrabbedKey();
    EXPECT_EQ(hero().Keys_Grabbed, (std::vector<int>{3, 9}));
    EXPECT_TRUE(gw.world.log().Contains("unreadable piece(s) of the stored \"Keys\""));
}

TEST_F(PlayerTest, TheSavedLocationRoundTripsAndABadOneLeavesThePlayerWhereItIs) {
    const Vector3 saved(5.25f, 0.0f, -7.5f);
    player().SetPosition(saved);
    // The capsule gets half a second to settle on the ground. Later checks use this settled
    // position, since it may differ slightly from the one that was set.
    Run(0.5);
    const Vector3 standing = player().position();
    hero().SaveTheLocation();
    EXPECT_EQ(PlayerPrefs::GetString("LastLocation", ""), HeroController::FormatLocation(standing));
    player().SetPosition({0, 0, 0});
    Run(0.2);
    hero().LoadPlayerPosition();
    // x and z must match exactly, so formatting and parsing may not lose any float digits.
    EXPECT_EQ(player().position().x, standing.x);
    EXPECT_EQ(player().position().z, standing.z);
    // Loading must end with both the capsule and the motor switched on, or the player could not
    // move afterwards. The frames that follow show that the capsule does not pull the player back
    // to where it stood before.
    EXPECT_TRUE(hero().characterController->enabled());
    EXPECT_TRUE(motor().enabled());
    Run(0.2);
    EXPECT_NEAR((player().position() - standing).magnitude(), 0.0f, 0.01f)
        << "the capsule keeps the new place";

    // The rows fail for different reasons: too few numbers, not a number, beyond the float range,
    // and plain text. None of them may move the player.
    for (const char* bad : {"1_2", "nan_0_0", "1e39_0_0", "garbage"}) {
        PlayerPrefs::SetString("LastLocation", bad);
        hero().LoadPlayerPosition();
        EXPECT_NEAR((player().position() - standing).magnitude(), 0.0f, 0.01f) << bad;
    }
    EXPECT_TRUE(gw.world.log().Contains("LastLocation"));
}

MetroSandbox::PlayerRigOptions ThreeCharacters() {
    MetroSandbox::PlayerRigOptions o;
    o.roster = MetroSandbox::CharacterRoster::Load();
    return o;
}

class StoredSelection : public ::testing::TestWithParam<int> {};

// The world is built here and not by the fixture, because each value must be in the store before
// the player is created.
TEST_P(StoredSelection, ASelectionOutsideTheRosterFallsBackToTheFirstCharacter) {
    GameplayWorld gw(1.0 / 64.0);
    gw.Ground();
    PlayerPrefs::SetInt("SelectedCharacter", GetParam());
    MetroSandbox::PlayerRigOptions options;
    options.roster = MetroSandbox::CharacterRoster::Load();
    ASSERT_EQ(options.roster.characters.size(), 3u);
    MetroSandbox::PlayerRig rig = gw.BuildPlayer(options);
    gw.world.Step(2);
    HeroController& hero = *rig.hero;
    EXPECT_EQ(hero.bodyVisual.get(), hero.Characters[0].Player.get());
    EXPECT_TRUE(hero.Characters[0].Player->activeSelf());
    EXPECT_FALSE(hero.Characters[1].Player->activeSelf());
    // The default of -99 tells a stored 0 apart from a missing entry, so the fallback has to be
    // written back and not just used.
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter", -99), 0) << "the bad value is not kept";
    EXPECT_EQ(rig.camera->distance, hero.Characters[0].CameraDistance);
    EXPECT_TRUE(gw.world.log().Contains("is not among the 3 characters"));
}

// 3 is the first index past the three characters, 7 and 1 << 30 lie further out, and -1 is below
// the range.
INSTANTIATE_TEST_SUITE_P(Values, StoredSelection, ::testing::Values(3, 7, -1, 1 << 30));

// Starts as character 1 of the loaded roster, so the tests can switch both up and down from it.
class Selection : public PlayerTest {
protected:
    Selection() : PlayerTest(ThreeCharacters(), 1) {}
};

TEST_F(Selection, SwitchingCharactersSwapsBodiesFeetAndRefusesUnknownOnes) {
    ASSERT_EQ(hero().bodyVisual.get(), hero().Characters[1].Player.get());
    hero().SelectCharacterIndex(2);  // the four-legged one
    EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter", 0), 2);
    EXPECT_TRUE(hero().Characters[2].Player->activeSelf());
    EXPECT_FALSE(hero().Characters[1].Player->activeSelf());
    // The motor takes its foot points from the selected character. They have to change with the
    // body, or they would still refer to the one just switched off.
    EXPECT_EQ(motor().extraleftFootpart.get(), hero().Characters[2].ExtraLeftFootPoint.get());
    hero().SelectCharacterIndex(0);  // two legs: the extra feet are cleared
    EXPECT_EQ(motor().extraleftFootpart.get(), nullptr);
    EXPECT_EQ(motor().leftFootpart.get(), hero().Characters[0].LeftFootPoint.get());

    // 3 is one past the last index. A refused index must leave both the stored selection and the
    // visible body as they were.
    for (int bad : {3, -1}) {
        hero().SelectCharacterIndex(bad);
        EXPECT_EQ(PlayerPrefs::GetInt("SelectedCharacter", 0), 0) << bad;
        EXPECT_TRUE(hero().Characters[0].Player->activeSelf()) << bad;
    }
}

TEST_F(Selection, MeatGrowsTheDinosaurAndPullsTheCameraBack) {
    const MetroSandbox::Characters& c = hero().Characters[1];
    const float start = hero().bodyVisual->transform().localScale().x;
    ASSERT_FLOAT_EQ(start, c.defaultscale);
    hero().IncreaseScaleByMeat();
    // Growth runs over several frames with isScaling set meanwhile; four seconds are enough for it
    // to finish.
    Run(4.0);
    EXPECT_FALSE(hero().isScaling);
    const float grown = start + c.scaleIncreasePerMeat;
    EXPECT_FLOAT_EQ(hero().bodyVisual->transform().localScale().x, grown);
    // The camera distance follows the size linearly between the default and the largest scale. A
    // body halfway between the two scales, t = 0.5, gets the distance halfway between the nearest
    // and farthest settings.
    const float t = (grown - c.defaultscale) / (c.maxScale - c.defaultscale);
    EXPECT_NEAR(rig.camera->distance, c.minCameraDistance + t * (c.maxCameraDistance - c.minCameraDistance),
                1e-4f);
    // Switching away and back restores this character's own size.
    hero().SaveScaleAndCamera();
    hero().SelectCharacterIndex(0);
    hero().SelectCharacterIndex(1);
    // Character 0 was active in between, so this size must come from what was saved for character
    // 1.
    EXPECT_FLOAT_EQ(hero().bodyVisual->transform().localScale().x, grown);
}

// A vehicle of each kind that takes the player by parenting.
struct RideCase {
    ItemType type;
    // Passed to both getting on and getting off. When set, the rider's body stays visible on the
    // vehicle.
    bool isMotor;
    float cameraDistance;
};

class Riding : public PlayerTest, public ::testing::WithParamInterface<RideCase> {};

TEST_P(Riding, GettingOnParentsThePlayerAndGettingOffPutsItAtTheWorldPoint) {
    const RideCase c = GetParam();
    engine::GameObject* vehicle =
        gw.Box("Vehicle", player().position() + Vector3(0, 1, 0), {3, 2, 3}, "Boat", true);
    vehicle->transform().SetPosition({1.0f, 0.5f, 2.0f});
    engine::GameObject* out = gw.world.Create("GetOut");
    // The exit point is a child of the vehicle and moves with it. With the vehicle unturned at (1,
    // 0.5, 2) the point is (4, 0.5, 2), and the player ends at (4, 0, 2).
    out->transform().SetParent(&vehicle->transform(), false);
    out->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    gw.world.Step(2);
    hero().InteractedItem = vehicle;
    hero().InteractedItemType = c.type;

    hero().GetOnVehicle(&vehicle->transform(), c.isMotor);
    EXPECT_EQ(player().parent(), &vehicle->transform());
    EXPECT_EQ(player().localPosition(), Vector3::zero());
    // The capsule and the motor are off during the ride, so the player's place comes from its
    // parent alone.
    EXPECT_FALSE(hero().characterController->enabled());
    EXPECT_FALSE(motor().enabled());
    EXPECT_EQ(hero().bodyVisual->activeSelf(), c.isMotor);
    EXPECT_EQ(rig.camera->viewTarget.get(), &vehicle->transform());
    EXPECT_EQ(rig.camera->height, 1.75f);
    EXPECT_EQ(rig.camera->distance, c.cameraDistance);
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), vehicle);
    gw.world.Step(3);
    EXPECT_EQ(hero().InteractedItem.get(), vehicle) << "riding keeps naming the vehicle";

    hero().GetOutVehicle(&out->transform(), c.isMotor);
    EXPECT_EQ(player().parent(), nullptr);
    // At the point, standing on the ground below it.
    const Vector3 point = out->transform().position();
    // x and z come from the exit point, but y is the ground below it, so the player does not start
    // with a drop. The check runs before another frame, so getting off has to find the ground
    // itself.
    EXPECT_EQ(player().position(), Vector3(point.x, 0.0f, point.z));
    EXPECT_TRUE(hero().characterController->enabled());
    EXPECT_TRUE(motor().enabled());
    EXPECT_TRUE(hero().bodyVisual->activeSelf());
    EXPECT_EQ(rig.camera->viewTarget.get(), hero().playerCameraRoot.get());
    EXPECT_EQ(rig.camera->distance, hero().Characters[0].CameraDistance);
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), &player().gameObject());
}

// The last row repeats the boat with the flag set. Body visibility and the camera distance of 8
// instead of 18 therefore depend on the flag, not on the item type.
INSTANTIATE_TEST_SUITE_P(Kinds, Riding,
                         ::testing::Values(RideCase{ItemType::Boat, false, 18.0f},
                                           RideCase{ItemType::Helicopter, false, 18.0f},
                                           RideCase{ItemType::Airplane, false, 18.0f},
                                           RideCase{ItemType::Boat, true, 8.0f}));

TEST_F(PlayerTest, GettingOnAVehicleThatWasNeverMadeLeavesThePlayerOnFoot) {
    engine::GameObject* car = gw.world.Create("ParkedCar");
    car->AddComponent<MetroSandbox::CarInteraction>();  // no drivable car spawned
    engine::GameObject* bike = gw.world.Create("ParkedBike");
    bike->AddComponent<MetroSandbox::InteractionObject>();
    player().SetPosition({4.0f, 0.0f, 6.0f});
    Run(0.3);
    const Vector3 standing = player().position();
    struct Case {
        engine::GameObject* item;
        ItemType type;
    };
    // The first two items have an interaction component but no spawned vehicle, the third is of a
    // type that cannot be ridden, and the last has no item at all.
    for (const Case c : {Case{car, ItemType::Car}, Case{bike, ItemType::Bike}, Case{car, ItemType::Key},
                         Case{nullptr, ItemType::Boat}}) {
        hero().InteractedItem = c.item;
        hero().InteractedItemType = c.type;
        hero().GetOnVehicle(c.item ? &c.item->transform() : nullptr, true);
        // No frame runs between the call and this check, so even a tiny move by the call itself
        // would show.
        EXPECT_EQ(player().position(), standing) << MetroSandbox::ItemTypeName(c.type);
        EXPECT_TRUE(hero().characterController->enabled());
        EXPECT_TRUE(motor().enabled());
        EXPECT_TRUE(player().gameObject().activeSelf());
    }
    EXPECT_TRUE(gw.world.log().Contains("staying on foot"));
}

TEST_F(PlayerTest, ACarTakesThePlayerAndItsExitGivesItBack) {
    engine::GameObject* parked = gw.Box("ParkedCar", {6.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 4.0f}, "Car", true);
    auto* interaction = parked->AddComponent<MetroSandbox::CarInteraction>();
    // The lambda builds the drivable car on an empty root when the prefab is instantiated. The
    // parked car is a separate object that is hidden during the drive.
    interaction->Car = engine::Prefab("Car", [](engine::GameObject& root) {
        root.AddComponent<CarPhysics::VehicleController>();
        root.AddComponent<MetroSandbox::CarPlayerInput>();
        root.AddComponent<MetroSandbox::CarComponents>();
    });
    rig.hud->CarCamera = gw.world.Create("CarCamera");  // the car-physics package's camera
    gw.world.Step(2);
    hero().InteractedItem = parked;
    hero().InteractedItemType = ItemType::Car;
    interaction->GetOn();
    // An engine reference turns false once its object is destroyed, which the check near the end
    // relies on. A raw pointer could not show that.
    engine::Ref<engine::GameObject> car = interaction->InstCar;
    ASSERT_TRUE(car);
    // Unlike the vehicles that parent the player, a car switches the whole player object off.
    EXPECT_FALSE(player().gameObject().activeSelf());
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_TRUE(rig.hud->CarControls->activeSelf());
    EXPECT_FALSE(rig.hud->TPSCamera->activeSelf());
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), car.get());
    EXPECT_EQ(rig.map->Actor.get(), &car->transform());
    Run(0.5);

    car->GetComponent<MetroSandbox::CarComponents>()->LeaveCar();
    gw.world.Step();
    EXPECT_TRUE(player().gameObject().activeSelf());
    EXPECT_TRUE(hero().characterController->enabled());
    EXPECT_TRUE(motor().enabled());
    EXPECT_TRUE(rig.hud->TPSCamera->activeSelf());
    EXPECT_FALSE(rig.hud->CarControls->activeSelf());
    // The player is back one frame after leaving, but the swap from the drivable car to the parked
    // one may take longer, so it is checked only after this wait.
    Run(0.6);
    EXPECT_TRUE(parked->activeSelf()) << "the parked car is back";
    EXPECT_FALSE(car) << "the drivable car is gone";
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), &player().gameObject());
    EXPECT_EQ(motor().MoveSpeed, hero().Speed);
}

// Switching the player object off (getting into a car or onto a bike) stops its routines.
class CutShort : public PlayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CutShort, RoutinesCutShortNeverLeaveThePlayerFrozen) {
    const bool swing = GetParam();
    if (swing)
        hero().HitwithBaseballBat();
    else
        hero().GetDamagePlayer(10);
    gw.world.Step();
    // Confirms that the routine is really under way, since otherwise cutting it short would prove
    // nothing.
    ASSERT_TRUE(swing ? hero().isHitting : hero().gettingHit);
    player().gameObject().SetActive(false);
    // No frame runs after the switch-off, so the flags must be cleared by the deactivation itself.
    // The stopped routine never reaches its own end to do it.
    EXPECT_FALSE(hero().isHitting);
    EXPECT_FALSE(hero().gettingHit);
    Run(3.0);
    player().gameObject().SetActive(true);
    gw.world.Step(2);
    // Both speeds must be back at the hero's own values, even though the routine was stopped
    // before it could finish.
    EXPECT_EQ(motor().MoveSpeed, hero().Speed);
    EXPECT_EQ(motor().SprintSpeed, hero().SprintSpeed);
    hero().HitwithBaseballBat();
    EXPECT_TRUE(hero().isHitting) << "a new swing starts";
    Run(0.6);
    EXPECT_FALSE(hero().isHitting);
}

// The generator gives the two runs readable names in place of the default index.
INSTANTIATE_TEST_SUITE_P(Routines, CutShort, ::testing::Values(true, false),
                         [](const auto& tp) { return tp.param ? "swing" : "hitStun"; });

}  // namespace
}  // namespace ruzo::test
