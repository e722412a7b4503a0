// Physics benchmark. The scene: 500 unit boxes dropped from 40 m onto a 400 m ground among 50 static
// buildings, stepped 300 times at 0.02 s. The engine's world (GameObjects with BoxCollider and Rigidbody,
// transforms written back, contacts scanned and delivered) is timed against bare Bullet stepping the same
// shapes with the same solver and sleep settings, in the same run, alternating, best of three each:
//   physics_step_ratio  engine step time / bare Bullet step time (goal: at most 1.3)
//   physics_step_us     mean engine world step (microseconds)
//   raycast_us          200 downward raycasts into the settled scene, per step's batch (microseconds)
//   wheeled_step_us     mean step of a world with 50 four-wheeled bodies driving (microseconds)

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace bench {
namespace {

constexpr int kBoxes = 500;
constexpr int kBuildings = 50;
constexpr int kSteps = 300;
constexpr float kDt = 0.02f;
constexpr int kRepeats = 3;
constexpr int kRaysPerStep = 200;
constexpr int kRaySteps = 50;
constexpr int kCars = 50;
constexpr int kCarSteps = 200;

struct Placement {
    engine::Vector3 position;
    engine::Vector3 size;
    engine::Quaternion rotation;
};

std::vector<Placement> Buildings() {
    std::vector<Placement> out;
    for (int i = 0; i < kBuildings; ++i) {
        float h = 10.0f + static_cast<float>((i * 7) % 21);
        out.push_back({{(i % 10) * 20.0f - 90.0f, h * 0.5f, (i / 10) * 20.0f - 40.0f},
                       {8, h, 8},
                       engine::Quaternion::identity()});
    }
    return out;
}

std::vector<Placement> Boxes() {
    std::vector<Placement> out;
    for (int i = 0; i < kBoxes; ++i) {
        out.push_back({{(i % 25) * 4.0f - 48.0f, 40.0f + (i % 7) * 1.5f, (i / 25) * 4.0f - 38.0f},
                       {1, 1, 1},
                       engine::Quaternion::Euler(static_cast<float>((i * 7) % 30),
                                                 static_cast<float>((i * 13) % 90), 0.0f)});
    }
    return out;
}

const Placement kGround{{0, -0.5f, 0}, {400, 1, 400}, engine::Quaternion::identity()};

// Seconds to run kSteps steps of bare Bullet on the scene.
double BareBulletSeconds() {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = 10;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    auto add = [&](const Placement& p, float mass) {
        auto shape = std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0.0f) shape->calculateLocalInertia(mass, inertia);
        btTransform t(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                      btVector3(p.position.x, p.position.y, p.position.z));
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
        info.m_startWorldTransform = t;
        auto body = std::make_unique<btRigidBody>(info);
        body->setSleepingThresholds(0.15f, 0.15f);
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
    };
    add(kGround, 0.0f);
    for (const Placement& b : Buildings()) add(b, 0.0f);
    for (const Placement& b : Boxes()) add(b, 1.0f);
    double seconds = TimeSeconds([&] {
        for (int i = 0; i < kSteps; ++i) world.stepSimulation(kDt, 0, kDt);
    });
    for (auto& b : bodies) world.removeRigidBody(b.get());
    return seconds;
}

void BuildBox(engine::Scene& scene, const std::string& name, const Placement& p, float mass) {
    engine::GameObject* go = scene.CreateGameObject(name);
    go->transform().SetPositionAndRotation(p.position, p.rotation);
    go->AddComponent<engine::BoxCollider>()->SetSize(p.size);
    if (mass > 0.0f) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
}

struct EngineRun {
    double stepSeconds = 0.0;
    double raySeconds = 0.0;
};

// kSteps steps of the engine world on the scene, then kRaySteps batches of kRaysPerStep raycasts.
EngineRun EngineWorld(bool withRays) {
    engine::Physics::ResetSettings();
    engine::Engine eng;
    engine::Scene& scene = eng.activeScene();
    BuildBox(scene, "Ground", kGround, 0.0f);
    int n = 0;
    for (const Placement& b : Buildings()) BuildBox(scene, "Building" + std::to_string(n++), b, 0.0f);
    n = 0;
    for (const Placement& b : Boxes()) BuildBox(scene, "Box" + std::to_string(n++), b, 1.0f);
    engine::PhysicsWorld& world = scene.Service<engine::PhysicsWorld>();
    world.SyncTransforms();  // build everything before the clock starts, as Bullet's bodies are built above
    EngineRun run;
    run.stepSeconds = TimeSeconds([&] {
        for (int i = 0; i < kSteps; ++i) world.Step(kDt);
    });
    if (withRays) {
        engine::RaycastHit hit;
        int hits = 0;
        for (int s = 0; s < kRaySteps; ++s) {
            run.raySeconds += TimeSeconds([&] {
                for (int r = 0; r < kRaysPerStep; ++r) {
                    engine::Vector3 from((r % 20) * 5.0f - 50.0f + s * 0.1f, 60.0f, (r / 20) * 8.0f - 40.0f);
                    if (world.Raycast(from, engine::Vector3::down(), &hit, 100.0f,
                                      engine::Physics::DefaultRaycastLayers,
                                      engine::QueryTriggerInteraction::UseGlobal))
                        ++hits;
                }
            });
            world.Step(kDt);
        }
        if (hits == 0) run.raySeconds = -1.0;  // the scene is wrong: say so rather than print a fast figure
        run.raySeconds /= kRaySteps;
    }
    return run;
}

// Mean seconds per step of 50 cars on four wheels each, driving.
double WheeledStepSeconds() {
    engine::Physics::ResetSettings();
    engine::Engine eng;
    engine::Scene& scene = eng.activeScene();
    BuildBox(scene, "Ground", kGround, 0.0f);
    std::vector<engine::WheelCollider*> wheels;
    for (int c = 0; c < kCars; ++c) {
        engine::GameObject* car = scene.CreateGameObject("Car" + std::to_string(c));
        car->transform().SetPosition({(c % 10) * 10.0f - 45.0f, 1.0f, (c / 10) * 12.0f - 30.0f});
        car->AddComponent<engine::BoxCollider>()->SetSize({2, 0.5f, 4});
        car->AddComponent<engine::Rigidbody>()->SetMass(1000.0f);
        for (engine::Vector3 at : {engine::Vector3(-0.9f, 0, 1.5f), engine::Vector3(0.9f, 0, 1.5f),
                                   engine::Vector3(-0.9f, 0, -1.5f), engine::Vector3(0.9f, 0, -1.5f)}) {
            engine::GameObject* w = scene.CreateGameObject("Wheel");
            w->transform().SetParent(&car->transform(), false);
            w->transform().SetLocalPosition(at);
            auto* wc = w->AddComponent<engine::WheelCollider>();
            wc->SetRadius(0.35f);
            wheels.push_back(wc);
        }
    }
    engine::PhysicsWorld& world = scene.Service<engine::PhysicsWorld>();
    for (int i = 0; i < 50; ++i) world.Step(kDt);  // settle on the suspension
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        wheels[i]->motorTorque = 150.0f;
        if (i % 4 < 2) wheels[i]->steerAngle = (i % 8 < 4) ? 10.0f : -10.0f;
    }
    double seconds = TimeSeconds([&] {
        for (int i = 0; i < kCarSteps; ++i) world.Step(kDt);
    });
    return seconds / kCarSteps;
}

}  // namespace

std::vector<Figure> PhysicsFigures() {
    double bullet = 1e300, engineSteps = 1e300, rays = 1e300;
    for (int r = 0; r < kRepeats; ++r) {
        bullet = std::min(bullet, BareBulletSeconds());
        EngineRun run = EngineWorld(r == 0);
        engineSteps = std::min(engineSteps, run.stepSeconds);
        if (r == 0) rays = run.raySeconds;
    }
    double wheeled = WheeledStepSeconds();
    engine::Physics::ResetSettings();
    return {
        {"physics_step_ratio", engineSteps / bullet, "x", "goal: at most 1.3"},
        {"physics_step_us", engineSteps / kSteps * 1e6, "us", ""},
        {"raycast_us", rays * 1e6, "us", ""},
        {"wheeled_step_us", wheeled * 1e6, "us", ""},
    };
}

}  // namespace bench
