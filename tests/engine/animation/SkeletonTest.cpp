// Skeletons, their clips, the animator posing them, and the rig's constraints.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/animation/Animator.h"
#include "engine/animation/MultiAimConstraint.h"
#include "engine/animation/MultiParentConstraint.h"
#include "engine/animation/PoseClipLibrary.h"
#include "engine/animation/Rig.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/core/Transform.h"

namespace {

using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Skeleton;
using engine::Transform;
using engine::Vector3;
using ruzo::test::TestWorld;

// Hips at 1 m; a spine and head above; a left leg of two 0.5 m bones; a tail bone with no humanoid kind.
Skeleton* SmallSkeleton(TestWorld& world, engine::GameObject** out = nullptr) {
    engine::GameObject* go = world.Create("Body");
    auto* s = go->AddComponent<Skeleton>();
    const int hips = s->AddBone("Pelvis", HumanBodyBones::Hips, -1, {0, 1, 0});
    const int spine = s->AddBone("Spine", HumanBodyBones::Spine, hips, {0, 0.2f, 0});
    s->AddBone("Head", HumanBodyBones::Head, spine, {0, 0.5f, 0});
    const int thigh = s->AddBone("LeftThigh", HumanBodyBones::LeftUpperLeg, hips, {-0.1f, 0, 0});
    const int shin = s->AddBone("LeftShin", HumanBodyBones::LeftLowerLeg, thigh, {0, -0.5f, 0});
    s->AddBone("LeftFoot", HumanBodyBones::LeftFoot, shin, {0, -0.5f, 0});
    s->AddBone("Tail1", HumanBodyBones::LastBone, hips, {0, 0, -0.2f});
    if (out) *out = go;
    return s;
}

float AngleBetween(const Quaternion& a, const Quaternion& b) {
    return Quaternion::Angle(a, b);
}

TEST(Skeleton, BonesAreFoundByKindAndByName) {
    TestWorld world;
    engine::GameObject* go = nullptr;
    Skeleton* s = SmallSkeleton(world, &go);
    ASSERT_EQ(s->boneCount(), 7);
    ASSERT_NE(s->GetBone(HumanBodyBones::LeftLowerLeg), nullptr);
    EXPECT_EQ(s->GetBone(HumanBodyBones::LeftLowerLeg)->gameObject().name, "LeftShin");
    EXPECT_EQ(s->GetBone(HumanBodyBones::RightHand), nullptr);
    EXPECT_EQ(s->FindBone("Tail1")->parent(), s->GetBone(HumanBodyBones::Hips));
    EXPECT_NEAR(s->GetBone(HumanBodyBones::LeftFoot)->position().y, 0.0f, 1e-5f);
    EXPECT_TRUE(s->isHuman());
    // A kind can be played by one bone only; a parent that is no bone is refused.
    EXPECT_EQ(s->AddBone("SecondHead", HumanBodyBones::Head, 0, {}), -1);
    EXPECT_EQ(s->AddBone("Orphan", HumanBodyBones::LastBone, 42, {}), -1);
    EXPECT_EQ(world.log().CountLevel(engine::LogLevel::Warning), 2u);
    // The animator on the same object answers humanoid lookups from the skeleton.
    auto* animator = go->AddComponent<engine::Animator>();
    world.Step();
    EXPECT_TRUE(animator->isHuman());
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), s->GetBone(HumanBodyBones::Head));
    s->SetEnabled(false);
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::Head), nullptr) << "a disabled skeleton leaves it";
}

constexpr const char* kClips = R"({
  "name": "Test",
  "clips": [
    {"name": "Walk", "loop": true,
     "bones": {"LeftUpperLeg": [[0, 30, 0, 0], [0.5, -30, 0, 0], [1, 30, 0, 0]],
               "RightUpperLeg": {"copy": "LeftUpperLeg", "phase": 0.5},
               "LeftUpperArm": [[0, 0, 10, 20], [1, 0, 10, 20]],
               "RightUpperArm": {"copy": "LeftUpperArm", "mirror": true},
               "Tail1": [[0, 0, 15, 0], [0.5, 0, -15, 0], [1, 0, 15, 0]]},
     "root": [[0, 0, 0, 0], [0.5, 0, 0.1, 0], [1, 0, 0, 0]]},
    {"name": "Kneel", "loop": false, "bones": {"LeftLowerLeg": [[0, 0, 0, 0], [1, 90, 0, 0]]}},
    {"name": "Wave", "bones": {"LeftUpperArm": [[0, 0, 0, 90], [1, 0, 0, 90]]}}
  ],
  "aliases": {"Stroll": "Walk", "Ghost": "Missing"}
})";

