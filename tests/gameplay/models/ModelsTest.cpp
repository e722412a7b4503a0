// The procedural models in motion: people walking on their skeletons, the clip libraries covering the
// animators' states, wheels following their colliders, rotors spinning up, hits that show.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/gameplay/GameplayWorld.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PoseClipLibrary.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Resources.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/models/CarModel.h"
#include "gameplay/models/DinosaurModel.h"
#include "gameplay/models/HelicopterModel.h"
#include "gameplay/models/HitReaction.h"
#include "gameplay/models/HumanoidModel.h"
#include "gameplay/models/ShotTracer.h"
#include "gameplay/models/Spinner.h"
#include "gameplay/models/WeaponModels.h"
#include "gameplay/player/Human.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace ruzo::test {
namespace {

using engine::HumanBodyBones;
using engine::Vector3;
using namespace MetroSandbox;

// Builds people, beasts, vehicles and weapons in a simulated world, steps it frame by frame and
// measures the motion from transforms, mostly as a range of positions or an angle from rest.
// Controller loads an animator controller from the resources and returns null, with a failed
// expectation, when the text is missing. Animated bodies get their Animator first and their model
// second, and frames must run before anything is measured, because components act as the world
// steps. Limits are loose where a gait or pose is judged and tight where a drawn part must match
// physics.
std::shared_ptr<const engine::AnimatorController> Controller(const char* name) {
    auto text = engine::Resources::LoadText(name);
    EXPECT_TRUE(text) << name;
    return text ? engine::AnimatorController::Load(*text, name) : nullptr;
}

// How far the left foot travels forward and back (metres, in the person's own frame) over `seconds`.
float FootSwing(GameplayWorld& gw, engine::Animator& animator, engine::Transform& person,
                engine::Transform& foot, float speed, float seconds) {
    // The speed stays set after the return, so a later measurement has to set its own.
    animator.SetFloat("Speed", speed);
    gw.world.StepSeconds(0.5);  // settle into the gait
    // Starts inverted, so the first sample replaces both ends.
    float lo = 1e9f, hi = -1e9f;
    // Counts 60 frames to the second: 2 seconds become 120 steps.
    const int frames = static_cast<int>(seconds * 60.0f);
    for (int i = 0; i < frames; ++i) {
        gw.world.Step();
        // In the person's own frame, so that moving or turning the whole body adds nothing to the
        // swing.
        const float z = person.InverseTransformPoint(foot.position()).z;
        lo = std::min(lo, z);
        hi = std::max(hi, z);
    }
    return hi - lo;
}

TEST(HumanoidModel, AWalkingPersonSwingsLegsAndArmsAsFastAsItMoves) {
    GameplayWorld gw;
    engine::GameObject* person = gw.world.Create("Person");
    auto* animator = person->AddComponent<engine::Animator>(Controller("animation/PlayerAnimator"));
    const HumanoidParts parts = HumanoidModel::Build(*person, HumanoidLook::Varied(3));
    ASSERT_NE(parts.skeleton, nullptr);
    // Without the clip library the skeleton has nothing to play, and every swing below would fail
    // for a less obvious reason.
    ASSERT_TRUE(parts.skeleton->clips) << "the Humanoid clip library is missing";
    for (HumanBodyBones kind :
         {HumanBodyBones::Hips, HumanBodyBones::Head, HumanBodyBones::LeftLowerArm, HumanBodyBones::RightHand,
          HumanBodyBones::LeftUpperLeg, HumanBodyBones::RightFoot})
        EXPECT_NE(parts.skeleton->GetBone(kind), nullptr) << engine::HumanBodyBoneName(kind);
    gw.world.Step();
    // The animator must find the very transform the model returned, or whatever is attached to the
    // hand would follow something else.
    EXPECT_EQ(animator->GetBoneTransform(HumanBodyBones::RightHand), parts.rightHand);
    // The feet stand on the ground at rest.
    EXPECT_NEAR(parts.leftFoot->position().y, 0.0f, 0.08f);

    // The three runs share one animator and differ in speed alone. The sprint is compared with the
    // measured walk: a walk of 0.5 m asks for more than 0.65 m.
    const float idle = FootSwing(gw, *animator, person->transform(), *parts.leftFoot, 0.0f, 2.0f);
    const float walk = FootSwing(gw, *animator, person->transform(), *parts.leftFoot, 2.0f, 2.0f);
    const float sprint = FootSwing(gw, *animator, person->transform(), *parts.leftFoot, 5.335f, 2.0f);
    EXPECT_LT(idle, 0.03f) << "standing still";
    EXPECT_GT(walk, 0.35f) << "the legs swing";
    EXPECT_GT(sprint, walk * 1.3f) << "longer strides at a sprint";
    // The arms swing too, opposite to the legs.
    animator->SetFloat("Speed", 2.0f);
    float handLo = 1e9f, handHi = -1e9f;
    for (int i = 0; i < 60; ++i) {
        gw.world.Step();
        // The same measurement as for the foot, taken on the left hand.
        const float z = person->transform().InverseTransformPoint(parts.leftHand->position()).z;
        handLo = std::min(handLo, z);
        handHi = std::max(handHi, z);
    }
    EXPECT_GT(handHi - handLo, 0.2f);
}

// Every state of the shipped controllers plays a clip of the library its bodies use (or holds the rest pose
// on purpose: the upper layers' empty states). Beasts hold no weapons: their libraries leave the upper
// layers' states (drawing, reloading, aiming) without clips, so those layers do not move them.
TEST(ClipLibraries, LoadCleanlyAndCoverTheAnimatorsStates) {
    GameplayWorld gw;
    // States with these names are skipped in every layer and for every library.
    const std::set<std::string> restOnPurpose{"Empty", "Relaxed"};
    for (const char* library : {"Humanoid", "Dinosaur", "Quadruped"}) {
        auto clips = engine::PoseClipLibrary::Load(library);
        ASSERT_TRUE(clips) << library;
        // The log is shared by the whole test, so the count adds up: a warning from one library
        // also fails the check of those after it.
        EXPECT_EQ(gw.world.log().CountLevel(engine::LogLevel::Warning), 0u) << library;
        for (const char* controllerName : {"animation/PlayerAnimator", "animation/Bystander"}) {
            auto controller = Controller(controllerName);
            ASSERT_TRUE(controller);
            // Beasts are checked on layer 0 only, the humanoid library on every layer.
            const bool beast = std::string(library) != "Humanoid";
            for (std::size_t l = 0; l < controller->layers().size(); ++l)
                for (const auto& state : controller->layers()[l].states) {
                    // Skipping comes before the lookup, since a state left at rest has no clip to
                    // find.
                    if (restOnPurpose.count(state.name) || (beast && l > 0)) continue;
                    if (state.isBlend()) {
                        // A blend mixes several motions, so each of them needs a clip; one missing
                        // would spoil the mix only at some speeds.
                        for (const auto& m : state.motions)
                            EXPECT_NE(clips->Find(m.name), nullptr) << library << ": " << m.name;
                    } else {
                        EXPECT_NE(clips->Find(state.motion), nullptr) << library << ": " << state.name;
                    }
                }
        }
    }
}

TEST(DinosaurModel, TailAndJawMoveAndGrowthScalesTheBody) {
    GameplayWorld gw;
    engine::GameObject* body = gw.world.Create("Body_Raptor");
    auto* animator = body->AddComponent<engine::Animator>(Controller("animation/PlayerAnimator"));
    const DinosaurParts parts = DinosaurModel::Build(*body, DinosaurLook{});
    ASSERT_NE(parts.skeleton, nullptr);
    // Looked up by name, because a tail has no entry among the human bones.
    engine::Transform* tip = parts.skeleton->FindBone("Tail4");
    ASSERT_NE(tip, nullptr);
    ASSERT_NE(parts.jaw, nullptr);
    gw.world.Step();
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 150; ++i) {
        gw.world.Step();
        // Sideways in the body's own frame, the direction in which the tail sways.
        const float x = body->transform().InverseTransformPoint(tip->position()).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    EXPECT_GT(hi - lo, 0.05f) << "the tail sways";
    // Enters the roar part of the way in, so a single frame is enough to see the jaw open.
    animator->Play("Roar", 0, 0.3f);
    gw.world.Step();
    // Measured from the identity rotation, which stands for the closed jaw.
    EXPECT_GT(engine::Quaternion::Angle(parts.jaw->localRotation(), engine::Quaternion::identity()), 20.0f)
        << "a roar opens the jaw";
    // No frame runs between the two readings, so the pose is the same and only the scale differs.
    // The body stands at the origin, so heights grow by the same factor: a head at 2 m must move
    // to 3 m.
    const float height = parts.skeleton->GetBone(HumanBodyBones::Head)->position().y;
    body->transform().SetLocalScale(Vector3::one() * 1.5f);
    EXPECT_NEAR(parts.skeleton->GetBone(HumanBodyBones::Head)->position().y, height * 1.5f, 0.05f);
}

// A car on four wheel colliders: the drawn wheels sit where the colliders say; a car without colliders
// rolls its wheels by the distance it moves.
TEST(CarModel, WheelsFollowTheirCollidersOrRollWithTheCar) {
    GameplayWorld gw;
    gw.Ground();
    engine::GameObject* car = gw.world.Create("Car");
    // Starts above the ground and drops onto its wheels during the settling time below.
    car->transform().SetPosition({0, 1.0f, 0});
    auto* body = car->AddComponent<engine::Rigidbody>();
    body->SetMass(1200.0f);
    car->AddComponent<engine::BoxCollider>()->SetSize({1.8f, 0.6f, 4.2f});
    const CarParts parts = CarModel::Build(*car, CarLook{});
    std::array<engine::WheelCollider*, 4> colliders{};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* w = gw.world.Create("WheelCollider");
        // False keeps the local values instead of the world position; the local position is set on
        // the next line.
        w->transform().SetParent(&car->transform(), false);
        // Each collider starts where its drawn wheel is, so index i means the same wheel in both
        // arrays.
        w->transform().SetLocalPosition(parts.wheelPivots[static_cast<std::size_t>(i)]->localPosition() -
                                        Vector3(0, 0.0f, 0));
        colliders[static_cast<std::size_t>(i)] = w->AddComponent<engine::WheelCollider>();
        colliders[static_cast<std::size_t>(i)]->SetRadius(0.34f);
    }
    // Called once all four colliders exist; from here on the pivots take their pose from them.
    CarModel::AttachColliders(parts, colliders);
    // Indices 0 and 1 are the front wheels.
    colliders[0]->steerAngle = 20.0f;
    colliders[1]->steerAngle = 20.0f;
    gw.world.StepSeconds(1.5);
    for (int i = 0; i < 4; ++i) {
        Vector3 position;
        engine::Quaternion rotation;
        // Fills both variables with the pose that the physics gives the wheel, steering and
        // suspension included.
        colliders[static_cast<std::size_t>(i)]->GetWorldPose(position, rotation);
        EXPECT_LT(Vector3::Distance(parts.wheelPivots[static_cast<std::size_t>(i)]->position(), position),
                  1e-3f);
        EXPECT_LT(
            engine::Quaternion::Angle(parts.wheelPivots[static_cast<std::size_t>(i)]->rotation(), rotation),
            0.1f);
    }
    // Relative to the car, so that a turn of the body does not count as steering. The 20 degrees
    // set above leave a margin of five.
    EXPECT_GT(engine::Quaternion::Angle(parts.wheelPivots[0]->rotation(), car->transform().rotation()), 15.0f)
        << "the front wheels steer";

