/*
 * Builds the rideable bike as a prefab: Make loads the shared assets once and returns a builder
 * that assembles physics, drawn model, riders, follow camera, effects and crash handling for an
 * instance. The parts are wired by handing pointers to the controller's reference structs and to
 * sibling components. Order matters: Tune sets the geometry the wheel mounts are placed from, the
 * lean pivot and the fork must exist before riders hang their poses on them, and the first rider's
 * animator is looked up after the riders are made.
 */
#include "gameplay/vehicles/bike_physics/MotoDynBikePrefab.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/MultiAimConstraint.h"
#include "engine/animation/MultiParentConstraint.h"
#include "engine/animation/MultiRotationConstraint.h"
#include "engine/animation/Rig.h"
#include "engine/animation/Skeleton.h"
#include "engine/animation/TwoBoneIKConstraint.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Resources.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/models/BikeModel.h"
#include "gameplay/models/Effects.h"
#include "gameplay/models/WheelVisuals.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/PlayerRig.h"
#include "gameplay/vehicles/bike_physics/BikeInputProvider.h"
#include "gameplay/vehicles/bike_physics/BikerAnimationController.h"
#include "gameplay/vehicles/bike_physics/BikerAnimationTargets.h"
#include "gameplay/vehicles/bike_physics/BikerRigReferences.h"
#include "gameplay/vehicles/bike_physics/CameraController.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "gameplay/vehicles/bike_physics/RagdollActivator.h"
#include "gameplay/vehicles/bike_physics/RagdollBuilder.h"
#include "gameplay/vehicles/bike_physics/RiderModel.h"
#include "gameplay/vehicles/bike_physics/SkidmarkController.h"
#include "gameplay/vehicles/bike_physics/SteeringLinkage.h"

