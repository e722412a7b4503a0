/*
 * Checks the traffic of the shipped city in two ways: the scripts in the built scene must agree
 * with the loaded data, and the simulated cars must behave over twenty seconds. The data is loaded
 * once for the suite and shared through a static pointer to const, while each test gets its own
 * world, into which the fixture's constructor builds the city before the test body runs. The first
 * test goes through the data's lists and looks up the matching object by path. The second samples
 * the active cars once a second and then reads the totals gathered by the traffic code.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "common/TestWorld.h"
#include "content/city/CityLoader.h"
#include "content/city/CityScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "traffic/CarAIController.h"
#include "traffic/CheckpointScript.h"
#include "traffic/IntersectionScript.h"
#include "traffic/TaxiScript.h"
#include "traffic/TrafficDensity.h"
#include "traffic/TrafficStats.h"
#include "traffic/carspawnerscript.h"

namespace {

using content::CityData;
using engine::GameObject;
using engine::Vector3;

class CityTraffic : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto data = std::make_shared<CityData>();
        std::string error;
        ASSERT_TRUE(content::CityLoader::Load(std::filesystem::path(RUZO_SOURCE_DIR) / "assets" / "city",
                                              *data, error))
            << error;
        // Changed while the data is still writable: once it is assigned to the pointer to const
        // below, the tests can only read it.
        data->info.navigation.voxelSize = 0.45f;
        data->info.navigation.tileSize = 96;
        city = data;
    }
    static void TearDownTestSuite() { city.reset(); }

    // The world is a member, so it already exists when this body builds into its scene.
    CityTraffic() { content::CityScene::BuildNow(world.scene(), city, false); }

    // Whether a point is on the carriageway of a road or a junction (with a margin).
    bool OnRoad(const Vector3& p, float margin = 1.0f) const {
        // Each road counts as a box around its two intersections, grown by this much on every
        // side, so junctions are covered by the roads that meet there. With a carriageway of 8 and
        // a margin of 1, a road from (0, 0) to (100, 0) accepts x from -5 to 105 and z from -5 to
        // 5. This relies on roads running along x or z; height is ignored.
        const float half = city->carriageway * 0.5f + margin;
        for (const auto& r : city->roads) {
            const auto& a = city->intersections[r.fromIndex];
            const auto& b = city->intersections[r.toIndex];
            const float minX = std::min(a.x, b.x) - half, maxX = std::max(a.x, b.x) + half;
            const float minZ = std::min(a.z, b.z) - half, maxZ = std::max(a.z, b.z) + half;
            if (p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ) return true;
        }
        return false;
    }

    static std::shared_ptr<const CityData> city;
    ruzo::test::TestWorld world;
};

std::shared_ptr<const CityData> CityTraffic::city;

TEST_F(CityTraffic, EveryTrafficObjectOfTheDataCarriesItsScript) {
    GameObject* root = GameObject::Find("City");
    ASSERT_NE(root, nullptr);
    engine::Transform* traffic = root->transform().Find("Traffic");
    ASSERT_NE(traffic, nullptr);
    for (const content::CityCheckpoint& k : city->checkpoints) {
        engine::Transform* t = traffic->Find("Checkpoints/" + k.id);
        ASSERT_NE(t, nullptr) << k.id;
        auto* script = t->gameObject().GetComponent<CheckpointScript>();
        ASSERT_NE(script, nullptr) << k.id;
        EXPECT_EQ(script->speedLimit, k.speedLimit);
        EXPECT_EQ(script->nextCheckpoints.size(), k.next.size()) << k.id;
    }
    int spawners = 0, lines = 0;
    for (const content::CitySpawner& s : city->spawners) {
        auto* spawner = traffic->Find("Spawners/" + s.id)->gameObject().GetComponent<carspawnerscript>();
        ASSERT_NE(spawner, nullptr) << s.id;
        EXPECT_EQ(spawner->numberOfCarsToSpawn, s.count);
        EXPECT_TRUE(spawner->startingCheckpoint) << s.id;
        EXPECT_FALSE(spawner->cars.empty());
        ++spawners;
    }
    for (const content::CitySignal& signal : city->signals) {
        auto* lights =
            traffic->Find("Intersections/" + signal.id)->gameObject().GetComponent<IntersectionScript>();
        ASSERT_NE(lights, nullptr) << signal.id;
        EXPECT_EQ(lights->scripts.size(), signal.stopLines.size()) << signal.id;
        EXPECT_TRUE(lights->junction) << signal.id;
        lines += static_cast<int>(lights->scripts.size());
    }
    // Without these floors, empty lists in the data would let the loops above pass with nothing
    // checked.
    EXPECT_GT(spawners, 100);
    EXPECT_GT(lines, 200);
    EXPECT_NE(traffic->gameObject().GetComponent<TrafficDensity>(), nullptr);
    world.Step(2);
    const auto taxis = engine::FindObjectsOfType<TaxiScript>();
    EXPECT_EQ(taxis.size(), city->taxiRoutes.size());
    for (TaxiScript* taxi : taxis) EXPECT_GE(taxi->bestRoute.size(), 3u) << taxi->gameObject().name;
}

TEST_F(CityTraffic, FillsTheStreetsAndKeepsToTheRoadsStoppingAtRedLights) {
    // The city is built without a player, so the test brings its own main camera, 2 above the
    // spawn point and turned to its yaw.
    GameObject* eye = world.Create("Eye");
    eye->tag = "MainCamera";
    eye->transform().SetPositionAndRotation(city->info.spawn + Vector3(0, 2, 0),
                                            engine::Quaternion::Euler(0, city->info.spawnYaw, 0));
    eye->AddComponent<engine::Camera>();
    // Both count samples, not cars: a car waiting through three of the samples adds three.
    int offRoad = 0, heldAtRed = 0;
    for (int second = 0; second < 20; ++second) {
        world.StepSeconds(1.0);
        for (CarAIController* car : CarAIController::Active()) {
            if (!OnRoad(car->transform().position())) ++offRoad;
            // A car still braking towards its stop line is not counted; it has to be at a
            // standstill.
            if (car->heldByStopLine() && car->kmh == 0) ++heldAtRed;
        }
    }
    const auto report = TrafficStats::Report(engine::Time::time);
    EXPECT_GE(report["carsAlive"].get<int>(), 100) << report.dump();
    EXPECT_EQ(report["carsMoving"], report["carsAlive"]) << report.dump();
    EXPECT_GT(report["averageSpeedKmh"].get<double>(), 10.0) << report.dump();
    EXPECT_EQ(offRoad, 0);
    EXPECT_GT(heldAtRed, 0) << "cars wait at red lines";
    EXPECT_EQ(TrafficStats::collisions(), 0) << report.dump();
    EXPECT_EQ(TrafficStats::stuckRecoveries(), 0) << report.dump();
}

}  // namespace
