// Boats and water: a boat floats 0.75 m under the surface parked and driven, turns only while moving and
// gives the player back swimming when left away from the quay; the water swallows the vehicle in use with
// the player taken out (swimming), and only that one: a traffic car, an empty aircraft or something the
// player stands beside take nobody out and leave the player's own things alone. A car that sinks while its
// exit runs still hands everything back and is destroyed.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/core/Prefab.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/vehicles/AirFixture.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/RideJournal.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using MetroSandbox::ItemType;

// Builds the pool before each test starts, so a boat placed at kPoolX finds water under it.
class Boats : public AirTest {
protected:
    Boats() { Pool(); }
    // World height of a floating boat. The surface lies at y = 0, so the float depth is simply
    // negated: 0.75 m gives y = -0.75.
    static constexpr float kFloat = -MetroSandbox::BoatController::kFloatDepth;
};

TEST_F(Boats, AParkedBoatFloatsAtItsDepthAndComesBackUpWhenPushedUnder) {
    MetroSandbox::BoatController* boat = Boat({kPoolX, 0.0f, 0.0f});
    // Ten seconds are long enough for a slow sink or a growing bob to show up in the height check.
    Run(10.0);
    const engine::Rigidbody& body = *boat->rb;
    ASSERT_NE(boat->waterInTouch.get(), nullptr);
    EXPECT_NEAR(body.position().y, kFloat, 0.01f) << "at rest";
    // Height alone could look right while gravity keeps adding downward speed to a body that is
    // held in place, so the vertical speed is bounded too.
    EXPECT_GT(body.velocity().y, -0.25f) << "not sinking ever faster under the floor";
    // At y = -3 the boat is 2.25 m below its depth. It has 0.1 s to be back within 1 cm, so a
    // gentle rise would not pass.
    boat->transform().SetPosition({kPoolX, -3.0f, 0.0f});
    Run(0.1);
    EXPECT_NEAR(body.position().y, kFloat, 0.01f) << "pushed under, it stops at its depth";
}

TEST_F(Boats, ADrivenBoatKeepsItsDepthTurnsOnlyWhileMovingAndLeftOffshoreTheDriverSwims) {
    MetroSandbox::BoatController* boat = Boat({kPoolX, 0.0f, -20.0f});
    Run(1.0);
    Board(*boat, ItemType::Boat);
    ASSERT_TRUE(boat->isInUse);
    const engine::Rigidbody& body = *boat->rb;
    // Taken before any steering, because both turn checks below measure from this one heading.
    const float heading = boat->transform().eulerAngles().y;

    gw.device.Press(engine::KeyCode::D);  // steering without speed: no turn
    Run(2.0);
    // DeltaAngle takes the short way round: a heading that slips from 0 to 359.8 counts as -0.2
    // degrees, not 359.8.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(heading, boat->transform().eulerAngles().y), 0.0f, 0.5f);

    gw.device.Release(engine::KeyCode::D);
    // W stays down from here through the turn, so the boat still has speed when D is pressed
    // again.
    gw.device.Press(engine::KeyCode::W);
    Run(1.5);
    EXPECT_GT(body.velocity().z, 10.0f) << "pushed along the bow";
    EXPECT_NEAR(body.position().y, kFloat, 0.02f) << "afloat in motion";
    EXPECT_FLOAT_EQ(body.drag(), boat->drag);
    gw.device.Press(engine::KeyCode::D);
    Run(1.0);
    EXPECT_GT(engine::Mathf::DeltaAngle(heading, boat->transform().eulerAngles().y), 30.0f) << "turns right";
    gw.device.Release(engine::KeyCode::D);
    gw.device.Release(engine::KeyCode::W);
    // No frame has run since the keys were released, so this is the depth of the boat while
    // turning at speed, not after it has settled.
    EXPECT_NEAR(body.position().y, kFloat, 0.02f);

    // Out in the middle of the pool: the player lands in the water and swims.
    gw.device.Tap(rig.manager->Keycode_Interact);
    Run(1.0);
    EXPECT_FALSE(boat->isInUse);
    EXPECT_EQ(player().parent(), nullptr);
    EXPECT_TRUE(motor().isSwimming);
}

// What the water does with what falls in.
enum class Sinking {
    CarInUse,
    // The exit has been started but has not finished when the car reaches the water; the player
    // still counts as taken out of it.
    CarLeaving,
    TrafficCar,
    CarBesideThePlayer,
    EmptyAirplane,
    FlownHelicopter,
    RiddenBike
};

// One row of the table. Both flags are false in the rows where the sinking vehicle is the player's
// own, since the player is then already aboard it.
struct WaterCase {
    const char* name;
    Sinking what;
    bool playerDriving;    // the player drives a car on land while it happens
    bool playerBesideKey;  // the player stands beside a key while it happens
};

