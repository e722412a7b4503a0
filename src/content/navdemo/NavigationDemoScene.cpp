/*
 * Builds a yard of solid boxes, six patrolling agents, a sliding obstacle and a camera, then bakes
 * a navigation mesh over it and draws that mesh. Build makes the objects in one construction scope
 * and runs NavMeshBuilder after the scope has closed. Overlay reads the triangulation back from
 * the scene's NavMeshWorld, so it has to come after the bake. The helpers put colliders and agents
 * on parents they leave unscaled and the drawn shapes on scaled children.
 */
#include "content/navdemo/NavigationDemoScene.h"

#include <memory>
#include <string>
#include <utility>

#include "content/navdemo/NavigationDemoPatrol.h"
#include "content/navdemo/NavigationDemoSlider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

void Draw(GameObject& object, engine::PrimitiveType type, const Color& color) {
    object.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(type));
    object.AddComponent<engine::MeshRenderer>()->material().SetColor(color);
}

GameObject* Child(engine::Scene& scene, GameObject& parent, std::string name, const Vector3& localPosition,
                  const Vector3& localScale) {
    GameObject* child = scene.CreateGameObject(std::move(name));
    // Parented first, without keeping the world pose, so that the position and scale set next
    // count relative to the parent.
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(localPosition);
    child->transform().SetLocalScale(localScale);
    return child;
}

// The size goes to the collider and to the drawn child separately; scaling the parent instead
// would multiply into both. `centre` is the middle of the box, so the ground, 1 high at y -0.5,
// has its top at y 0.
GameObject* Solid(engine::Scene& scene, std::string name, const Vector3& centre, const Vector3& size,
                  const Color& color) {
    GameObject* box = scene.CreateGameObject(std::move(name));
    box->transform().SetPosition(centre);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    Draw(*Child(scene, *box, "Mesh", Vector3::zero(), size), engine::PrimitiveType::Cube, color);
    return box;
}

GameObject* Walker(engine::Scene& scene, std::string name, const Vector3& at, const Color& color,
                   std::vector<Vector3> route) {
    GameObject* walker = scene.CreateGameObject(std::move(name));
    walker->transform().SetPosition(at);
    auto* agent = walker->AddComponent<engine::NavMeshAgent>();
    agent->radius = 0.4f;
    agent->speed = 3.0f;
    agent->stoppingDistance = 0.2f;
    // The route has to be filled before the patrol's Start runs, because Start returns without a
    // destination when the list is empty.
    walker->AddComponent<NavigationDemoPatrol>()->points = std::move(route);
    Draw(*Child(scene, *walker, "Body", {0, 0.9f, 0}, {0.7f, 0.9f, 0.7f}), engine::PrimitiveType::Capsule,
         color);
    // A small dark box on the local +z side, which makes the walker's facing visible on an
    // otherwise round body.
    Draw(*Child(scene, *walker, "Nose", {0, 1.5f, 0.35f}, {0.2f, 0.2f, 0.3f}), engine::PrimitiveType::Cube,
         Color(0.1f, 0.1f, 0.1f));
    return walker;
}

// The walkable mesh as a translucent sheet a little above the ground.
void Overlay(engine::Scene& scene) {
    const engine::NavMesh::Triangulation t = scene.Service<engine::NavMeshWorld>().CalculateTriangulation();
    // With nothing walkable there is no overlay object at all.
    if (t.indices.empty()) return;
    auto mesh = std::make_shared<engine::Mesh>("NavMeshOverlay");
    std::vector<Vector3> vertices = t.vertices;
    // Lifted by 3 cm because the ground's top lies at y 0, and two surfaces at the same height
    // would flicker through each other.
    for (Vector3& v : vertices) v.y += 0.03f;
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(t.indices);
    // Normals are worked out from the triangles, so both vertices and indices must be set before
    // this.
    mesh->RecalculateNormals();
    GameObject* overlay = scene.CreateGameObject("NavMeshOverlay");
    overlay->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    overlay->AddComponent<engine::MeshRenderer>()->material().SetColor(Color(0.2f, 0.9f, 0.3f, 0.35f));
}

}  // namespace

