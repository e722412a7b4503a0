/*
 * Drives a four-wheeled car on flat ground to check suspension, motor, brakes and steering, then
 * tests the friction curve and the sprung mass solver on their own. The fixture builds the body
 * first and hangs the wheels on it as children. Each driving test lets the car settle on its
 * springs before applying torque, since tyre grip needs load on the wheels.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/SprungMass.h"
#include "engine/physics/WheelCollider.h"

using namespace engine;

namespace ruzo::test {
namespace {

// A 1000 kg box car (2 x 0.5 x 4 m) on four wheels of radius 0.35 at the corners, 0.3 m of travel.
class Car : public PhysicsTest {
protected:
    Car() {
        Ground();
        car = world.Create("Car");
        car->transform().SetPosition({0, 1.0f, 0});
        car->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 4});
        body = car->AddComponent<Rigidbody>();
        body->SetMass(1000.0f);
        // The order matters: indices 0 and 1 are the front pair (z = 1.5), which Steer relies on,
        // and 2 and 3 are the rear pair.
        for (Vector3 at : {Vector3(-0.9f, 0, 1.5f), Vector3(0.9f, 0, 1.5f), Vector3(-0.9f, 0, -1.5f),
                           Vector3(0.9f, 0, -1.5f)}) {
            GameObject* w = world.Create("Wheel");
            w->transform().SetParent(&car->transform(), false);
            w->transform().SetLocalPosition(at);
            auto* wc = w->AddComponent<WheelCollider>();
            wc->SetRadius(0.35f);
            wc->SetSuspensionDistance(0.3f);
            wheels.push_back(wc);
        }
    }
    void Motor(float t) {
        for (auto* w : wheels) w->motorTorque = t;
    }
    void Brake(float t) {
        for (auto* w : wheels) w->brakeTorque = t;
    }
    void Steer(float deg) {
        wheels[0]->steerAngle = deg;
        wheels[1]->steerAngle = deg;
    }
    float Speed() const { return body->velocity().magnitude(); }

    GameObject* car;
    Rigidbody* body;
    std::vector<WheelCollider*> wheels;
};

TEST_F(Car, RestsOnItsSuspensionAtTheTargetCompression) {
    StepPhysics(250);
    for (auto* w : wheels) {
        EXPECT_NEAR(w->sprungMass(), 250.0f, 1.0f);
        // The springs settle at half of their travel, 0.15 m, each carrying a quarter of the
        // weight: 250 * 9.81 = 2452.5 N.
        EXPECT_NEAR(w->compression(), 0.5f * 0.3f, 0.01f);
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(hit.force, 250.0f * 9.81f, 100.0f);
        EXPECT_EQ(hit.collider->gameObject().name, "Ground");
        Vector3 pos;
        Quaternion rot;
        w->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.01f) << "wheel centre one radius above the ground";
    }
    EXPECT_LT(Speed(), 0.01f);
    // Body: mount points (its centre) at ground + radius + extension left.
    EXPECT_NEAR(car->transform().position().y, 0.35f + 0.15f, 0.01f);
}

TEST_F(Car, AcceleratesUnderMotorTorqueAndStopsUnderBrakes) {
    StepPhysics(100);
    Motor(400.0f);
    StepPhysics(150);  // 3 s
    float v = body->velocity().z;
    // 4 x 400 N m / 0.35 m = 4571 N on 1000 kg: about 4.5 m/s^2 (less the wheels' own inertia).
    EXPECT_GT(v, 3.0f * 3.5f);
    EXPECT_LT(v, 3.0f * 4.6f);
    // The factor 9.549 is 60 / (2 pi), turning rad/s into rpm. At 12 m/s a wheel turns at 34.3
    // rad/s or 327 rpm, and the bound allows 10% less.
    EXPECT_GT(wheels[0]->rpm(), 0.9f * v / 0.35f * 9.549f) << "rolling wheels spin with the ground";
    EXPECT_LT(std::fabs(body->velocity().x), 0.05f) << "straight on";
    Motor(0.0f);
    Brake(3000.0f);
    int steps = 0;
    // The step cap ends the loop even if the car never stops.
    while (Speed() > 0.05f && steps < 500) {
        StepPhysics(1);
        ++steps;
    }
    EXPECT_LT(steps, 200) << "brakes stop the car within 4 s";
    StepPhysics(50);
    EXPECT_LT(Speed(), 0.05f) << "and hold it";
    EXPECT_NEAR(wheels[0]->rpm(), 0.0f, 1.0f);
}

TEST_F(Car, TurnsTowardsTheSteerAngle) {
    StepPhysics(100);
    Motor(200.0f);
    StepPhysics(100);
    Steer(20.0f);
    StepPhysics(100);
    EXPECT_GT(car->transform().position().x, 1.0f) << "positive steer turns right (+x)";
    float heading = car->transform().eulerAngles().y;
    EXPECT_GT(heading, 10.0f);
    EXPECT_LT(heading, 180.0f);
    EXPECT_LT(std::fabs(car->transform().eulerAngles().z - 0.0f), 10.0f) << "stays upright";
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->GetGroundHit(hit));
    // A turning car needs sideways force, which the tyre gives only while it slips a little.
    EXPECT_GT(std::fabs(hit.sidewaysSlip), 0.0f);
}

TEST(WheelFriction, CurveRisesToTheExtremumAndSettlesOnTheAsymptote) {
    // Peak 1.0 at slip 0.4, then 0.5 from slip 0.8 on, all scaled by 2.
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Point {
        float slip, value;
    };
    // Slip 0.6 is midway between the two knots: 0.75 * 2 = 1.5. Past 0.8 the curve stays flat, and
    // a negative slip counts by its size.
    for (Point p : {Point{0.0f, 0.0f}, Point{0.2f, 1.0f}, Point{0.4f, 2.0f}, Point{0.6f, 1.5f},
                    Point{0.8f, 1.0f}, Point{5.0f, 1.0f}, Point{-0.2f, 1.0f}})
        EXPECT_NEAR(c.Evaluate(p.slip), p.value, 1e-5f) << "slip " << p.slip;
}

TEST(SprungMass, SharesBalanceAboutTheCentreOfMass) {
    // Centre of mass one third of the way from the front axle: the front carries two thirds.
    auto m = engine::SolveSprungMasses({{-1, 0, 1}, {1, 0, 1}, {-1, 0, -2}, {1, 0, -2}}, 900.0f);
    ASSERT_EQ(m.size(), 4u);
    // Moments balance when front * 1 = rear * 2, so 900 kg splits into 600 and 300, shared by two
    // wheels each.
    EXPECT_NEAR(m[0], 300.0f, 0.5f);
    EXPECT_NEAR(m[2], 150.0f, 0.5f);
    // Two wheels in line leave the sideways balance undetermined, and the solver must still share
    // the load evenly.
    auto bike = engine::SolveSprungMasses({{0, 0, 1}, {0, 0, -1}}, 200.0f);
    EXPECT_NEAR(bike[0], 100.0f, 0.5f);
}

}  // namespace
}  // namespace ruzo::test