    // No colliders: a metre forward turns a wheel of radius r by 1/r radians.
    engine::GameObject* parked = gw.world.Create("Parked");
    // Ten metres to the side, clear of the first car.
    parked->transform().SetPosition({10, 0, 0});
    const CarParts still = CarModel::Build(*parked, CarLook{});
    // The model needs a known last position before the move, since it rolls its wheels by the
    // change between frames.
    gw.world.Step(2);
    parked->transform().SetPosition({10, 0, 1.0f});
    gw.world.Step();
    // Radians to degrees: a radius of 0.34 m gives 2.94 radians, or about 168.5 degrees.
    const float expected = 1.0f / CarLook{}.wheelRadius * 57.29578f;
    // Angle never exceeds 180 degrees, so the expected turn is folded the same way. With a radius
    // of 0.25 m, 229.2 degrees would be read as 130.8.
    EXPECT_NEAR(
        engine::Quaternion::Angle(still.wheelSpins[2]->localRotation(), engine::Quaternion::identity()),
        std::fmod(expected, 360.0f) > 180.0f ? 360.0f - std::fmod(expected, 360.0f)
                                             : std::fmod(expected, 360.0f),
        0.5f);
}

// The least a ridden vehicle needs to be created: boarding and leaving only switch isInUse, the
// flag the rotors follow.
class TestVehicle : public RiddenVehicle {
public:
    TestVehicle() : RiddenVehicle("Test") {}
    void Leave() override { isInUse = false; }

protected:
    // Returns a reference, so it needs a member that lives as long as the vehicle.
    bool& VideoFirst() override { return ad_; }
    void Board() override { isInUse = true; }
    void OnStartToUse(bool) override {}
    bool ad_ = false;
};