std::shared_ptr<const engine::PoseClipLibrary> TestClips(std::vector<std::string>* warnings = nullptr) {
    std::string error;
    auto library = engine::PoseClipLibrary::FromJson(kClips, error, warnings);
    EXPECT_TRUE(library) << error;
    return library;
}

TEST(PoseClip, PoseAtANormalisedTime) {
    std::vector<std::string> warnings;
    auto library = TestClips(&warnings);
    ASSERT_TRUE(library);
    EXPECT_EQ(warnings.size(), 1u) << "the alias to a missing clip";
    const engine::PoseClip* walk = library->Find("Stroll");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->name, "Walk");
    const auto* left = walk->FindTrack("LeftUpperLeg");
    const auto* right = walk->FindTrack("RightUpperLeg");
    const auto* rightArm = walk->FindTrack("RightUpperArm");
    ASSERT_TRUE(left && right && rightArm);
    const struct {
        double t;
        float left;   // x degrees of the left leg
        float right;  // of the right leg, half a cycle later
    } rows[] = {{0.0, 30, -30}, {0.5, -30, 30}, {0.25, 0, 0},
                {1.0, 30, -30}, {1.25, 0, 0},   {0.125, 21.2f, -21.2f}};
    for (const auto& r : rows) {
        EXPECT_NEAR(walk->Sample(left->keys, r.t).x, r.left, 1.5f) << "left at " << r.t;
        EXPECT_NEAR(walk->Sample(right->keys, r.t).x, r.right, 1.5f) << "right at " << r.t;
    }
    // A mirrored copy turns the other way about Y and Z.
    EXPECT_EQ(walk->Sample(rightArm->keys, 0.3), Vector3(0, -10, -20));
    EXPECT_NEAR(walk->Sample(walk->root, 0.5).y, 0.1f, 1e-5f);
    // A clip that does not loop holds its last key.
    const engine::PoseClip* kneel = library->Find("Kneel");
    ASSERT_NE(kneel, nullptr);
    EXPECT_NEAR(kneel->Sample(kneel->tracks[0].keys, 1.7).x, 90.0f, 1e-4f);
    EXPECT_EQ(library->Find("Ghost"), nullptr);
}

TEST(PoseClip, BadLibrariesLoadWhatTheyCanAndSaySo) {
    std::string error;
    EXPECT_FALSE(engine::PoseClipLibrary::FromJson("{\"clips\": [", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(engine::PoseClipLibrary::FromJson("[1, 2]", error));
    std::vector<std::string> warnings;
    auto library = engine::PoseClipLibrary::FromJson(R"({"clips": [
        {"name": "A", "bones": {"Head": [[0, 1, 2], [0.5, 10, 0, 0]], "Neck": 3, "Spine": {"copy": "Nope"}}},
        {"bones": {}}, 7, {"name": "A"}]})",
                                                     error, &warnings);
    ASSERT_TRUE(library) << error;
    ASSERT_EQ(library->clips().size(), 1u);
    ASSERT_EQ(library->clips()[0].tracks.size(), 1u) << "the head keeps its good key";
    EXPECT_EQ(warnings.size(), 6u);
}

// An animator with a walking base layer and an arm-waving layer on top.
constexpr const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float"}],
  "layers": [
    {"name": "Base", "defaultState": "Move", "states": [
      {"name": "Move", "blendParameter": "Speed", "loop": true,
       "motions": [{"name": "Idle", "threshold": 0, "length": 1}, {"name": "Walk", "threshold": 2, "length": 1}]}]},
    {"name": "Arms", "weight": 0, "defaultState": "Wave", "states": [{"name": "Wave", "length": 1, "loop": true}]}
  ]})";

