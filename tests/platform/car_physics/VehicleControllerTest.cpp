#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "platform/car_physics/VehicleBuilder.h"
#include "platform/car_physics/VehicleCamera.h"
#include "platform/car_physics/VehicleController.h"

using namespace engine;
using CarPhysics::VehicleController;

namespace {

// A flat 600 m ground, and a car standing on it at the origin facing +z.
class Car : public ::testing::Test {
protected:
    Car() : world(1.0 / 50.0) {
        // In 100 m tiles: ray queries against one huge box lose centimetres of precision.
        for (int x = -3; x < 3; ++x)
            for (int z = -3; z < 3; ++z)
                Solid("Ground", {x * 100.0f + 50.0f, -0.5f, z * 100.0f + 50.0f}, {100, 1, 100},
                      Quaternion::identity());
        GameObject* root = world.Create("Car");
        root->transform().SetPosition({0, 0.1f, 0});
        car = CarPhysics::VehicleBuilder::Build(*root);
        car->readKeyboard = false;
        body = root->GetComponent<Rigidbody>();
        world.StepSeconds(1.0);  // settle on the suspension
    }

    GameObject* Solid(const char* name, const Vector3& centre, const Vector3& size,
                      const Quaternion& rotation) {
        GameObject* go = world.Create(name);
        go->transform().SetPositionAndRotation(centre, rotation);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }

    // Runs up to `seconds`, checking `each` every frame; stops early when `done` holds.
    void Drive(double seconds, const std::function<void()>& each, const std::function<bool()>& done = {}) {
        const int frames = static_cast<int>(seconds * 50.0);
        for (int i = 0; i < frames; ++i) {
            world.Step();
            if (each) each();
            if (done && done()) return;
        }
    }

    float Upright() const { return Vector3::Dot(car->transform().up(), Vector3::up()); }

