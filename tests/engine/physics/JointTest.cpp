// Joints: bodies held at their anchor, hinge and twist ranges kept, no contacts between the two bodies of a
// joint, and a joint that survives a body being rebuilt and lets go when a body goes.

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"

using namespace engine;

namespace ruzo::test {
namespace {

class JointTest : public PhysicsTest {
protected:
    // A kinematic anchor block at the origin and a 1 kg bar hanging beside it along +X, joined at the
    // block's centre.
    template <class J>
    J* Pendulum(GameObject*& bar) {
        GameObject* block = Box("Block", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, 1.0f);
        block->GetComponent<Rigidbody>()->SetIsKinematic(true);
        bar = Box("Bar", {1, 5, 0}, {2.0f, 0.1f, 0.1f}, 1.0f);
        auto* joint = bar->AddComponent<J>();
        joint->connectedBody = block->GetComponent<Rigidbody>();
        joint->anchor = {-1, 0, 0};  // the bar's left end: the block's centre
        joint->axis = {0, 0, 1};
        return joint;
    }
    // How far the bar's left end strayed from the anchor, and the bar's angle below the horizontal (deg).
    static float Stray(GameObject& bar) {
        const Vector3 end = bar.transform().position() + bar.transform().rotation() * Vector3(-1, 0, 0);
        return Vector3::Distance(end, {0, 5, 0});
    }
    static float Droop(GameObject& bar) {
        const Vector3 along = bar.transform().rotation() * Vector3::right();
        return std::asin(std::clamp(-along.y, -1.0f, 1.0f)) * 57.29578f;
    }
};

TEST_F(JointTest, AFreeHingeSwingsTheBarDownAboutItsAnchor) {
    GameObject* bar = nullptr;
    auto* hinge = Pendulum<HingeJoint>(bar);
    StepPhysics(1);
    EXPECT_TRUE(hinge->isHolding());
    float lowest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        StepPhysics(1);
        EXPECT_LT(Stray(*bar), 0.05f) << "step " << i;
        lowest = std::max(lowest, Droop(*bar));
    }
    EXPECT_GT(lowest, 80.0f) << "it swung through the vertical";
    // It turns only about the hinge axis (z): the bar stays in the x-y plane.
    EXPECT_NEAR((bar->transform().rotation() * Vector3::right()).z, 0.0f, 0.02f);
}

struct RangeCase {
    bool character;
    float limit;  // degrees the bar may droop
};

class JointRanges : public JointTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(JointRanges, TheBarDroopsNoFurtherThanItsRange) {
    const RangeCase c = GetParam();
    GameObject* bar = nullptr;
    if (c.character) {
        // Twist about the bar (x), swing about y, and about z (axis x swingAxis) by the limit.
        auto* joint = Pendulum<CharacterJoint>(bar);
        joint->axis = {1, 0, 0};
        joint->swingAxis = {0, 1, 0};
        joint->lowTwistLimit = -10.0f;
        joint->highTwistLimit = 10.0f;
        joint->swing1Limit = 10.0f;
        joint->swing2Limit = c.limit;
    } else {
        auto* hinge = Pendulum<HingeJoint>(bar);
        hinge->useLimits = true;
        hinge->limits = {-c.limit, c.limit};
    }
    float most = 0.0f;
    for (int i = 0; i < 150; ++i) {
        StepPhysics(1);
        most = std::max(most, std::fabs(Droop(*bar)));
        EXPECT_LT(Stray(*bar), 0.05f);
    }
    EXPECT_LT(most, c.limit + 4.0f);
    EXPECT_GT(most, c.limit - 4.0f) << "it hangs at the end of its range";
}

INSTANTIATE_TEST_SUITE_P(Kinds, JointRanges,
                         ::testing::Values(RangeCase{false, 30.0f}, RangeCase{false, 60.0f},
                                           RangeCase{true, 20.0f}, RangeCase{true, 45.0f}));

TEST_F(JointTest, JoinedBodiesThatOverlapDoNotPushEachOtherApart) {
    Physics::SetGravity(Vector3::zero());
    for (bool collide : {false, true}) {
        GameObject* a = Box(collide ? "A2" : "A", {0, 0, 10.0f * collide}, {1, 1, 1}, 1.0f);
        GameObject* b = Box(collide ? "B2" : "B", {0.5f, 0, 10.0f * collide}, {1, 1, 1}, 1.0f);
        auto* joint = b->AddComponent<CharacterJoint>();
        joint->connectedBody = a->GetComponent<Rigidbody>();
        joint->enableCollision = collide;
        auto* recorder = a->AddComponent<ContactRecorder>();
        StepPhysics(10);
        EXPECT_EQ(recorder->collisionEnter > 0, collide) << "collide " << collide;
    }
}

TEST_F(JointTest, AJointHoldsThroughARebuiltBodyAndLetsGoWhenABodyGoes) {
    GameObject* bar = nullptr;
    auto* hinge = Pendulum<HingeJoint>(bar);
    StepPhysics(5);
    bar->GetComponent<Rigidbody>()->SetMass(3.0f);  // the body is rebuilt
    StepPhysics(20);
    EXPECT_TRUE(hinge->isHolding());
    EXPECT_LT(Stray(*bar), 0.05f);
    Object::DestroyImmediate(GameObject::Find("Block"));
    StepPhysics(1);
    EXPECT_FALSE(hinge->isHolding());
    const float y = bar->transform().position().y;
    StepPhysics(20);
    EXPECT_LT(bar->transform().position().y, y - 0.5f) << "it falls free";
}

TEST_F(JointTest, AJointWithoutTwoBodiesHoldsNothing) {
    GameObject* loose = Box("Loose", {0, 5, 0}, {1, 1, 1}, 1.0f);
    auto* joint = loose->AddComponent<HingeJoint>();
    StepPhysics(1);
    EXPECT_FALSE(joint->isHolding());
    GameObject* still = Box("Still", {3, 5, 0}, {1, 1, 1});
    auto* other = still->AddComponent<HingeJoint>();
    other->connectedBody = loose->GetComponent<Rigidbody>();
    StepPhysics(1);
    EXPECT_FALSE(other->isHolding()) << "its own object has no body";
}

}  // namespace
}  // namespace ruzo::test
