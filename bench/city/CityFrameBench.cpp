// The dense city: `ruzo bench city`. The gameplay city of assets/city/ as it plays at its busiest: its
// traffic (the density keeper's cars around the player), its people and enemies, bullets from the object pool
// kept in flight around the player, and the player driving a car round the blocks by the keyboard, with the
// input and UI systems of a headless run, on the engine's one main thread at 60 frames a second.
//   city_frame_us_p50    the median real time of a frame (600 frames after a minute of play, the least
//                        disturbed of three such stretches; goal: at most 2,000)
//   city_frame_us_p99    the 99th percentile of the same frames
//   city_physics_share   the time in the physics steps (the world's step with its contact and trigger
//                        callbacks) over the frames' time
//   city_frame_ratio     the mean frame against the same scene, in the same run, with every gameplay
//   component
//                        switched off (their routines stopped): the engine and the physics alone
//   city_traffic_cars, city_civilians, city_enemies, city_bullets   what was in the measured frames
// What the build does not have yet (people, enemies) is said on a "#" line and counted as 0.

#include <cxxabi.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <fmt/format.h>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "content/city/CityLoader.h"
#include "content/city/CityScene.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UISystem.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "traffic/CarAIController.h"

namespace bench {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kBullets = 100;
constexpr int kStretches = 3;
constexpr int kStretchFrames = 600;
constexpr double kWarmSeconds = 60.0;

// Wall-clock seconds, for the frame and the physics step brackets.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Brackets the physics system's fixed step: systems are called in the order they were added, so one added
// before the physics system (made with the scene's first physics world) marks the start and one added after
// it adds up the time.
class StepStart : public engine::EngineSystem {
public:
    double at = 0.0;
    void FixedStep(engine::Scene&, float) override { at = Now(); }
};
class StepEnd : public engine::EngineSystem {
public:
    explicit StepEnd(const StepStart& start) : start_(start) {}
    double total = 0.0;
    void FixedStep(engine::Scene&, float) override { total += Now() - start_.at; }

private:
    const StepStart& start_;
};

// The player walks to the car parked by the plaza, gets in and drives clockwise round the blocks south-east
// of the plaza, lap after lap (right turns; traffic on the right).
std::string DriveScript() {
    std::string steps = R"({"do": "wait", "seconds": 0.5},
        {"do": "walkTo", "x": 509, "z": 509, "sprint": true, "timeout": 8},
        {"do": "walkTo", "x": 509, "z": 505.8, "timeout": 6},
        {"do": "walkTo", "x": 524, "z": 505.8, "sprint": true, "timeout": 8},
        {"do": "walkTo", "x": 530, "z": 506.2, "within": 0.3, "timeout": 6},
        {"do": "tap", "key": "E"},
        {"do": "wait", "seconds": 1.0},
        {"do": "driveTo", "x": 575, "z": 507, "speed": 35, "timeout": 15},
        {"do": "driveTo", "x": 600, "z": 497.75, "speed": 30, "timeout": 10})";
    for (int lap = 0; lap < 12; ++lap)
        steps += R"(,
        {"do": "driveTo", "x": 614, "z": 497.75, "within": 4, "speed": 30, "timeout": 30},
        {"do": "driveTo", "x": 622.75, "z": 489, "within": 3, "speed": 15, "timeout": 30},
        {"do": "driveTo", "x": 622.75, "z": 386, "speed": 50, "timeout": 40},
        {"do": "driveTo", "x": 614, "z": 377.25, "within": 3, "speed": 15, "timeout": 30},
        {"do": "driveTo", "x": 511, "z": 377.25, "speed": 50, "timeout": 40},
        {"do": "driveTo", "x": 502.75, "z": 386, "within": 3, "speed": 15, "timeout": 30},
        {"do": "driveTo", "x": 502.75, "z": 489, "speed": 50, "timeout": 40},
        {"do": "driveTo", "x": 511, "z": 497.75, "within": 3, "speed": 15, "timeout": 30})";
    return R"({"name": "bench-city-drive", "steps": [)" + steps + "]}";
}

