// Getting into a parked car and out of the car-physics car it turns into, as sequences: free, behind a
// rewarded video that completes or fails, a second car entered while the first still runs its exit, a car
// entered while the player drives another, and a car destroyed with the player inside. After every sequence
// the HUD, the map and the car in use agree with where the player is, and the player stands on free ground.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "VehicleFixture.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/vehicles/AICarTrigger.h"
#include "gameplay/vehicles/ExitSpot.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "traffic/CarAIController.h"
#include "traffic/StopScript.h"
#include "traffic/TrafficCarBuilder.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using MetroSandbox::CarComponents;
using MetroSandbox::CarInteraction;
using MetroSandbox::ItemType;

enum class Sequence {
    Free,
    VideoCompleted,
    VideoFailed,
    ReenterWithinExitWindow,
    EnterWhileDriving,
    Destroyed
};

struct SequenceCase {
    const char* name;
    Sequence sequence;
};
void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class CarEntry : public VehicleTest, public ::testing::WithParamInterface<SequenceCase> {
protected:
    // Gets into `parked` through the player's interact dispatch.
    void Enter(CarInteraction& parked) {
        Touch(parked.gameObject(), ItemType::Car);
        hero().CheckInteractionInputs();
    }
    GameObject* Driven() {
        CarComponents* car = CarComponents::Instance.get();
        return car && car->inUse() ? &car->gameObject() : nullptr;
    }
    void ExpectDriving(GameObject& car) {
        EXPECT_FALSE(player().gameObject().activeSelf());
        EXPECT_EQ(Driven(), &car);
        EXPECT_TRUE(rig.hud->CarControls->activeSelf());
        EXPECT_FALSE(rig.hud->HumanControls->activeSelf());
        EXPECT_TRUE(rig.hud->CarCamera->activeSelf());
        EXPECT_FALSE(rig.hud->TPSCamera->activeSelf());
        EXPECT_EQ(rig.hud->CurrentPlayer.get(), &car);
        EXPECT_EQ(rig.map->Actor.get(), &car.transform());
        EXPECT_EQ(rig.map->ActorCamera.get(), &rig.hud->CarCamera->transform());
    }
    // `settled`: the exit's half second is over, so the map and the objective path follow the player too.
    void ExpectOnFoot(bool settled = true) {
        EXPECT_TRUE(OnFoot());
        EXPECT_EQ(Driven(), nullptr);
        EXPECT_FALSE(rig.hud->CarControls->activeSelf());
        EXPECT_TRUE(rig.hud->HumanControls->activeSelf());
        EXPECT_FALSE(rig.hud->CarCamera->activeSelf());
        EXPECT_TRUE(rig.hud->TPSCamera->activeSelf());
        if (settled) {
            EXPECT_EQ(rig.hud->CurrentPlayer.get(), &player().gameObject());
            EXPECT_EQ(rig.map->Actor.get(), &player());
        }
        EXPECT_TRUE(MetroSandbox::ExitSpot::IsFree(player().position(), nullptr, &player().gameObject()))
            << "the player stands in something at " << player().position();
    }
};

TEST_P(CarEntry, TheHudAndTheCarInUseFollowThePlayer) {
    const SequenceCase c = GetParam();
    const bool video = c.sequence == Sequence::VideoCompleted || c.sequence == Sequence::VideoFailed;
    CarInteraction* first = ParkedCar("ParkedA", {2.0f, 0.0f, 0.0f}, video);
    CarInteraction* second = ParkedCar("ParkedB", {-6.0f, 0.0f, 0.0f}, false);
    Run(0.2);

    Enter(*first);
    if (video) {
        ASSERT_EQ(desk.requests.size(), 1u);
        EXPECT_EQ(desk.requests[0].subPlacement, "Get_On_Car");
        EXPECT_FALSE(first->InstCar) << "nothing before the video completes";
        if (c.sequence == Sequence::VideoFailed) {
            Run(1.0);  // the video never completes: still parked, and the next try asks again
            EXPECT_TRUE(first->isAd);
            EXPECT_TRUE(first->AdIcon->activeSelf());
            EXPECT_TRUE(first->gameObject().activeSelf());
            Enter(*first);
            EXPECT_EQ(desk.requests.size(), 2u);
            ExpectOnFoot();
            return;
        }
        desk.requests[0].completed();
        EXPECT_FALSE(first->isAd);
        EXPECT_FALSE(first->AdIcon->activeSelf());
    }
    engine::Ref<GameObject> carA = first->InstCar;
    ASSERT_TRUE(carA);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "the parked car hides while its copy is driven";
    ExpectDriving(*carA);
    Run(0.5);

    switch (c.sequence) {
        case Sequence::Free:
        case Sequence::VideoCompleted:
        case Sequence::VideoFailed: {
            PressInteract(0.2);
            ExpectOnFoot(false);
            EXPECT_FALSE(first->gameObject().activeSelf()) << "shown again only after half a second";
            Run(0.5);
            EXPECT_TRUE(first->gameObject().activeSelf());
            EXPECT_FALSE(carA) << "the drivable car is gone";
            ExpectOnFoot();
            break;
        }
        case Sequence::ReenterWithinExitWindow: {
            PressInteract(0.1);
            ASSERT_TRUE(carA) << "still running its exit";
            Enter(*second);
            engine::Ref<GameObject> carB = second->InstCar;
            ASSERT_TRUE(carB);
            Run(1.0);
            EXPECT_FALSE(carA);
            EXPECT_TRUE(first->gameObject().activeSelf());
            ExpectDriving(*carB);  // the first car's exit does not take the HUD back
            rig.hud->VehicleCarOut();
            Run(1.0);
            ExpectOnFoot();
            EXPECT_TRUE(second->gameObject().activeSelf());
            EXPECT_FALSE(carB);
            break;
        }
        case Sequence::EnterWhileDriving: {
            Enter(*second);
            second->GetOn();
            EXPECT_FALSE(second->InstCar);
            EXPECT_TRUE(second->gameObject().activeSelf());
            EXPECT_TRUE(gw.world.log().Contains("the player is in another vehicle"));
            ExpectDriving(*carA);
            rig.hud->VehicleCarOut();
            Run(1.0);
            ExpectOnFoot();
            break;
        }
        case Sequence::Destroyed: {
            engine::Object::Destroy(carA.get());
            gw.world.Step();
            ExpectOnFoot();
            EXPECT_TRUE(first->gameObject().activeSelf()) << "the parked car is back at once";
            Run(1.0);
            ExpectOnFoot();
            break;
        }
    }
    // The HUD's exit button with no car in use does nothing.
    const Vector3 standing = player().position();
    rig.hud->VehicleCarOut();
    Run(0.2);
    EXPECT_EQ(player().position(), standing);
}

