#pragma once
// TrafficCarBuilder: puts the physical traffic car together on a root object: a body and a cabin box on a
// Rigidbody (the root's pose is the car's pose on the ground), four WheelColliders hanging so that the car
// rests on them, three sensor origins across the front, just inside the body, and the CarAIController wired
// to them, with the root tagged "AICar" (player bullets damage what carries that tag). The drawn car is added
// by the scene (a model whose wheels follow the colliders). Sizes in metres, torques in N·m.

#include "engine/core/Prefab.h"

namespace engine {
class GameObject;
}

class CarAIController;

struct TrafficCarSetup {
    float length = 4.3f;
    float width = 1.8f;
    float bodyHeight = 0.75f;
    float cabinHeight = 0.6f;
    float wheelRadius = 0.34f;
    float wheelBase = 2.6f;
    float track = 1.55f;
    float suspensionDistance = 0.2f;  // what the controller's reset sets, so a reset leaves the car as built
    float acceleration = 400.0f;      // per front wheel
    float breaking = 1000.0f;
    int speedLimit = 50;
    float sensorHeight = 0.6f;
};

class TrafficCarBuilder {
public:
    static constexpr const char* kTag = "AICar";

    static CarAIController* Build(engine::GameObject& root, const TrafficCarSetup& setup = {});
    // A template of the bare car (tests, benchmarks).
    static engine::Prefab Template(const TrafficCarSetup& setup = {});
};
