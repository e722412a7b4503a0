/*
 * Drives a character controller by direct Move calls and checks the position it ends at, the
 * collision flags it returns and its grounded state. The fixture puts a player on a ground plane,
 * and the tests add a step, ramp, wall or trigger zone in its way along +z. Most of them read the
 * result straight after Move without stepping the world; the trigger test steps once per move so
 * that contacts are raised as well.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

using namespace engine;

namespace ruzo::test {
namespace {

// A controller of height 2 and radius 0.5 standing on a plane (its centre 1 m up).
class Controller : public PhysicsTest {
protected:
    Controller() {
        Ground();
        player = world.Create("Player");
        player->transform().SetPosition({0, 1.0f, 0});
        cc = player->AddComponent<CharacterController>();
    }
    // Walks forward (+z) at `step` per move with a little gravity, n moves.
    void Walk(const Vector3& step, int n) {
        for (int i = 0; i < n; ++i) cc->Move(step + Vector3(0, -0.05f, 0));
    }
    GameObject* player;
    CharacterController* cc;
};

TEST_F(Controller, StandsGroundedOnAPlane) {
    CollisionFlags flags = cc->Move({0, -0.2f, 0});
    EXPECT_TRUE(HasFlag(flags, CollisionFlags::Below));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(player->transform().position().y, 1.0f, 0.01f);
    cc->Move({0, 1.0f, 0});
    EXPECT_FALSE(cc->isGrounded()) << "a jump leaves the ground";
    EXPECT_NEAR(player->transform().position().y, 2.0f, 0.01f);
}

struct ObstacleCase {
    const char* what;
    float height;     // box obstacle height (steps), or 0 for a ramp
    float rampAngle;  // degrees, for ramps
    bool climbs;
};

class Obstacles : public Controller, public ::testing::WithParamInterface<ObstacleCase> {};

TEST_P(Obstacles, StepsAndSlopesWithinTheLimitsAreClimbed) {
    const ObstacleCase c = GetParam();
    float topAt = 0.0f;  // height of the surface at z = 4
    // A positive height selects the box and leaves rampAngle unread; a height of 0 selects the
    // ramp.
    if (c.height > 0.0f) {
        Box("Step", {0, c.height * 0.5f, 4.0f}, {6, c.height, 4});
        topAt = c.height;
    } else {
        // An 8 m plank 0.2 thick rising towards +z whose top surface starts at ground level at z = 2.
        float a = c.rampAngle * 0.0174533f;
        // The middle of the top surface lies 4 m up the slope from z = 2, and the centre lies half
        // the thickness, 0.1 m, below it at right angles to the slope. For 25 degrees that gives y
        // = 1.69 - 0.09 = 1.60 and z = 2 + 0.04 + 3.63 = 5.67.
        GameObject* ramp =
            Box("Ramp", {0, 4 * std::sin(a) - 0.1f * std::cos(a), 2 + 0.1f * std::sin(a) + 4 * std::cos(a)},
                {6, 0.2f, 8});
        ramp->transform().SetRotation(Quaternion::Euler(-c.rampAngle, 0, 0));
        topAt = std::tan(a) * 1.0f;  // 1 m into the ramp
    }
    cc->Move({0, -0.1f, 0});
    Walk({0, 0, 0.05f}, 80);  // 4 m forward: the obstacle starts at z = 2
    float feet = player->transform().position().y - 1.0f;
    if (c.climbs) {
        EXPECT_GT(player->transform().position().z, 3.5f) << c.what;
        // The 0.8 leaves some slack: the 0.25 m step needs feet above 0.2 m, the 25 degree ramp
        // above about 0.37 m.
        EXPECT_GT(feet, topAt * 0.8f) << c.what;
    } else {
        EXPECT_LT(feet, 0.05f) << c.what;
        EXPECT_LT(player->transform().position().z, 2.0f) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Obstacles,
                         ::testing::Values(ObstacleCase{"step below the step offset", 0.25f, 0, true},
                                           ObstacleCase{"step above the step offset", 0.5f, 0, false},
                                           ObstacleCase{"gentle slope", 0, 25.0f, true},
                                           ObstacleCase{"slope steeper than the limit", 0, 60.0f, false}));

TEST_F(Controller, StoppedByAWallAndSlidesAlongIt) {
    Box("Wall", {0, 1.5f, 3.0f}, {20, 3, 0.5f});
    cc->Move({0, -0.1f, 0});
    CollisionFlags last = CollisionFlags::None;
    for (int i = 0; i < 80; ++i) last = cc->Move({0.05f, -0.05f, 0.05f});
    Vector3 p = player->transform().position();
    // The wall's near face is at 2.75 and the radius is 0.5, so the centre can get no further than
    // about 2.25; unblocked, 80 moves would take it to z = 4.
    EXPECT_LT(p.z, 3.0f - 0.25f - 0.5f + 0.01f) << "stopped by the wall";
    EXPECT_GT(p.z, 2.0f);
    EXPECT_NEAR(p.x, 4.0f, 0.1f) << "slid along it at full sideways speed";
    EXPECT_TRUE(HasFlag(last, CollisionFlags::Sides));
    EXPECT_TRUE(HasFlag(last, CollisionFlags::Below));
}

TEST_F(Controller, DisabledControllerNeitherMovesNorBlocks) {
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_NEAR(player->transform().position().x, 0.0f, 1e-6f);
    // The ray runs level, 1 m above the plane, straight through the player's position, so the
    // controller is the one thing it can hit.
    EXPECT_FALSE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.0f));
    cc->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 1, -5}, {0, 0, 1}, 10.0f));
}

TEST_F(Controller, RaisesTriggersAndReportsVelocity) {
    world.SetFrameTime(0.02);
    GameObject* zone = Box("Zone", {0, 1, 3}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* rec = zone->AddComponent<ContactRecorder>();
    // The 40 moves cover 8 m. With its 0.5 m radius the player overlaps the zone from about z =
    // 1.5 to 4.5, so it is well out again before the loop ends.
    for (int i = 0; i < 40; ++i) {
        cc->Move({0, -0.01f, 0.2f});
        world.Step(1);
    }
    EXPECT_EQ(rec->triggerEnter, 1);
    EXPECT_EQ(rec->triggerExit, 1);
    EXPECT_EQ(rec->others, std::vector<std::string>{"Player"});
    EXPECT_GT(player->transform().position().z, 7.0f) << "a trigger does not block";
    EXPECT_NEAR(cc->velocity().z, 0.2f / 0.02f, 0.5f);
}

}  // namespace
}  // namespace ruzo::test
