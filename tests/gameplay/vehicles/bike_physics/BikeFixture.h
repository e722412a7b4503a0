#pragma once
// The motorbike tests' world: flat ground (top at y = 0) and the city's motorbike (MotoDynBikePrefab) on it,
// ridden by inputs the test gives (its input provider is switched off, so nothing else writes them).

#include <gtest/gtest.h>

#include "common/gameplay/GameplayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/vehicles/bike_physics/BikeInputProvider.h"
#include "gameplay/vehicles/bike_physics/MotoDynBikePrefab.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace ruzo::test {

struct BikeControls {
    float accelerate = 0, reverse = 0, handBrake = 0, left = 0, right = 0, wheelie = 0;
};

class BikeTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    BikeTest() : gw(kFrame) { gw.Ground(); }

    // A bike at `at` facing `yaw` degrees, its first frames run.
    MotoDyn::MotoDynController& Spawn(const engine::Vector3& at = engine::Vector3::zero(), float yaw = 0.0f) {
        engine::GameObject* go =
            engine::Instantiate(MotoDyn::MotoDynBikePrefab::Make(engine::Color(0.7f, 0.1f, 0.1f)), at,
                                engine::Quaternion::Euler(0.0f, yaw, 0.0f));
        EXPECT_NE(go, nullptr);
        bike = go->GetComponent<MotoDyn::MotoDynController>();
        go->GetComponent<MotoDyn::BikeInputProvider>()->SetEnabled(false);
        gw.world.Step(2);
        return *bike;
    }
    void Give(const BikeControls& c) {
        bike->provideInput(c.accelerate, c.reverse, c.handBrake, c.left, c.right, c.wheelie);
    }
    void Ride(const BikeControls& c, double seconds) {
        Give(c);
        gw.world.Step(Frames(seconds));
    }
    static int Frames(double seconds) { return static_cast<int>(seconds / kFrame + 0.5); }
    engine::Rigidbody& body() { return *bike->bikeReferences.BikeRb; }
    float ForwardSpeed() const { return bike->localBikeVelocity().z; }
    // The heading of the bike on the ground, degrees.
    float Heading() const { return bike->bikeReferences.Rotator->eulerAngles().y; }

    GameplayWorld gw;
    engine::Ref<MotoDyn::MotoDynController> bike;
};

}  // namespace ruzo::test