// GoogleTest finds this by argument lookup and prints the row's name in place of the struct's raw
// bytes.
void PrintTo(const WaterCase& c, std::ostream* os) {
    *os << c.name;
}

class WaterEjection : public AirTest, public ::testing::WithParamInterface<WaterCase> {
protected:
    WaterEjection() { water = Pool(); }

    // Gets into the parked car `parked` and returns the drivable copy.
    GameObject* Drive(MetroSandbox::CarInteraction& parked) {
        // The hero's interaction target is set by hand, so the parked car can be boarded from any
        // distance. The 0.2 s let the boarding finish; a null result means no drivable copy was
        // made, and callers assert on that.
        hero().InteractedItem = &parked.gameObject();
        hero().InteractedItemType = ItemType::Car;
        parked.GetOn();
        Run(0.2);
        return parked.InstCar.get();
    }
    // A car nobody drives: a body tagged "Car".
    GameObject* LooseCar(const Vector3& at) {
        GameObject* car = gw.world.Create("TrafficCar");
        car->tag = "Car";
        car->transform().SetPosition(at);
        car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 1.4f, 4.2f});
        car->AddComponent<engine::Rigidbody>()->SetMass(1200.0f);
        return car;
    }
    // Teleports the vehicle to 0.6 m below the surface, so it is in the water from the next frame
    // without having to fall.
    static void IntoThePool(GameObject& vehicle) { vehicle.transform().SetPosition({kPoolX, -0.6f, 0.0f}); }

    MetroSandbox::WaterEffect* water = nullptr;
};

