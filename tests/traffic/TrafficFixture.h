#pragma once
// Shared scene helpers of the traffic tests: a test world (60 frames a second, physics steps of 0.02 s) with
// a flat ground, and builders of the road furniture: checkpoints, stop lines, checkers and spawners as
// trigger volumes, walls, and bare traffic cars (TrafficCarBuilder) placed on the ground.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "traffic/CarAIController.h"
#include "traffic/CheckerScript.h"
#include "traffic/CheckpointScript.h"
#include "traffic/StopScript.h"
#include "traffic/TrafficCarBuilder.h"
#include "traffic/TrafficStats.h"
#include "traffic/carspawnerscript.h"

namespace ruzo::test {

class TrafficTest : public ::testing::Test {
protected:
    TrafficTest() {
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetNames();
    }
    ~TrafficTest() override { engine::Physics::ResetSettings(); }

    engine::GameObject* Box(const std::string& name, const engine::Vector3& centre,
                            const engine::Vector3& size) {
        engine::GameObject* go = world.Create(name);
        go->transform().SetPosition(centre);
        go->AddComponent<engine::BoxCollider>()->SetSize(size);
        return go;
    }
    // 400 x 400 m, top at y = 0.
    engine::GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {400, 1, 400}); }

    // A trigger volume standing on the ground at `at`, turned by `yaw` degrees.
    engine::GameObject* Volume(const std::string& name, const engine::Vector3& at, float yaw,
                               const engine::Vector3& size = {4.5f, 2.0f, 3.0f}) {
        engine::GameObject* go = world.Create(name);
        go->transform().SetPositionAndRotation(at, engine::Quaternion::Euler(0, yaw, 0));
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize(size);
        box->SetCenter({0, size.y * 0.5f, 0});
        return go;
    }

    CheckpointScript* Checkpoint(const std::string& name, const engine::Vector3& at, int speedLimit = -1) {
        auto* script = Volume(name, at, 0)->AddComponent<CheckpointScript>();
        script->speedLimit = speedLimit;
        return script;
    }
    static void Link(CheckpointScript* from, std::initializer_list<CheckpointScript*> to) {
        for (CheckpointScript* t : to) from->nextCheckpoints.emplace_back(&t->transform());
    }

    StopScript* StopLine(const std::string& name, const engine::Vector3& at, float yaw = 0) {
        return Volume(name, at, yaw)->AddComponent<StopScript>();
    }

    // A traffic car at `at` facing `yaw`, driving to `next` (if any) at `speedLimit`.
    CarAIController* Car(const engine::Vector3& at, float yaw, CheckpointScript* next, int speedLimit = 30) {
        TrafficCarSetup setup;
        setup.speedLimit = speedLimit;
        engine::GameObject* go =
            engine::Instantiate(TrafficCarBuilder::Template(setup), at, engine::Quaternion::Euler(0, yaw, 0));
        auto* car = go->GetComponent<CarAIController>();
        if (next) car->nextCheckpoint = &next->transform();
        return car;
    }
    // A car that stands where it is put, braked (not driven by the AI).
    CarAIController* ParkedCar(const engine::Vector3& at, float yaw = 0) {
        CarAIController* car = Car(at, yaw, nullptr, 0);
        car->isCarControlledByAI = false;
        return car;
    }
    static engine::Collider* BodyOf(CarAIController* car) { return car->GetComponent<engine::BoxCollider>(); }
    static float Speed(CarAIController* car) {
        return car->GetComponent<engine::Rigidbody>()->velocity().magnitude();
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

    TestWorld world;
};

}  // namespace ruzo::test
