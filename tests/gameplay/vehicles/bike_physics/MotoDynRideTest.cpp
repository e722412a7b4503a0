// The motorbike's ride model on flat and tilted ground: the suspension at rest, the drive's speed caps,
// gears, lean against speed and steer, the bicycle model's turning, wheelies, burnouts, and crashes (a wall
// ahead crashes, a landing on the wheels does not; the rider's ragdoll stands up and the bike comes back).

#include <cmath>

#include "BikeFixture.h"
#include "engine/animation/Skeleton.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/vehicles/bike_physics/RagdollActivator.h"
#include "gameplay/vehicles/bike_physics/RiderRagdoll.h"
#include "gameplay/vehicles/bike_physics/SkidmarkController.h"

namespace ruzo::test {
namespace {

using engine::Mathf;
using engine::Vector3;
using MotoDyn::MotoDynController;
using MotoDyn::RagdollActivator;

TEST_F(BikeTest, RestsOnItsSuspensionWithBothWheelsDown) {
    MotoDynController& b = Spawn({0.0f, 0.3f, 0.0f});
    gw.world.StepSeconds(3.0);
    const float y = b.transform().position().y;
    gw.world.StepSeconds(1.0);
    EXPECT_TRUE(b.frontWheelIsGrounded());
    EXPECT_TRUE(b.rearWheelIsGrounded());
    EXPECT_NEAR(b.transform().position().y, y, 0.01f) << "still bouncing";
    EXPECT_NEAR(body().velocity().magnitude(), 0.0f, 0.05f);
    EXPECT_GT(b.totalCompression(), 0.05f);
    EXPECT_LT(b.totalCompression(), b.bikeSuspension.MaxCompression);
    EXPECT_NEAR(b.groundNormal().y, 1.0f, 1e-4f);
}

TEST_F(BikeTest, TheDriveKeepsUnderTheSpeedCapsAndGearsFollowTheThresholds) {
    MotoDynController& b = Spawn();
    b.bikeSettings.maxSpeed = 12.0f;
    float top = 0.0f;
    Give({.accelerate = 1});
    for (int i = 0; i < Frames(8.0); ++i) {
        gw.world.Step();
        top = std::max(top, ForwardSpeed());
        int exceeded = 0;
        for (int threshold : b.gearSpeeds) {
            if (b.localBikeVelocity().magnitude() <= static_cast<float>(threshold)) break;
            ++exceeded;
        }
        if (exceeded > 0) {
            ASSERT_EQ(b.currentGear, exceeded) << "at " << b.localBikeVelocity().magnitude();
        }
    }
    EXPECT_GT(top, 11.0f);
    EXPECT_LE(top, 12.0f + 0.05f);
    EXPECT_EQ(b.CurrntGearProperty(), 2);  // gears at 5, 10, 16 m/s
    // Braking to a stop: the gear goes down with the thresholds and stays at the first below the lowest.
    Give({.reverse = 1});
    while (ForwardSpeed() > 0.2f) gw.world.Step();
    EXPECT_EQ(b.currentGear, 1);
    EXPECT_EQ(b.CurrntGearProperty(), 1);
    // Backwards no faster than the reverse cap.
    float slowest = 0.0f;
    Give({.reverse = 1});
    for (int i = 0; i < Frames(4.0); ++i) {
        gw.world.Step();
        slowest = std::min(slowest, ForwardSpeed());
    }
    EXPECT_LT(slowest, -2.5f);
    EXPECT_GE(slowest, -b.bikeSettings.reverseMaxSpeed - 0.05f);
}

struct LeanCase {
    const char* name;
    float left, right;
    float sign;  // of the lean angle: right leans negative about z, left positive, both none
};

class Lean : public BikeTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(Lean, FollowsTheSteerAndGrowsWithSpeed) {
    const LeanCase& c = GetParam();
    MotoDynController& b = Spawn();
    auto leanAt = [&](float speed) {
        // Up to speed straight, then the steer held for a moment.
        while (ForwardSpeed() < speed) Ride({.accelerate = 1}, kFrame);
        Ride({.left = c.left, .right = c.right}, 0.4);
        return b.currentLeanAngle();
    };
    const float heading = Heading();
    const float slow = leanAt(3.0f);
    Ride({}, 0.6);
    const float fast = leanAt(12.0f);
    if (c.sign == 0.0f) {
        EXPECT_EQ(slow, 0.0f);
        EXPECT_EQ(fast, 0.0f);
        EXPECT_NEAR(Mathf::DeltaAngle(heading, Heading()), 0.0f, 0.5f) << "steered";
        return;
    }
    EXPECT_GT(slow * c.sign, 0.0f);
    EXPECT_GT(fast * c.sign, slow * c.sign) << "leans less at speed";
    EXPECT_LE(std::fabs(fast), b.bikeSettings.maxLeanAngle + 1e-3f);
    // The bike turns towards the steer (yaw clockwise seen from above is a right turn).
    EXPECT_GT(Mathf::DeltaAngle(heading, Heading()) * -c.sign, 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Steer, Lean,
                         ::testing::Values(LeanCase{"Right", 0, 1, -1.0f}, LeanCase{"Left", 1, 0, 1.0f},
                                           LeanCase{"BothStraight", 1, 1, 0.0f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(BikeTest, TheTurnRateIsTheBicycleModelsTakenInDegrees) {
    MotoDynController& b = Spawn();
    while (ForwardSpeed() < 8.0f) Ride({.accelerate = 1}, kFrame);
    Ride({.right = 1}, 0.5);  // the lean and the steer smoother settle
    const float h0 = Heading();
    const float v = ForwardSpeed();
    Ride({.right = 1}, 0.25);
    const float steer = b.currentSteerAngle() * Mathf::Deg2Rad;
    const float expected = v / (b.wheelbase() / std::tan(steer)) * 0.25f;  // "degrees" per the model
    EXPECT_NEAR(Mathf::DeltaAngle(h0, Heading()), expected, expected * 0.15f);
}

TEST_F(BikeTest, AWheelieRisesToItsAngleOnFlatGroundButNotOnASteepSlope) {
    MotoDynController& b = Spawn();
    while (ForwardSpeed() < 6.0f) Ride({.accelerate = 1}, kFrame);
    Ride({.accelerate = 1, .wheelie = 1}, 2.0);
    EXPECT_TRUE(b.isDoingWheelie());
    const float pitch = Mathf::DeltaAngle(0.0f, b.bikeReferences.WheelieTransform->localEulerAngles().x);
    EXPECT_NEAR(pitch, -b.bikeSettings.maxWheelieAngle, 1.5f);
    // Let go: the front comes down and the wheelie ends once it is on the ground.
    Ride({.accelerate = 1}, 2.0);
    EXPECT_FALSE(b.isDoingWheelie());
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, b.bikeReferences.WheelieTransform->localEulerAngles().x), 0.0f, 1.0f);
}

TEST_F(BikeTest, NoWheelieOnGroundTiltedMoreThanTwentyDegrees) {
    // A ramp of 25 degrees across the bike's way, the bike standing on it sideways.
    engine::GameObject* ramp = gw.Box("Ramp", {30.0f, 0.0f, 0.0f}, {20.0f, 1.0f, 20.0f});
    ramp->transform().SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, 25.0f));
    MotoDynController& b = Spawn({30.0f, 1.6f, 0.0f});
    Ride({}, 1.0);
    ASSERT_TRUE(b.bikeIsGrounded());
    Ride({.wheelie = 1}, 0.5);
    EXPECT_FALSE(b.isDoingWheelie());
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, b.bikeReferences.WheelieTransform->localEulerAngles().x), 0.0f, 0.5f);
}

