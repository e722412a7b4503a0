// Navigation benchmark on the gameplay city's walkable mesh (assets/city/, prepared from the city's plan with
// the city's settings, as the scene load does); without the city data, on a stand-in of the same size (a 1 km
// square ground cut into 8 x 8 blocks by 20 m streets, four buildings and a kiosk per block).
//   navmesh_build_ms      building the mesh (best of three)
//   nav_path_query_us     one path from one corner of the city to the other (mean of 50)
//   nav_crowd_step_ratio  200 agents walking to random destinations for 300 frames: the engine's step (the
//                         crowd plus settings, transforms and turning) against a bare DetourCrowd update of
//                         the same agents on the same mesh, in the same run, alternating, best of three
//                         (goal: at most 1.3)
//   nav_crowd_step_us     mean engine step of those 200 agents
// The baseline borrows the engine's own Detour mesh (through the navigation library's private header), so
// both sides walk exactly the same polygons.

#include <DetourCrowd.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "content/city/CityLoader.h"
#include "content/city/CityPlan.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/RandomSource.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSources.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavMeshWorldImpl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/storage/Resources.h"

namespace bench {
namespace {

constexpr int kBlocks = 8;
constexpr float kBlock = 105.0f;  // block pitch: 85 m of block and a 20 m street
constexpr float kStreet = 20.0f;
constexpr int kAgents = 200;
constexpr int kSteps = 300;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kRepeats = 3;
constexpr int kQueries = 50;

engine::NavMeshBuildSettings CitySettings() {
    engine::NavMeshBuildSettings s;
    s.agentRadius = 0.35f;
    s.agentHeight = 1.8f;
    s.agentClimb = 0.35f;
    s.voxelSize = 0.25f;
    s.tileSize = 128;
    return s;
}

void Box(engine::Scene& scene, const engine::Vector3& centre, const engine::Vector3& size) {
    engine::GameObject* go = scene.CreateGameObject("Box");
    go->transform().SetPosition(centre);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
}

float Extent() {
    return kBlocks * kBlock;
}

void BuildCity(engine::Scene& scene) {
    const float size = Extent();
    Box(scene, {size * 0.5f, -0.5f, size * 0.5f}, {size, 1.0f, size});
    for (int bz = 0; bz < kBlocks; ++bz) {
        for (int bx = 0; bx < kBlocks; ++bx) {
            const float x0 = bx * kBlock + kStreet * 0.5f, z0 = bz * kBlock + kStreet * 0.5f;
            const float inner = kBlock - kStreet;
            for (int q = 0; q < 4; ++q) {
                const float h = 8.0f + static_cast<float>((bx * 7 + bz * 3 + q * 5) % 40);
                const float cx = x0 + inner * (q % 2 == 0 ? 0.27f : 0.73f);
                const float cz = z0 + inner * (q / 2 == 0 ? 0.27f : 0.73f);
                Box(scene, {cx, h * 0.5f, cz}, {inner * 0.38f, h, inner * 0.38f});
            }
            Box(scene, {x0 + inner * 0.5f, 1.5f, z0 + inner * 0.5f}, {3.0f, 3.0f, 3.0f});
        }
    }
}

// A random point on a street.
engine::Vector3 StreetPoint(engine::RandomSource& random) {
    const float along = random.Range(5.0f, Extent() - 5.0f);
    const float line = static_cast<float>(random.Range(0, kBlocks)) * kBlock;  // street centre lines
    const float across = std::clamp(line + random.Range(-8.0f, 8.0f), 2.0f, Extent() - 2.0f);
    return random.Range(0, 1) == 0 ? engine::Vector3(along, 0.0f, across)
                                   : engine::Vector3(across, 0.0f, along);
}

struct CrowdRun {
    double engineSeconds = 1e300;
    double bareSeconds = 1e300;
};

}  // namespace

std::vector<Figure> NavigationFigures() {
    engine::Engine eng;
    engine::Scene& scene = eng.activeScene();
    engine::NavMeshWorld& world = scene.Service<engine::NavMeshWorld>();
    engine::RandomSource random(11);

    // The city's mesh when its data is there.
    content::CityData city;
    std::string error;
    const bool haveCity =
        content::CityLoader::Load(engine::Resources::Root().parent_path() / "city", city, error);
    double buildSeconds = 1e300;
    engine::NavMeshBuildReport report;
    std::vector<engine::Vector3> places;  // points on the mesh to start from and go to
    float lo = 0.0f, hi = Extent();
    if (haveCity) {
        const content::CityPlan plan = content::CityPlan::Make(city);
        engine::NavMeshSources sources;
        plan.AddTo(sources);
        engine::NavMeshBuildSettings settings;
        const auto& n = city.info.navigation;
        settings.agentRadius = n.agentRadius;
        settings.agentHeight = n.agentHeight;
        settings.agentClimb = n.agentClimb;
        settings.agentSlope = n.agentSlope;
        settings.voxelSize = n.voxelSize;
        settings.tileSize = n.tileSize;
        for (int r = 0; r < kRepeats; ++r)
            buildSeconds =
                std::min(buildSeconds, TimeSeconds([&] { report = world.Build(sources, settings); }));
        for (const auto* list : {&city.spawnPoints, &city.targetPoints})
            for (const content::CityPoint& p : *list) places.push_back(p.position);
        lo = 0.0f;
        hi = static_cast<float>(city.blocks.empty() ? 1000.0f : city.blocks.back().rect.maxX);
    } else {
        engine::Debug::LogWarning("bench navigation: " + error + "; measuring a stand-in city");
        BuildCity(scene);
        for (int r = 0; r < kRepeats; ++r)
            buildSeconds =
                std::min(buildSeconds,
                         TimeSeconds([&] { report = engine::NavMeshBuilder::Build(scene, CitySettings()); }));
        for (int i = 0; i < 200; ++i) places.push_back(StreetPoint(random));
    }

    // Corner to corner, from different spots each time.
    engine::NavMeshPath path;
    int found = 0;
    const double querySeconds = TimeSeconds([&] {
        for (int i = 0; i < kQueries; ++i) {
            const float a = random.Range(1.0f, 3.0f), b = random.Range(1.0f, 3.0f);
            if (world.CalculatePath({lo + a, 0.15f, lo + b}, {hi - b, 0.15f, hi - a},
                                    engine::NavMesh::AllAreas, path) &&
                path.status == engine::NavMeshPathStatus::PathComplete)
                ++found;
        }
    });

    // The same starts and destinations for both crowds.
    std::vector<engine::Vector3> starts, goals;
    for (int i = 0; i < kAgents; ++i) {
        auto pick = [&] {
            const engine::Vector3 p =
                places[static_cast<std::size_t>(random.Range(0, static_cast<int>(places.size()) - 1))];
            return p + engine::Vector3(random.Range(-1.0f, 1.0f), 0.0f, random.Range(-1.0f, 1.0f));
        };
        starts.push_back(pick());
        goals.push_back(pick());
    }
    std::vector<engine::NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i) {
        engine::GameObject* go = scene.CreateGameObject("Agent" + std::to_string(i));
        go->transform().SetPosition(starts[static_cast<std::size_t>(i)]);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->radius = 0.35f;
        agents.push_back(agent);
    }