// A fixed pseudo-random sequence, so every run fires the same shots.
struct Dice {
    unsigned state = 12345u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

// Fires pooled bullets from around `centre` until `count` are in flight.
void TopUp(MetroSandbox::GenericObjectPool& pool, const Vector3& centre, int count, Dice& dice) {
    const MetroSandbox::GenericObjectPool::TagStats* stats = pool.StatsOf("Bullet");
    while (stats && stats->inUse < count) {
        const float a = dice.Next() * 6.2831853f;
        const Vector3 from =
            centre + Vector3((dice.Next() - 0.5f) * 40.0f, 1.2f + dice.Next(), (dice.Next() - 0.5f) * 40.0f);
        const Vector3 direction = Vector3(std::cos(a), (dice.Next() - 0.5f) * 0.1f, std::sin(a)).normalized();
        GameObject* object = pool.SpawnFromPool("Bullet", from, engine::Quaternion::LookRotation(direction));
        if (!object) return;
        auto* bullet = object->GetComponent<MetroSandbox::BulletScript>();
        if (!bullet) return;
        bullet->damagePower = 0;  // flies and lands, hurts nobody: the load stays the same
        bullet->SetVelocity(direction * 60.0f);
    }
}

bool IsEngineComponent(const engine::Component& c) {
    int status = 0;
    char* name = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
    const bool engineType = status == 0 && name && std::string_view(name).rfind("engine::", 0) == 0;
    std::free(name);
    return engineType;
}

// Switches off every component that is not the engine's own (and stops its routines); returns how many.
int SwitchOffGameplay(engine::Scene& scene) {
    int off = 0;
    for (GameObject* go : scene.GetAllGameObjects())
        for (const auto& c : go->components()) {
            if (!c || IsEngineComponent(*c)) continue;
            c->StopAllCoroutines();
            if (c->enabled()) {
                c->SetEnabled(false);
                ++off;
            }
        }
    return off;
}

struct Counts {
    int cars = 0, civilians = 0, enemies = 0, bullets = 0;
};

Counts CountWhatIsThere() {
    Counts c;
    for (const CarAIController* car : CarAIController::Active())
        if (!car->isDestroyed()) ++c.cars;
    // People are the live characters other than the player: tagged "Character" (civilians) or "Enemy"
    // (enemies, the practice targets aside).
    for (MetroSandbox::Human* human : engine::FindObjectsOfType<MetroSandbox::Human>()) {
        if (human->Health <= 0 ||
            &human->gameObject() == (MetroSandbox::HeroController::instance
                                         ? &MetroSandbox::HeroController::instance->gameObject()
                                         : nullptr))
            continue;
        const GameObject& go = human->gameObject();
        if (go.CompareTag("Character"))
            ++c.civilians;
        else if (go.CompareTag("Enemy") && go.transform().parent() &&
                 go.transform().parent()->gameObject().name != "Targets")
            ++c.enemies;
    }
    if (MetroSandbox::GenericObjectPool* pool = MetroSandbox::GenericObjectPool::Get())
        if (const auto* stats = pool->StatsOf("Bullet")) c.bullets = stats->inUse;
    return c;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(values.size())));
    return values[std::min(values.size(), std::max<std::size_t>(rank, 1)) - 1];
}

}  // namespace

