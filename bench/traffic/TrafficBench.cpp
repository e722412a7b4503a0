// Traffic benchmark.
//   traffic_frame_us        one frame (one physics step, 1/50 s) of 100 traffic cars driving a ring road of
//                           40 checkpoints: their driving logic (sensors, steering, speed), the wheel physics
//                           and the checkpoints' contacts (mean of 300 frames after the cars got going)
//   traffic_baseline_us     the same 100 cars on their wheels with a fixed throttle and steer and no driver
//   traffic_ai_ratio        traffic_frame_us / traffic_baseline_us: what the drivers cost on top of the cars
//   traffic_city_frame_us   one frame of the gameplay city with its traffic at the default quality level
//                           (after a minute of traffic), the player standing
//   traffic_city_cost_us    the same frame less that of the city with its traffic switched off
//   taxi_route_us           the taxi route search over the city's checkpoint graph (its taxi routes, mean)
//   taxi_route_1x_us, _4x_us, _16x_us  the search corner to corner over grid road graphs of about 1, 4 and
//                           16 times the city's checkpoints
//   taxi_route_growth       cost per checkpoint at 16x over cost per checkpoint at 1x (linear growth: about
//   1;
//                           goal: at most 1.5)

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "content/city/CityLoader.h"
#include "content/city/CityScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UISystem.h"
#include "traffic/CarAIController.h"
#include "traffic/CheckpointRoute.h"
#include "traffic/CheckpointScript.h"
#include "traffic/TrafficCarBuilder.h"

namespace bench {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

constexpr int kCars = 100;
constexpr int kRingCheckpoints = 40;
constexpr float kRingRadius = 400.0f;  // 2.5 km round: 25 m between cars
constexpr int kFrames = 300;
constexpr double kFrame = 1.0 / 50.0;

GameObject* Box(engine::Scene& scene, const std::string& name, const Vector3& centre, const Vector3& size) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform().SetPosition(centre);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    return go;
}

Vector3 OnRing(float angle) {
    return {kRingRadius * std::sin(angle), 0.0f, kRingRadius * std::cos(angle)};
}

// The cars without drivers: a fixed throttle and the steer that keeps them on the ring.
class FixedThrottle : public engine::Component {
public:
    std::vector<engine::Ref<engine::WheelCollider>> front;
    float torque = 120.0f, steer = 0.4f;
    void FixedUpdate() override {
        for (auto& w : front)
            if (w) {
                w->motorTorque = torque;
                w->steerAngle = steer;
            }
    }
};

// Mean seconds of one frame over kFrames frames of a ring of cars, with or without their drivers.
double RingFrame(bool drivers) {
    engine::Engine eng(std::make_unique<engine::VirtualClock>(kFrame));
    engine::Scene& scene = eng.activeScene();
    Box(scene, "Ground", {0, -0.5f, 0}, {1000, 1, 1000});
    std::vector<CheckpointScript*> ring;
    for (int i = 0; i < kRingCheckpoints; ++i) {
        const float a = 2.0f * 3.14159265f * i / kRingCheckpoints;
        GameObject* go = scene.CreateGameObject("Checkpoint" + std::to_string(i));
        go->transform().SetPositionAndRotation(OnRing(a), Quaternion::Euler(0, a * 57.2958f + 90.0f, 0));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({6, 2, 3});
        box->SetCenter({0, 1, 0});
        ring.push_back(go->AddComponent<CheckpointScript>());
    }
    for (int i = 0; i < kRingCheckpoints; ++i)
        ring[i]->nextCheckpoints.emplace_back(&ring[(i + 1) % kRingCheckpoints]->transform());
    const engine::Prefab car = TrafficCarBuilder::Template();
    for (int i = 0; i < kCars; ++i) {
        const float a = 2.0f * 3.14159265f * (i + 0.5f) / kCars;
        GameObject* go = engine::Instantiate(car, OnRing(a), Quaternion::Euler(0, a * 57.2958f + 90.0f, 0));
        auto* ai = go->GetComponent<CarAIController>();
        const int next =
            static_cast<int>(std::ceil((i + 0.5f) / kCars * kRingCheckpoints)) % kRingCheckpoints;
        ai->nextCheckpoint = &ring[next]->transform();
        if (!drivers) {
            auto* fixed = go->AddComponent<FixedThrottle>();
            fixed->front = {ai->frontLeftCollider, ai->frontRightCollider};
            ai->SetEnabled(false);
        }
    }
    eng.RunFrames(250);  // the cars settle and get going
    return TimeSeconds([&] { eng.RunFrames(kFrames); }) / kFrames;
}

