// Motorbike benchmark.
//   bike_step_us      the cost of one motorbike with its rider on the city's street in one frame (one physics
//                     step, 1/50 s): the idle city (traffic and people switched off) with the bike riding
//                     laps of a block, less the same city without it, mean of 300 frames, best of three runs
//   bike_frame_ratio  the city's frame with the riding bike against the same frame without it
//   skid_update_us    one frame of the skid-mark ring at its full length of 2048 marks: a mark for each wheel
//                     and the upload of the whole mesh (mean of 2000 frames)
//   skid_copy_ratio   that against a plain copy of the same six buffers the upload hands over
#include <algorithm>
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
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UISystem.h"
#include "gameplay/vehicles/bike_physics/BikeInputProvider.h"
#include "gameplay/vehicles/bike_physics/MotoDynBikePrefab.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "gameplay/vehicles/bike_physics/SkidmarkController.h"

namespace bench {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kFrames = 300;
constexpr double kFrame = 1.0 / 50.0;

// Mean seconds of one frame of the idle city, with a bike riding round a block when `withBike`.
double CityFrameSeconds(const std::shared_ptr<const content::CityData>& city, bool withBike) {
    engine::Engine eng(std::make_unique<engine::VirtualClock>(kFrame));
    engine::InputSystem input;
    engine::UISystem ui;
    engine::Scene& scene = eng.activeScene();
    content::CityScene::BuildNow(scene, city, false);
    for (const char* group : {"City/Traffic", "City/Civilians", "City/Enemies"})
        if (GameObject* g = GameObject::Find(group)) g->SetActive(false);
    MotoDyn::MotoDynController* bike = nullptr;
    if (withBike) {
        // On the eastbound lane south of the park, going east.
        GameObject* go =
            engine::Instantiate(MotoDyn::MotoDynBikePrefab::Make(engine::Color(0.7f, 0.1f, 0.1f)),
                                Vector3(400.0f, 0.0f, 497.75f), engine::Quaternion::Euler(0, 90, 0));
        bike = go ? go->GetComponent<MotoDyn::MotoDynController>() : nullptr;
        if (!bike) return -1.0;
        go->GetComponent<MotoDyn::BikeInputProvider>()->SetEnabled(false);
    }
    // A ride with a slow right-hand circle (speed, lean, slip and marks all at work).
    auto ride = [&](int k) {
        if (!bike) return;
        const bool turning = (k / 100) % 2 == 1;
        bike->provideInput(bike->localBikeVelocity().z < 12.0f ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f,
                           turning ? 1.0f : 0.0f, 0.0f);
    };
    for (int k = 0; k < 100; ++k) {  // warm: the bike settled on its wheels and going
        ride(k);
        eng.RunFrame();
    }
    double total = 0.0;
    for (int k = 0; k < kFrames; ++k) {
        ride(k);
        total += TimeSeconds([&] { eng.RunFrame(); });
    }
    return total / kFrames;
}

// Seconds per frame of the full skid ring, and of a plain copy of its buffers.
void SkidTimings(double& ringSeconds, double& copySeconds) {
    engine::Engine eng(std::make_unique<engine::VirtualClock>(kFrame));
    GameObject* go = eng.activeScene().CreateGameObject("Skidmarks");
    auto* marks = go->AddComponent<MotoDyn::SkidmarkController>();
    int front = -1, rear = -1;
    float z = 0.0f;
    auto frame = [&] {
        z += 0.3f;
        front = marks->AddSkidMark(Vector3(0.0f, 0.0f, z), Vector3::up(), 0.8f, front);
        rear = marks->AddSkidMark(Vector3(1.5f, 0.0f, z), Vector3::up(), 0.8f, rear);
        marks->UploadIfUpdated();
    };
    for (int k = 0; k < MotoDyn::SkidmarkController::kMaxMarks; ++k) frame();  // the ring full
    constexpr int kSkidFrames = 2000;
    ringSeconds = BestOf(3,
                         [&] {
                             for (int k = 0; k < kSkidFrames; ++k) frame();
                         }) /
                  kSkidFrames;
    // The baseline: the same six buffers copied as the upload hands them over.
    const std::size_t v = MotoDyn::SkidmarkController::kMaxMarks * 4;
    std::vector<Vector3> positions(v), normals(v);
    std::vector<engine::Vector4> tangents(v);
    std::vector<engine::Color> colours(v);
    std::vector<engine::Vector2> uvs(v);
    std::vector<int> triangles(MotoDyn::SkidmarkController::kMaxMarks * 6);
    std::size_t sink = 0;
    copySeconds = BestOf(3,
                         [&] {
                             for (int k = 0; k < kSkidFrames; ++k) {
                                 positions[static_cast<std::size_t>(k) % v].z += 1.0f;
                                 std::vector<Vector3> a = positions, b = normals;
                                 std::vector<engine::Vector4> c = tangents;
                                 std::vector<engine::Color> d = colours;
                                 std::vector<engine::Vector2> e = uvs;
                                 std::vector<int> f = triangles;
                                 sink += a.size() + b.size() + c.size() + d.size() + e.size() + f.size();
                             }
                         }) /
                  kSkidFrames;
    if (sink == 0) copySeconds = -1.0;
}

}  // namespace

std::vector<Figure> BikeFigures() {
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Error);  // the city's build lines are not figures
    std::vector<Figure> figures;
    auto city = std::make_shared<content::CityData>();
    std::string error;
    if (content::CityLoader::Load(engine::Resources::Root().parent_path() / "city", *city, error)) {
        double with = 1e300, without = 1e300;
        for (int run = 0; run < 3; ++run) {
            with = std::min(with, CityFrameSeconds(city, true));
            without = std::min(without, CityFrameSeconds(city, false));
        }
        figures.push_back({"bike_step_us", (with - without) * 1e6, "us", ""});
        figures.push_back({"bike_frame_ratio", without > 0.0 ? with / without : -1.0, "x", ""});
    } else {
        engine::Debug::LogError("bench bike: " + error);
        figures.push_back({"bike_step_us", -1.0, "us", ""});
    }
    double ring = 0.0, copy = 0.0;
    SkidTimings(ring, copy);
    figures.push_back({"skid_update_us", ring * 1e6, "us", ""});
    figures.push_back({"skid_copy_ratio", copy > 0.0 ? ring / copy : -1.0, "x", ""});
    engine::Debug::SetLevel(level);
    return figures;
}

}  // namespace bench