TEST(HelicopterModel, RotorsSpinUpWhileTheHelicopterIsInUse) {
    GameplayWorld gw;
    engine::GameObject* heli = gw.world.Create("Helicopter");
    auto* vehicle = heli->AddComponent<TestVehicle>();
    // The vehicle is handed to the model, which ties the rotors to its use.
    const HelicopterParts parts = HelicopterModel::Build(*heli, engine::Color::green(), vehicle);
    ASSERT_NE(parts.mainRotor, nullptr);
    gw.world.StepSeconds(1.0);
    EXPECT_EQ(parts.mainRotor->speed(), 0.0f) << "parked";
    vehicle->isInUse = true;
    gw.world.StepSeconds(4.0);
    // Exact equality: the rotor has to reach its running speed, not just approach it, within the
    // four seconds. A slower spin-up would need a longer wait here.
    EXPECT_EQ(parts.mainRotor->speed(), parts.mainRotor->runningSpeed);
    // A speed alone could be a mere number; comparing two frames shows that the rotor really
    // turns.
    const engine::Quaternion before = parts.mainRotor->transform().localRotation();
    gw.world.Step();
    EXPECT_GT(engine::Quaternion::Angle(before, parts.mainRotor->transform().localRotation()), 5.0f);
    vehicle->isInUse = false;
    gw.world.StepSeconds(4.0);
    EXPECT_EQ(parts.mainRotor->speed(), 0.0f) << "it winds down";
}