TEST_F(BikeTest, ABurnoutAtAStandstillSpinsInPlaceAndMarksTheGround) {
    MotoDynController& b = Spawn();
    Ride({}, 0.5);
    const Vector3 at = b.transform().position();
    const float heading = Heading();
    Ride({.accelerate = 1, .reverse = 1}, 1.0);
    EXPECT_TRUE(b.isDoingBurnout());
    EXPECT_GT(b.rearSlip(), 0.4f);
    Ride({.accelerate = 1, .reverse = 1, .right = 1}, 1.5);
    EXPECT_GT(std::fabs(Mathf::DeltaAngle(heading, Heading())), 20.0f) << "did not turn on the spot";
    EXPECT_LT(Vector3::Distance(at, b.transform().position()), 1.0f) << "rode away";
    ASSERT_NE(b.skidmarkController(), nullptr);
    EXPECT_GT(b.skidmarkController()->marksAdded(), 0);
}

TEST_F(BikeTest, AWallAheadCrashesTheBikeAndTheRiderGetsUpAgain) {
    gw.Box("Wall", {0.0f, 2.0f, 40.0f}, {20.0f, 4.0f, 1.0f});
    MotoDynController& b = Spawn();
    auto* activator = b.GetComponent<RagdollActivator>();
    ASSERT_NE(activator, nullptr);
    Give({.accelerate = 1});
    for (int i = 0; i < Frames(8.0) && !activator->activated(); ++i) gw.world.Step();
    ASSERT_TRUE(activator->activated()) << "no crash at " << ForwardSpeed() << " m/s";
    EXPECT_FALSE(b.gameObject().activeSelf());
    engine::GameObject* rider = activator->characterRagdollInstance();
    ASSERT_NE(rider, nullptr);
    EXPECT_GE(rider->GetComponentsInChildren<engine::Rigidbody>().size(), 10u);
    // It falls onto the street in front of the wall and lies there.
    auto* ragdoll = rider->GetComponent<MotoDyn::RiderRagdoll>();
    ASSERT_NE(ragdoll, nullptr);
    gw.world.StepSeconds(1.5);
    ASSERT_TRUE(ragdoll->hips);
    EXPECT_LT(ragdoll->hips->position().y, 0.6f);
    EXPECT_LT(ragdoll->hips->position().z, 40.0f);
    // Nobody rides this bike: once the rider has stood up, the bike is back.
    gw.world.StepSeconds(6.0);
    EXPECT_FALSE(activator->activated());
    EXPECT_TRUE(b.gameObject().activeSelf());
    EXPECT_EQ(activator->characterRagdollInstance(), nullptr);
}