// The gameplay city's frame with its traffic running (or switched off), after a minute of it.
double CityFrame(const std::shared_ptr<const content::CityData>& city, bool traffic) {
    engine::Engine eng(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    engine::InputSystem input;
    engine::UISystem ui;
    content::CityScene::BuildNow(eng.activeScene(), city, true);
    if (!traffic)
        if (GameObject* t = GameObject::Find("City/Traffic")) t->SetActive(false);
    eng.RunFrames(60 * 60);
    constexpr int kCityFrames = 600;
    return TimeSeconds([&] { eng.RunFrames(kCityFrames); }) / kCityFrames;
}

// A grid road graph of g x g junctions: each street between neighbours has a lane each way of three
// checkpoints (in, slow, out), and every lane's out leads to the in of every street leaving its junction
// but the way back. Returns the corner-to-corner end points.
struct Grid {
    std::unique_ptr<engine::Engine> eng;
    engine::Transform* start = nullptr;
    engine::Transform* end = nullptr;
    std::size_t checkpoints = 0;
};

Grid MakeGrid(int g) {
    Grid grid;
    grid.eng = std::make_unique<engine::Engine>(std::make_unique<engine::VirtualClock>(kFrame));
    engine::Scene& scene = grid.eng->activeScene();
    // Lanes by (from junction, to junction); lane[from][dir] for dir 0..3 (E, N, W, S).
    const int dx[4] = {1, 0, -1, 0}, dz[4] = {0, 1, 0, -1};
    struct Lane {
        CheckpointScript* in = nullptr;
        CheckpointScript* out = nullptr;
    };
    std::vector<Lane> lanes(static_cast<std::size_t>(g * g * 4));
    auto at = [g](int x, int z) { return z * g + x; };
    engine::Engine::ConstructionScope scope;
    for (int z = 0; z < g; ++z)
        for (int x = 0; x < g; ++x)
            for (int d = 0; d < 4; ++d) {
                const int nx = x + dx[d], nz = z + dz[d];
                if (nx < 0 || nz < 0 || nx >= g || nz >= g) continue;
                Lane& lane = lanes[static_cast<std::size_t>(at(x, z) * 4 + d)];
                CheckpointScript* chain[3];
                for (int k = 0; k < 3; ++k) {
                    chain[k] = scene.CreateGameObject("C")->AddComponent<CheckpointScript>();
                    ++grid.checkpoints;
                }
                chain[0]->nextCheckpoints.emplace_back(&chain[1]->transform());
                chain[1]->nextCheckpoints.emplace_back(&chain[2]->transform());
                lane.in = chain[0];
                lane.out = chain[2];
            }
    for (int z = 0; z < g; ++z)
        for (int x = 0; x < g; ++x)
            for (int d = 0; d < 4; ++d) {
                Lane& lane = lanes[static_cast<std::size_t>(at(x, z) * 4 + d)];
                if (!lane.out) continue;
                const int j = at(x + dx[d], z + dz[d]);  // the junction this lane arrives at
                for (int e = 0; e < 4; ++e) {
                    if (e == (d + 2) % 4) continue;  // no U-turn
                    const Lane& next = lanes[static_cast<std::size_t>(j * 4 + e)];
                    if (next.in) lane.out->nextCheckpoints.emplace_back(&next.in->transform());
                }
            }
    grid.start = &lanes[static_cast<std::size_t>(at(0, 0) * 4 + 0)].in->transform();
    grid.end = &lanes[static_cast<std::size_t>(at(g - 1, g - 1) * 4 + 2)].out->transform();
    return grid;
}

// Best of five searches, as the taxi makes them (no size hint).
double RouteSeconds(engine::Transform* start, engine::Transform* end) {
    return BestOf(5, [&] {
        auto route = CheckpointRoute::Find(start, end);
        if (route.empty()) engine::Debug::LogError("bench traffic: no route");
    });
}

}  // namespace

