/*
 * Gives each test a world of its own and advances it by hand in fixed steps, so results do not
 * depend on real time. A test builds objects with the helpers, may hang a recorder on them, steps
 * the physics and then reads poses, velocities or callback counts. Physics settings and layer
 * names are reached through static calls rather than through the test's world, so they are put
 * back on both sides of every test.
 */
#pragma once
// Shared scene helpers for the physics tests: a TestWorld with physics settings reset, object builders and a
// component that records contact callbacks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace ruzo::test {

// Counts every contact callback its object receives.
class ContactRecorder : public engine::Component {
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<std::string> others;  // names of the other objects, in order of enter callbacks
    engine::Collision lastEnter;
    void OnTriggerEnter(engine::Collider& other) override {
        ++triggerEnter;
        others.push_back(other.gameObject().name);
    }
    void OnTriggerStay(engine::Collider&) override { ++triggerStay; }
    void OnTriggerExit(engine::Collider&) override { ++triggerExit; }
    void OnCollisionEnter(engine::Collision& c) override {
        ++collisionEnter;
        lastEnter = c;
        // The hit object can be null, so a placeholder keeps one entry per enter callback.
        others.push_back(c.gameObject ? c.gameObject->name : "?");
    }
    void OnCollisionStay(engine::Collision&) override { ++collisionStay; }
    void OnCollisionExit(engine::Collision&) override { ++collisionExit; }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.02f;

    // The world member is already built when this body runs, and the destructor body runs while it
    // still exists.
    PhysicsTest() {
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetNames();
    }
    ~PhysicsTest() override {
        engine::Physics::ResetSettings();
        engine::LayerMask::ResetNames();
    }

    engine::PhysicsWorld& physics() { return world.scene().Service<engine::PhysicsWorld>(); }
    void StepPhysics(int n) {
        for (int i = 0; i < n; ++i) physics().Step(kDt);
    }

    // A mass of zero or less adds no Rigidbody, which leaves a fixed collider such as the ground.
    engine::GameObject* Box(const std::string& name, const engine::Vector3& pos, const engine::Vector3& size,
                            float mass = 0.0f, int layer = 0) {
        engine::GameObject* go = world.Create(name);
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        if (mass > 0.0f) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        return go;
    }
    engine::GameObject* Sphere(const std::string& name, const engine::Vector3& pos, float radius,
                               float mass = 0.0f) {
        engine::GameObject* go = world.Create(name);
        go->transform().SetPosition(pos);
        go->AddComponent<engine::SphereCollider>()->SetRadius(radius);
        if (mass > 0.0f) go->AddComponent<engine::Rigidbody>()->SetMass(mass);
        return go;
    }
    // The top face lies at y = 0: centre -0.5 plus half the height of 1. An upright box or a ball
    // at rest therefore has its centre at its half height or radius.
    engine::GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {200, 1, 200}); }

    TestWorld world;
};

}  // namespace ruzo::test
