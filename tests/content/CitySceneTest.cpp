#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "content/city/CityLoader.h"
#include "content/city/CityMap.h"
#include "content/city/CityScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/AICarTrigger.h"
#include "gameplay/vehicles/CarAI.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/CarPlayerInput.h"
#include "platform/car_physics/VehicleController.h"

namespace {

using content::CityData;
using engine::GameObject;
using engine::Vector3;

// The shipped city, built once for the tests of this file (without the player), with a coarser walkable
// mesh than the game's so that the build is quick.
class CityScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto data = std::make_shared<CityData>();
        std::string error;
        ASSERT_TRUE(content::CityLoader::Load(std::filesystem::path(RUZO_SOURCE_DIR) / "assets" / "city",
                                              *data, error))
            << error;
        data->info.navigation.voxelSize = 0.45f;
        data->info.navigation.tileSize = 96;
        city = data;
    }
    static void TearDownTestSuite() { city.reset(); }

    CityScene() { content::CityScene::BuildNow(world.scene(), city, false); }

    int Children(const std::string& path) {
        engine::Transform* t = root()->transform().Find(path);
        return t ? static_cast<int>(t->childCount()) : -1;
    }
    GameObject* root() { return GameObject::Find("City"); }

    static std::shared_ptr<const CityData> city;
    ruzo::test::TestWorld world;
};

std::shared_ptr<const CityData> CityScene::city;

TEST_F(CityScene, HasTheObjectsTheDataLists) {
    ASSERT_NE(root(), nullptr);
    EXPECT_EQ(content::CityMap::Instance.get(), root()->GetComponent<content::CityMap>());
    // The game's own bikes and cars stand at the scene's top level (their bodies' volumes need it).
    int ownVehicles = 0;
    for (const auto& v : city->vehicles)
        ownVehicles += v.kind == content::VehicleKind::SimpleBike || v.kind == content::VehicleKind::Roamer;
    EXPECT_EQ(Children("Vehicles"), static_cast<int>(city->vehicles.size()) - ownVehicles);
    EXPECT_EQ(Children("Garages"), static_cast<int>(city->garages.size()));
    EXPECT_EQ(Children("Keys"), static_cast<int>(city->keys.size()));
    EXPECT_EQ(Children("Pickups"), static_cast<int>(city->pickups.size()));
    EXPECT_EQ(Children("Characters"), static_cast<int>(city->characters.size()));
    EXPECT_EQ(Children("Traffic/Checkpoints"), static_cast<int>(city->checkpoints.size()));
    EXPECT_EQ(Children("Traffic/Spawners"), static_cast<int>(city->spawners.size()));
    EXPECT_EQ(Children("Traffic/Intersections"), static_cast<int>(city->signals.size()));
    EXPECT_EQ(Children("CityPoints/SpawnPoints"), static_cast<int>(city->spawnPoints.size()));
    EXPECT_EQ(Children("CityPoints/TargetPoints"), static_cast<int>(city->targetPoints.size()));
    EXPECT_EQ(Children("Enemies"), static_cast<int>(city->enemyPosts.size()));
    int hangars = 0;
    for (const auto& a : city->airfields) hangars += static_cast<int>(a.hangars.size());
    EXPECT_EQ(Children("Buildings"), static_cast<int>(city->buildings.size()) + hangars);
    // Tags the game reacts to.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Water").size(), city->water.size());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Door").size(), city->garages.size());
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Item").size(), city->keys.size());
    int cars = 0;
    for (const auto& v : city->vehicles)
        cars += v.kind == content::VehicleKind::Car || v.kind == content::VehicleKind::Roamer;
    // Beside the parked cars, every traffic car carries a volume tagged Car through which the player takes
    // it.
    int parkedCars = 0;
    for (GameObject* tagged : GameObject::FindGameObjectsWithTag("Car"))
        parkedCars += tagged->GetComponent<MetroSandbox::AICarTrigger>() == nullptr;
    EXPECT_EQ(parkedCars, cars);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Helicopter").size(), 1u);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Airplane").size(), 1u);
    EXPECT_NE(GameObject::Find("OverviewCamera"), nullptr);
}

