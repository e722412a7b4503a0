#include <cmath>
#include <limits>

#include "NavigationFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/navigation/NavMeshModifier.h"
#include "engine/navigation/NavMeshSources.h"

using namespace engine;

namespace ruzo::test {
namespace {

class NavMeshQueries : public NavigationTest {
protected:
    NavMeshQueries() {
        BuildCourse();
        report = Build();
    }
    NavMeshBuildReport report;
};

// Which side of the wall (z = 0) a point is on; the wall's own thickness counts as neither.
int Side(const Vector3& p) {
    return p.z < -0.4f ? -1 : (p.z > 0.4f ? 1 : 0);
}

struct PathCase {
    const char* name;
    Vector3 from, to;
    NavMeshPathStatus status;
    // The path must stay off the pillar, cross the wall only through the door gap, and end near `end`.
    Vector3 end;
    float endTolerance;
    float minLength;
};

class Paths : public NavMeshQueries, public ::testing::WithParamInterface<PathCase> {};

TEST_P(Paths, GoWhereTheMeshAllows) {
    const PathCase c = GetParam();
    NavMeshPath path;
    const bool found = NavMesh::CalculatePath(c.from, c.to, NavMesh::AllAreas, path);
    ASSERT_TRUE(found);
    EXPECT_EQ(path.status, c.status);
    ASSERT_GE(path.corners.size(), 2u);
    EXPECT_NEAR(Vector3::Distance(path.corners.front(), c.from), 0.0f, 0.5f);
    EXPECT_LE(Vector3::Distance(path.corners.back(), c.end), c.endTolerance) << path.corners.back();
    EXPECT_GE(path.Length(), c.minLength);
    // Sample the polyline: never inside the pillar (grown by the agent radius), across the wall only
    // through the gap, never over the water between the ground and the island.
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        for (int k = 0; k <= 50; ++k) {
            const Vector3 p = Vector3::Lerp(a, b, k / 50.0f);
            EXPECT_FALSE(std::fabs(p.x + 10) < 3.2f && std::fabs(p.z + 10) < 3.2f)
                << "through the pillar at " << p;
            if (Side(p) == 0 && std::fabs(p.x) < 20.0f) {
                EXPECT_NEAR(p.x, 10.0f, 1.0f) << "through the wall at " << p;
            }
            EXPECT_FALSE(p.x > 20.5f && p.x < 24.5f) << "over the gap at " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Course, Paths,
    ::testing::Values(
        // Around the pillar: straight would be 12 m through it.
        PathCase{"AroundObstacle",
                 {-10, 0, -16},
                 {-10, 0, -4},
                 NavMeshPathStatus::PathComplete,
                 {-10, 0, -4},
                 0.1f,
                 12.5f},
        // Through the door gap: straight would be 6 m through the wall.
        PathCase{
            "ThroughDoorGap", {0, 0, -3}, {0, 0, 3}, NavMeshPathStatus::PathComplete, {0, 0, 3}, 0.1f, 20.0f},
        // Across the gap to the island: as far as the ground goes, facing the island.
        PathCase{"NoneAcrossGap",
                 {15, 0, -5},
                 {30, 0, -2},
                 NavMeshPathStatus::PathPartial,
                 {19.6f, 0, -2},
                 0.6f,
                 4.0f},
        // A target beyond the edge of the mesh: the nearest reachable point.
        PathCase{
            "OffTheMesh", {0, 0, 10}, {0, 0, 60}, NavMeshPathStatus::PathPartial, {0, 0, 19.6f}, 0.6f, 9.0f},
        // A target inside the pillar: to its side.
        PathCase{"InsideABuilding",
                 {-10, 0, -16},
                 {-10, 1.5f, -10},
                 NavMeshPathStatus::PathPartial,
                 {-10, 0, -13.4f},
                 0.6f,
                 2.0f}),
    [](const ::testing::TestParamInfo<PathCase>& param) { return std::string(param.param.name); });

TEST_F(NavMeshQueries, BuildsInTilesAndReportsWhatItDid) {
    EXPECT_EQ(report.sources, 5);
    EXPECT_GT(report.triangles, 0);
    EXPECT_GT(report.tiles, 4);
    EXPECT_GT(report.polygons, report.tiles);
    EXPECT_TRUE(report.warnings.empty());
    const NavMesh::Triangulation mesh = NavMesh::CalculateTriangulation();
    // The ground and the pillar's roof are walkable; the 1 m wide wall tops, narrower than the agent, are
    // not.
    int roof = 0;
    for (const Vector3& v : mesh.vertices) {
        EXPECT_TRUE(std::fabs(v.y) < 0.05f || std::fabs(v.y - 3.0f) < 0.05f) << v;
        if (std::fabs(v.y - 3.0f) < 0.05f) {
            ++roof;
            EXPECT_LT(std::fabs(v.x + 10.0f), 3.0f) << v;
        }
    }
    EXPECT_GT(roof, 0);
}

TEST_F(NavMeshQueries, PointQueries) {
    NavMeshHit hit;
    // Sampling: a point above the ground lands on it; one far from any walkable surface finds nothing.
    ASSERT_TRUE(NavMesh::SamplePosition({3, 1.0f, -6}, hit, 2.0f, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.distance, 1.0f, 0.05f);
    EXPECT_EQ(hit.mask, 1 << NavMeshAreas::Walkable);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 30, -6}, hit, 5.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({3, 0, -6}, hit, 2.0f, 1 << NavMeshAreas::Jump));

    // A straight walk towards the wall stops at its edge (agent radius in front of it).
    EXPECT_TRUE(NavMesh::Raycast({0, 0, -5}, {0, 0, 5}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.z, -0.5f - kAgentRadius, 0.25f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.05f);
    EXPECT_FALSE(NavMesh::Raycast({0, 0, -5}, {5, 0, -5}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.position.x, 5.0f, 1e-3f);

    // The nearest edge of a point close to the wall is the wall's.
    ASSERT_TRUE(NavMesh::FindClosestEdge({0, 0, -2}, hit, NavMesh::AllAreas));
    EXPECT_NEAR(hit.distance, 2.0f - 0.5f - kAgentRadius, 0.25f);
    EXPECT_NEAR(hit.position.z, -0.5f - kAgentRadius, 0.25f);
}

TEST_F(NavMeshQueries, NonFinitePointsAreRefusedWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({nan, 0, 0}, {0, 0, 3}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -3}, {0, inf, 3}, NavMesh::AllAreas, path));
    EXPECT_FALSE(NavMesh::SamplePosition({0, nan, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, nan, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::Raycast({0, 0, 0}, {inf, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::FindClosestEdge({nan, nan, nan}, hit, NavMesh::AllAreas));
    EXPECT_EQ(Warnings("not a finite number"), 6u);
}

TEST_F(NavigationTest, AreaCostsSteerPaths) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* mud = Box("Mud", {0, 0.025f, 0}, {6, 0.05f, 12});  // x -3..3, z -6..6 on top of the ground
    auto* area = mud->AddComponent<NavMeshModifier>();
    area->overrideArea = true;
    area->area = 3;
    Build();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_NEAR(path.Length(), 16.0f, 0.2f);  // straight across
    NavMesh::SetAreaCost(3, 50.0f);
    ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
    EXPECT_GT(path.Length(), 19.0f);  // around the mud
    for (const Vector3& c : path.corners) EXPECT_FALSE(std::fabs(c.x) < 2.9f && std::fabs(c.z) < 5.9f) << c;

    NavMesh::SetAreaCost(3, 0.1f);
    EXPECT_EQ(NavMesh::GetAreaCost(3), 1.0f);  // never cheaper than walking
    NavMesh::SetAreaName(3, "Mud");
    EXPECT_EQ(NavMesh::GetAreaFromName("Mud"), 3);
    EXPECT_EQ(NavMesh::GetAreaFromName("Not Walkable"), NavMeshAreas::NotWalkable);
    EXPECT_EQ(NavMesh::GetAreaFromName("Lava"), -1);
}

TEST(NavMeshEmpty, AnEmptySceneAnswersNoPath) {
    TestWorld world;
    const NavMeshBuildReport report = NavMeshBuilder::Build(world.scene());
    EXPECT_EQ(report.tiles, 0);
    EXPECT_EQ(report.polygons, 0);
    NavMeshPath path;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {5, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
    EXPECT_TRUE(path.corners.empty());
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100.0f, NavMesh::AllAreas));
    EXPECT_FALSE(NavMesh::Raycast({0, 0, 0}, {5, 0, 0}, hit, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::CalculateTriangulation().vertices.empty());
    // Queries before any build, in a scene without navigation at all, answer the same.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {5, 0, 5}, NavMesh::AllAreas, path));
}

TEST_F(NavigationTest, ModifiersLeaveOutOrReAreaGeometry) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* road = Box("Road", {0, 0.05f, 0}, {20, 0.1f, 4});  // a strip across, z -2..2
    auto* roadArea = road->AddComponent<NavMeshModifier>();
    roadArea->overrideArea = true;
    roadArea->area = 3;
    GameObject* prop = Box("Prop", {5, 1, 5}, {2, 2, 2});
    prop->AddComponent<NavMeshModifier>()->ignoreFromBuild = true;
    Build();

    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition({-5, 0.2f, 0}, hit, 1.0f, NavMesh::AllAreas));
    EXPECT_EQ(hit.mask, 1 << 3);
    EXPECT_FALSE(NavMesh::SamplePosition({-5, 0.2f, 0}, hit, 0.5f, ~(1 << 3)));
    // The ignored prop does not cut the ground: its centre is walkable.
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0, 5}, hit, 0.3f, NavMesh::AllAreas));
    // Without the road area, the two halves are not connected.
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, ~(1 << 3), path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -6}, {0, 0, 6}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);

    // Only marked surfaces: the unmarked ground gives no mesh, the road does.
    NavMeshBuildSettings marked = Settings();
    marked.collectGeometry = NavMeshCollectGeometry::MarkedSurfaces;
    NavMeshBuilder::Build(world.scene(), marked);
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 6}, hit, 0.5f, NavMesh::AllAreas));
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0.1f, 0}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavigationTest, AreaUpdatesRebuildTheTilesAWallTouches) {
    Box("Ground", {0, -0.5f, 0}, {30, 1, 30});
    Build();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_NEAR(path.Length(), 10.0f, 0.1f);
    GameObject* wall = Box("NewWall", {0, 1.5f, 0}, {30, 3, 1});  // across the whole ground
    EXPECT_GT(NavMeshBuilder::UpdateArea(world.scene(), Bounds({0, 1.5f, 0}, {30, 3, 1})), 0);
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    wall->SetActive(false);
    NavMeshBuilder::UpdateArea(world.scene(), Bounds({0, 1.5f, 0}, {30, 3, 1}));
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
}