TEST_F(BikeTest, GettingOffWhileDownTakesTheRagdollsAlong) {
    MotoDynController& b = Spawn();
    auto* activator = b.GetComponent<RagdollActivator>();
    activator->ForceActivateRagdoll();
    engine::Ref<engine::GameObject> rider = activator->characterRagdollInstance();
    engine::Ref<engine::GameObject> wreck = activator->bikeRagdollInstance();
    ASSERT_TRUE(rider && wreck);
    gw.world.Step(10);
    b.Leave();
    gw.world.Step(2);
    EXPECT_FALSE(bike) << "the bike stayed";
    EXPECT_FALSE(rider) << "the rider's ragdoll stayed";
    EXPECT_FALSE(wreck) << "the wreck stayed";
}

TEST_F(BikeTest, ALandingOnTheWheelsNeverCrashes) {
    MotoDynController& b = Spawn({0.0f, 3.0f, 0.0f});
    auto* activator = b.GetComponent<RagdollActivator>();
    Ride({}, 2.0);
    EXPECT_FALSE(activator->activated());
    EXPECT_TRUE(b.bikeIsGrounded());
}

TEST_F(BikeTest, InTheAirNothingButGravityActs) {
    MotoDynController& b = Spawn({0.0f, 40.0f, 0.0f});
    Ride({.accelerate = 1, .right = 1}, 0.5);
    ASSERT_FALSE(b.bikeIsGrounded());
    const Vector3 v = body().velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    EXPECT_LT(v.y, -4.0f);
    EXPECT_EQ(b.frontSlip(), 0.0f);
    EXPECT_EQ(b.rearSlip(), 0.0f);
}

}  // namespace
}  // namespace ruzo::test