TEST(Animator, PosesItsSkeletonFromItsLayersClips) {
    TestWorld world(0.125);
    engine::GameObject* go = nullptr;
    Skeleton* s = SmallSkeleton(world, &go);
    s->AddBone("LeftArm", HumanBodyBones::LeftUpperArm, 1, {-0.2f, 0.3f, 0});
    s->clips = TestClips();
    auto* animator =
        go->AddComponent<engine::Animator>(engine::AnimatorController::Load(kController, "Test"));
    world.Step();  // Start
    EXPECT_EQ(animator->skeletonCount(), 1);
    Transform* thigh = s->GetBone(HumanBodyBones::LeftUpperLeg);
    Transform* arm = s->GetBone(HumanBodyBones::LeftUpperArm);
    Transform* tail = s->FindBone("Tail1");

    // Walking: the leg takes the walk clip's angle at the state's normalised time, whatever that is.
    const engine::PoseClip* walk = s->clips->Find("Walk");
    auto walkAngle = [&](const char* bone) {
        const double t = animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
        return walk->Sample(walk->FindTrack(bone)->keys, t);
    };
    animator->SetFloat("Speed", 2.0f);
    for (float dt : {0.0f, 0.25f, 0.3f, 0.2f}) {
        animator->Step(dt);
        EXPECT_LT(AngleBetween(thigh->localRotation(), Quaternion::Euler(walkAngle("LeftUpperLeg"))), 0.1f);
        EXPECT_LT(AngleBetween(tail->localRotation(), Quaternion::Euler(walkAngle("Tail1"))), 0.1f)
            << "a bone with no humanoid kind moves too";
    }
    const float swing = walkAngle("LeftUpperLeg").x;
    ASSERT_GT(std::fabs(swing), 5.0f);
    // Half-way between idle (no clip: the rest pose) and walking, the swing is half as wide.
    animator->SetFloat("Speed", 1.0f);
    animator->Step(0.0f);
    EXPECT_NEAR(AngleBetween(thigh->localRotation(), Quaternion::identity()), std::fabs(swing) * 0.5f, 0.3f);

    // The arm layer overrides the arm by its weight and leaves the legs alone.
    const Quaternion legBefore = thigh->localRotation();
    const Quaternion armBelow = arm->localRotation();  // half of the walk's arm pose
    EXPECT_NEAR(
        AngleBetween(armBelow, Quaternion::Slerp(Quaternion::identity(), Quaternion::Euler(0, 10, 20), 0.5f)),
        0.0f, 0.3f);
    animator->SetLayerWeight(1, 0.5f);
    animator->Step(0.0f);
    EXPECT_NEAR(
        AngleBetween(arm->localRotation(), Quaternion::Slerp(armBelow, Quaternion::Euler(0, 0, 90), 0.5f)),
        0.0f, 0.3f);
    EXPECT_LT(AngleBetween(thigh->localRotation(), legBefore), 0.1f);
    animator->SetLayerWeight(1, 1.0f);
    animator->Step(0.0f);
    EXPECT_NEAR(AngleBetween(arm->localRotation(), Quaternion::Euler(0, 0, 90)), 0.0f, 0.5f);
}

// A leg from (0, 1, 0) down to (0, 0, 0): two bones of 0.5 m.
struct Leg {
    Transform* root;
    Transform* mid;
    Transform* tip;
};
Leg MakeLeg(TestWorld& world) {
    auto* a = world.Create("Thigh");
    a->transform().SetPosition({0, 1, 0});
    auto* b = world.Create("Shin");
    b->transform().SetParent(&a->transform(), false);
    b->transform().SetLocalPosition({0, -0.5f, 0});
    auto* c = world.Create("Foot");
    c->transform().SetParent(&b->transform(), false);
    c->transform().SetLocalPosition({0, -0.5f, 0});
    return {&a->transform(), &b->transform(), &c->transform()};
}