TEST(HitReaction, AHitTargetFlinchesAndABeatenOneFalls) {
    GameplayWorld gw;
    // Without an animator: the body is thrown back for a moment, then falls on the last blow.
    engine::GameObject* dummy = gw.world.Create("Dummy");
    auto* human = dummy->AddComponent<Human>();
    // Enough for two blows of 10: the first leaves 10 and causes a flinch, the second leaves 0 and
    // causes the fall.
    human->Health = 20;
    const HumanoidParts person = HumanoidModel::Build(*dummy, HumanoidLook{});
    auto* reaction = dummy->AddComponent<HitReaction>();
    // Set before the first frame; this is the transform that the reaction tilts when there is no
    // animator.
    reaction->body = &person.root->transform();
    gw.world.Step(2);
    human->GetDamage(10, Vector3::forward());
    float maxTilt = 0.0f;
    for (int i = 0; i < 30; ++i) {
        gw.world.Step();
        // Keeps the peak, because the flinch rises and is over again within these 30 frames; the
        // end alone would show an upright body.
        maxTilt = std::max(maxTilt, engine::Quaternion::Angle(person.root->transform().localRotation(),
                                                              engine::Quaternion::identity()));
    }
    EXPECT_EQ(reaction->flinches(), 1);
    EXPECT_GT(maxTilt, 10.0f);
    EXPECT_LT(
        engine::Quaternion::Angle(person.root->transform().localRotation(), engine::Quaternion::identity()),
        1.0f)
        << "upright again";
    human->GetDamage(10, Vector3::forward());
    gw.world.StepSeconds(1.5);
    EXPECT_TRUE(reaction->fallen());
    // Close to lying flat, well beyond what a flinch is asked to reach.
    EXPECT_GT(
        engine::Quaternion::Angle(person.root->transform().localRotation(), engine::Quaternion::identity()),
        80.0f);

    // With an animator that has the reactions: they play instead.
    engine::GameObject* bystander = gw.world.Create("Bystander");
    // Keeps its default health, as only the first reaction matters here.
    auto* h2 = bystander->AddComponent<Human>();
    auto* animator = bystander->AddComponent<engine::Animator>(Controller("animation/Bystander"));
    HumanoidModel::Build(*bystander, HumanoidLook{});
    bystander->AddComponent<HitReaction>();
    gw.world.Step(2);
    h2->GetDamage(10, Vector3::forward());
    gw.world.Step(2);
    // Two frames after the blow the animator may still be blending towards GetHit, so a running
    // transition counts as well.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("GetHit") || animator->IsInTransition(0));
}

