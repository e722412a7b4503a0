#include <algorithm>
#include <cmath>

#include "NavigationFixture.h"
#include "engine/navigation/NavMeshObstacle.h"

using namespace engine;

namespace ruzo::test {
namespace {

class Obstacles : public NavigationTest {
protected:
    Obstacles() {
        BuildCourse();
        Build();
    }
    NavMeshObstacle* Obstacle(const std::string& name, const Vector3& at, const Vector3& size) {
        GameObject* go = world.Create(name);
        go->transform().SetPosition(at);
        auto* o = go->AddComponent<NavMeshObstacle>();
        o->size = size;
        return o;
    }
};

TEST_F(Obstacles, AgentsKeepClearOfAMovingObstacle) {
    NavMeshAgent* agent = Agent("Walker", {-2, 0, -6});
    agent->speed = 2.0f;
    agent->SetDestination({8, 0, -6});
    // A box rolling across the agent's way, as a spinning or sliding prop would.
    NavMeshObstacle* box = Obstacle("Crate", {3, 0.5f, -12}, {1, 1, 1});
    float closest = 1e9f;
    for (int i = 0; i < 60 * 8; ++i) {
        Vector3 p = box->transform().position();
        if (p.z < 0.0f - 1.5f) box->transform().SetPosition(p + Vector3(0, 0, 1.5f / 60.0f));
        world.Step();
        const Vector3 a = agent->transform().position(), c = box->transform().position();
        closest = std::min(closest, Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(c.x, 0, c.z)));
    }
    EXPECT_GE(closest, kAgentRadius + 0.5f - 0.15f);
    EXPECT_NEAR(box->velocity().z, 0.0f, 1e-3f);  // it came to rest
    EXPECT_LT(agent->remainingDistance(), 0.2f);
}

TEST_F(Obstacles, CarvingCutsTheMeshOnceTheObstacleRests) {
    NavMeshObstacle* door = Obstacle("Door", {10, 1.5f, 0}, {2.2f, 3, 1.2f});  // in the door gap
    door->carving = true;
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -3}, {0, 0, 3}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    world.StepSeconds(0.25);  // not at rest long enough yet
    EXPECT_FALSE(door->isCarved());
    world.StepSeconds(0.5);
    EXPECT_TRUE(door->isCarved());
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -3}, {0, 0, 3}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);

    // Moved away, it lifts its hole; at rest again it cuts one where it now stands (clear of the gap).
    door->transform().SetPosition({10, 1.5f, 8});
    world.StepSeconds(1.0);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -3}, {0, 0, 3}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    door->gameObject().SetActive(false);
    world.Step();
    EXPECT_EQ(world.scene().Service<NavMeshWorld>().obstacleCount(), 0);
}

}  // namespace
}  // namespace ruzo::test
