/*
 * Builds one fixed scene twice, on one thread and on four, and compares the two triangulations
 * element by element. Each build makes a test world of its own that ends with the helper call, so
 * the two runs share no scene objects and only the returned triangulation outlives them.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/physics/BoxCollider.h"

namespace {

using engine::Vector3;

// Tiles are built on worker threads and added in grid order: the mesh is the same for any number of threads.
engine::NavMesh::Triangulation BuildWith(int threads) {
    ruzo::test::TestWorld world;
    auto box = [&](const Vector3& centre, const Vector3& size) {
        engine::GameObject* go = world.Create("Box");
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
    };
    box({0, -0.5f, 0}, {80, 1, 80});
    // The remainder picks the column and the integer division the row: i = 6 gives x = 2 * 20 - 30
    // = 10 and z = 1 * 20 - 30 = -10.
    for (int i = 0; i < 16; ++i) box({(i % 4) * 20.0f - 30.0f, 2.0f, (i / 4) * 20.0f - 30.0f}, {8, 4, 8});
    engine::NavMeshBuildSettings settings;
    settings.agentRadius = 0.4f;
    settings.voxelSize = 0.25f;
    settings.tileSize = 32;
    settings.buildThreads = threads;
    const engine::NavMeshBuildReport report = engine::NavMeshBuilder::Build(world.scene(), settings);
    EXPECT_GT(report.tiles, 16);
    return engine::NavMesh::CalculateTriangulation();
}

}  // namespace

using engine::NavMesh;

TEST(NavMeshParallelBuild, GivesTheSameMeshOnAnyNumberOfThreads) {
    const NavMesh::Triangulation one = BuildWith(1);
    const NavMesh::Triangulation four = BuildWith(4);
    ASSERT_FALSE(one.vertices.empty());
    // Equal sizes must be asserted, not just expected, because the loop below indexes both arrays
    // by the first one's count.
    ASSERT_EQ(one.vertices.size(), four.vertices.size());
    EXPECT_EQ(one.indices, four.indices);
    EXPECT_EQ(one.areas, four.areas);
    for (std::size_t i = 0; i < one.vertices.size(); ++i) EXPECT_EQ(one.vertices[i], four.vertices[i]) << i;
}