INSTANTIATE_TEST_SUITE_P(Sequences, CarEntry,
                         ::testing::Values(SequenceCase{"Free", Sequence::Free},
                                           SequenceCase{"VideoCompleted", Sequence::VideoCompleted},
                                           SequenceCase{"VideoFailed", Sequence::VideoFailed},
                                           SequenceCase{"ReenterWithinExitWindow",
                                                        Sequence::ReenterWithinExitWindow},
                                           SequenceCase{"EnterWhileDriving", Sequence::EnterWhileDriving},
                                           SequenceCase{"DestroyedWhileDriven", Sequence::Destroyed}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A wall where the getting-out point lies: the player is put down on free ground beside the car instead.
TEST_F(VehicleTest, ABlockedExitPointPutsThePlayerOnFreeGround) {
    CarInteraction* parked = ParkedCar("Parked", {2.0f, 0.0f, 0.0f}, false);
    Run(0.2);
    Touch(parked->gameObject(), ItemType::Car);
    hero().CheckInteractionInputs();
    GameObject* car = parked->InstCar.get();
    ASSERT_NE(car, nullptr);
    Run(1.0);
    const Vector3 point = car->GetComponent<CarComponents>()->gettingOutPoint->position();
    GameObject* wall = gw.Box("Wall", {point.x - 0.3f, 1.5f, point.z}, {1.0f, 3.0f, 8.0f});
    gw.world.Step();
    PressInteract(1.0);
    EXPECT_TRUE(OnFoot());
    EXPECT_TRUE(MetroSandbox::ExitSpot::IsFree(player().position(), nullptr, &player().gameObject()));
    const engine::Bounds wallBox = wall->GetComponent<engine::BoxCollider>()->bounds();
    EXPECT_FALSE(wallBox.Contains(player().position() + Vector3(0.0f, 0.9f, 0.0f)));
    EXPECT_LT(Vector3::Distance(player().position(), point), 8.0f) << "beside the car, not far away";
}

// A traffic car pauses while the player stands beside it and lets the player in only then; after the ride
// it is shown again half a second into the exit, back at the pose it first drove from, driving again.
TEST_F(VehicleTest, ATrafficCarPausesForThePlayerAndDrivesOnAfterTheRide) {
    GameObject* trafficCar = engine::Instantiate(TrafficCarBuilder::Template(), {12.0f, 0.0f, 0.0f},
                                                 engine::Quaternion::Euler(0, 0, 0));
    auto* ai = trafficCar->GetComponent<CarAIController>();
    ai->isCarControlledByAI = false;  // stands still, so the test can walk up to it
    MetroSandbox::AICarTrigger* trigger =
        MetroSandbox::AICarTrigger::Equip(*trafficCar, DrivableCar(), {4.2f, 2.0f, 6.3f});
    CarInteraction* interaction = trigger->carInteraction.get();
    ASSERT_NE(interaction, nullptr);
    Run(0.5);
    const Vector3 start = trafficCar->transform().position();
    EXPECT_FALSE(ai->aiPausedByPlayer);
    interaction->GetOn();
    EXPECT_FALSE(interaction->InstCar) << "no way in from afar";

    player().SetPosition({10.4f, 0.0f, 0.0f});  // beside its left door
    Run(0.3);
    EXPECT_TRUE(ai->aiPausedByPlayer);
    EXPECT_TRUE(interaction->enabled());
    ASSERT_EQ(hero().InteractedItem.get(), &trigger->gameObject());
    ASSERT_EQ(hero().InteractedItemType, ItemType::Car);
    PressInteract(0.5);
    engine::Ref<GameObject> car = interaction->InstCar;
    ASSERT_TRUE(car);
    EXPECT_FALSE(trafficCar->activeSelf()) << "the traffic car hides while its copy is driven";
    EXPECT_EQ(rig.hud->InteractedVehicle.get(), trafficCar);

    car->transform().SetPosition({30.0f, 0.5f, 20.0f});  // driven somewhere else
    Run(0.5);
    PressInteract(0.2);
    EXPECT_TRUE(OnFoot());
    EXPECT_FALSE(trafficCar->activeSelf());
    Run(0.5);
    EXPECT_TRUE(trafficCar->activeSelf()) << "shown again half a second into the exit";
    EXPECT_FALSE(ai->aiPausedByPlayer);
    EXPECT_TRUE(ai->isCarControlledByAI);
    EXPECT_TRUE(ai->enabled());
    Run(0.5);
    EXPECT_LT(Vector3::Distance(trafficCar->transform().position(), start), 0.5f)
        << "back at the pose it first drove from";
}

// A player who goes from beside a traffic car without walking away (switched off on boarding something else)
// does not hold it up for ever: it drives on, and its way in closes.
TEST_F(VehicleTest, ATrafficCarDrivesOnWhenThePlayerBesideItIsSwitchedOff) {
    GameObject* trafficCar = engine::Instantiate(TrafficCarBuilder::Template(), {12.0f, 0.0f, 0.0f},
                                                 engine::Quaternion::Euler(0, 0, 0));
    auto* ai = trafficCar->GetComponent<CarAIController>();
    ai->isCarControlledByAI = false;
    MetroSandbox::AICarTrigger* trigger =
        MetroSandbox::AICarTrigger::Equip(*trafficCar, DrivableCar(), {4.2f, 2.0f, 6.3f});
    Run(0.5);
    player().SetPosition({10.4f, 0.0f, 0.0f});
    Run(0.3);
    ASSERT_TRUE(ai->aiPausedByPlayer);
    player().gameObject().SetActive(false);
    Run(0.1);
    EXPECT_FALSE(ai->aiPausedByPlayer);
    EXPECT_FALSE(trigger->carInteraction->enabled());
}

// The entry volume is wider than the car: a red line across the lane beside it must not hold it.
TEST_F(VehicleTest, ATrafficCarsEntryVolumeMeetsOnlyThePlayer) {
    GameObject* trafficCar = engine::Instantiate(TrafficCarBuilder::Template(), {12.0f, 0.0f, 0.0f},
                                                 engine::Quaternion::Euler(0, 0, 0));
    auto* ai = trafficCar->GetComponent<CarAIController>();
    ai->isCarControlledByAI = false;
    MetroSandbox::AICarTrigger::Equip(*trafficCar, DrivableCar(), {4.2f, 2.0f, 6.3f});
    GameObject* line = gw.world.Create("StopLineBeside");
    line->transform().SetPosition({13.7f, 1.0f, 0.0f});  // inside the volume, clear of the body
    auto* box = line->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({0.6f, 2.0f, 3.0f});
    auto* stop = line->AddComponent<StopScript>();
    stop->stop = true;
    Run(0.5);
    EXPECT_FALSE(ai->heldByStopLine());
    EXPECT_EQ(stop->priority, 0);
    player().SetPosition({10.4f, 0.0f, 0.0f});
    Run(0.3);
    EXPECT_TRUE(ai->aiPausedByPlayer) << "the player still finds it";
}

// The spawned bike is told to start under player control; the template every parked bike may share is never
// changed, so a bike made from it later starts parked.
TEST_F(VehicleTest, TheSharedBikeTemplateKeepsItsDrivingFlag) {
    const engine::Prefab shared("Bike",
                                [](GameObject& root) { root.AddComponent<MotoDyn::MotoDynController>(); });
    GameObject* parked = gw.Box("ParkedBike", {1.0f, 1.0f, 0.0f}, {3, 2, 3}, "Bike", true);
    auto* interaction = parked->AddComponent<MetroSandbox::InteractionObject>();
    interaction->isAd = false;
    interaction->Bike = shared;
    Run(0.2);
    Touch(*parked, ItemType::Bike);
    hero().CheckInteractionInputs();
    ASSERT_TRUE(interaction->InstBike);
    EXPECT_TRUE(interaction->InstBike->GetComponent<MotoDyn::MotoDynController>()->isPlayerDriving);
    GameObject* later = engine::Instantiate(shared, {20.0f, 0.0f, 0.0f}, engine::Quaternion::identity());
    EXPECT_FALSE(later->GetComponent<MotoDyn::MotoDynController>()->isPlayerDriving);
}

}  // namespace
}  // namespace ruzo::test
