// ThirdPersonController: walking and sprinting speeds and their ramp, jumps, free fall, grounding on steps
// and slopes, and swimming.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PlayerFixture.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/player/SimpleJoystick.h"

namespace ruzo::test {
namespace {

using engine::Key;
using engine::Vector3;
using MetroSandbox::ControllerType;
using MetroSandbox::PlayerRigOptions;

struct MoveCase {
    const char* what;
    ControllerType scheme;
    float stickX, stickY;  // joystick (mobile) or W held (keyboard, stickY 1)
    bool sprintKey;
    bool aiming;
    float expectedSpeed;
    float fractionPerFrame;
};

class Movement : public PlayerTest, public ::testing::WithParamInterface<MoveCase> {
protected:
    static PlayerRigOptions Options() {
        PlayerRigOptions o;
        o.controllerType = GetParam().scheme;
        return o;
    }
    Movement() : PlayerTest(Options()) {}
    void Push(bool on) {
        const MoveCase& c = GetParam();
        if (c.scheme == ControllerType::Mobile) {
            rig.joystick->HorizontalValue = on ? c.stickX : 0.0f;
            rig.joystick->VerticalValue = on ? c.stickY : 0.0f;
        } else if (on) {
            gw.device.PressKey(Key::W);
            if (c.sprintKey) gw.device.PressKey(Key::LeftShift);
        } else {
            gw.device.ReleaseKey(Key::W);
        }
    }
};

TEST_P(Movement, SpeedRampsUpByAFixedFractionAndStopsAtOnce) {
    const MoveCase& c = GetParam();
    rig.camera->aimingMode = c.aiming;
    Push(true);
    gw.world.Step(2);  // keyboard input is seen from the frame after it was scheduled
    const float first = motor().speed();
    EXPECT_GT(first, 0.0f);
    gw.world.Step();
    // Each frame closes the same fraction of the remaining gap.
    EXPECT_NEAR(c.expectedSpeed - motor().speed(), (c.expectedSpeed - first) * (1.0f - c.fractionPerFrame),
                1e-4f);
    Run(2.0);
    EXPECT_NEAR(motor().speed(), c.expectedSpeed, 1e-3f);
    const Vector3 before = player().position();
    Run(1.0);
    const Vector3 moved = player().position() - before;
    EXPECT_NEAR(std::hypot(moved.x, moved.z), c.expectedSpeed, 0.05f)
        << "one second covers the speed in metres";
    Push(false);
    gw.world.Step(2);
    EXPECT_EQ(motor().speed(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Movement,
    ::testing::Values(
        MoveCase{"walk", ControllerType::KeyboardMouse, 0, 1, false, false, 2.0f, 0.2f},
        MoveCase{"sprint", ControllerType::KeyboardMouse, 0, 1, true, false, 5.335f, 0.2f},
        MoveCase{"sprintWhileAiming", ControllerType::KeyboardMouse, 0, 1, true, true, 2.0f, 0.2f},
        MoveCase{"stickSideways08", ControllerType::Mobile, 0.8f, 0, false, false, 5.335f, 0.1f},
        MoveCase{"stickSideways075", ControllerType::Mobile, 0.75f, 0, false, false, 2.0f, 0.1f},
        MoveCase{"stickForwardFull", ControllerType::Mobile, 0, 1, false, false, 5.335f, 0.1f}),
    [](const auto& tp) { return std::string(tp.param.what); });

struct JumpCase {
    float height;
    float gravity;
};

class JumpHeight : public PlayerTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpHeight, AJumpRisesToItsHeightUnderItsGravity) {
    const JumpCase c = GetParam();
    motor().JumpHeight = c.height;
    motor().Gravity = c.gravity;
    Run(0.6);                      // past the jump timeout counted from the start
    gw.device.TapKey(Key::Space);  // the jump fires when the key is released
    gw.world.Step(3);
    EXPECT_GT(motor().verticalVelocity(), 0.0f);
    EXPECT_NEAR(motor().verticalVelocity(), std::sqrt(2.0f * c.height * -c.gravity),
                -c.gravity * kFrame * 2.5f);
    float peak = 0.0f;
    for (int i = 0; i < Frames(3.0); ++i) {
        gw.world.Step();
        peak = std::max(peak, player().position().y);
    }
    EXPECT_NEAR(peak, c.height, 0.05f + 0.05f * c.height);
    EXPECT_TRUE(motor().Grounded) << "back on the ground";
}

INSTANTIATE_TEST_SUITE_P(Cases, JumpHeight,
                         ::testing::Values(JumpCase{1.2f, -15.0f}, JumpCase{2.0f, -20.0f},
                                           JumpCase{0.5f, -9.81f}));

TEST_F(PlayerTest, ASecondJumpWithinTheTimeoutIsRefused) {
    motor().JumpHeight = 0.02f;  // lands again within a few frames
    Run(0.6);
    struct Try {
        double after;  // seconds after the first jump
        bool jumps;
    };
    motor().JumpNow();
    const float first = motor().LastJumpTime;
    ASSERT_GT(motor().verticalVelocity(), 0.0f);
    for (const Try t : {Try{0.3, false}, Try{0.45, false}, Try{0.56, true}}) {
        while (engine::Time::time - first < t.after) gw.world.Step();
        ASSERT_TRUE(motor().Grounded) << t.after;
        motor().JumpNow();
        EXPECT_EQ(motor().LastJumpTime != first, t.jumps) << t.after;
    }
}

class HighSpawn : public PlayerTest {
protected:
    static PlayerRigOptions Options() {
        PlayerRigOptions o;
        o.spawnPosition = {0.0f, 200.0f, 0.0f};
        return o;
    }
    HighSpawn() : PlayerTest(Options()) {}
};

TEST_F(HighSpawn, FreeFallStartsAfterThePointOneFiveSecondTimeout) {
    ASSERT_FALSE(motor().Grounded);
    // Two frames have passed since the start; the timeout runs out during the tenth airborne frame.
    gw.world.Step(6);
    EXPECT_FALSE(animator().GetBool("FreeFall"));
    gw.world.Step(4);
    EXPECT_TRUE(animator().GetBool("FreeFall"));
}

TEST_F(HighSpawn, FallingSpeedIsCappedAtTheTerminalVelocity) {
    Run(4.0);  // 3.5 s of gravity reach the limit, 120 m above the ground
    EXPECT_NEAR(motor().verticalVelocity(), -MetroSandbox::ThirdPersonController::kTerminalVelocity, 1e-3f);
}

struct GroundCase {
    const char* what;
    float height;  // a step of this height, or 0 for a slope starting at z = 2
    float slopeDegrees;
    float walkToZ;
    bool climbs;
};

class Grounding : public PlayerTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(Grounding, WalkingOntoStepsAndSlopesKeepsThePlayerGrounded) {
    const GroundCase c = GetParam();
    if (c.height > 0.0f) {
        gw.Box("Step", {0.0f, c.height * 0.5f, 5.0f}, {4.0f, c.height, 4.0f});
    } else {
        // A slab whose top rises from z = 2 with the given slope.
        const float a = c.slopeDegrees * engine::Mathf::Deg2Rad;
        const Vector3 dir(0.0f, std::sin(a), std::cos(a));
        const float length = 12.0f;
        engine::GameObject* ramp = gw.Box("Ramp", {}, {4.0f, 0.2f, length});
        const Vector3 normal(0.0f, std::cos(a), -std::sin(a));
        ramp->transform().SetPositionAndRotation(
            Vector3(0.0f, 0.0f, 2.0f) + dir * (length * 0.5f) - normal * 0.1f,
            engine::Quaternion::FromToRotation(Vector3::forward(), dir));
    }
    gw.device.PressKey(Key::W);
    for (int i = 0; i < Frames(8.0) && player().position().z < c.walkToZ; ++i) gw.world.Step();
    gw.device.ReleaseKey(Key::W);
    Run(0.5);
    const Vector3 p = player().position();
    if (!c.climbs) {
        // At most the capsule's step offset up the foot of it.
        EXPECT_LT(p.z, c.walkToZ);
        EXPECT_LT(p.y, 0.4f);
    } else if (c.height > 0.0f) {
        EXPECT_NEAR(p.y, c.height, 0.03f);
    } else {
        // The capsule's round bottom rests on a slope r (1 / cos a - 1) above the surface under its centre.
        const float a = c.slopeDegrees * engine::Mathf::Deg2Rad;
        const float r = MetroSandbox::PlayerRig::kCapsuleRadius;
        EXPECT_NEAR(p.y, (p.z - 2.0f) * std::tan(a) + r * (1.0f / std::cos(a) - 1.0f), 0.03f);
    }
    EXPECT_TRUE(motor().Grounded);
    EXPECT_TRUE(rig.hero->characterController->isGrounded());
    EXPECT_FALSE(rig.hero->isFalling);
}

INSTANTIATE_TEST_SUITE_P(Cases, Grounding,
                         ::testing::Values(GroundCase{"step25cm", 0.25f, 0, 5.0f, true},
                                           GroundCase{"step45cm", 0.45f, 0, 5.0f, false},
                                           GroundCase{"slope20", 0, 20.0f, 6.0f, true},
                                           GroundCase{"slope35", 0, 35.0f, 5.0f, true},
                                           GroundCase{"slope60", 0, 60.0f, 5.0f, false}),
                         [](const auto& tp) { return std::string(tp.param.what); });

// A water volume whose surface is 3 m above the ground, and the player dropped into it from 5 m.
class Swimming : public PlayerTest {
protected:
    static PlayerRigOptions Options() {
        PlayerRigOptions o;
        o.spawnPosition = {0.0f, 5.0f, 0.0f};
        return o;
    }
    Swimming() : PlayerTest(Options()) {
        water = gw.world.Create("Water");
        water->tag = "Water";
        water->transform().SetPosition({0.0f, kSurface, 0.0f});
        volume = water->AddComponent<engine::BoxCollider>();
        volume->SetIsTrigger(true);
        volume->SetSize({20.0f, kSurface, 20.0f});
        volume->SetCenter({0.0f, -kSurface * 0.5f, 0.0f});
    }
    static constexpr float kSurface = 3.0f;
    engine::GameObject* water = nullptr;
    engine::BoxCollider* volume = nullptr;
};

TEST_F(Swimming, TheBodyRisesAndThePlayerIsHeldUnderTheSurface) {
    engine::Transform& body = rig.hero->bodyVisual->transform();
    const float bodyY = body.localPosition().y;
    Run(2.0);
    ASSERT_TRUE(motor().isSwimming);
    EXPECT_TRUE(animator().GetBool("Swim"));
    EXPECT_TRUE(motor().SwimmingParticle->activeSelf());
    EXPECT_NEAR(body.localPosition().y - bodyY, 0.4f, 1e-4f);
    EXPECT_NEAR(player().position().y, kSurface - 0.75f, 0.01f) << "held at the surface's depth limit";
    // Swimming is no fall: the player does not die when it later lands.
    EXPECT_FALSE(rig.hero->isFalling);

    // Swimming along keeps the depth.
    gw.device.HoldKey(Key::W, Frames(1.0));
    Run(1.2);
    EXPECT_GT(player().position().z, 1.0f);
    EXPECT_NEAR(player().position().y, kSurface - 0.75f, 0.01f);

    // Leaving the water lowers the body again; the player falls to the ground and lives.
    volume->SetEnabled(false);
    Run(0.1);
    EXPECT_FALSE(motor().isSwimming);
    EXPECT_FALSE(animator().GetBool("Swim"));
    EXPECT_NEAR(body.localPosition().y, bodyY, 1e-4f);
    Run(2.0);
    EXPECT_NEAR(player().position().y, 0.0f, 0.03f);  // within the capsule's skin
    EXPECT_EQ(rig.hero->Health, 100);
}

TEST_F(Swimming, NoJumpWhileSwimming) {
    Run(2.0);
    ASSERT_TRUE(motor().isSwimming);
    motor().JumpNow();
    gw.device.TapKey(Key::Space);
    gw.world.Step(3);
    EXPECT_NEAR(player().position().y, kSurface - 0.75f, 0.01f);
}

}  // namespace
}  // namespace ruzo::test