namespace MotoDyn {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The parent is set before the local position and rotation, so both are read in the parent's
// frame. The layer is left alone; a caller that needs a special one sets it on the returned
// object.
GameObject* Node(GameObject& parent, const std::string& name, const Vector3& at,
                 const Quaternion& turn = Quaternion::identity()) {
    GameObject* go = parent.scene()->CreateGameObject(name);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetLocalPosition(at);
    go->transform().SetLocalRotation(turn);
    return go;
}

// A pose is an empty object of which the transform alone matters. Being a child, it moves with its
// parent, so its world position stays right while the bike leans or steers.
Transform* Pose(GameObject& parent, const std::string& name, const Vector3& at,
                const Vector3& euler = Vector3::zero()) {
    return &Node(parent, name, at, Quaternion::Euler(euler))->transform();
}

// Assets loaded once per Make call. The builder captures this struct by value, so the bikes built
// from one prefab share the same roster, sounds and skid material, which live as long as the
// prefab does.
struct Shared {
    std::shared_ptr<const MetroSandbox::CharacterRoster> roster;
    std::shared_ptr<const engine::AnimatorController> riderController;
    std::shared_ptr<engine::AudioClipLibrary> sounds;
    std::shared_ptr<engine::Material> skidMaterial;
};

// A missing text asset is logged and does not stop the build. Without the rider's animation the
// controller pointer stays null, and MakeRider then adds no Animator.
Shared LoadShared(std::shared_ptr<const MetroSandbox::CharacterRoster> roster) {
    Shared s;
    // A roster handed in is reused; loading is the fallback for a null one, so the code after this
    // can dereference it.
    s.roster =
        roster ? std::move(roster)
               : std::make_shared<const MetroSandbox::CharacterRoster>(MetroSandbox::CharacterRoster::Load());
    if (auto text = engine::Resources::LoadText("animation/BikeRider"))
        s.riderController = engine::AnimatorController::Load(*text, "animation/BikeRider");
    else
        engine::Debug::LogWarning(
            "MotoDyn: the rider's animation \"animation/BikeRider\" is missing; riders keep their rig's "
            "pose");
    // The library is created even when its table is missing, because Sound calls Find on it
    // without a null check.
    s.sounds = std::make_shared<engine::AudioClipLibrary>();
    if (auto text = engine::Resources::LoadText("sounds/BikeSounds"))
        s.sounds->Load(*text, "BikeSounds");
    else
        engine::Debug::LogWarning(
            "MotoDyn: the sound table \"sounds/BikeSounds\" is missing; bikes are silent");
    s.skidMaterial = std::make_shared<engine::Material>("Skidmarks");
    s.skidMaterial->SetColor(engine::Color::white());
    return s;
}

engine::AudioSource* Sound(GameObject& root, const Shared& s, const char* name, const char* clip, bool loop) {
    auto* source = Node(root, name, {0.0f, 0.5f, 0.0f})->AddComponent<engine::AudioSource>();
    source->SetClip(s.sounds->Find(clip));
    source->loop = loop;
    // A looping source runs from the moment the bike wakes and is controlled through mute, pitch
    // or volume; a one-shot stays silent until something plays it.
    source->playOnAwake = loop;
    return source;
}

// The authored poses of one rider: where hips, spine, feet and hands go on this bike for each way of riding.
struct RiderPoses {
    Transform *hipIdle, *hipNormal, *hipHigh, *hipAir, *hipReverse;
    Transform *spineIdle, *spineNormal, *spineHigh, *spineReverse;
    Transform *leftIdle, *leftMotion, *leftReverse, *rightIdle, *rightMotion, *rightReverse;
    Transform *leftHand, *rightHand, *leftHandReverse, *rightHandReverse;
};

// Body poses hang below the lean pivot and hand poses below the fork, so the grips carry the hand
// poses along when the bike steers. The index goes into the hand names because the riders share
// one fork.
RiderPoses MakePoses(GameObject& lean, Transform& fork, bool human, int index) {
    GameObject& p = *Node(lean, "Poses_" + std::to_string(index), Vector3::zero());
    // A person leans over the tank, more at speed; a dinosaur keeps its back level.
    const float bend = human ? 1.0f : 0.0f;
    RiderPoses r{};
    r.hipIdle = Pose(p, "hipIdle", {0.0f, 0.91f, -0.30f});
    r.hipNormal = Pose(p, "hipNormal", {0.0f, 0.90f, -0.28f});
    r.hipHigh = Pose(p, "hipHigh", {0.0f, 0.88f, -0.34f});
    r.hipAir = Pose(p, "hipInAir", {0.0f, 0.99f, -0.24f});
    r.hipReverse = Pose(p, "hipReverse", {0.0f, 0.92f, -0.31f});
    // The bend factor scales the forward pitch: at high speed a person gets 40 degrees and a
    // dinosaur 40 * 0 = 0, while the positions are the same for both.
    r.spineIdle = Pose(p, "spineIdle", {0.0f, 1.1f, -0.25f}, {16.0f * bend, 0.0f, 0.0f});
    r.spineNormal = Pose(p, "spineNormal", {0.0f, 1.1f, -0.2f}, {30.0f * bend, 0.0f, 0.0f});
    r.spineHigh = Pose(p, "spineHigh", {0.0f, 1.05f, -0.2f}, {40.0f * bend, 0.0f, 0.0f});
    r.spineReverse = Pose(p, "spineReverse", {0.0f, 1.1f, -0.28f}, {8.0f * bend, 0.0f, 0.0f});
    // At a standstill the left foot is out and low (0.34 to the side, 0.1 up) while the right one
    // keeps its riding pose, the same numbers as rightlegInMotion. Riding backwards puts both feet
    // out and low.
    r.leftIdle = Pose(p, "leftlegIdle", {-0.34f, 0.1f, -0.12f});
    r.rightIdle = Pose(p, "rightlegIdle", {0.2f, 0.4f, -0.2f}, {15.0f, 0.0f, 0.0f});
    r.leftMotion = Pose(p, "leftlegInMotion", {-0.2f, 0.4f, -0.2f}, {15.0f, 0.0f, 0.0f});
    r.rightMotion = Pose(p, "rightlegInMotion", {0.2f, 0.4f, -0.2f}, {15.0f, 0.0f, 0.0f});
    r.leftReverse = Pose(p, "leftlegReverse", {-0.34f, 0.1f, -0.1f});
    r.rightReverse = Pose(p, "rightlegReverse", {0.34f, 0.1f, -0.1f});
    // The hands hold the grips, fingers forward; riding backwards they hold on the same way.
    GameObject& grips = fork.gameObject();
    const Vector3 fingers(-75.0f, 0.0f, 0.0f);
    r.leftHand = Pose(grips, "leftHand_" + std::to_string(index), {-0.33f, 0.12f, -0.06f}, fingers);
    r.rightHand = Pose(grips, "rightHand_" + std::to_string(index), {0.33f, 0.12f, -0.06f}, fingers);
    r.leftHandReverse =
        Pose(grips, "leftHandReverse_" + std::to_string(index), {-0.32f, 0.12f, -0.08f}, fingers);
    r.rightHandReverse =
        Pose(grips, "rightHandReverse_" + std::to_string(index), {0.32f, 0.12f, -0.08f}, fingers);
    return r;
}

// A rider model on the bike with its rig: the hips follow a target, the spine turns with two, legs and hands
// reach theirs (IK), the head looks ahead; BikerAnimationController moves the targets.
GameObject* MakeRider(GameObject& lean, Transform& fork, MotoDynController& bike, const Shared& s,
                      const MetroSandbox::CharacterProfile& profile, int index,
                      BikerAnimationTargets* authored) {
    GameObject* rider = Node(lean, "Rider_" + std::to_string(index), Vector3::zero());
    const RiderParts parts = RiderModel::Build(*rider, profile);
    // Without a skeleton there is nothing to rig, but the bare object is still returned, so the
    // entry in Players keeps the same index as its character in the roster.
    if (!parts.skeleton) return rider;
    if (s.riderController)
        rider->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(s.riderController);
    const RiderPoses poses = MakePoses(lean, fork, parts.human, index);
    // Set for the first rider alone; the others pass null and keep their poses in their own
    // animation controller.
    if (authored) {
        authored->hipIdleTarget = poses.hipIdle;
        authored->hipNormalSpeedTarget = poses.hipNormal;
        authored->hipHighSpeedTarget = poses.hipHigh;
        authored->hipInAirTarget = poses.hipAir;
        authored->hipReverseTarget = poses.hipReverse;
        authored->spineIdleTarget = poses.spineIdle;
        authored->spineNormalSpeedTarget = poses.spineNormal;
        authored->spineHighSpeedTarget = poses.spineHigh;
        authored->spineReverseTarget = poses.spineReverse;
        authored->leftlegIdleTarget = poses.leftIdle;
        authored->leftlegInMotionTarget = poses.leftMotion;
        authored->leftlegReverseTarget = poses.leftReverse;
        authored->rightlegIdleTarget = poses.rightIdle;
        authored->rightlegInMotionTarget = poses.rightMotion;
        authored->rightlegReverseTarget = poses.rightReverse;
        authored->leftHandTarget = poses.leftHand;
        authored->rightHandTarget = poses.rightHand;
        authored->leftHandReverseTarget = poses.leftHandReverse;
        authored->rightHandReverseTarget = poses.rightHandReverse;
    }

    // The rig's targets start at the idle poses.
    GameObject& targets = *Node(lean, "RigTargets_" + std::to_string(index), Vector3::zero());
    // Copies the world position and rotation. The hand poses sit below the fork and the targets
    // below the lean pivot, so copying local values would put the hands in the wrong place.
    auto target = [&](const char* name, const Transform* at) {
        Transform* t = &Node(targets, name, Vector3::zero())->transform();
        if (at) t->SetPositionAndRotation(at->position(), at->rotation());
        return t;
    };
    auto* anim = rider->AddComponent<BikerAnimationController>();
    anim->bikeController = &bike;
    anim->hipTarget_rig = target("hipTarget", poses.hipIdle);
    // Root and tip share one idle pose at the start, so the spine begins with a single turn for
    // both ends.
    anim->spineRootTarget_rig = target("spineRootTarget", poses.spineIdle);
    anim->spineTipTarget_rig = target("spineTipTarget", poses.spineIdle);
    anim->leftLegTarget_rig = target("leftLegTarget", poses.leftIdle);
    anim->rightLegTarget_rig = target("rightLegTarget", poses.rightIdle);
    anim->leftHandTarget_rig = target("leftHandTarget", poses.leftHand);
    anim->rightHandTarget_rig = target("rightHandTarget", poses.rightHand);
    // The knee hints lie ahead of the hips (z 0.3 against about -0.3) and at 0.8 height, so the
    // legs bend forwards and not back through the bike.
    anim->leftLegHint_rig = &Node(targets, "leftLegHint", {-0.3f, 0.8f, 0.3f})->transform();
    anim->rightLegHint_rig = &Node(targets, "rightLegHint", {0.3f, 0.8f, 0.3f})->transform();
    // Twelve units ahead and near head height: so far away that small movements of the body hardly
    // change the direction of the gaze.
    anim->headLookAtTarget_rig = &Node(targets, "headLookAt", {0.0f, 1.4f, 12.0f})->transform();
    anim->hipIdleTarget = poses.hipIdle;
    anim->hipNormalSpeedTarget = poses.hipNormal;
    anim->hipHighSpeedTarget = poses.hipHigh;
    anim->hipInAirTarget = poses.hipAir;
    anim->hipReverseTarget = poses.hipReverse;
    anim->spineIdleTarget = poses.spineIdle;
    anim->spineNormalSpeedTarget = poses.spineNormal;
    anim->spineHighSpeedTarget = poses.spineHigh;
    anim->spineReverseTarget = poses.spineReverse;
    anim->leftlegIdleTarget = poses.leftIdle;
    anim->leftlegInMotionTarget = poses.leftMotion;
    anim->leftlegReverseTarget = poses.leftReverse;
    anim->rightlegIdleTarget = poses.rightIdle;
    anim->rightlegInMotionTarget = poses.rightMotion;
    anim->rightlegReverseTarget = poses.rightReverse;
    anim->leftHandTarget = poses.leftHand;
    anim->rightHandTarget = poses.rightHand;
    anim->leftHandReverseTarget = poses.leftHandReverse;
    anim->rightHandReverseTarget = poses.rightHandReverse;
    if (!parts.human) anim->spineTipOffset = 0.0f;

    engine::Skeleton& sk = *parts.skeleton;
    auto* rig = rider->AddComponent<engine::Rig>();
    auto* refs = rider->AddComponent<BikerRigReferences>();
    refs->rig = rig;
    // A model may lack a bone, and the lookup then gives null. The code below skips the constraint
    // for such a bone and leaves its reference empty, so users of BikerRigReferences must check
    // before use.
    auto bone = [&](HumanBodyBones kind) { return sk.GetBone(kind); };
    if (Transform* hips = bone(HumanBodyBones::Hips)) {
        auto* c = rider->AddComponent<engine::MultiParentConstraint>();
        c->constrainedObject = hips;
        c->sources.push_back({anim->hipTarget_rig, 1.0f});
        // The hips go to the target itself; keeping the starting offset would add the model's own
        // hip position to the authored one.
        c->maintainOffset = false;
        // Constraints enter the rig from the hips outwards: hips, spine, legs, hands, head. Keep
        // that order when adding one, since a spine turn applied after the arms' IK would carry
        // the hands off the grips.
        rig->constraints.push_back(c);
        refs->hipConstraint = c;
    }
    // Makes one bone take its turn from one target. With no such bone it returns null and adds
    // nothing to the rig.
    auto rotation = [&](HumanBodyBones kind,
                        const engine::Ref<Transform>& source) -> engine::MultiRotationConstraint* {
        Transform* b = bone(kind);
        if (!b) return nullptr;
        auto* c = rider->AddComponent<engine::MultiRotationConstraint>();
        c->constrainedObject = b;
        c->sources.push_back({source, 1.0f});
        rig->constraints.push_back(c);
        return c;
    };
    refs->spineRootConstraint = rotation(HumanBodyBones::Spine, anim->spineRootTarget_rig);
    refs->spineTipConstraint = rotation(HumanBodyBones::Chest, anim->spineTipTarget_rig);
    auto limb = [&](HumanBodyBones root, HumanBodyBones mid, HumanBodyBones tip,
                    const engine::Ref<Transform>& to, const engine::Ref<Transform>& hint,
                    float rotationWeight) -> engine::TwoBoneIKConstraint* {
        // Two-bone IK needs the whole chain, so a limb with one bone missing gets no constraint at
        // all and stays in its animated pose.
        if (!bone(root) || !bone(mid) || !bone(tip)) return nullptr;
        auto* c = rider->AddComponent<engine::TwoBoneIKConstraint>();
        c->root = bone(root);
        c->mid = bone(mid);
        c->tip = bone(tip);
        c->target = to;
        c->hint = hint;
        // The arms pass an empty hint. A weight of zero then keeps the solver from bending towards
        // a point that does not exist.
        c->hintWeight = hint ? 1.0f : 0.0f;
        c->targetRotationWeight = rotationWeight;
        rig->constraints.push_back(c);
        return c;
    };
    refs->leftLegConstraint =
        limb(HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot,
             anim->leftLegTarget_rig, anim->leftLegHint_rig, 0.8f);
    refs->rightLegConstraint =
        limb(HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot,
             anim->rightLegTarget_rig, anim->rightLegHint_rig, 0.8f);
    // Other riders keep the arms of their animation. Their hand targets are still made and
    // assigned, but no constraint pulls an arm to them, and the two hand constraint references
    // stay empty.
    if (parts.human) {
        refs->leftHandConstraint = limb(HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm,
                                        HumanBodyBones::LeftHand, anim->leftHandTarget_rig, {}, 0.6f);
        refs->rightHandConstraint = limb(HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm,
                                         HumanBodyBones::RightHand, anim->rightHandTarget_rig, {}, 0.6f);
    }
    if (Transform* head = bone(HumanBodyBones::Head)) {
        auto* c = rider->AddComponent<engine::MultiAimConstraint>();
        c->constrainedObject = head;
        c->sources.push_back({anim->headLookAtTarget_rig, 1.0f});
        // The limit and the partial weight keep the head from twisting unnaturally: it turns at
        // most 50 degrees and goes 70% of the way to the look-at point.
        c->maxAngle = 50.0f;
        c->weight = 0.7f;
        rig->constraints.push_back(c);
        refs->headConstraint = c;
    }
    // The same transforms the animation controller moves, not copies, so the rig's targets can be
    // reached through either component.
    refs->hipTarget = anim->hipTarget_rig;
    refs->spineRootTarget = anim->spineRootTarget_rig;
    refs->spineTipTarget = anim->spineTipTarget_rig;
    refs->rightLegTarget = anim->rightLegTarget_rig;
    refs->rightLegHint = anim->rightLegHint_rig;
    refs->leftLegTarget = anim->leftLegTarget_rig;
    refs->leftLegHint = anim->leftLegHint_rig;
    refs->rightHandTarget = anim->rightHandTarget_rig;
    refs->leftHandTarget = anim->leftHandTarget_rig;
    refs->headLookAtTarget = anim->headLookAtTarget_rig;
    return rider;
}

}  // namespace

