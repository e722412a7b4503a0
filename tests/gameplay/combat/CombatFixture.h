#pragma once
// A combat test world: flat ground (top at y = 0), the object pool with the shipped templates and pool
// sizes (CombatSetup), started. Helpers place damageable targets and fire bullets by hand. Frames of 1/50 s
// are one physics step each, so times in steps are exact.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/gameplay/GameplayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/CombatSetup.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/combat/WeaponTable.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/player/Human.h"

namespace ruzo::test {

// Moves a kinematic body at a constant velocity every physics step.
class Mover : public engine::Component {
public:
    engine::Vector3 velocity;
    void FixedUpdate() override {
        if (auto* rb = GetComponent<engine::Rigidbody>())
            rb->MovePosition(rb->position() + velocity * engine::Time::deltaTime);
    }
};

// Answers rewarded-video requests in tests: records each, and completes it at once when `complete`.
struct VideoAnswers {
    std::vector<std::string> asked;
    std::vector<std::function<void()>> pending;
    bool complete = true;
    VideoAnswers() {
        MetroSandbox::SetRewardedVideoHandler([this](const std::string& sub, std::function<void()> done) {
            asked.push_back(sub);
            if (complete)
                done();
            else
                pending.push_back(std::move(done));
        });
    }
    ~VideoAnswers() { MetroSandbox::SetRewardedVideoHandler(nullptr); }
};

class CombatTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    CombatTest() : gw(kFrame) {
        gw.Ground();
        pool = MetroSandbox::CombatSetup::BuildPool(gw.world.scene(), MetroSandbox::WeaponTable::BuiltIn(),
                                                    nullptr);
        gw.world.Step(2);
    }

    // A character: a Human with `health` on an object tagged `tag`, its body a capsule standing at `feet`.
    // `moving` gives it a kinematic body (for Mover).
    MetroSandbox::Human* Target(const std::string& name, const std::string& tag, const engine::Vector3& feet,
                                int health = 100, bool moving = false) {
        engine::GameObject* go = gw.world.Create(name);
        go->tag = tag;
        go->transform().SetPosition(feet);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        capsule->SetCenter({0.0f, 0.9f, 0.0f});
        if (moving) {
            auto* rb = go->AddComponent<engine::Rigidbody>();
            rb->SetIsKinematic(true);
            go->AddComponent<Mover>();
        }
        auto* human = go->AddComponent<MetroSandbox::Human>();
        human->Health = health;
        return human;
    }

    // A bullet from `tag`'s pool at `from` flying along `direction` at `speed`, dealing `damage`.
    MetroSandbox::BulletScript* Fire(const engine::Vector3& from, const engine::Vector3& direction,
                                     float speed = 50.0f, int damage = 20, const char* tag = "Bullet") {
        engine::GameObject* object =
            pool->SpawnFromPool(tag, from, engine::Quaternion::LookRotation(direction));
        if (!object) return nullptr;
        auto* bullet = object->GetComponent<MetroSandbox::BulletScript>();
        bullet->damagePower = damage;
        bullet->SetVelocity(direction.normalized() * speed);
        return bullet;
    }

    void Run(double seconds) { gw.world.Step(static_cast<int>(seconds / kFrame + 0.5)); }
    const MetroSandbox::GenericObjectPool::TagStats& Stats(const char* tag) { return *pool->StatsOf(tag); }

    GameplayWorld gw;
    MetroSandbox::GenericObjectPool* pool = nullptr;
};

}  // namespace ruzo::test

#include "gameplay/combat/FireScript.h"
#include "gameplay/combat/WeaponStatus.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerRig.h"
#include "gameplay/player/ThirdPersonController.h"

namespace ruzo::test {

// The player rig on flat ground (it brings the object pool), started.
class ArmedPlayerTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 50.0;

    explicit ArmedPlayerTest(MetroSandbox::PlayerRigOptions options = {}) : gw(kFrame) {
        gw.Ground();
        rig = gw.BuildPlayer(std::move(options));
        gw.world.Step(2);
    }

    MetroSandbox::HeroController& hero() { return *rig.hero; }
    MetroSandbox::FireScript* Held() { return MetroSandbox::WeaponStatus::HeldPistol(*rig.hero); }
    void Run(double seconds) { gw.world.Step(static_cast<int>(seconds / kFrame + 0.5)); }

    GameplayWorld gw;
    MetroSandbox::PlayerRig rig;
};

}  // namespace ruzo::test
