#pragma once
// A world for the enemies and civilians: flat ground (top at y = 0) with its walkable mesh, the player rig
// standing at the origin (it brings the object pool), and the people built by NpcBuilder on demand. Frames of
// 1/50 s are one physics step each. NpcScene is a plain object so that a table of cases can build a fresh
// world per case; NpcTest wraps it as a test fixture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gameplay/GameplayWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/MeleeEnemyController.h"
#include "gameplay/combat/NpcBuilder.h"
#include "gameplay/combat/NpcStats.h"
#include "gameplay/combat/ShooterEnemyController.h"
#include "gameplay/hud/CityPointsManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerRig.h"

namespace ruzo::test {

struct NpcScene {
    static constexpr double kFrame = 1.0 / 50.0;

    NpcScene() : gw(kFrame) {
        gw.Ground();
        engine::NavMeshBuilder::Build(gw.world.scene());
        rig = gw.BuildPlayer();
        assets = MetroSandbox::NpcAssets::Load();
        gw.world.Step(2);
    }

    MetroSandbox::HeroController& hero() { return *rig.hero; }
    void PlacePlayer(const engine::Vector3& at) { rig.hero->transform().SetPosition(at); }
    void Run(double seconds) { gw.world.Step(static_cast<int>(seconds / kFrame + 0.5)); }

    // A melee enemy at `at` (the player far away unless placed); started.
    MetroSandbox::MeleeEnemyController* Melee(const engine::Vector3& at,
                                              MetroSandbox::MeleeEnemyOptions o = {}) {
        o.position = at;
        MetroSandbox::MeleeEnemyController* e = nullptr;
        {
            engine::Engine::ConstructionScope batch;
            e = MetroSandbox::NpcBuilder::Melee(gw.world.scene(), nullptr, assets, o);
        }
        gw.world.Step(2);
        return e;
    }
    MetroSandbox::ShooterEnemyController* Shooter(const engine::Vector3& at,
                                                  MetroSandbox::ShooterEnemyOptions o = {}) {
        o.position = at;
        MetroSandbox::ShooterEnemyController* e = nullptr;
        {
            engine::Engine::ConstructionScope batch;
            e = MetroSandbox::NpcBuilder::Shooter(gw.world.scene(), nullptr, assets, o);
        }
        gw.world.Step(2);
        return e;
    }
    // The city points civilians walk between: one spawn point and the given target points.
    MetroSandbox::CityPointsManager* Points(const engine::Vector3& spawn,
                                            const std::vector<engine::Vector3>& targets) {
        engine::GameObject* group = gw.world.Create("CityPoints");
        auto* manager = group->AddComponent<MetroSandbox::CityPointsManager>();
        engine::GameObject* s = gw.world.Create("Spawn");
        s->transform().SetPosition(spawn);
        manager->SpawnPoints.emplace_back(&s->transform());
        for (std::size_t i = 0; i < targets.size(); ++i) {
            engine::GameObject* t = gw.world.Create("Target" + std::to_string(i));
            t->transform().SetPosition(targets[i]);
            manager->TargetPoints.emplace_back(&t->transform());
        }
        return manager;
    }
    MetroSandbox::CivilianController* Civilian(const engine::Vector3& at,
                                               MetroSandbox::CivilianOptions o = {}) {
        o.position = at;
        MetroSandbox::CivilianController* c = nullptr;
        {
            engine::Engine::ConstructionScope batch;
            c = MetroSandbox::NpcBuilder::Civilian(gw.world.scene(), nullptr, assets, o);
        }
        gw.world.Step(2);
        return c;
    }

    GameplayWorld gw;
    MetroSandbox::PlayerRig rig;
    MetroSandbox::NpcAssets assets;
};

class NpcTest : public ::testing::Test {
protected:
    NpcScene s;
};

}  // namespace ruzo::test
