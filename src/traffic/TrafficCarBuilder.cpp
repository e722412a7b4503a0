/*
 * Assembles a traffic car in code, deriving positions from the sizes in the setup. Build puts the
 * colliders, the rigidbody and the controller on the root, then makes a child object for each
 * wheel and sensor and stores it in the controller. The root's origin lies at ground level, midway
 * between the axles. Template wraps Build in a prefab.
 */
#include "traffic/TrafficCarBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "traffic/CarAIController.h"

namespace {
// The parent is set before the position, so `local` is read in the parent's space. The parent must
// already belong to a scene.
engine::GameObject* Child(engine::GameObject& parent, const std::string& name, const engine::Vector3& local) {
    engine::GameObject* child = parent.scene()->CreateGameObject(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}
}  // namespace

CarAIController* TrafficCarBuilder::Build(engine::GameObject& root, const TrafficCarSetup& s) {
    root.tag = kTag;
    // With the default setup the body starts at 0.34 * 0.9 = 0.306 m, reaches up to 1.056 m, and
    // the cabin on top of it ends at 1.656 m.
    const float bodyBottom = s.wheelRadius * 0.9f;
    auto* body = root.AddComponent<engine::BoxCollider>();
    body->SetCenter({0.0f, bodyBottom + s.bodyHeight * 0.5f, 0.0f});
    body->SetSize({s.width, s.bodyHeight, s.length});
    auto* cabin = root.AddComponent<engine::BoxCollider>();
    cabin->SetCenter({0.0f, bodyBottom + s.bodyHeight + s.cabinHeight * 0.5f, -0.15f});
    cabin->SetSize({s.width * 0.86f, s.cabinHeight, s.length * 0.5f});
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(1200.0f);
    // About 0.18 m up by default, below the wheel centres, which helps the car against rolling
    // over in bends.
    rb->SetCenterOfMass({0.0f, bodyBottom * 0.6f, 0.0f});

    auto* car = root.AddComponent<CarAIController>();
    car->acceleration = s.acceleration;
    car->breaking = s.breaking;
    car->speedLimit = s.speedLimit;

    engine::JointSpring spring;
    // The 1200 repeats the mass set above: spring and damper are scaled to it, so a change of mass
    // belongs in all three places.
    spring.spring = 1200.0f * 30.0f;
    spring.damper = 1200.0f * 3.6f;
    // The mount height below depends on this: 0.34 + 0.2 * 0.5 = 0.44 m by default, which puts a
    // wheel centre hanging 0.1 m lower at one radius above the ground.
    spring.targetPosition = 0.5f;
    // At rest the wheel centres sit one radius above the ground, under the root.
    const float mount = s.wheelRadius + s.suspensionDistance * spring.targetPosition;
    // Each row points at the controller field it fills, so one loop builds and wires all four
    // wheels. Positive x is right, positive z is front.
    const struct {
        const char* name;
        float x, z;
        engine::Ref<engine::WheelCollider>* collider;
    } wheels[4] = {
        {"WheelFR", s.track * 0.5f, s.wheelBase * 0.5f, &car->frontRightCollider},
        {"WheelFL", -s.track * 0.5f, s.wheelBase * 0.5f, &car->frontLeftCollider},
        {"WheelRR", s.track * 0.5f, -s.wheelBase * 0.5f, &car->rearRightCollider},
        {"WheelRL", -s.track * 0.5f, -s.wheelBase * 0.5f, &car->rearLeftCollider},
    };
    for (const auto& w : wheels) {
        engine::GameObject* wheel = Child(root, w.name, {w.x, mount, w.z});
        auto* wc = wheel->AddComponent<engine::WheelCollider>();
        wc->SetRadius(s.wheelRadius);
        wc->SetSuspensionDistance(s.suspensionDistance);
        wc->SetSuspensionSpring(spring);
        wc->SetMass(20.0f);
        *w.collider = wc;
    }

    // Sensors just behind the front bumper, at both corners and the middle. Inside the body, whose own
    // collider the rays ignore, so that a car pressed against another still sees it (a ray starting inside
    // the other car's body would not).
    car->checks.clear();
    // By default the sensors sit at z = 2.15 - 0.3 = 1.85 and x = -0.85, 0 and 0.85, listed from
    // left to right.
    const float front = s.length * 0.5f - 0.3f;
    for (float x : {-(s.width * 0.5f - 0.05f), 0.0f, s.width * 0.5f - 0.05f})
        car->checks.emplace_back(&Child(root, "Sensor", {x, s.sensorHeight, front})->transform());
    return car;
}

engine::Prefab TrafficCarBuilder::Template(const TrafficCarSetup& setup) {
    // The setup is captured by value, so the template does not depend on the caller's object
    // staying alive.
    return engine::Prefab("TrafficCar", [setup](engine::GameObject& root) { Build(root, setup); });
}
