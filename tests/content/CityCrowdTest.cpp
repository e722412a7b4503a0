/*
 * Builds the city's people from the loaded city data and checks them against that data, first
 * where they stand and then how they move. The data is loaded once for the suite and shared
 * read-only, while each test builds its own scene from it in a new world. Both tests step the
 * world twice before they read the controllers' Active lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "common/TestWorld.h"
#include "content/city/CityLoader.h"
#include "content/city/CityPlan.h"
#include "content/city/CityScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/ShooterEnemyController.h"
#include "gameplay/hud/CityPointsManager.h"
#include "gameplay/missions/ObjectiveChecker.h"

namespace {

using content::CityData;
using engine::GameObject;
using engine::Vector3;

// The shipped city with its people (without the player), on a coarser walkable mesh than the game's so that
// the build is quick.
class CityCrowd : public ::testing::Test {
protected:
    // A failed assertion here leaves only this function, before the data reaches the shared
    // pointer, so city stays null.
    static void SetUpTestSuite() {
        auto data = std::make_shared<CityData>();
        std::string error;
        ASSERT_TRUE(content::CityLoader::Load(std::filesystem::path(RUZO_SOURCE_DIR) / "assets" / "city",
                                              *data, error))
            << error;
        // The mesh settings have to change before the data is shared, because the tests see it
        // only through a pointer to const.
        data->info.navigation.voxelSize = 0.45f;
        data->info.navigation.tileSize = 96;
        city = data;
    }
    static void TearDownTestSuite() { city.reset(); }

    // The world member is already constructed when this body runs, so the scene exists to build
    // into.
    CityCrowd() { content::CityScene::BuildNow(world.scene(), city, false); }

    static std::shared_ptr<const CityData> city;
    ruzo::test::TestWorld world;
};

std::shared_ptr<const CityData> CityCrowd::city;

TEST_F(CityCrowd, PlacesTheEnemiesAtTheirPostsAndTheCiviliansOfEveryTemplate) {
    world.Step(2);
    const auto& melee = MetroSandbox::MeleeEnemyController::Active();
    const auto& shooters = MetroSandbox::ShooterEnemyController::Active();
    // Each post must give exactly one controller of either kind. The lower bound keeps the
    // comparison from passing on data with few or no posts.
    EXPECT_EQ(melee.size() + shooters.size(), city->enemyPosts.size());
    EXPECT_GE(melee.size() + shooters.size(), 30u);
    int civilians = 0;
    for (const content::CityCivilianTemplate& t : city->civilians) civilians += t.count;
    EXPECT_EQ(static_cast<int>(MetroSandbox::CivilianController::Active().size()), civilians);
    EXPECT_GE(civilians, 60);
    for (const content::CityEnemyPost& post : city->enemyPosts) {
        SCOPED_TRACE(post.id);
        // The enemy is a child named Enemy under an object named after its post, so the post's id
        // is enough to find it.
        engine::Transform* enemy =
            GameObject::Find("City")->transform().Find("Enemies/" + post.id + "/Enemy");
        ASSERT_NE(enemy, nullptr);
        EXPECT_EQ(std::string(enemy->gameObject().tag), "Enemy");
        if (post.kind == content::EnemyKind::Melee) {
            auto* e = enemy->gameObject().GetComponent<MetroSandbox::MeleeEnemyController>();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(e->Health, post.health);
            // A post marked as patroller but without patrol points is expected to stand still, so
            // both conditions must hold.
            EXPECT_EQ(e->isPatroller, post.patroller && !post.patrol.empty());
            EXPECT_EQ(e->Patrolling_Points.size(), post.patrol.size());
        } else {
            EXPECT_NE(enemy->gameObject().GetComponent<MetroSandbox::ShooterEnemyController>(), nullptr);
        }
    }
    // The dock gang counts towards the objective that names it.
    std::map<std::string, int> checkers;
    // Only shooters with a Kill checker are counted, by checker name. If none is called Shooter,
    // the map lookup gives 0 and the expectation fails.
    for (auto* e : shooters)
        if (auto* c = e->gameObject().GetComponent<MetroSandbox::ObjectiveChecker>())
            if (c->objectiveType == MetroSandbox::ObjectiveType::Kill) ++checkers[c->Name];
    EXPECT_EQ(checkers["Shooter"], 3);
    MetroSandbox::CityPointsManager* points = MetroSandbox::CityPointsManager::Instance.get();
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->SpawnPoints.size(), city->spawnPoints.size());
    EXPECT_EQ(points->TargetPoints.size(), city->targetPoints.size());
}

TEST_F(CityCrowd, CiviliansWalkTheWalkableMeshAndNeverIntoABuilding) {
    world.Step(2);
    std::map<const MetroSandbox::CivilianController*, Vector3> start;
    for (auto* c : MetroSandbox::CivilianController::Active()) start[c] = c->transform().position();
    int inside = 0;
    // Runs 720 frames and samples every 30th from frame 0, which gives 24 looks at each civilian.
    // A step into a building between two samples is not seen.
    for (int frame = 0; frame < 12 * 60; ++frame) {
        world.Step();
        if (frame % 30 != 0) continue;
        for (auto* c : MetroSandbox::CivilianController::Active())
            if (city->BuildingAt(c->transform().position())) ++inside;
    }
    EXPECT_EQ(inside, 0);
    int walked = 0, offMesh = 0;
    for (auto* c : MetroSandbox::CivilianController::Active()) {
        if (!c->agent->isOnNavMesh()) ++offMesh;
        // The mask holds one bit per area kind; with the road bit clear, the agent's paths cannot
        // use the road area.
        EXPECT_EQ(c->agent->areaMask & (1 << content::CityAreas::Road), 0)
            << "crossing at the crossings only";
        // Measures the straight distance from the start, not the path walked, so a civilian who
        // has come back counts as not walked. More than half must pass: of 60 civilians, at least
        // 31.
        if (Vector3::Distance(c->transform().position(), start[c]) > 3.0f) ++walked;
    }
    EXPECT_EQ(offMesh, 0);
    EXPECT_GT(walked, static_cast<int>(start.size()) / 2);
}

}  // namespace