TEST(TwoBoneIK, ReachesTargetsInReachAndStretchesTowardsOthers) {
    TestWorld world;
    const struct {
        Vector3 target;
        bool reachable;
    } rows[] = {{{0.3f, 0.4f, 0.3f}, true},
                {{0, 0.2f, 0.1f}, true},
                {{0.6f, 1.0f, 0}, true},
                {{0, -2.0f, 0}, false},
                {{3, 1, 3}, false}};
    for (const auto& r : rows) {
        Leg leg = MakeLeg(world);
        const Vector3 knee(0, 0.5f, 1.0f);  // the knee should point forward
        engine::TwoBoneIKConstraint::Solve(*leg.root, *leg.mid, *leg.tip, r.target, &knee, 1.0f, 1.0f);
        const Vector3 tip = leg.tip->position();
        // The bones keep their lengths.
        EXPECT_NEAR(Vector3::Distance(leg.root->position(), leg.mid->position()), 0.5f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(leg.mid->position(), tip), 0.5f, 1e-4f);
        if (r.reachable) {
            EXPECT_LT(Vector3::Distance(tip, r.target), 1e-3f) << "target " << r.target;
        } else {
            // Straight, at full length, on the line towards the target.
            const Vector3 toward = (r.target - leg.root->position()).normalized();
            EXPECT_LT(Vector3::Distance(tip, leg.root->position() + toward * 1.0f), 2e-3f)
                << "target " << r.target;
        }
    }
    // The bend follows the hint: a knee to the front or to the back.
    for (float side : {1.0f, -1.0f}) {
        Leg leg = MakeLeg(world);
        const Vector3 hint(0, 0.5f, side);
        engine::TwoBoneIKConstraint::Solve(*leg.root, *leg.mid, *leg.tip, {0, 0.3f, 0}, &hint, 1.0f, 1.0f);
        EXPECT_GT(leg.mid->position().z * side, 0.2f) << "hint side " << side;
    }
}

TEST(RigConstraints, WeightsBlendBetweenTheAnimatedPoseAndTheGoal) {
    TestWorld world;
    // Two-bone IK at half weight: the foot ends between where it was and the target.
    Leg leg = MakeLeg(world);
    auto* rigObject = world.Create("Rig");
    auto* rig = rigObject->AddComponent<engine::Rig>();
    auto* ik = rigObject->AddComponent<engine::TwoBoneIKConstraint>();
    auto* goal = world.Create("Goal");
    goal->transform().SetPosition({0.5f, 0.5f, 0.3f});
    ik->root = leg.root;
    ik->mid = leg.mid;
    ik->tip = leg.tip;
    ik->target = &goal->transform();
    ik->targetRotationWeight = 0.0f;
    rig->constraints.push_back(ik);
    ik->weight = 1.0f;
    rig->weight = 0.0f;
    rig->Evaluate();
    EXPECT_LT(Vector3::Distance(leg.tip->position(), {0, 0, 0}), 1e-5f) << "rig weight 0 changes nothing";
    rig->weight = 1.0f;
    ik->targetPositionWeight = 0.5f;
    rig->Evaluate();
    EXPECT_LT(Vector3::Distance(leg.tip->position(), {0.25f, 0.25f, 0.15f}), 2e-3f);

    // A multi-parent constraint with sources weighted 1 and 3 lands three quarters of the way.
    auto* a = world.Create("A");
    auto* b = world.Create("B");
    b->transform().SetPosition({4, 0, 0});
    auto* follower = world.Create("Hips");
    auto* parent = follower->AddComponent<engine::MultiParentConstraint>();
    parent->constrainedObject = &follower->transform();
    parent->maintainOffset = false;
    parent->sources = {{&a->transform(), 1.0f}, {&b->transform(), 3.0f}};
    parent->Evaluate();
    EXPECT_LT(Vector3::Distance(follower->transform().position(), {3, 0, 0}), 1e-4f);
    parent->weight = 0.5f;
    follower->transform().SetPosition({0, 0, 0});
    parent->Evaluate();
    EXPECT_LT(Vector3::Distance(follower->transform().position(), {1.5f, 0, 0}), 1e-4f);

    // An aim at weight 1 points the head at its target; at 0.5 half-way; never past its limit.
    auto* head = world.Create("Head");
    auto* look = world.Create("Look");
    look->transform().SetPosition({10, 0, 0});  // 90 degrees to the right of the head's forward
    auto* aim = head->AddComponent<engine::MultiAimConstraint>();
    aim->constrainedObject = &head->transform();
    aim->sources = {{&look->transform(), 1.0f}};
    aim->weight = 0.5f;
    aim->Evaluate();
    EXPECT_NEAR(AngleBetween(head->transform().rotation(), Quaternion::identity()), 45.0f, 0.5f);
    head->transform().SetRotation(Quaternion::identity());
    aim->weight = 1.0f;
    aim->Evaluate();
    EXPECT_LT(Vector3::Distance(head->transform().forward(), Vector3::right()), 1e-3f);
    head->transform().SetRotation(Quaternion::identity());
    aim->maxAngle = 30.0f;
    aim->Evaluate();
    EXPECT_NEAR(AngleBetween(head->transform().rotation(), Quaternion::identity()), 30.0f, 0.5f);
}

}  // namespace
