/*
 * Checks mesh data and the components that draw it: the built-in primitives, the checks a Mesh
 * makes on its arrays, and the split between shared and own data in filters and renderers.
 * PrimitiveMesh::Shared hands out one mesh for many users, so a change for one object must go
 * through mesh() or material(), which make a private copy first. Several tests therefore change
 * the copy and then look at the shared original. Mesh keeps its arrays consistent by refusing bad
 * input, logging an error and leaving the old data in place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/PrimitiveObject.h"

namespace {

using engine::Mesh;
using engine::PrimitiveMesh;
using engine::PrimitiveType;
using engine::Vector3;

struct PrimitiveCase {
    PrimitiveType type;
    // Expected size of the bounds; a zero marks the axis along which a flat shape has no
    // thickness.
    Vector3 size;
};

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, AreClosedWellFormedAndFaceOutwards) {
    auto mesh = PrimitiveMesh::Shared(GetParam().type);
    const auto& v = mesh->vertices();
    const auto& n = mesh->normals();
    const auto& t = mesh->triangles();
    ASSERT_GT(t.size(), 0u);
    // Normals, UVs and tangents run parallel to the vertices. The loops below index them by vertex
    // number, so a wrong length has to stop the test here.
    ASSERT_EQ(n.size(), v.size());
    ASSERT_EQ(mesh->uv().size(), v.size());
    ASSERT_EQ(mesh->tangents().size(), v.size());
    EXPECT_EQ(t.size() % 3, 0u);
    EXPECT_NEAR(Vector3::Distance(mesh->bounds().size(), GetParam().size), 0.0f, 1e-4f)
        << PrimitiveMesh::Name(GetParam().type);
    EXPECT_NEAR(Vector3::Distance(mesh->bounds().center(), Vector3::zero()), 0.0f, 1e-4f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(n[i].magnitude(), 1.0f, 1e-4f);
        // The first three components are the direction, which must lie in the surface and so be
        // square to the normal.
        const auto& tan = mesh->tangents()[i];
        EXPECT_NEAR(Vector3::Dot(Vector3(tan.x, tan.y, tan.z), n[i]), 0.0f, 1e-3f);
    }
    // Clockwise seen from the front: the edge cross product agrees with the vertex normals.
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
        // Corner normals differ on curved shapes, so their sum stands for the triangle's outward
        // side. A triangle without area has a zero cross product and fails the check too.
        const Vector3 normal = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
        ASSERT_GT(Vector3::Dot(face, normal), 0.0f)
            << PrimitiveMesh::Name(GetParam().type) << " triangle " << i / 3;
    }
}

INSTANTIATE_TEST_SUITE_P(All, Primitives,
                         ::testing::Values(PrimitiveCase{PrimitiveType::Cube, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Sphere, {1, 1, 1}},
                                           PrimitiveCase{PrimitiveType::Capsule, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Cylinder, {1, 2, 1}},
                                           PrimitiveCase{PrimitiveType::Plane, {10, 0, 10}},
                                           PrimitiveCase{PrimitiveType::Quad, {1, 1, 0}}));

// A camera without rotation looks along +Z, so a quad is seen from the front when its normals
// point to -Z.
TEST(Primitives, QuadFacesTheDefaultCamera) {
    auto quad = PrimitiveMesh::Shared(PrimitiveType::Quad);
    for (const auto& n : quad->normals()) EXPECT_EQ(n, Vector3::back());
}

class MeshData : public ::testing::Test {
protected:
    MeshData() {
        // Vertices go in first because indices are checked against their count. The two triangles
        // share the edge from 1 to 2. For the first, the edges (0,1,0) and (1,0,0) have the cross
        // product (0,0,-1), so the strip faces back.
        mesh.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 1, 0}});
        mesh.SetTriangles({0, 1, 2, 2, 1, 3});
    }
    // Declared before the mesh, so it is already capturing when the mesh is built and filled.
    ruzo::test::ScopedLogCapture log;
    Mesh mesh{"strip"};
};

// With four vertices the valid indices are 0 to 3, so 4 is the first one too far. Two indices make
// no whole triangle, and one normal or five colours do not match four vertices. The six refused
// calls log one error apiece.
TEST_F(MeshData, RefusesDataThatWouldReachPastTheVertices) {
    const auto before = mesh.triangles();
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, -1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}, {1, 1, 1}})) << "the triangles use four vertices";
    EXPECT_FALSE(mesh.SetNormals({Vector3::up()}));
    EXPECT_FALSE(mesh.SetColors(std::vector<engine::Color>(5)));
    EXPECT_EQ(mesh.triangles(), before);
    EXPECT_EQ(mesh.vertexCount(), 4);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 6u);
}

TEST_F(MeshData, RecalculatesNormalsAndBoundsAndCountsChanges) {
    const auto version = mesh.version();
    mesh.RecalculateNormals();
    for (const auto& n : mesh.normals()) EXPECT_EQ(n, Vector3::back());
    EXPECT_GT(mesh.version(), version);
    EXPECT_EQ(mesh.bounds().size(), Vector3(1, 1, 0));
    // Five vertices are accepted because the old triangles reach no further than index 3. The
    // bounds follow without a separate call, and they include the fifth vertex although no
    // triangle uses it.
    mesh.SetVertices({{0, 0, 0}, {0, 2, 0}, {2, 0, 0}, {2, 2, 0}, {3, 3, 3}});
    EXPECT_TRUE(mesh.normals().empty()) << "attributes of the old vertex count are dropped";
    EXPECT_EQ(mesh.bounds().size(), Vector3(3, 3, 3));
    mesh.Clear();
    EXPECT_EQ(mesh.vertexCount(), 0);
    EXPECT_TRUE(mesh.triangles().empty());
}

TEST(MeshFilter, OwnMeshIsACopyOfTheSharedOne) {
    ruzo::test::TestWorld world;
    auto* go = world.Create("Box");
    auto* filter = go->AddComponent<engine::MeshFilter>();
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    auto shared = PrimitiveMesh::Shared(PrimitiveType::Cube);
    filter->SetSharedMesh(shared);
    go->transform().SetPosition({10, 0, 0});
    go->transform().SetLocalScale({2, 4, 2});
    // Renderer bounds are in world space: the unit cube times the scale (2, 4, 2), centred on the
    // object's position.
    EXPECT_EQ(renderer->bounds().size(), Vector3(2, 4, 2));
    EXPECT_EQ(renderer->bounds().center(), Vector3(10, 0, 0));

    // The first call to mesh() replaces the shared mesh by a copy; later calls return that same
    // copy, so the reference stays good. Collapsing its vertices to zero would show up in the
    // shared bounds if the data were still common.
    engine::Mesh& own = filter->mesh();
    own.SetVertices(std::vector<Vector3>(own.vertices().size(), Vector3::zero()));
    EXPECT_NE(filter->sharedMesh(), shared);
    EXPECT_EQ(&filter->mesh(), &own);
    EXPECT_EQ(shared->bounds().size(), Vector3(1, 1, 1)) << "the shared primitive is untouched";

    auto* empty = world.Create("Skidmarks")->AddComponent<engine::MeshFilter>();
    EXPECT_EQ(empty->mesh().vertexCount(), 0) << "a filter without a mesh makes a new one";
}

TEST(Renderer, OwnMaterialIsACopyOfTheSharedOne) {
    ruzo::test::TestWorld world;
    auto shared = std::make_shared<engine::Material>("Road");
    auto* a = world.Create("A")->AddComponent<engine::MeshRenderer>();
    auto* b = world.Create("B")->AddComponent<engine::MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Asking for material() gives this renderer its own copy before the colour is set, so neither
    // the shared material nor b turns red.
    a->material().SetColor(engine::Color::red());
    EXPECT_EQ(a->material().color(), engine::Color::red());
    EXPECT_EQ(shared->color(), engine::Color::white());
    EXPECT_EQ(b->sharedMaterial(), shared);
    // The reverse direction: b still points at the shared material, so an edit made there reaches
    // it.
    shared->SetMainTextureOffset({0.5f, 0.0f});
    EXPECT_EQ(b->sharedMaterial()->mainTextureOffset(), engine::Vector2(0.5f, 0.0f));
    EXPECT_EQ(engine::Renderer::All().size(), 2u);

    auto* plain = world.Create("C")->AddComponent<engine::MeshRenderer>();
    EXPECT_EQ(plain->sharedMaterial(), nullptr);
    EXPECT_EQ(plain->material().color(), engine::Color::white()) << "an own copy of the default material";
    EXPECT_TRUE(plain->hasInstanceMaterial());
}

TEST(PrimitiveObject, IsADrawableObjectOfTheSharedMesh) {
    ruzo::test::TestWorld world;
    // The empty name falls back to the name of the primitive. The colour goes into the object's
    // own material, which is why the default material has to be white afterwards.
    engine::GameObject* box = engine::PrimitiveObject::Create(PrimitiveType::Cube, "", engine::Color::red());
    ASSERT_TRUE(box);
    EXPECT_EQ(box->name, "Cube");
    EXPECT_EQ(box->GetComponent<engine::MeshFilter>()->sharedMesh(),
              PrimitiveMesh::Shared(PrimitiveType::Cube));
    EXPECT_EQ(box->GetComponent<engine::MeshRenderer>()->material().color(), engine::Color::red());
    EXPECT_EQ(engine::Material::Default()->color(), engine::Color::white());
}

}  // namespace
