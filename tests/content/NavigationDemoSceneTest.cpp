/*
 * Loads the navigation demo, follows one walker for 720 steps, checks at each that it is outside
 * the wall, and finally that it got well past it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/TestWorld.h"
#include "content/navdemo/NavigationDemoScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace {

// The demo's walker goes from one side of the wall to the other, around its end, never through it.
TEST(NavigationDemoScene, AWalkerGoesAroundTheWall) {
    ruzo::test::TestWorld world;
    engine::SceneManager::Register(std::string(content::NavigationDemoScene::kName),
                                   content::NavigationDemoScene::kBuildIndex,
                                   &content::NavigationDemoScene::Build);
    engine::SceneManager::LoadScene(content::NavigationDemoScene::kName);
    world.Step();
    engine::GameObject* walker = engine::GameObject::Find("WalkerNorth");
    ASSERT_NE(walker, nullptr);
    ASSERT_TRUE(walker->GetComponent<engine::NavMeshAgent>()->isOnNavMesh());
    // Starts below the positions expected of the walker, so that its first one replaces it.
    float farthest = -100.0f;
    for (int i = 0; i < 60 * 12; ++i) {
        world.Step();
        const engine::Vector3 p = walker->transform().position();
        // The wall is taken as x within 8 and z within 0.5 of the origin: (7.9, 0.4) fails, (8.2,
        // 0) is past its end.
        EXPECT_FALSE(std::fabs(p.x) < 8.0f && std::fabs(p.z) < 0.5f) << "through the wall at " << p;
        farthest = std::max(farthest, p.z);
    }
    EXPECT_GT(farthest, 7.0f);
    EXPECT_EQ(world.log().CountLevel(engine::LogLevel::Warning), 0u);
}

}  // namespace