TEST_F(NavigationTest, BadSettingsAreReplacedWithAWarning) {
    Box("Ground", {0, -0.5f, 0}, {10, 1, 10});
    NavMeshBuildSettings s = Settings();
    s.agentRadius = std::numeric_limits<float>::quiet_NaN();
    s.tileSize = 3;
    const NavMeshBuildReport report = NavMeshBuilder::Build(world.scene(), s);
    EXPECT_EQ(report.warnings.size(), 2u);
    EXPECT_EQ(Warnings("agentRadius"), 1u);
    EXPECT_EQ(Warnings("tileSize"), 1u);
    EXPECT_GT(report.polygons, 0);
}

TEST_F(NavigationTest, TheMeshBelongsToItsScene) {
    SceneManager::Register("Course", 0, [this](Scene& scene) {
        GameObject* g = scene.CreateGameObject("Ground");
        g->transform().SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        NavMeshBuilder::Build(scene, Settings());
    });
    SceneManager::Register("Empty", 1, [](Scene&) {});
    SceneManager::LoadScene("Course");
    world.Step();
    NavMeshPath path;
    EXPECT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    SceneManager::LoadScene("Empty");
    world.Step();
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
}

}  // namespace
}  // namespace ruzo::test

namespace ruzo::test {
namespace {

// A mesh prepared from planned boxes before the scene has its objects, then adopted by the scene: agents
// waiting there are placed on it.
TEST_F(NavigationTest, APreparedMeshIsAdoptedByTheScene) {
    NavMeshSources sources;
    sources.AddBox({0, -0.5f, 0}, {30, 1, 30}, Quaternion::identity(), NavMeshAreas::Walkable);
    sources.AddBox({0, 1.5f, 0}, {30, 3, 1}, Quaternion::Euler(0, 0, 0), NavMeshAreas::NotWalkable);
    EXPECT_EQ(sources.sourceCount(), 2);
    NavMeshWorld prepared;
    const NavMeshBuildReport report = prepared.Build(sources, Settings());
    EXPECT_GT(report.polygons, 0);
    NavMeshAgent* waiting = Agent("Waiting", {0, 0, -5});
    EXPECT_FALSE(waiting->isOnNavMesh());
    world.scene().Service<NavMeshWorld>().Adopt(prepared);
    EXPECT_FALSE(prepared.hasMesh());
    EXPECT_TRUE(waiting->isOnNavMesh());
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);  // the wall runs across the whole ground
    // The wall's top is not walkable: it was given as Not Walkable.
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 3.0f, 0}, hit, 0.5f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace ruzo::test