TEST_F(CityScene, TheWalkableMeshConnectsEverySidewalkPointToTheSpawn) {
    EXPECT_TRUE(world.scene().Service<engine::NavMeshWorld>().hasMesh());
    const Vector3 spawn = city->info.spawn;
    int checked = 0;
    for (const auto* points : {&city->spawnPoints, &city->targetPoints})
        for (const content::CityPoint& p : *points) {
            engine::NavMeshPath path;
            ASSERT_TRUE(engine::NavMesh::CalculatePath(spawn, p.position, engine::NavMesh::AllAreas, path))
                << p.id;
            EXPECT_EQ(path.status, engine::NavMeshPathStatus::PathComplete) << p.id;
            ++checked;
        }
    EXPECT_GT(checked, 60);
    // Pedestrians would rather cross at the crossings: a path across a street goes over one.
    engine::NavMeshPath across;
    ASSERT_TRUE(engine::NavMesh::CalculatePath({518.0f, 0.15f, 506.5f}, {518.0f, 0.15f, 493.5f},
                                               engine::NavMesh::AllAreas, across));
    EXPECT_GT(across.Length(), 25.0f);  // to the crossing 10 m west and back, not 13 m straight over
    // Nobody walks on the river's bed or on roofs.
    engine::NavMeshHit hit;
    EXPECT_FALSE(
        engine::NavMesh::SamplePosition({500.0f, -5.0f, 1040.0f}, hit, 2.0f, engine::NavMesh::AllAreas));
    const content::CityBuilding& tall = city->buildings.front();
    EXPECT_FALSE(engine::NavMesh::SamplePosition({tall.x, city->kerbHeight + tall.height, tall.z}, hit, 2.0f,
                                                 engine::NavMesh::AllAreas));
}

// The vans of the data drive their rounds on the walkable mesh, on their ground.
TEST_F(CityScene, TheRoamingVansGoRoundTheirWaypoints) {
    int vans = 0;
    for (const auto& v : city->vehicles) {
        if (v.kind != content::VehicleKind::Roamer) continue;
        ++vans;
        GameObject* van = GameObject::Find(v.id);
        ASSERT_NE(van, nullptr) << v.id;
        ASSERT_NE(van->GetComponent<MetroSandbox::CarAI>(), nullptr) << v.id;
    }
    ASSERT_GT(vans, 0);
    std::vector<float> far(city->vehicles.size(), 0.0f);
    for (int second = 0; second < 8; ++second) {
        world.StepSeconds(1.0);
        for (std::size_t i = 0; i < city->vehicles.size(); ++i) {
            const auto& v = city->vehicles[i];
            if (v.kind != content::VehicleKind::Roamer) continue;
            const Vector3 p = GameObject::Find(v.id)->transform().position();
            far[i] = std::max(far[i], Vector3::Distance(p, v.position));
            EXPECT_LT(std::fabs(p.y - v.position.y), 1.0f) << v.id << " at " << second << " s";
        }
    }
    for (std::size_t i = 0; i < city->vehicles.size(); ++i) {
        if (city->vehicles[i].kind == content::VehicleKind::Roamer) {
            EXPECT_GT(far[i], 12.0f) << city->vehicles[i].id << " hardly moved";
        }
    }
}