std::vector<Figure> TrafficFigures() {
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Warning);
    std::vector<Figure> out;

    double withDrivers = 1e300, bare = 1e300;
    for (int run = 0; run < 2; ++run) {  // alternating, best of two each
        withDrivers = std::min(withDrivers, RingFrame(true));
        bare = std::min(bare, RingFrame(false));
    }
    out.push_back({"traffic_frame_us", withDrivers * 1e6, "us", ""});
    out.push_back({"traffic_baseline_us", bare * 1e6, "us", ""});
    out.push_back({"traffic_ai_ratio", withDrivers / bare, "x", ""});

    auto city = std::make_shared<content::CityData>();
    std::string error;
    std::size_t cityCheckpoints = 0;
    if (content::CityLoader::Load(engine::Resources::Root().parent_path() / "city", *city, error)) {
        cityCheckpoints = city->checkpoints.size();
        const double busy = CityFrame(city, true);
        const double idle = CityFrame(city, false);
        out.push_back({"traffic_city_frame_us", busy * 1e6, "us", ""});
        out.push_back({"traffic_city_cost_us", (busy - idle) * 1e6, "us", ""});

        // The city's own graph and taxi routes.
        engine::Engine eng(std::make_unique<engine::VirtualClock>(kFrame));
        content::CityScene::BuildNow(eng.activeScene(), city, false);
        double total = 0.0;
        int routes = 0;
        for (const auto& route : city->taxiRoutes) {
            GameObject* a = GameObject::Find("City/Traffic/Checkpoints/" + route.start);
            GameObject* b = GameObject::Find("City/Traffic/Checkpoints/" + route.end);
            if (!a || !b) continue;
            total += RouteSeconds(&a->transform(), &b->transform());
            ++routes;
        }
        if (routes > 0) out.push_back({"taxi_route_us", total / routes * 1e6, "us", ""});
    } else {
        engine::Debug::LogError("bench traffic: " + error);
    }

    // Grids of about 1, 4 and 16 times the city's checkpoints (12 g (g - 1) checkpoints for g x g junctions).
    const double target = cityCheckpoints > 0 ? static_cast<double>(cityCheckpoints) : 1400.0;
    double perCheckpoint1 = 0.0, perCheckpoint16 = 0.0;
    for (int times : {1, 4, 16}) {
        const int g = static_cast<int>(std::lround(0.5 + std::sqrt(0.25 + target * times / 12.0)));
        Grid grid = MakeGrid(g);
        const double seconds = RouteSeconds(grid.start, grid.end);
        out.push_back({"taxi_route_" + std::to_string(times) + "x_us", seconds * 1e6, "us",
                       std::to_string(grid.checkpoints) + " checkpoints"});
        if (times == 1) perCheckpoint1 = seconds / static_cast<double>(grid.checkpoints);
        if (times == 16) perCheckpoint16 = seconds / static_cast<double>(grid.checkpoints);
    }
    out.push_back({"taxi_route_growth", perCheckpoint1 > 0.0 ? perCheckpoint16 / perCheckpoint1 : 0.0, "x",
                   "goal: at most 1.5"});
    engine::Debug::SetLevel(level);
    return out;
}

}  // namespace bench