    CrowdRun run;
    for (int r = 0; r < kRepeats; ++r) {
        // Bare DetourCrowd on the engine's mesh.
        dtCrowd* crowd = dtAllocCrowd();
        crowd->init(256, 3.0f, world.impl().nav);
        dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
        avoid.velBias = 0.5f;
        avoid.adaptiveDivs = 7;
        avoid.adaptiveRings = 3;
        avoid.adaptiveDepth = 3;
        crowd->setObstacleAvoidanceParams(3, &avoid);
        const dtNavMeshQuery* q = crowd->getNavMeshQuery();
        const dtQueryFilter* filter = crowd->getFilter(0);
        const float ext[3] = {3, 3, 3};
        for (int i = 0; i < kAgents; ++i) {
            dtCrowdAgentParams p{};
            p.radius = 0.35f;
            p.height = 2.0f;
            p.maxAcceleration = 8.0f;
            p.maxSpeed = 3.5f;
            p.collisionQueryRange = p.radius * 12.0f;
            p.pathOptimizationRange = p.radius * 30.0f;
            p.separationWeight = 2.0f;
            p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                            DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
            p.obstacleAvoidanceType = 3;
            float nearest[3];
            dtPolyRef ref = 0;
            q->findNearestPoly(engine::Ptr(starts[static_cast<std::size_t>(i)]), ext, filter, &ref, nearest);
            const int idx = crowd->addAgent(nearest, &p);
            q->findNearestPoly(engine::Ptr(goals[static_cast<std::size_t>(i)]), ext, filter, &ref, nearest);
            crowd->requestMoveTarget(idx, ref, nearest);
        }
        run.bareSeconds = std::min(run.bareSeconds, TimeSeconds([&] {
                                       for (int s = 0; s < kSteps; ++s) crowd->update(kDt, nullptr);
                                   }));
        dtFreeCrowd(crowd);

        // The engine's agents, from the same places to the same destinations.
        for (int i = 0; i < kAgents; ++i) {
            agents[static_cast<std::size_t>(i)]->Warp(starts[static_cast<std::size_t>(i)]);
            agents[static_cast<std::size_t>(i)]->SetDestination(goals[static_cast<std::size_t>(i)]);
        }
        run.engineSeconds = std::min(run.engineSeconds, TimeSeconds([&] {
                                         for (int s = 0; s < kSteps; ++s) world.Step(kDt);
                                     }));
    }

    std::vector<Figure> figures;
    figures.push_back({"navmesh_build_ms", buildSeconds * 1000.0, "ms", ""});
    figures.push_back({"nav_path_query_us", found > 0 ? querySeconds / kQueries * 1e6 : -1.0, "us", ""});
    figures.push_back(
        {"nav_crowd_step_ratio", run.engineSeconds / run.bareSeconds, "x", "goal: at most 1.3"});
    figures.push_back({"nav_crowd_step_us", run.engineSeconds / kSteps * 1e6, "us", ""});
    return figures;
}

}  // namespace bench