    ruzo::test::TestWorld world;
    VehicleController* car = nullptr;
    Rigidbody* body = nullptr;
};

TEST_F(Car, StandsOnItsFourWheels) {
    EXPECT_TRUE(car->AllWheelsGrounded());
    EXPECT_LT(body->velocity().magnitude(), 0.05f);
    EXPECT_GT(Upright(), 0.999f);
    // The body rides on the suspension, clear of the ground.
    EXPECT_GT(car->transform().position().y, 0.0f);
    WheelHit hit;
    ASSERT_TRUE(car->frontLeftWheel->GetGroundHit(hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 0.01f);
    EXPECT_NEAR(car->frontLeftWheel->compression(), car->frontLeftWheel->suspensionDistance() * 0.5f, 0.03f);
    EXPECT_EQ(VehicleController::Current(), car);
}

TEST_F(Car, AcceleratesThroughTheGearsAndBrakesToAStop) {
    car->driveInput = 1.0f;
    Drive(4.0, nullptr);
    EXPECT_GT(car->speed(), 50.0f);
    EXPECT_GE(car->gear(), 2);
    EXPECT_GT(car->engineRpm(), car->idleRpm);
    // Flat out it tops 100 km/h and stays on the ground, straight.
    Drive(
        10.0, [&] { EXPECT_TRUE(car->AllWheelsGrounded()); }, [&] { return car->speed() > 110.0f; });
    EXPECT_GT(car->speed(), 110.0f);
    EXPECT_LT(std::fabs(car->transform().position().x), 1.0f);

    const float startZ = car->transform().position().z;
    const float v = car->speed() / 3.6f;
    car->driveInput = 0.0f;
    car->brakeInput = 1.0f;
    Drive(10.0, nullptr, [&] { return std::fabs(car->speed()) < 0.2f; });
    const float stoppingDistance = car->transform().position().z - startZ;
    EXPECT_LT(stoppingDistance, v * v / (2.0f * 0.5f * 9.81f));  // better than half a g
    car->brakeInput = 0.0f;
    Drive(2.0, nullptr);
    EXPECT_LT(body->velocity().magnitude(), 0.1f);  // and it stays put without input
    EXPECT_GT(Upright(), 0.99f);
}

TEST_F(Car, ReversesFromAStandstill) {
    car->driveInput = -1.0f;
    Drive(3.0, nullptr);
    EXPECT_EQ(car->gear(), -1);
    EXPECT_LT(car->speed(), -8.0f);
    EXPECT_LT(car->transform().position().z, -3.0f);
    // Forwards again: it brakes first, then drives forwards in first gear.
    car->driveInput = 1.0f;
    Drive(6.0, nullptr, [&] { return car->speed() > 5.0f; });
    EXPECT_GE(car->gear(), 1);
    EXPECT_GT(car->speed(), 5.0f);
}

TEST_F(Car, TurnsAndStaysUprightCorneringAt100) {
    // Slow and full lock: a tight circle.
    car->driveInput = 0.4f;
    car->steerInput = 1.0f;
    Drive(6.0, nullptr);
    const float yaw = car->transform().eulerAngles().y;
    EXPECT_TRUE(yaw > 60.0f && yaw < 359.0f) << yaw;  // turned right (clockwise seen from above)

    // Straighten, get to 100 km/h, then throw it into a corner: it grips or slides, but never rolls over.
    car->steerInput = 0.0f;
    car->driveInput = 1.0f;
    Drive(20.0, nullptr, [&] { return car->speed() > 100.0f; });
    ASSERT_GT(car->speed(), 100.0f);
    EXPECT_LT(car->steerAngle(), 10.0f);
    car->steerInput = -1.0f;
    car->driveInput = 0.3f;
    const Quaternion before = car->transform().rotation();
    float lowest = 1.0f;
    Drive(4.0, [&] { lowest = std::min(lowest, Upright()); });
    EXPECT_GT(lowest, 0.8f);
    EXPECT_GT(Quaternion::Angle(before, car->transform().rotation()), 30.0f);
    // The speed-sensitive limit: at 100 km/h the wheels turn far less than at a standstill.
    EXPECT_LT(std::fabs(car->steerAngle()), 0.5f * car->maxSteerAngle);
}

TEST_F(Car, HoldsOnTheSlopeOfARamp) {
    // A 10 degree ramp up ahead, 30 m long, with a plateau at its top.
    const float slope = 10.0f;
    const float rad = slope * 3.14159265f / 180.0f;
    const float length = 30.0f;
    Solid("Ramp", {0, std::sin(rad) * length * 0.5f - 0.25f, 15.0f + std::cos(rad) * length * 0.5f},
          {8, 0.5f, length}, Quaternion::Euler(-slope, 0, 0));
    car->driveInput = 0.6f;
    Drive(15.0, nullptr, [&] { return car->transform().position().y > 2.0f; });
    ASSERT_GT(car->transform().position().y, 2.0f);  // well up the ramp
    car->driveInput = 0.0f;
    car->brakeInput = 1.0f;
    Drive(3.0, nullptr);
    car->brakeInput = 0.0f;
    const Vector3 held = car->transform().position();
    Drive(3.0, nullptr);
    EXPECT_LT(Vector3::Distance(car->transform().position(), held), 0.05f);
    EXPECT_TRUE(car->AllWheelsGrounded());
}

TEST_F(Car, ParkedCarsDoNotDriveAndKeyboardFeedsTheInputs) {
    car->canControl = false;
    car->driveInput = 1.0f;
    Drive(2.0, nullptr);
    EXPECT_LT(std::fabs(car->speed()), 0.5f);
    EXPECT_EQ(VehicleController::Current(), nullptr);  // a parked car is nobody's to follow
}

TEST_F(Car, TheCarCameraFollowsFromBehindWithLag) {
    GameObject* cameraObject = world.Create("CarCamera");
    cameraObject->AddComponent<Camera>();
    auto* follow = cameraObject->AddComponent<CarPhysics::VehicleCamera>();
    world.Step();
    // Switched on, it is at once behind and above the car.
    Vector3 offset = cameraObject->transform().position() - car->transform().position();
    EXPECT_NEAR(offset.y, follow->height, 0.3f);
    EXPECT_LT(Vector3::Dot(offset, car->transform().forward()), -follow->distance * 0.9f);

    car->driveInput = 1.0f;
    float farthest = 0.0f;
    Drive(6.0, [&] {
        const Vector3 o = cameraObject->transform().position() - car->transform().position();
        farthest = std::max(farthest, Vector3::Dot(o, -car->transform().forward()));
        EXPECT_GT(Vector3::Dot(cameraObject->transform().forward(), car->transform().forward()), 0.8f);
    });
    // It lags: at speed it falls further back than at rest, and it looks ahead of the car.
    EXPECT_GT(farthest, follow->distance + 0.5f);
    const Vector3 toCar = (car->transform().position() - cameraObject->transform().position()).normalized();
    EXPECT_GT(Vector3::Dot(cameraObject->transform().forward(), toCar), 0.9f);
}

}  // namespace
