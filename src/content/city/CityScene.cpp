/*
 * Loads the gameplay city in three timed steps (data, plan, walkable mesh) and then builds the
 * scene objects from what they left behind. One CityLoad carries everything from step to step:
 * each step reads what the one before it filled in, so their order matters. A null city in it
 * means there is no city data; the later steps and the build check for that and go on, so the
 * player is still made. The staged load and the immediate one share the same plan, mesh and build
 * functions.
 */
#include "content/city/CityScene.h"

#include <string>

#include "content/city/CityBuilder.h"
#include "content/city/CityLoader.h"
#include "content/city/CityNavigationAids.h"
#include "content/city/CityObjectives.h"
#include "content/city/CityPlan.h"
#include "content/city/CitySpawn.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoading.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshSources.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/render/Camera.h"
#include "engine/storage/Resources.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/ControllerType.h"
#include "gameplay/player/PlayerRig.h"
#include "platform/car_physics/VehicleCamera.h"

namespace content {

namespace {

// What the steps of one load prepare for its build.
struct CityLoad {
    // Null when the data could not be read. Shared because the builder and CitySpawn are handed it
    // too and may outlive this load.
    std::shared_ptr<const CityData> city;
    CityPlan plan;
    std::unique_ptr<engine::NavMeshWorld> mesh;
    engine::NavMeshBuildReport meshReport;
    engine::RealClock clock;  // how long the steps and the build take, for the log
    // The sum of the time spent inside the steps. Each step adds its own share, so pauses between
    // the steps of a background load are not counted.
    double stepsSeconds = 0.0;
};

// Takes the city that CityLoader already holds, and reads the folder only when there is none. A
// failed read is logged and leaves `city` null instead of stopping the load.
void ReadCity(CityLoad& load) {
    const double start = load.clock.Now();
    load.city = CityLoader::Loaded();
    if (!load.city) {
        auto city = std::make_shared<CityData>();
        std::string error;
        // The city folder lies beside the resources root, not inside it: a root of
        // assets/resources gives assets/city.
        const auto folder = engine::Resources::Root().parent_path() / "city";
        if (CityLoader::Load(folder, *city, error)) {
            for (const std::string& w : city->warnings) engine::Debug::LogWarning("City: " + w);
            // The warnings are logged first, because the move empties the local pointer.
            load.city = std::move(city);
        } else {
            engine::Debug::LogError("City: " + error + "; the city is left out");
        }
    }
    load.stepsSeconds += load.clock.Now() - start;
}

// Without a city the plan stays default-constructed; Build does not use its solids then.
void Plan(CityLoad& load) {
    const double start = load.clock.Now();
    if (load.city) load.plan = CityPlan::Make(*load.city);
    load.stepsSeconds += load.clock.Now() - start;
}

// Copies the city's own navigation values. Settings not named here keep the engine's defaults.
engine::NavMeshBuildSettings MeshSettings(const CityData& city) {
    engine::NavMeshBuildSettings s;
    const auto& n = city.info.navigation;
    s.agentRadius = n.agentRadius;
    s.agentHeight = n.agentHeight;
    s.agentClimb = n.agentClimb;
    s.agentSlope = n.agentSlope;
    s.voxelSize = n.voxelSize;
    s.tileSize = n.tileSize;
    return s;
}

// Builds the mesh from the plan's geometry, so Plan must have run. Without a city the mesh object
// is still created but nothing is built into it, and Build hands it over all the same.
void PrepareMesh(CityLoad& load) {
    const double start = load.clock.Now();
    load.mesh = std::make_unique<engine::NavMeshWorld>();
    if (load.city) {
        engine::NavMeshSources sources;
        load.plan.AddTo(sources);
        load.meshReport = load.mesh->Build(sources, MeshSettings(*load.city));
        engine::Debug::Log("City: walkable mesh of " + std::to_string(load.meshReport.polygons) +
                           " polygons in " + std::to_string(load.meshReport.tiles) + " tiles from " +
                           std::to_string(load.meshReport.triangles) + " triangles, built in " +
                           std::to_string(static_cast<int>(load.meshReport.milliseconds)) + " ms");
    }
    load.stepsSeconds += load.clock.Now() - start;
}

// Makes both cameras switched off, so neither takes over from the player's view. `hud` may be
// null, as it is when the city is built without a player; the car camera then exists but nothing
// is told about it.
void Cameras(engine::Scene& scene, const CityData& city, MetroSandbox::GameCanvas_Controller* hud) {
    // The car camera: shown by the player when a car is entered.
    engine::GameObject* carCamera = scene.CreateGameObject("CarCamera");
    carCamera->tag = "MainCamera";
    auto* camera = carCamera->AddComponent<engine::Camera>();
    camera->farClipPlane = 1500.0f;
    camera->fieldOfView = 62.0f;
    carCamera->AddComponent<CarPhysics::VehicleCamera>();
    carCamera->SetActive(false);
    if (hud) hud->CarCamera = carCamera;

    // A view of the whole city from high above its south edge, for pictures (`--screenshot-camera overview`).
    engine::GameObject* overview = scene.CreateGameObject(std::string(CityScene::kOverviewCamera));
    const CityRect& b = city.info.bounds;
    const engine::Vector3 centre = b.Center(0.0f);
    // Everything scales with the city's depth. With depth() 400 and minZ -200, the camera stands
    // 220 high at z -320, 120 outside the south edge, and looks at a point 20 north of the centre.
    overview->transform().SetPosition({centre.x, b.depth() * 0.55f, b.minZ - b.depth() * 0.3f});
    overview->transform().LookAt(centre + engine::Vector3(0.0f, 0.0f, b.depth() * 0.05f));
    auto* view = overview->AddComponent<engine::Camera>();
    view->farClipPlane = 4000.0f;
    view->fieldOfView = 55.0f;
    view->depth = 10.0f;
    // Only the component is off; the object stays active, unlike the car camera, whose whole
    // object is inactive.
    view->SetEnabled(false);
}

// Makes the objects in order of need: the city root first, since the player rig takes it as its
// environment, then the cameras, objectives and spawn component, which use parts of the rig.
// `root` stays null without a city.
void Build(engine::Scene& scene, CityLoad& load, bool withPlayer) {
    const double start = load.clock.Now();
    engine::GameObject* root = nullptr;
    {
        // Covers the creation of all the objects; the block ends before the navigation settings
        // and the mesh are applied.
        engine::Engine::ConstructionScope batch;
        if (load.city) root = CityBuilder::Build(scene, load.city, load.plan);
        if (withPlayer) {
            MetroSandbox::PlayerRigOptions options;
            options.controllerType = MetroSandbox::StoredControllerType();
            options.roster = MetroSandbox::CharacterRoster::Load();
            // Without a city the rig keeps the spawn position and yaw that PlayerRigOptions starts
            // with.
            if (load.city) {
                options.spawnPosition = load.city->info.spawn;
                options.spawnYaw = load.city->info.spawnYaw;
            }
            options.environment = root;
            const MetroSandbox::PlayerRig rig = MetroSandbox::PlayerRig::Build(scene, options);
            if (load.city) {
                Cameras(scene, *load.city, rig.hud.get());
                if (rig.map) rig.map->mapViewHalfHeight = 150.0f;  // the world map shows the blocks around
                if (root && rig.objectives) CityObjectives::Build(scene, *root, *load.city, *rig.objectives);
                // Goes on the city root when there is one, else on an object of its own. Its
                // `city` must be set before its Start runs, because Start does nothing without it.
                auto* spawn = (root ? root : scene.CreateGameObject("CitySpawn"))->AddComponent<CitySpawn>();
                spawn->city = load.city;
            }
        } else if (load.city) {
            Cameras(scene, *load.city, nullptr);
        }
        if (root && load.city) CityNavigationAids::Build(*root, *load.city);
    }
    // Pedestrians keep to sidewalks and crossings where they can; the mesh itself was prepared beforehand.
    engine::NavMesh::SetAreaName(CityAreas::Road, "Road");
    engine::NavMesh::SetAreaName(CityAreas::Crossing, "Crossing");
    // The cost comes from the city's data, so without a city it is not touched.
    if (load.city) engine::NavMesh::SetAreaCost(CityAreas::Road, load.city->info.navigation.roadCost);
    if (load.mesh) scene.Service<engine::NavMeshWorld>().Adopt(*load.mesh);
    // The log adds this to the steps' time: 0.25 s of steps and 0.05 s of build are reported as
    // about 300 ms.
    const double buildSeconds = load.clock.Now() - start;
    if (load.city)
        engine::Debug::Log("City: \"" + load.city->info.name + "\" built (" +
                           std::to_string(load.plan.solids.size()) + " solids) in " +
                           std::to_string(static_cast<int>((load.stepsSeconds + buildSeconds) * 1000.0)) +
                           " ms");
}

}  // namespace

void CityScene::Register() {
    engine::SceneManager::RegisterStaged(std::string(kName), kBuildIndex, &CityScene::Stage);
}

// Each lambda holds its own reference to the same CityLoad, which keeps it alive after this
// function returns, for as long as the steps or the build may still run.
void CityScene::Stage(engine::SceneLoading& loading) {
    auto load = std::make_shared<CityLoad>();
    loading.AddStep(
        "city data", [load] { ReadCity(*load); }, 1.0f);
    loading.AddStep(
        "city plan", [load] { Plan(*load); }, 1.0f);
    loading.AddStep(
        "walkable mesh", [load] { PrepareMesh(*load); }, 8.0f);
    loading.SetBuild([load](engine::Scene& scene) { Build(scene, *load, true); });
}

// Skips ReadCity because the caller supplies the city; null is accepted and gives a scene without
// one. The load can live on the stack here, since everything finishes before the return.
void CityScene::BuildNow(engine::Scene& scene, std::shared_ptr<const CityData> city, bool withPlayer) {
    CityLoad load;
    load.city = std::move(city);
    Plan(load);
    PrepareMesh(load);
    Build(scene, load, withPlayer);
}

}  // namespace content