void NavigationDemoScene::Build(engine::Scene& scene) {
    {
        engine::Engine::ConstructionScope batch;
        Solid(scene, "Ground", {0, -0.5f, 0}, {40, 1, 30}, Color(0.45f, 0.47f, 0.42f));
        Solid(scene, "Wall", {0, 1.5f, 0}, {16, 3, 1}, Color(0.62f, 0.36f, 0.30f));
        Solid(scene, "Block", {12, 1.5f, 6}, {4, 3, 4}, Color(0.55f, 0.55f, 0.60f));

        // A route lists the far end first, since the patrol heads for points[0] at once. With its
        // own spawn point first, a walker would count as arrived and stand out a pause before
        // leaving.
        Walker(scene, "WalkerNorth", {0, 0, -8}, Color(0.85f, 0.25f, 0.2f), {{0, 0, 8}, {0, 0, -8}});
        Walker(scene, "WalkerSouth", {0, 0, 8}, Color(0.2f, 0.45f, 0.9f), {{0, 0, -8}, {0, 0, 8}});
        const Color crossing(0.95f, 0.8f, 0.2f);
        // The east and west walkers of a lane start 28 m apart at the same speed of 3, so without
        // delays they would meet near x 0 after about 4.7 seconds.
        Walker(scene, "CrossingEast1", {-14, 0, -10}, crossing, {{14, 0, -10}, {-14, 0, -10}});
        Walker(scene, "CrossingEast2", {-14, 0, -12}, crossing, {{14, 0, -12}, {-14, 0, -12}});
        Walker(scene, "CrossingWest1", {14, 0, -10}, crossing, {{-14, 0, -10}, {14, 0, -10}});
        Walker(scene, "CrossingWest2", {14, 0, -12}, crossing, {{-14, 0, -12}, {14, 0, -12}});

        // The cart slides from z -14 to z -8 at x -4, crossing both lanes (z -12 and z -10) in 4.5
        // seconds each way. Its position must be set before the slider's Start, which takes it as
        // the origin of the movement. The obstacle and the drawn box have the same size, so a
        // change to one belongs in the other.
        GameObject* cart = scene.CreateGameObject("Cart");
        cart->transform().SetPosition({-4, 0.6f, -14});
        auto* obstacle = cart->AddComponent<engine::NavMeshObstacle>();
        obstacle->size = {1.6f, 1.2f, 1.2f};
        auto* slide = cart->AddComponent<NavigationDemoSlider>();
        slide->offset = {0, 0, 6};
        slide->period = 9.0f;
        Draw(*Child(scene, *cart, "Mesh", Vector3::zero(), {1.6f, 1.2f, 1.2f}), engine::PrimitiveType::Cube,
             Color(0.3f, 0.2f, 0.1f));

        GameObject* camera = scene.CreateGameObject("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().SetPosition({0, 19, -24});
        camera->transform().LookAt(Vector3(0, 0, -1));
        camera->AddComponent<engine::Camera>();
    }
    engine::NavMeshBuildSettings settings;
    // Equal to the radius Walker gives its agents, so the mesh keeps the distance from walls that
    // those agents need; change the two together.
    settings.agentRadius = 0.4f;
    settings.voxelSize = 0.2f;
    const engine::NavMeshBuildReport report = engine::NavMeshBuilder::Build(scene, settings);
    engine::Debug::Log("NavigationDemo: walkable mesh of " + std::to_string(report.polygons) +
                       " polygons in " + std::to_string(report.tiles) + " tiles, built in " +
                       std::to_string(static_cast<int>(report.milliseconds)) + " ms");
    Overlay(scene);
}

}  // namespace content