// Finds where the suspension settles under gravity and returns the mount's height there. With an
// upright wheel and a compression of 0.25, the ray is 2r long and the result is 2r * 0.75 - r =
// 0.5r. It reads the bike's current settings, so it must run after Tune.
float MotoDynBikePrefab::RestMountHeight(const MotoDynController& bike) {
    const float r = bike.bikeGeometry.RearWheelRadius;
    // One radius plus a second one stretched by the wheel's slant: 2r at 0 degrees, 3r at 60. The
    // angle has to stay below 90, where the cosine reaches zero.
    const float rayLength = r + r / std::cos(bike.bikeGeometry.RearWheelAngle * engine::Mathf::Deg2Rad);
    const BikeSuspension& s = bike.bikeSuspension;
    // The stick factor takes away part of the spring's push. At rest the remainder times the
    // compression equals gravity, which gives the quotient below. A factor of 1 leaves no push,
    // and the half-compressed fallback avoids dividing by zero.
    const float stiffness = s.SpringForce * (1.0f - s.groundStickFactor);
    const float compression =
        stiffness > 0.0f ? engine::Mathf::Clamp01(bike.bikeSettings.gravity / stiffness) : 0.5f;
    return rayLength * (1.0f - compression) - r;
}

// Overwrites the controller's defaults for this bike. Gravity and the suspension are not touched
// here, so RestMountHeight works with the defaults for those and with the wheel radius and angle
// set here.
void MotoDynBikePrefab::Tune(MotoDynController& bike) {
    BikeGeometry& g = bike.bikeGeometry;
    g.FrontWheelRadius = kWheelRadius;
    g.RearWheelRadius = kWheelRadius;
    g.FrontWheelWidth = 0.12f;
    g.RearWheelWidth = 0.15f;
    g.FrontWheelAngle = 0.0f;  // the drawn fork stands upright
    g.RearWheelAngle = 0.0f;
    BikeSettings& s = bike.bikeSettings;
    // The wheels touch the world but not the bike, its rider's ragdoll, the player or bullets.
    s.drivableLayerMask =
        ~((1 << RagdollBuilder::kBikeLayer) | (1 << RagdollBuilder::kRagdollLayer) |
          engine::Physics::IgnoreRaycastLayer | (1 << MetroSandbox::PlayerRig::kPlayerLayer) |
          (1 << MetroSandbox::BulletScript::kPlayerBulletLayer) |
          (1 << MetroSandbox::BulletScript::kEnemyBulletLayer));
    s.maxSpeed = 30.0f;
    s.reverseMaxSpeed = 3.0f;
    s.acceleration = 9.0f;
    s.reverseAcceleration = 4.0f;
    s.deceleration = 16.0f;
    s.handBrakeDeceleration = 8.0f;
    // The turn rate is taken in degrees (see MotoDynController): a steer near the lock at town speeds gives
    // corners of about ten metres.
    s.maxTurnAngle = 86.0f;
    s.maxLeanAngle = 40.0f;
    s.burnoutRotationSpeed = 60.0f;
    s.maxWheelieAngle = 30.0f;
    BikeCurves& c = bike.bikeCurves;
    // Both curves are keyed from 0 to 1. Over that range steering drops to half its strength,
    // while lean grows from 0.3 to full.
    c.SteeringCurve = BikeCurves::Smooth({{0.0f, 1.0f}, {0.3f, 0.965f}, {0.6f, 0.75f}, {1.0f, 0.5f}});
    c.LeanCurve = BikeCurves::Smooth({{0.0f, 0.3f}, {0.3f, 0.8f}, {1.0f, 1.0f}});
    // In rising order, with the last step below the top speed of 30 so that the highest gear is
    // reachable.
    bike.gearSpeeds = {5, 10, 16, 22, 27};
    bike.bikeAudio.minPitch = 0.6f;
    bike.bikeAudio.maxPitch = 2.0f;
}