TEST_F(CityScene, TheParkedCarDrivesTheStreetsAt100) {
    // Take the car by the plaza the way the game does, then drive it east along the street south of it.
    GameObject* parked = GameObject::Find("LevelCar");
    ASSERT_NE(parked, nullptr);
    auto* interaction = parked->GetComponent<MetroSandbox::CarInteraction>();
    ASSERT_NE(interaction, nullptr);
    interaction->GetOn();
    GameObject* car = interaction->InstCar.get();
    ASSERT_NE(car, nullptr);
    auto* controller = car->GetComponent<CarPhysics::VehicleController>();
    ASSERT_NE(controller, nullptr);
    controller->readKeyboard = false;
    // The test drives the car itself, in place of the player's controls.
    car->GetComponent<MetroSandbox::CarPlayerInput>()->SetEnabled(false);
    // Put it on the street's eastbound lane, facing east.
    car->transform().SetPositionAndRotation({515.0f, 0.3f, 497.75f}, engine::Quaternion::Euler(0, 90, 0));
    world.StepSeconds(1.0);
    EXPECT_TRUE(controller->AllWheelsGrounded());
    engine::WheelHit hit;
    ASSERT_TRUE(controller->frontLeftWheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);  // on the road

    controller->driveInput = 1.0f;
    float top = 0.0f, lowest = 10.0f;
    for (int i = 0; i < 60 * 25 && car->transform().position().x < 980.0f; ++i) {
        world.Step();
        top = std::max(top, controller->speed());
        lowest = std::min(lowest, car->transform().position().y);
        // Keep it in its lane (steering right, positive, when it is left of it or heading left).
        const float offset = car->transform().position().z - 497.75f;
        controller->steerInput = std::clamp(offset * 0.3f + car->transform().forward().z * 3.0f, -1.0f, 1.0f);
        if (controller->speed() > 105.0f)
            controller->driveInput = 0.0f;
        else if (controller->speed() < 95.0f)
            controller->driveInput = 1.0f;
    }
    EXPECT_GT(top, 100.0f);
    EXPECT_GT(lowest, -0.2f);  // never fell through the road
    EXPECT_GT(Vector3::Dot(car->transform().up(), Vector3::up()), 0.95f);
}

}  // namespace

namespace {

// Loaded in the background, the city's progress follows its steps (data, plan, walkable mesh) and holds at
// 0.9 until activation is allowed; then the city, its player, the car camera on the HUD and the walkable mesh
// are there.
TEST(CitySceneLoad, ProgressFollowsTheStepsAndActivationBuildsTheCity) {
    auto data = std::make_shared<CityData>();
    std::string error;
    ASSERT_TRUE(
        content::CityLoader::Load(std::filesystem::path(RUZO_SOURCE_DIR) / "assets" / "city", *data, error))
        << error;
    data->info.navigation.voxelSize = 0.45f;
    data->info.navigation.tileSize = 96;
    ruzo::test::TestWorld world;
    content::CityLoader::Remember(data);
    content::CityScene::Register();
    auto op = engine::SceneManager::LoadSceneAsync(content::CityScene::kName);
    ASSERT_NE(op, nullptr);
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        world.Step();
        seen.push_back(op->progress);
    }
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[0], 0.09f, 0.001f);  // the data (weight 1 of 10)
    EXPECT_NEAR(seen[1], 0.18f, 0.001f);  // the plan
    EXPECT_NEAR(seen[2], 0.9f, 0.001f);   // the walkable mesh
    EXPECT_NEAR(seen[4], 0.9f, 0.001f);   // held
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(GameObject::Find("City"), nullptr);
    op->allowSceneActivation = true;
    world.Step(2);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, content::CityScene::kName);
    ASSERT_NE(GameObject::Find("City"), nullptr);
    ASSERT_NE(MetroSandbox::HeroController::instance.get(), nullptr);
    EXPECT_LT(
        Vector3::Distance(MetroSandbox::HeroController::instance->transform().position(), data->info.spawn),
        0.5f);
    ASSERT_NE(MetroSandbox::GameCanvas_Controller::instance.get(), nullptr);
    EXPECT_NE(MetroSandbox::GameCanvas_Controller::instance->CarCamera.get(), nullptr);
    EXPECT_TRUE(engine::SceneManager::GetActiveScene().Service<engine::NavMeshWorld>().hasMesh());
    content::CityLoader::Remember(nullptr);
}

}  // namespace
