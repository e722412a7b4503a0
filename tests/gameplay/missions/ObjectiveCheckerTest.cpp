// What the world's checkers report: who counts as the player entering, Go on every entry, Time in whole
// seconds inside (paused outside), Count and Kill once they counted (and ready again before that), the
// LevelCar's early done state, and the checkers made ready again when the chain starts over.

#include <gtest/gtest.h>

#include "MissionsFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveSave.h"

namespace ruzo::test {
namespace {

using MetroSandbox::ObjectiveChecker;
using MetroSandbox::ObjectiveType;

class Checkers : public MissionsTest {
protected:
    using MissionsTest::MissionsTest;

    ObjectiveChecker* Checker(const std::string& name, ObjectiveType type, bool levelItem = false) {
        engine::GameObject* go = gw.Box(name + "Area", {0, 1, 40}, {4, 2, 4}, "Untagged", true);
        auto* checker = go->AddComponent<ObjectiveChecker>();
        checker->Name = name;
        checker->objectiveType = type;
        checker->isDestroy = false;
        checker->isLevelitem = levelItem;
        return checker;
    }
    engine::Collider& Player() { return *rig.hero->GetComponent<engine::CharacterController>(); }
    void ClaimFirst() {
        manager->CheckObjectiveStatus("Key", ObjectiveType::Count);
        gw.world.StepSeconds(0.6);
        manager->Claim();
    }
    int Left() { return manager->Objective_Current()->ObjectiveAmount; }
};

TEST_F(Checkers, ThePlayerOnFootInACarOrInTheVehicleItRidesCountsOthersDoNot) {
    ClaimFirst();  // now: Go "Harbour" x2
    ObjectiveChecker* area = Checker("Harbour", ObjectiveType::Go);
    engine::GameObject* traffic = gw.Box("TrafficCar", {0, 1, 60}, {2, 1, 4}, "AICar");
    engine::GameObject* boat = gw.Box("Boat", {0, 1, 80}, {2, 1, 5}, "Boat");
    area->OnTriggerEnter(*traffic->GetComponent<engine::BoxCollider>());
    area->OnTriggerEnter(*boat->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(Left(), 2);
    rig.hud->CurrentPlayer = boat;  // riding it
    area->OnTriggerEnter(*boat->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(Left(), 1);
    area->OnTriggerEnter(Player());  // every entry counts for Go
    EXPECT_TRUE(manager->Objective_Current()->isDone);
}

class TimeCheckers : public Checkers {
protected:
    TimeCheckers()
        : Checkers([](MetroSandbox::ObjectiveManager& m) {
              m.Objectives[0].ObjectiveType = ObjectiveType::Time;
              m.Objectives[0].RelatedObjectName = "Park";
              m.Objectives[0].R_ObjectiveAmount = 3;
          }) {}
};

TEST_F(TimeCheckers, CountWholeSecondsInsideAndPauseOutside) {
    ObjectiveChecker* park = Checker("Park", ObjectiveType::Time);
    gw.world.StepSeconds(2.0);
    EXPECT_EQ(Left(), 3);
    park->OnTriggerEnter(Player());
    gw.world.Step();
    EXPECT_EQ(Left(), 2);  // at once: the last report (none yet) is more than a second ago
    gw.world.StepSeconds(0.75);
    EXPECT_EQ(Left(), 2);
    gw.world.StepSeconds(0.5);
    EXPECT_EQ(Left(), 1);
    park->OnTriggerExit(Player());
    gw.world.StepSeconds(5.0);
    EXPECT_EQ(Left(), 1);  // paused outside
    park->OnTriggerEnter(Player());
    gw.world.Step(2);
    EXPECT_TRUE(manager->Objective_Current()->isDone);
}

TEST_F(Checkers, AnItemMetBeforeItsObjectiveStaysReadyAndCountsLater) {
    ObjectiveChecker* enemy = Checker("Gang", ObjectiveType::Kill, true);
    enemy->Killed();  // objective 1 is current: not counted
    EXPECT_FALSE(enemy->isCompleted);
    EXPECT_TRUE(enemy->gameObject().activeSelf());
    ClaimFirst();
    manager->CheckObjectiveStatus("Harbour", ObjectiveType::Go);
    manager->CheckObjectiveStatus("Harbour", ObjectiveType::Go);
    gw.world.StepSeconds(0.6);
    manager->Claim();  // now: Kill "Gang" x2
    enemy->Killed();
    EXPECT_TRUE(enemy->isCompleted);
    EXPECT_FALSE(enemy->gameObject().activeSelf());  // a level item hides once it counted
    EXPECT_EQ(Left(), 1);
    enemy->Killed();  // once
    EXPECT_EQ(Left(), 1);
}

TEST_F(Checkers, TheChainStartingOverMakesCheckersReadyAndShowsTheItemsTheyHid) {
    ObjectiveChecker* key = Checker("Key", ObjectiveType::Count, true);
    key->Collected();
    EXPECT_FALSE(key->gameObject().activeSelf());
    manager->ResetAllObjectives();
    EXPECT_FALSE(key->isCompleted);
    EXPECT_TRUE(key->gameObject().activeSelf());
}

TEST_F(Checkers, TheLevelCarsFirstEntryStoresTheCarMissionWithoutAnEarlyReward) {
    ObjectiveChecker* car = Checker("LevelCar", ObjectiveType::Count);
    car->OnTriggerEnter(Player());
    gw.world.StepSeconds(0.6);
    EXPECT_EQ(MetroSandbox::ObjectiveSave::Load().CarMission, 1);
    EXPECT_FALSE(RewardShown());  // objective 1 is not done: no panel to claim it early
    EXPECT_FALSE(car->isCompleted);
}

}  // namespace
}  // namespace ruzo::test
