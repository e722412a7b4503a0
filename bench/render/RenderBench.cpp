// Drawing benchmark: a city view drawn off-screen at 1280 x 720, as `ruzo autoplay --screenshots` and the
// window draw it, on whatever OpenGL the machine has (Mesa's llvmpipe on a machine without a GPU).
//
// The city: 8 x 8 blocks of buildings of varied heights (facades with windows, flat roofs) on paved
// blocks, asphalt avenues with lane markings between them, a park and a pond; 100 cars driving along the
// avenues (wheels turning) and 100 people walking the pavements (animated skeletons); the camera stands at
// a street corner behind a person's shoulder and looks down a busy avenue, as the player's camera would.
// Quality: the adaptive quality's Medium level (shadows, 2 cascades of medium resolution, 0.7 LOD bias).
//
//   render_frame_ms      the median time to draw one frame (shadows, scene, UI; the GPU finished)
//   render_fps           1000 / render_frame_ms (goal: 30 or more with llvmpipe)
//   render_frame_cpu_ms  processor time per frame of all the process's threads (the software rasteriser
//                        spreads a frame over the cores; on a busy machine this is the steadier figure)
//   render_culled_ratio  draw calls issued over mesh renderers in view (instancing: well below 1)
//   render_batching_ratio  the same frames without culling and batching (one draw call per mesh
//                        renderer, every renderer of the city) over render_frame_ms: the baseline measured
//                        in the same run
//   render_objects_in_view, render_draw_calls, render_scene_renderers  the counts behind the ratios

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/OffscreenRenderer.h"
#include "bench/Bench.h"
#include "bench/Suites.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/RandomSource.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Resources.h"
#include "gameplay/models/CarModel.h"
#include "gameplay/models/HumanoidModel.h"
#include "performance/QualityAdjuster.h"

namespace bench {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::SurfaceKind;
using engine::Vector3;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kBlocks = 8;
constexpr float kBlock = 60.0f;  // a block's paved square, metres
constexpr float kRoad = 14.0f;   // an avenue's width: two lanes each way
constexpr float kPitch = kBlock + kRoad;
constexpr int kCars = 100;
constexpr int kPeople = 100;
constexpr int kWarmFrames = 20;
constexpr int kFrames = 40;

// Moves its object along +Z of its own at `speed`, wrapping within the city's length; a walker also sets
// its animator's speed.
class Mover : public engine::Component {
public:
    float speed = 1.4f;
    float minZ = 0.0f;
    float maxZ = 0.0f;
    engine::Animator* animator = nullptr;
    void Update() override {
        engine::Transform& t = transform();
        Vector3 p = t.position() + t.forward() * (speed * engine::Time::deltaTime);
        if (p.z > maxZ) p.z = minZ;
        if (p.z < minZ) p.z = maxZ;
        t.SetPosition(p);
        if (animator) animator->SetFloat("Speed", speed);
    }
};

GameObject* Slab(const std::string& name, const Vector3& centre, const Vector3& size, SurfaceKind surface,
                 const Color& color, float lanes = -1.0f) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(centre);
    go->transform().SetLocalScale(size);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::PrimitiveMesh::Shared(engine::PrimitiveType::Cube));
    engine::Material& m = go->AddComponent<engine::MeshRenderer>()->material();
    m.SetSurface(surface);
    m.SetColor(color);
    if (lanes >= 0.0f) m.SetFloat("_Lanes", lanes);
    return go;
}

