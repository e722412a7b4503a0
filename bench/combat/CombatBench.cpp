// Combat benchmark.
//   bullets_step_us   one frame of the gameplay city (one physics step, 1/50 s) with 500 bullets in flight
//   among
//                     50 moving targets: each bullet sweeps its step, hits buildings, streets and targets,
//                     and those that land are fired again from the pool (mean of 300 frames)
//   bullets_cost_us   the bullets' share of it: the same frames with the targets and no bullets, subtracted
//   pool_spawn_ratio  one hand-out and one return through GenericObjectPool against a plain free list of the
//                     same bullets doing the same placing, switching on and off and reset, alternating, best
//                     of five each (goal: at most 2)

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
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/storage/Resources.h"
#include "engine/ui/UISystem.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/Human.h"

namespace bench {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using MetroSandbox::BulletScript;
using MetroSandbox::GenericObjectPool;

constexpr int kBullets = 500;
constexpr int kTargets = 50;
constexpr int kFrames = 300;
constexpr double kFrame = 1.0 / 50.0;  // one physics step a frame

// A target that walks to and fro along its street.
class Walker : public engine::Component {
public:
    Vector3 origin;
    Vector3 along;
    float phase = 0.0f;
    void FixedUpdate() override {
        auto* rb = GetComponent<engine::Rigidbody>();
        if (!rb) return;
        const float t = static_cast<float>(engine::Time::time) + phase;
        rb->MovePosition(origin + along * (4.0f * std::sin(t * 0.7f)));
    }
};

// A fixed pseudo-random sequence, so every run fires the same shots.
struct Dice {
    unsigned state = 12345u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
};

void AddTargets(engine::Scene& scene, const Vector3& centre) {
    for (int k = 0; k < kTargets; ++k) {
        GameObject* go = scene.CreateGameObject("Target" + std::to_string(k));
        go->tag = "Enemy";
        const float a = static_cast<float>(k) * 0.7f;
        const Vector3 at =
            centre + Vector3(std::cos(a) * (6.0f + k % 7 * 4.0f), 0.0f, std::sin(a) * (6.0f + k % 5 * 5.0f));
        go->transform().SetPosition(at);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.35f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
        go->AddComponent<MetroSandbox::Human>()->Health = 1 << 30;  // never falls: the load stays the same
        auto* walker = go->AddComponent<Walker>();
        walker->origin = at;
        walker->along = (k % 2 == 0) ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
        walker->phase = static_cast<float>(k);
    }
}

// Fires bullets from around `centre` until `count` are in flight.
void TopUp(GenericObjectPool& pool, const Vector3& centre, int count, Dice& dice) {
    const GenericObjectPool::TagStats* stats = pool.StatsOf("Bullet");
    while (stats && stats->inUse < count) {
        const float a = dice.Next() * 6.2831853f;
        const Vector3 from =
            centre + Vector3((dice.Next() - 0.5f) * 40.0f, 1.2f + dice.Next(), (dice.Next() - 0.5f) * 40.0f);
        const Vector3 direction = Vector3(std::cos(a), (dice.Next() - 0.5f) * 0.1f, std::sin(a)).normalized();
        GameObject* object = pool.SpawnFromPool("Bullet", from, Quaternion::LookRotation(direction));
        if (!object) return;
        auto* bullet = object->GetComponent<BulletScript>();
        bullet->damagePower = 1;
        bullet->SetVelocity(direction * 60.0f);
    }
}

// Mean seconds of one frame of the built city, with `bullets` kept in flight.
double CityFrameSeconds(const std::shared_ptr<const content::CityData>& city, int bullets) {
    engine::Engine eng(std::make_unique<engine::VirtualClock>(kFrame));
    engine::InputSystem input;
    engine::UISystem ui;
    engine::Scene& scene = eng.activeScene();
    content::CityScene::BuildNow(scene, city, true);
    eng.RunFrames(10);
    GenericObjectPool* pool = GenericObjectPool::Get();
    MetroSandbox::HeroController* hero = MetroSandbox::HeroController::instance.get();
    if (!pool || !hero) return -1.0;
    pool->ExpandPool("Bullet", kBullets + 64);
    pool->ExpandPool("FireImpact", 256);
    const Vector3 centre = hero->transform().position();
    AddTargets(scene, centre);
    Dice dice;
    for (int k = 0; k < 100; ++k) {  // warm: the pool's copies all flown once, the physics world settled
        if (bullets > 0) TopUp(*pool, centre, bullets, dice);
        eng.RunFrame();
    }
    double total = 0.0;
    for (int k = 0; k < kFrames; ++k) {
        if (bullets > 0) TopUp(*pool, centre, bullets, dice);
        total += TimeSeconds([&] { eng.RunFrame(); });
    }
    return total / kFrames;
}

// Seconds per hand-out and return, through the pool and through a plain free list of the same objects.
void SpawnTimings(double& poolSeconds, double& listSeconds) {
    engine::Engine eng(std::make_unique<engine::VirtualClock>(kFrame));
    engine::Scene& scene = eng.activeScene();
    GameObject* host = scene.CreateGameObject("GenericObjectPool");
    auto* pool = host->AddComponent<GenericObjectPool>();
    GenericObjectPool::Pool bullets;
    bullets.tag = "Bullet";
    bullets.prefab = engine::Prefab("Bullet", [](GameObject& root) { root.AddComponent<BulletScript>(); });
    bullets.size = 64;
    bullets.capacity = 64;
    pool->pools.push_back(bullets);
    eng.RunFrames(2);
    // The free list: copies of the same template, kept inactive under their own parent.
    GameObject* listHost = scene.CreateGameObject("FreeList");
    std::vector<GameObject*> freeList;
    for (int k = 0; k < 64; ++k) {
        GameObject* copy =
            engine::Instantiate(bullets.prefab, {}, Quaternion::identity(), &listHost->transform());
        copy->SetActive(false);
        freeList.push_back(copy);
    }
    constexpr int kRounds = 20000;
    constexpr int kBatch = 32;  // objects out at once per round trip
    GameObject* out[kBatch];
    auto throughPool = [&] {
        for (int r = 0; r < kRounds / kBatch; ++r) {
            for (int k = 0; k < kBatch; ++k)
                out[k] = pool->SpawnFromPool("Bullet", Vector3(static_cast<float>(k), 1.0f, 0.0f),
                                             Quaternion::identity());
            for (int k = 0; k < kBatch; ++k) pool->ReturnToPool("Bullet", out[k]);
        }
    };
    auto throughList = [&] {
        for (int r = 0; r < kRounds / kBatch; ++r) {
            for (int k = 0; k < kBatch; ++k) {
                GameObject* o = freeList.back();
                freeList.pop_back();
                o->transform().SetPositionAndRotation(Vector3(static_cast<float>(k), 1.0f, 0.0f),
                                                      Quaternion::identity());
                o->SetActive(true);
                if (auto* b = o->GetComponent<BulletScript>()) b->OnObjectSpawn();
                out[k] = o;
            }
            for (int k = 0; k < kBatch; ++k) {
                out[k]->SetActive(false);
                freeList.push_back(out[k]);
            }
        }
    };
    throughPool();
    throughList();
    poolSeconds = 1e300;
    listSeconds = 1e300;
    for (int rep = 0; rep < 5; ++rep) {
        poolSeconds = std::min(poolSeconds, TimeSeconds(throughPool));
        listSeconds = std::min(listSeconds, TimeSeconds(throughList));
    }
    poolSeconds /= kRounds;
    listSeconds /= kRounds;
}

}  // namespace

std::vector<Figure> CombatFigures() {
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Error);  // the city's build lines are not figures
    std::vector<Figure> figures;
    auto city = std::make_shared<content::CityData>();
    std::string error;
    if (content::CityLoader::Load(engine::Resources::Root().parent_path() / "city", *city, error)) {
        const double withBullets = CityFrameSeconds(city, kBullets);
        const double without = CityFrameSeconds(city, 0);
        figures.push_back({"bullets_step_us", withBullets * 1e6, "us", ""});
        figures.push_back({"bullets_cost_us", (withBullets - without) * 1e6, "us", ""});
    } else {
        engine::Debug::LogError("bench combat: " + error);
        figures.push_back({"bullets_step_us", -1.0, "us", ""});
    }
    double poolSeconds = 0.0, listSeconds = 0.0;
    SpawnTimings(poolSeconds, listSeconds);
    figures.push_back(
        {"pool_spawn_ratio", listSeconds > 0.0 ? poolSeconds / listSeconds : -1.0, "x", "goal: at most 2"});
    figures.push_back({"pool_spawn_ns", poolSeconds * 1e9, "ns", ""});
    engine::Debug::SetLevel(level);
    return figures;
}

}  // namespace bench