std::vector<Figure> CityFrameFigures() {
    auto city = std::make_shared<content::CityData>();
    std::string error;
    if (!content::CityLoader::Load(engine::Resources::Root().parent_path() / "city", *city, error)) {
        engine::Debug::LogError("bench city: " + error);
        return {{"city_frame_us_p50", -1.0, "us", ""}};
    }
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Error);  // the run's own log lines are not figures

    engine::Engine eng(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    engine::InputSystem input;
    engine::UISystem ui;
    StepStart stepStart;
    eng.AddSystem(&stepStart);
    engine::Scene& scene = eng.activeScene();
    content::CityScene::BuildNow(scene, city, true);
    StepEnd stepEnd(stepStart);
    eng.AddSystem(&stepEnd);

    GameObject* pilotObject = scene.CreateGameObject("BenchDriver");
    auto* pilot = pilotObject->AddComponent<MetroSandbox::PlayerAutopilot>();
    pilot->LoadScript(DriveScript(), &error);
    MetroSandbox::GenericObjectPool* pool = MetroSandbox::GenericObjectPool::Get();
    if (pool) {
        pool->ExpandPool("Bullet", kBullets + 32);
        pool->ExpandPool("FireImpact", 128);
    }
    Dice dice;
    auto centre = [] {
        auto* hud = MetroSandbox::GameCanvas_Controller::instance.get();
        GameObject* current = hud ? hud->CurrentPlayer.get() : nullptr;
        return current ? current->transform().position() : Vector3(515.0f, 0.0f, 517.0f);
    };
    auto frame = [&] {
        if (pool) TopUp(*pool, centre(), kBullets, dice);
        eng.RunFrame();
    };
    // A minute of play: the player reaches the car and drives off, the traffic fills in around it.
    for (int k = 0; k < static_cast<int>(kWarmSeconds * 60.0); ++k) frame();
    auto* hud = MetroSandbox::GameCanvas_Controller::instance.get();
    const bool driving = hud && hud->CurrentPlayer && MetroSandbox::HeroController::instance &&
                         hud->CurrentPlayer.get() != &MetroSandbox::HeroController::instance->gameObject();
    const Counts counts = CountWhatIsThere();

    // The machine may be shared: each figure is taken from the least disturbed of a few stretches.
    std::vector<double> frames;
    double physics = 0.0, busy = 1e300;
    for (int stretch = 0; stretch < kStretches; ++stretch) {
        std::vector<double> these;
        these.reserve(kStretchFrames);
        stepEnd.total = 0.0;
        for (int k = 0; k < kStretchFrames; ++k) {
            if (pool) TopUp(*pool, centre(), kBullets, dice);
            const double start = Now();
            eng.RunFrame();
            these.push_back(Now() - start);
        }
        double sum = 0.0;
        for (double f : these) sum += f;
        if (frames.empty() || Percentile(these, 0.5) < Percentile(frames, 0.5)) {
            frames = these;
            physics = stepEnd.total / sum;
        }
        busy = std::min(busy, sum / kStretchFrames);
    }

    // The same scene with the engine and physics alone.
    SwitchOffGameplay(scene);
    eng.RunFrames(60);
    const double bare = BestOf(kStretches, [&] { eng.RunFrames(kStretchFrames); }) / kStretchFrames;
    const double mean = busy;

    eng.RemoveSystem(&stepEnd);
    eng.RemoveSystem(&stepStart);
    engine::Debug::SetLevel(level);

    if (!driving)
        std::cout << "# city: the player did not get into the car; the frames are of a player on foot\n";
    if (counts.civilians == 0) std::cout << "# city: this build has no civilians in the city yet\n";
    if (counts.enemies == 0) std::cout << "# city: this build has no enemies in the city yet\n";
    return {{"city_frame_us_p50", Percentile(frames, 0.50) * 1e6, "us", "goal: at most 2000"},
            {"city_frame_us_p99", Percentile(frames, 0.99) * 1e6, "us", ""},
            {"city_physics_share", physics, "of the frame", ""},
            {"city_frame_ratio", bare > 0.0 ? mean / bare : 0.0, "x", "against the engine and physics alone"},
            {"city_traffic_cars", static_cast<double>(counts.cars), "cars", "at least 100"},
            {"city_civilians", static_cast<double>(counts.civilians), "people", "at least 60"},
            {"city_enemies", static_cast<double>(counts.enemies), "people", "at least 30"},
            {"city_bullets", static_cast<double>(counts.bullets), "bullets", ""}};
}

}  // namespace bench