// Loading happens here, once, and the builder runs for each instance. Paint and shared assets are
// captured by value, so the caller's arguments need not outlive this call.
engine::Prefab MotoDynBikePrefab::Make(const engine::Color& paint,
                                       std::shared_ptr<const MetroSandbox::CharacterRoster> roster) {
    const Shared shared = LoadShared(std::move(roster));
    return engine::Prefab("MotoDynBike", [paint, shared](GameObject& root) {
        RagdollBuilder::ConfigureLayers();
        root.tag = "Bike";
        root.layer = RagdollBuilder::kBikeLayer;
        auto* moto = root.AddComponent<MotoDynController>();
        // Comes before the wheel mounts and the engine sound, which read the wheel radius and the
        // lowest pitch set in it.
        Tune(*moto);
        BikeReferences& refs = moto->bikeReferences;

        auto* rb = root.AddComponent<engine::Rigidbody>();
        rb->SetMass(kMass);
        rb->SetAngularDrag(0.0f);
        // Collisions can push the body but not turn it, so heading, wheelie and lean have their
        // own transforms below the root.
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
        refs.BikeRb = rb;
        // The capsule along the bike, nose a little up: a wall ahead is met above its middle, the ground
        // below.
        GameObject* shell =
            Node(root, "Collider", {0.0f, 0.62f, 0.02f}, Quaternion::Euler(-8.0f, 0.0f, 0.0f));
        // The child needs the layer set on itself. The drivable mask leaves the bike layer out,
        // and on another layer this capsule could be taken for ground by the bike's own wheels.
        shell->layer = RagdollBuilder::kBikeLayer;
        auto* capsule = shell->AddComponent<engine::CapsuleCollider>();
        // Direction 2 is the z axis, the bike's length.
        capsule->SetDirection(2);
        capsule->SetRadius(0.32f);
        capsule->SetHeight(2.05f);
        engine::PhysicMaterial slick;
        slick.dynamicFriction = 0.05f;
        capsule->SetMaterial(slick);
        refs.BikeCollider = capsule;

        GameObject* rotator = Node(root, "Rotator", Vector3::zero());
        // The wheelie pivot sits below the rear axle, and the lean node steps back by the same
        // distance. At rest the lean origin therefore coincides with the root's, while a pitch of
        // the wheelie node lifts the front and leaves the rear wheel's contact point in place.
        GameObject* wheelie = Node(*rotator, "Wheelie", {0.0f, 0.0f, kRearAxleZ});
        GameObject* lean = Node(*wheelie, "Lean", {0.0f, 0.0f, -kRearAxleZ});
        refs.Rotator = &rotator->transform();
        refs.WheelieTransform = &wheelie->transform();
        refs.LeanTransform = &lean->transform();

        const MetroSandbox::BikeParts parts = MetroSandbox::BikeModel::Build(*lean, paint);
        if (parts.wheels) parts.wheels->wheels.clear();  // the ride model turns and places the wheels
        refs.BikeModel = parts.root;
        refs.BodyMesh = parts.root;
        // The wheel mounts sit where the suspension holds them at rest; the wheels hang below them.
        const float drop = kWheelRadius - RestMountHeight(*moto);
        for (Transform* mount : {parts.frontWheel, parts.rearWheel})
            mount->SetLocalPosition(mount->localPosition() - Vector3(0.0f, drop, 0.0f));
        refs.FrontWheelParent = parts.frontWheel;
        refs.RearWheelParent = parts.rearWheel;
        refs.FrontWheel = parts.frontSpin;
        refs.RearWheel = parts.rearSpin;
        // Steering input gets its own object at the fork's position instead of using the fork
        // directly; SteeringLinkage receives both ends.
        GameObject* steering = Node(*lean, "SteeringInput", parts.steering->localPosition());
        refs.BikeSteering = &steering->transform();
        refs.BikeSteeringParent = lean->transform();
        refs.SteeringMeshes.push_back(&parts.steering->gameObject());
        auto* linkage = root.AddComponent<SteeringLinkage>();
        linkage->steering = &steering->transform();
        linkage->fork = parts.steering;

        // Riders, one per character; the bike's authored poses are the first rider's.
        auto* authored = root.AddComponent<BikerAnimationTargets>();
        refs.BikerAnimationTargets = authored;
        const auto& characters = shared.roster->characters;
        // Players follows the roster's order, so an index into one is valid for the other. An
        // empty roster leaves Players empty and the authored poses unset.
        for (std::size_t i = 0; i < characters.size(); ++i)
            moto->Players.push_back(MakeRider(*lean, *parts.steering, *moto, shared, characters[i],
                                              static_cast<int>(i), i == 0 ? authored : nullptr));

        // The follow camera.
        GameObject* cameraRig = Node(root, "BikeCamera", {0.0f, 2.4f, -5.5f});
        // The camera is a child of the rig because CameraController shakes the camera's local
        // position and skips the shake when both are the same object.
        GameObject* view = Node(*cameraRig, "Camera", Vector3::zero());
        view->tag = "MainCamera";
        auto* camera = view->AddComponent<engine::Camera>();
        camera->farClipPlane = 1500.0f;
        camera->fieldOfView = 60.0f;
        auto* follow = cameraRig->AddComponent<CameraController>();
        follow->mainCamera = camera;
        follow->bikeController = moto;
        follow->followTarget = &root.transform();
        follow->followOffset = {0.0f, 2.3f, -5.2f};
        follow->minFOV = 60.0f;
        follow->maxFOV = 74.0f;
        // The controller's default of 50 lies above this bike's top speed of 30 and would not be
        // reached by riding. At 25 the view has widened to about 60 + 14 * 25 / 30 = 71.7 degrees.
        follow->speedThresholdForShake = 25.0f;
        follow->shakeAmplitude = 0.04f;
        moto->bikecamera = &cameraRig->transform();

        // Sounds, marks and smoke.
        moto->bikeAudio.engineSound = Sound(root, shared, "EngineSound", "bike_engine", true);
        moto->bikeAudio.engineSound->SetPitch(moto->bikeAudio.minPitch);
        moto->bikeAudio.engineSound->SetVolume(0.5f);
        moto->bikeAudio.gearShiftSound = Sound(root, shared, "GearShiftSound", "bike_gear_shift", false);
        moto->bikeAudio.SkidSound = Sound(root, shared, "SkidSound", "bike_skid", true);
        // The skid loop plays from the start, so it has to begin muted; a skid is then heard by
        // lifting the mute.
        moto->bikeAudio.SkidSound->mute = true;
        // A separate copy of the pointer lets the skidmark builder keep the material alive without
        // holding the whole Shared struct.
        const auto material = shared.skidMaterial;
        refs.skidmarksPrefab = engine::Prefab("Skidmarks", [material](GameObject& marks) {
            marks.AddComponent<SkidmarkController>()->SkidmarkMaterial = material;
        });
        refs.tireSmokePrefab = engine::Prefab("TireSmoke", [](GameObject& smoke) {
            engine::ParticleSystem* ps = MetroSandbox::Effects::AddSmoke(smoke.transform(), 24.0f, 0.45f);
            ps->main.startColor = engine::Color(0.82f, 0.82f, 0.85f, 0.5f);
            // Smoke waits for an explicit start, so creating the effect does not puff by itself.
            ps->main.playOnAwake = false;
        });

        // Crashes.
        auto* ragdoll = root.AddComponent<RagdollActivator>();
        ragdoll->bikeController = moto;
        ragdoll->cameraController = follow;
        // The wreck gets the same paint and the rider's ragdoll the same roster, so what appears
        // after a crash matches what was being ridden.
        ragdoll->dummyBikePrefab = RagdollBuilder::BikeRagdollPrefab(paint);
        ragdoll->characterRagdollPrefab = RagdollBuilder::RiderRagdollPrefab(shared.roster);
        // Guards against an empty roster. The animator itself may still be null, when the model
        // had no skeleton or the animation was missing.
        if (!moto->Players.empty() && moto->Players[0])
            ragdoll->riderAnimator = moto->Players[0]->GetComponent<engine::Animator>();

        root.AddComponent<BikeInputProvider>()->motoDynController = moto;
        // Left of the bike at ground height. It hangs on the root and not on the lean node, so
        // leaning does not lift it or push it into the ground.
        moto->playerGetOutPoint = &Node(root, "GetOutPoint", {-1.4f, 0.0f, 0.0f})->transform();
    });
}

}  // namespace MotoDyn