TEST(Weapons, AShotFlashesAtTheMuzzleAndLandsWithSparks) {
    GameplayWorld gw;
    // Centred at z = 10 and 1 m deep, so its near face lies at 9.5, where the impact is expected.
    gw.Box("Wall", {0, 1, 10}, {10, 4, 1});
    engine::GameObject* grip = gw.world.Create("Grip");
    grip->transform().SetPosition({0, 1.0f, 0});
    // The barrel runs 70 degrees down from the grip's +Z (along the forearm): turn the grip so it points at
    // +Z.
    grip->transform().SetRotation(engine::Quaternion::Euler(-70, 0, 0));
    const PistolParts pistol = WeaponModels::BuildPistol(grip->transform(), WeaponType::Pistol2);
    pistol.root->SetActive(true);
    auto* fire = pistol.root->AddComponent<FireScript>();
    // The shot and the tracer use the same firing point, so the drawn line begins where the shot
    // does.
    fire->firingPoint = pistol.firingPoint;
    fire->muzzle = pistol.muzzleFlash;
    auto* tracer = pistol.root->AddComponent<ShotTracer>();
    tracer->muzzle = pistol.firingPoint;
    // Gives the new components time to start before the shot.
    gw.world.StepSeconds(0.5);
    fire->Fire();
    gw.world.Step(2);  // the tracer sees the shot; the effects start the frame after they were made
    EXPECT_EQ(tracer->shotsShown(), 1);
    EXPECT_GT(pistol.muzzleFlash->particleCount(), 0) << "the muzzle flashes";
    // The impact point below has a meaning only when the shot hit something.
    ASSERT_TRUE(tracer->lastShotHit());
    EXPECT_NEAR(tracer->lastImpact().z, 9.5f, 0.1f) << "the shot lands on the wall's face";
    bool sparks = false;
    // The list holds every particle system in the world, the muzzle flash among them, so the name
    // picks out the impact.
    for (engine::ParticleSystem* ps : engine::ParticleSystem::All())
        sparks = sparks || (ps->gameObject().name == "Impact" && ps->particleCount() > 0);
    EXPECT_TRUE(sparks);
    // Long enough for the sparks to burn out and their object to go; otherwise each shot would
    // leave one behind.
    gw.world.StepSeconds(2.0);
    for (engine::ParticleSystem* ps : engine::ParticleSystem::All())
        EXPECT_NE(ps->gameObject().name, "Impact") << "the impact removes itself";
}

}  // namespace
}  // namespace ruzo::test
