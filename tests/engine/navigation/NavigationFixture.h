#pragma once
// Shared scene of the navigation tests: a test world with the course below built into a walkable mesh.
//
// The course (metres, ground top at y = 0): a 40 x 40 ground (x, z in -20..20); a 6 x 6 pillar 3 m tall
// centred at (-10, -10); a wall along z = 0 across the ground but for a 2 m door gap at x = 9..11; a 10 x 10
// island at x = 25..35, z = -5..5, beyond a 5 m gap east of the ground.

#include <gtest/gtest.h>

#include <string>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"

namespace ruzo::test {

class NavigationTest : public ::testing::Test {
protected:
    static constexpr float kAgentRadius = 0.4f;

    engine::GameObject* Box(const std::string& name, const engine::Vector3& centre,
                            const engine::Vector3& size) {
        engine::GameObject* go = world.Create(name);
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }

    void BuildCourse() {
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
        Box("Pillar", {-10, 1.5f, -10}, {6, 3, 6});
        Box("WallWest", {-5.5f, 1.5f, 0}, {29, 3, 1});  // x -20..9
        Box("WallEast", {15.5f, 1.5f, 0}, {9, 3, 1});   // x 11..20
        Box("Island", {30, -0.5f, 0}, {10, 1, 10});
    }

    engine::NavMeshBuildSettings Settings() const {
        engine::NavMeshBuildSettings s;
        s.agentRadius = kAgentRadius;
        s.voxelSize = 0.2f;
        s.tileSize = 32;  // several tiles across the course
        s.buildThreads = 1;
        return s;
    }

    engine::NavMeshBuildReport Build() { return engine::NavMeshBuilder::Build(world.scene(), Settings()); }

    engine::NavMeshAgent* Agent(const std::string& name, const engine::Vector3& at) {
        engine::GameObject* go = world.Create(name);
        go->transform().SetPosition(at);
        auto* agent = go->AddComponent<engine::NavMeshAgent>();
        agent->radius = kAgentRadius;
        return agent;
    }

    // Steps frames until `done` holds or `seconds` pass; returns whether it held.
    template <class F>
    bool StepUntil(F done, double seconds) {
        const int frames = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }

    std::size_t Warnings(const std::string& part) {
        return world.log().Count(part, engine::LogLevel::Warning);
    }

    TestWorld world;
};

}  // namespace ruzo::test