void BuildCity(engine::RandomSource& random) {
    const float extent = kBlocks * kPitch;
    Slab("Ground", {extent * 0.5f, -0.2f, extent * 0.5f}, {extent + 400.0f, 0.4f, extent + 400.0f},
         SurfaceKind::Grass, engine::Material::DefaultColor(SurfaceKind::Grass));
    // Avenues along X and Z between the blocks.
    for (int i = 0; i <= kBlocks; ++i) {
        const float c = i * kPitch - kRoad * 0.5f;
        Slab("Avenue_Z", {c, 0.01f, extent * 0.5f}, {kRoad, 0.02f, extent + kRoad}, SurfaceKind::Road,
             engine::Material::DefaultColor(SurfaceKind::Road), 2.0f);
        Slab("Avenue_X", {extent * 0.5f, 0.015f, c}, {extent + kRoad, 0.02f, kRoad}, SurfaceKind::Road,
             engine::Material::DefaultColor(SurfaceKind::Road), 0.0f);
    }
    static const std::vector<Color> facades{{0.78f, 0.74f, 0.66f, 1}, {0.65f, 0.6f, 0.55f, 1},
                                            {0.55f, 0.35f, 0.28f, 1}, {0.85f, 0.83f, 0.8f, 1},
                                            {0.45f, 0.5f, 0.55f, 1},  {0.7f, 0.62f, 0.45f, 1}};
    for (int bx = 0; bx < kBlocks; ++bx) {
        for (int bz = 0; bz < kBlocks; ++bz) {
            const float x0 = bx * kPitch, z0 = bz * kPitch;
            const Vector3 centre(x0 + kBlock * 0.5f, 0.0f, z0 + kBlock * 0.5f);
            if (bx == 5 && bz == 6) {  // the park with its pond
                Slab("Park", centre + Vector3(0, 0.1f, 0), {kBlock, 0.2f, kBlock}, SurfaceKind::Grass,
                     engine::Material::DefaultColor(SurfaceKind::Grass));
                Slab("Pond", centre + Vector3(0, 0.18f, 0), {kBlock * 0.5f, 0.05f, kBlock * 0.4f},
                     SurfaceKind::Water, engine::Material::DefaultColor(SurfaceKind::Water));
                continue;
            }
            Slab("Pavement", centre + Vector3(0, 0.08f, 0), {kBlock, 0.16f, kBlock}, SurfaceKind::Sidewalk,
                 engine::Material::DefaultColor(SurfaceKind::Sidewalk));
            // Two rows of buildings with a yard between them.
            for (int row = 0; row < 2; ++row) {
                const int count = random.Range(2, 3);
                const float depth = random.Range(16.0f, 22.0f);
                float x = x0 + 3.0f;
                for (int k = 0; k < count; ++k) {
                    const float width = (kBlock - 6.0f) / static_cast<float>(count);
                    const float height = random.Range(9.0f, 60.0f);
                    const float z = row == 0 ? z0 + 3.0f + depth * 0.5f : z0 + kBlock - 3.0f - depth * 0.5f;
                    Slab("Building", {x + width * 0.5f, height * 0.5f + 0.16f, z},
                         {width - 1.5f, height, depth}, SurfaceKind::Building,
                         facades[static_cast<std::size_t>(
                             random.Range(0, static_cast<int>(facades.size()) - 1))]);
                    x += width;
                }
            }
        }
    }
}

// The avenue the camera looks down: x of its centre line.
constexpr float kViewAvenueX = 4 * kPitch - kRoad * 0.5f;

void BuildTraffic(engine::RandomSource& random) {
    const float extent = kBlocks * kPitch;
    auto controller = engine::Resources::LoadText("animation/Bystander");
    std::shared_ptr<const engine::AnimatorController> walk =
        controller ? engine::AnimatorController::Load(*controller, "animation/Bystander") : nullptr;
    for (int i = 0; i < kCars; ++i) {
        // Half of them on the avenue in view, the rest anywhere; two lanes each way.
        const int avenue = i < kCars / 2 ? 4 : random.Range(0, kBlocks);
        const bool north = random.Range(0, 1) == 0;
        const float lane = (random.Range(0, 1) == 0 ? 1.75f : 5.25f) * (north ? 1.0f : -1.0f);
        GameObject* car = GameObject::Create("Car");
        car->transform().SetPositionAndRotation(
            {avenue * kPitch - kRoad * 0.5f + lane, 0.02f, random.Range(0.0f, extent)},
            Quaternion::Euler(0, north ? 0.0f : 180.0f, 0));
        MetroSandbox::CarModel::Build(*car, MetroSandbox::CarLook::Varied(static_cast<std::uint32_t>(i)));
        auto* mover = car->AddComponent<Mover>();
        mover->speed = random.Range(7.0f, 12.0f);
        mover->minZ = 0.0f;
        mover->maxZ = extent;
    }
    for (int i = 0; i < kPeople; ++i) {
        const int avenue = i < kPeople / 2 ? 4 : random.Range(0, kBlocks);
        const bool east = random.Range(0, 1) == 0;
        const float side = (kRoad * 0.5f + random.Range(1.0f, 4.0f)) * (east ? 1.0f : -1.0f);
        const bool north = random.Range(0, 1) == 0;
        GameObject* person = GameObject::Create("Person");
        person->transform().SetPositionAndRotation(
            {avenue * kPitch - kRoad * 0.5f + side, 0.16f, random.Range(0.0f, extent)},
            Quaternion::Euler(0, north ? 0.0f : 180.0f, 0));
        auto* animator = walk ? person->AddComponent<engine::Animator>(walk) : nullptr;
        MetroSandbox::HumanoidModel::Build(
            *person,
            MetroSandbox::HumanoidLook::Varied(static_cast<std::uint32_t>(i) + 1000u,
                                               i % 9 == 0 ? MetroSandbox::HumanoidLook::Role::Enemy
                                                          : MetroSandbox::HumanoidLook::Role::Civilian));
        auto* mover = person->AddComponent<Mover>();
        mover->speed = random.Range(1.1f, 1.8f);
        mover->minZ = 0.0f;
        mover->maxZ = extent;
        mover->animator = animator;
    }
}

void BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;
    camera->farClipPlane = 1000.0f;
    // A player's view: the player on the pavement by the kerb, the camera above and behind, looking down the
    // avenue.
    const Vector3 player(kViewAvenueX + kRoad * 0.5f + 1.5f, 0.16f, 2.5f * kPitch + 4.0f);
    GameObject* hero = GameObject::Create("Player");
    hero->transform().SetPosition(player);
    if (auto text = engine::Resources::LoadText("animation/PlayerAnimator"))
        hero->AddComponent<engine::Animator>(
            engine::AnimatorController::Load(*text, "animation/PlayerAnimator"));
    MetroSandbox::HumanoidModel::Build(*hero, MetroSandbox::HumanoidLook{});
    const Vector3 eye = player + Vector3(0.6f, 2.0f, -4.0f);
    go->transform().SetPosition(eye);
    go->transform().LookAt(player + Vector3(-1.5f, 1.4f, 6.0f));
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Processor time of the whole process so far (every thread: the software rasteriser's workers too), seconds.
double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct FrameTimes {
    double wallMs = 0.0;  // median
    double cpuMs = 0.0;   // mean processor time per frame
};

// Drawing times over kFrames, the world moving on between frames.
FrameTimes MeasureFrames(engine::Engine& engine, desktop::OffscreenRenderer& renderer) {
    std::vector<double> ms;
    double cpu = 0.0;
    for (int i = 0; i < kFrames; ++i) {
        engine.RunFrame();
        const double before = ProcessSeconds();
        ms.push_back(TimeSeconds([&] { renderer.RenderFrame(); }) * 1000.0);
        cpu += ProcessSeconds() - before;
    }
    return {Median(ms), cpu * 1000.0 / kFrames};
}

}  // namespace

std::vector<Figure> RenderFigures() {
    desktop::OffscreenRenderer renderer;
    std::string error;
    engine::Engine engine(std::make_unique<engine::VirtualClock>(1.0 / 30.0));
    if (!renderer.Init(kWidth, kHeight, error)) {
        std::printf("# render: nothing can be drawn here (%s)\n", error.c_str());
        return {};
    }
    engine::RandomSource random;
    random.InitState(23);
    {
        engine::Engine::ConstructionScope batch;
        BuildCity(random);
        BuildTraffic(random);
        BuildCamera();
        GameObject::Create("QualityAdjuster")->AddComponent<QualityAdjuster>()->SetMediumQuality();
    }
    engine::RenderSettings::SetFog(true);
    engine::RenderSettings::SetFogColor(Color(0.72f, 0.8f, 0.9f, 1.0f));
    engine::RenderSettings::SetFogDensity(0.0025f);
    for (int i = 0; i < kWarmFrames; ++i) {
        engine.RunFrame();
        renderer.RenderFrame();
    }
    const FrameTimes frame = MeasureFrames(engine, renderer);
    const double frameMs = frame.wallMs;
    if (const char* shot = std::getenv("RUZO_BENCH_RENDER_PNG")) renderer.SavePng(shot);
    const desktop::SceneRenderer::Stats stats = renderer.frame().scene().stats();
    renderer.frame().scene().cullAndBatch = false;
    renderer.RenderFrame();  // uploads settle
    const double plainMs = MeasureFrames(engine, renderer).wallMs;
    renderer.frame().scene().cullAndBatch = true;

    const double inView = std::max(1, stats.objectsInView);
    return {
        {"render_frame_ms", frameMs, "ms", ""},
        {"render_fps", frameMs > 0.0 ? 1000.0 / frameMs : 0.0, "fps",
         "goal: at least 30 at 1280x720, Medium quality"},
        {"render_frame_cpu_ms", frame.cpuMs, "ms", "processor time of all threads per frame"},
        {"render_culled_ratio", stats.drawCalls / inView, "x", "goal: well below 1 (instancing)"},
        {"render_batching_ratio", frameMs > 0.0 ? plainMs / frameMs : 0.0, "x",
         "the plain way (no culling, a draw call each) over this"},
        {"render_objects_in_view", static_cast<double>(stats.objectsInView), "renderers", ""},
        {"render_draw_calls", static_cast<double>(stats.drawCalls), "calls", ""},
        {"render_shadow_casters", static_cast<double>(stats.shadowCasters), "instances", ""},
        {"render_scene_renderers", static_cast<double>(engine::Renderer::All().size()), "renderers", ""},
    };
}

}  // namespace bench
