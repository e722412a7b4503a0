/*
 * Checks three separate pieces: a line drawn along the walkable path between two points, an
 * obstacle that spins, and a keeper that holds the number of cars near the player at a target. The
 * path tests build a real navigation mesh round a wall and read back the points of the line. The
 * density tests place spawners and cars at chosen distances from the player, let the keeper run
 * for a while, and then look at where the cars ended up and at TrafficStats.
 */
#include <string>

#include "TrafficFixture.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "traffic/NavmeshPathDraw.h"
#include "traffic/TrafficDensity.h"
#include "traffic/moveObstacle.h"

using namespace engine;

namespace ruzo::test {
namespace {

class PathLine : public TrafficTest {
protected:
    PathLine() {
        Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        // The floor reaches x = 20 and the wall stops at 12, so the only opening is 8 m wide on
        // the right. Both ends of the path are at x = -10, which forces a long detour.
        Box("Wall", {-4, 1.5f, 0}, {32, 3, 1});  // x -20..12: the way round is past x = 12
        NavMeshBuildSettings settings;
        settings.voxelSize = 0.25f;
        settings.tileSize = 64;
        settings.buildThreads = 1;
        // Has to come after the boxes, since the mesh is built from what is in the scene at this
        // moment. A wall added later would not bend the path.
        NavMeshBuilder::Build(world.scene(), settings);
        from = world.Create("Player");
        from->transform().SetPosition({-10, 1.7f, -10});
        to = world.Create("Objective");
        to->transform().SetPosition({-10, 2.0f, 10});
    }
    GameObject* from = nullptr;
    GameObject* to = nullptr;
};

TEST_F(PathLine, DrawsTheWalkablePathBetweenItsEndsAndFollowsTheStart) {
    auto* draw = world.Create("Path")->AddComponent<NavmeshPathDraw>();
    ASSERT_TRUE(draw->lr);
    EXPECT_EQ(draw->lr->positionCount(), 0) << "no ends yet: nothing drawn";
    EXPECT_TRUE(draw->lr->sharedMaterial()) << "the path material (or its stand-in)";
    draw->startPoint = &from->transform();
    draw->destination = &to->transform();
    world.StepSeconds(0.2);
    const auto& line = draw->lr->GetPositions();
    // A straight line needs two points; going round the wall takes at least one corner more.
    ASSERT_GE(line.size(), 3u) << "round the wall";
    EXPECT_NEAR(line.front().x, -10.0f, 0.5f);
    // The start object is at y 1.7 and the floor's top is at 0, so a line begun at the object
    // itself would be far outside this tolerance.
    EXPECT_NEAR(line.front().y, draw->lineHeight, 0.3f) << "snapped to the ground, a little above it";
    EXPECT_NEAR(line.back().z, 10.0f, 0.5f);
    bool passesTheEnd = false;
    // The wall ends at x = 12. Some point beyond 11.5 shows that the line goes round that end and
    // not through the wall.
    for (const Vector3& p : line) passesTheEnd = passesTheEnd || p.x > 11.5f;
    EXPECT_TRUE(passesTheEnd);

    from->transform().SetPosition({15, 1.7f, -10});
    // Draw is not called here: the component has to redraw by itself within 0.2 s of the start
    // moving.
    world.StepSeconds(0.2);
    EXPECT_NEAR(draw->lr->GetPositions().front().x, 15.0f, 0.5f) << "redrawn from where the start went";

    draw->Stop();
    EXPECT_EQ(draw->lr->positionCount(), 0);
    world.StepSeconds(0.5);
    EXPECT_EQ(draw->lr->positionCount(), 0) << "stopped: no redraws";
    // Draw without a destination must leave the stopped state as it was, and not start redrawing
    // towards nothing.
    draw->destination.reset();
    draw->Draw();
    EXPECT_TRUE(draw->stopped) << "without a destination nothing happens";
    draw->destination = &to->transform();
    // With both ends set again, Draw takes effect at once; no step runs before the line is read.
    draw->Draw();
    EXPECT_GE(draw->lr->positionCount(), 2);
}

TEST_F(TrafficTest, ASpinningObstacleTurnsAtItsSpeed) {
    auto* spin = world.Create("Spinner")->AddComponent<moveObstacle>();
    spin->speed = 30.0f;
    world.Step();  // Start
    // 30 degrees a second for 2 s gives 60. The tolerance of 1 degree leaves room for a frame more
    // or less of turning.
    world.StepSeconds(2.0);
    EXPECT_NEAR(spin->transform().eulerAngles().y, 60.0f, 1.0f);
}

// ---- the density keeper ----

class Density : public TrafficTest {
protected:
    Density() {
        Ground();
        player = world.Create("Player");
        ahead = Checkpoint("Ahead", {0, 0, 190});
    }
    carspawnerscript* Spawner(const std::string& name, const Vector3& at) {
        // While the scope is open the spawner's creation is held back, so it starts with its
        // template and checkpoint already filled in.
        Engine::ConstructionScope scope;
        auto* s = Volume(name, at, 0, {3, 2, 6})->AddComponent<carspawnerscript>();
        s->cars = {TrafficCarBuilder::Template()};
        // The spawner releases nothing of its own accord, so a car that turns up at it was put
        // there by the density keeper.
        s->numberOfCarsToSpawn = 0;
        s->startingCheckpoint = &ahead->transform();
        return s;
    }
    TrafficDensity* Keeper(int cars) {
        auto* keeper = world.Create("Traffic")->AddComponent<TrafficDensity>();
        keeper->focus = &player->transform();
        // With the list of counts by quality empty, maxCars decides the target, and the result
        // does not depend on the quality setting.
        keeper->carsByQuality.clear();
        keeper->maxCars = cars;
        return keeper;
    }
    float FromPlayer(CarAIController* car) const {
        return Vector3::Distance(car->transform().position(), player->transform().position());
    }
    GameObject* player = nullptr;
    CheckpointScript* ahead = nullptr;
};

TEST_F(Density, MakesMissingCarsAndBringsFarOnesNearThePlayer) {
    carspawnerscript* near1 = Spawner("Near1", {100, 0, 0});
    carspawnerscript* near2 = Spawner("Near2", {-100, 0, 0});
    Spawner("TooClose", {20, 0, 0});
    Spawner("TooFar", {0, 0, -300});
    // About 362 m from the player, far outside the area where cars are kept. With a target of 2
    // and one car present, the keeper has to make one and move this one.
    CarAIController* far = Car({150, 0, -330}, 0, ahead);
    TrafficDensity* keeper = Keeper(2);
    world.StepSeconds(1.0);
    ASSERT_EQ(CarAIController::Active().size(), 2u);
    for (CarAIController* car : CarAIController::Active()) {
        // Both usable spawners are 100 m away, so 95 to 105 means a car is at one of them and not
        // at the ones 20 m or 300 m off.
        EXPECT_LT(FromPlayer(car), 105.0f);
        EXPECT_GT(FromPlayer(car), 95.0f);
    }
    EXPECT_LT(FromPlayer(far), 105.0f) << "the far car was moved, not replaced";
    EXPECT_EQ(far->nextCheckpoint.get(), &ahead->transform());
    EXPECT_EQ(TrafficStats::recycled(), 1);
    // Both must be blocked, each by a car in its volume, so the two cars went to different
    // spawners.
    EXPECT_FALSE(near1->canSpawn || near2->canSpawn);
    EXPECT_EQ(keeper->TargetCars(), 2);
}

TEST_F(Density, LeavesCarsInThePlayersSightAndTaxisWhereTheyAre) {
    Spawner("Near", {100, 0, 0});
    GameObject* eye = world.Create("Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPositionAndRotation({0, 5, 0}, Quaternion::Euler(0, 180, 0));  // looking south
    eye->AddComponent<Camera>();
    // Beyond the keep radius of 150 m and so due to be moved, but straight in front of the camera.
    // The taxi is farther still and out of view, and stays only because of its mode.
    CarAIController* inSight = Car({0, 0, -170}, 0, ahead);
    CarAIController* taxi = Car({0, 0, 320}, 0, ahead);
    taxi->taxiMode = true;
    Keeper(2)->keepRadius = 150.0f;
    world.StepSeconds(1.0);
    EXPECT_GT(FromPlayer(inSight), 150.0f);
    EXPECT_GT(FromPlayer(taxi), 300.0f);
    EXPECT_EQ(TrafficStats::recycled(), 0);
}

TEST_F(Density, ReportsTheTrafficOfTheRun) {
    Spawner("Near", {100, 0, 0});
    Car({0, 0, 0}, 0, ahead, 30);
    Keeper(1);
    // At 30 km/h the car covers at most about 83 m in 10 s, so it is still on its way to the
    // checkpoint at 190 m when the report is made.
    world.StepSeconds(10.0);
    const auto report = TrafficStats::Report(Time::time);
    for (const char* key : {"carsAlive", "carsMoving", "averageSpeedKmh", "stuckRecoveries",
                            "trafficCollisionsPerMinute", "stoodStillOver30s"})
        EXPECT_TRUE(report.contains(key)) << key;
    EXPECT_EQ(report["carsAlive"], 1);
    EXPECT_EQ(report["carsMoving"], 1);
    EXPECT_GT(report["averageSpeedKmh"].get<double>(), 10.0);
    EXPECT_EQ(report["stoodStillOver30s"], 0);
}

}  // namespace
}  // namespace ruzo::test