TEST_P(WaterEjection, TakesThePlayerOutOnlyOfTheVehicleInUse) {
    const WaterCase& c = GetParam();
    MetroSandbox::CarInteraction* ownParked = ParkedCar("OwnParkedCar", {0.0f, 0.0f, 30.0f}, false);
    GameObject* key = gw.Box("Key", {5.0f, 1.0f, 0.0f}, {1, 1, 1}, "Item", true);
    GameObject* ownCar = c.playerDriving ? Drive(*ownParked) : nullptr;
    if (c.playerDriving) {
        ASSERT_NE(ownCar, nullptr);
    }

    GameObject* sinking = nullptr;
    // Filled for the two car cases, which have a parked original. For the helicopter and the bike
    // it stays empty, and the checks on it accept that.
    engine::Ref<GameObject> sunkOriginal;
    switch (c.what) {
        case Sinking::CarInUse:
        case Sinking::CarLeaving: {
            MetroSandbox::CarInteraction* parked = ParkedCar("ParkedCar", {20.0f, 0.0f, -30.0f}, false);
            sinking = Drive(*parked);
            ASSERT_NE(sinking, nullptr);
            sunkOriginal = &parked->gameObject();
            if (c.what == Sinking::CarLeaving) {
                // Of the half second, 0.1 s passes here and another 0.1 s after the drop, so at
                // the first checks the exit is only 0.2 s in and still pending.
                rig.hud->VehicleCarOut();  // the exit's half second has begun
                Run(0.1);
            }
            break;
        }
        case Sinking::TrafficCar:
            sinking = LooseCar({60.0f, 0.0f, 0.0f});
            break;
        case Sinking::CarBesideThePlayer:
            sinking = LooseCar({60.0f, 0.0f, 0.0f});
            hero().InteractedItem = sinking;
            hero().InteractedItemType = ItemType::Car;
            break;
        case Sinking::EmptyAirplane:
            sinking = &Airplane({60.0f, 0.0f, 0.0f})->gameObject();
            break;
        case Sinking::RiddenBike: {
            // Unlike the cars, the bike is boarded the way a player does it: it stands 1.2 m away,
            // half a second lets the hero pick it as target, and E mounts it.
            MetroSandbox::BikeController* bike = SimpleBike("SimpleBike", {1.2f, 0.0f, 0.0f});
            Run(0.5);
            ASSERT_EQ(hero().InteractedItem.get(), &bike->gameObject());
            gw.device.Tap(engine::KeyCode::E);
            Run(0.3);
            ASSERT_TRUE(bike->isPlayerDriving);
            sinking = &bike->gameObject();
            break;
        }
        case Sinking::FlownHelicopter: {
            MetroSandbox::HelicopterController* heli = Helicopter({60.0f, 0.0f, 0.0f});
            Run(0.3);
            Board(*heli, ItemType::Helicopter);
            ASSERT_TRUE(Aboard(heli->gameObject()));
            sinking = &heli->gameObject();
            break;
        }
    }
    // Set after the switch, so that no step of the setup can replace the key as the hero's target.
    if (c.playerBesideKey) {
        hero().InteractedItem = key;
        hero().InteractedItemType = ItemType::Key;
    }
    // The water may destroy the vehicle, which would leave the raw pointer dangling. The Ref reads
    // null once its object is gone, so it can be checked afterwards.
    const engine::Ref<GameObject> sunk(sinking);
    const Vector3 playerBefore = player().position();
    // The four cases in which the player must come out. The expected journal entry and the whole
    // branch of checks below follow from this flag.
    const bool inUse = c.what == Sinking::CarInUse || c.what == Sinking::CarLeaving ||
                       c.what == Sinking::FlownHelicopter || c.what == Sinking::RiddenBike;

    IntoThePool(*sinking);
    Run(0.1);  // well within the car exit's half second

    EXPECT_TRUE(sunk.get() == nullptr || !sunk->activeSelf()) << "swallowed";
    const auto journal = MetroSandbox::RideJournal::ToJson();
    // One vehicle gives one entry, even though several frames pass in the water. It is an ASSERT
    // because the next line reads entry 0.
    ASSERT_EQ(journal["water"].size(), 1u);
    EXPECT_EQ(journal["water"][0]["playerTakenOut"].get<bool>(), inUse);

    MetroSandbox::GameCanvas_Controller& hud = *rig.hud;
    if (inUse) {
        EXPECT_TRUE(player().gameObject().activeInHierarchy()) << "given back";
        EXPECT_EQ(player().parent(), nullptr);
        EXPECT_EQ(hud.CurrentPlayer.get(), &player().gameObject()) << "at once, not after the exit's wait";
        EXPECT_EQ(rig.map->Actor.get(), &player());
        EXPECT_EQ(rig.objectives->pathdraw->startPoint.get(), &player());
        EXPECT_TRUE(sunkOriginal.get() == nullptr || !sunkOriginal->activeSelf())
            << "the parked car it came from is lost with it";
        // Runs past the half second of an exit that was under way, so anything its remaining steps
        // do has happened before the next checks.
        Run(1.0);
        // Out of a car already leaving, the player stands where the exit put them, on land.
        const bool inTheWater = c.what != Sinking::CarLeaving;
        EXPECT_EQ(motor().isSwimming, inTheWater) << "given back in the water";
        // Read afresh: the copy above was taken 0.1 s after the drop, before the swimming state
        // was due.
        EXPECT_EQ(MetroSandbox::RideJournal::ToJson()["water"][0]["playerSwimming"].get<bool>(), inTheWater);
        Run(1.0);
        EXPECT_TRUE(sunkOriginal.get() == nullptr || !sunkOriginal->activeSelf()) << "and it stays lost";
        // Cars are driven as a copy, and that copy must be destroyed. For the helicopter and the
        // bike being switched off is enough.
        if (c.what == Sinking::CarInUse || c.what == Sinking::CarLeaving) {
            EXPECT_EQ(sunk.get(), nullptr) << "the drivable car is destroyed";
        }
    } else {
        EXPECT_EQ(player().position(), playerBefore) << "nobody is moved";
        EXPECT_FALSE(motor().isSwimming);
    }
    if (c.playerDriving) {
        // While driving, the HUD's current player is the car itself and the player object is
        // switched off; a stray ejection would change both.
        EXPECT_EQ(hud.CurrentPlayer.get(), ownCar) << "the player's own car drives on";
        EXPECT_FALSE(player().gameObject().activeSelf());
        EXPECT_TRUE(ownCar->activeSelf());
        EXPECT_TRUE(engine::Object::IsAlive(&ownParked->gameObject()));
        EXPECT_EQ(hud.InteractedVehicle.get(), &ownParked->gameObject())
            << "its parked original is untouched";
    }
    if (c.playerBesideKey) {
        EXPECT_TRUE(key->activeSelf()) << "what the player stands beside stays";
        EXPECT_EQ(hero().InteractedItem.get(), key);
        EXPECT_EQ(hero().InteractedItemType, ItemType::Key);
    }
    // Target and type have to be cleared together, otherwise the hero would keep a car type with
    // no object behind it.
    if (c.what == Sinking::CarBesideThePlayer) {
        EXPECT_EQ(hero().InteractedItem.get(), nullptr) << "the car the player stood beside is gone";
        EXPECT_EQ(hero().InteractedItemType, ItemType::None);
    }
}

const WaterCase kWaterCases[] = {
    {"car in use", Sinking::CarInUse, false, false},
    {"car sinking during its exit", Sinking::CarLeaving, false, false},
    {"traffic car while the player drives", Sinking::TrafficCar, true, false},
    {"traffic car while the player stands beside a key", Sinking::TrafficCar, false, true},
    {"car the player stands beside", Sinking::CarBesideThePlayer, false, false},
    {"empty airplane while the player drives", Sinking::EmptyAirplane, true, false},
    {"flown helicopter", Sinking::FlownHelicopter, false, false},
    {"ridden bike", Sinking::RiddenBike, false, false},
};

// Without a name generator the tests are numbered /0 to /7 in table order; the row names hold
// spaces, which test names may not.
INSTANTIATE_TEST_SUITE_P(Cases, WaterEjection, ::testing::ValuesIn(kWaterCases));

}  // namespace
}  // namespace ruzo::test
