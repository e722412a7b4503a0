/*
 * Builds crash ragdolls from a skeleton and a table of body parts. MakeRagdoll goes over the table
 * several times: it first adds colliders and bodies, then joints, then moves the bones under the
 * model object. Between bodies and joints it writes each bone's built pose into RiderRagdoll,
 * which later uses it to stand the rider up. Collider sizes come from distances between bones, so
 * a larger body gets larger colliders. The two prefab functions wrap this work, or the single box
 * of the bike, in callbacks that fill a given root object.
 */
#include "gameplay/vehicles/bike_physics/RagdollBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "frontend/PlayerSave.h"
#include "gameplay/models/BikeModel.h"
#include "gameplay/models/WheelVisuals.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/vehicles/bike_physics/RagdollReference.h"
#include "gameplay/vehicles/bike_physics/RiderModel.h"
#include "gameplay/vehicles/bike_physics/RiderRagdoll.h"

namespace MotoDyn {

using engine::GameObject;
using engine::HumanBodyBones;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

enum class Shape { Hips, Chest, Head, Limb, Foot, Hand };
// Ball rows use all three angles. Hinge rows have only swing1 read, so the zeros in their twist
// and swing2 have no effect.
enum class Bend { Ball, Hinge };

struct Part {
    HumanBodyBones kind;
    HumanBodyBones towards;  // the bone the part reaches to (its length), or LastBone
    Shape shape;
    float thickness;  // radius per metre of length (limbs)
    float share;      // of the ragdoll's mass
    Bend bend;
    float twist, swing1, swing2;  // degrees (a hinge bends +-swing1 about x)
    // Points to the RagdollReference field that receives this part's body, so a new row in the
    // table also needs a field there.
    engine::Ref<engine::Rigidbody> RagdollReference::*slot;
};

// The shares add up to 0.92, not 1; MakeRagdoll divides by the sum over the parts it finds, so
// only their ratios count. The zero limits of the hips go unread as long as no other part lies
// above them.
const Part kParts[] = {
    {HumanBodyBones::Hips, HumanBodyBones::Chest, Shape::Hips, 0, 0.16f, Bend::Ball, 0, 0, 0,
     &RagdollReference::hips},
    {HumanBodyBones::Chest, HumanBodyBones::Neck, Shape::Chest, 0, 0.24f, Bend::Ball, 30, 40, 30,
     &RagdollReference::chest},
    {HumanBodyBones::Head, HumanBodyBones::LastBone, Shape::Head, 0, 0.07f, Bend::Ball, 45, 40, 30,
     &RagdollReference::head},
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, Shape::Limb, 0.15f, 0.10f, Bend::Ball, 15,
     85, 40, &RagdollReference::leftUpperLeg},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, Shape::Limb, 0.15f, 0.10f, Bend::Ball, 15,
     85, 40, &RagdollReference::rightUpperLeg},
    {HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, Shape::Limb, 0.12f, 0.05f, Bend::Hinge, 0, 140,
     0, &RagdollReference::leftLowerLeg},
    {HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot, Shape::Limb, 0.12f, 0.05f, Bend::Hinge, 0, 140,
     0, &RagdollReference::rightLowerLeg},
    {HumanBodyBones::LeftFoot, HumanBodyBones::LastBone, Shape::Foot, 0, 0.015f, Bend::Ball, 10, 30, 20,
     &RagdollReference::leftFoot},
    {HumanBodyBones::RightFoot, HumanBodyBones::LastBone, Shape::Foot, 0, 0.015f, Bend::Ball, 10, 30, 20,
     &RagdollReference::rightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, Shape::Limb, 0.16f, 0.03f, Bend::Ball, 40,
     85, 85, &RagdollReference::leftUpperArm},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, Shape::Limb, 0.16f, 0.03f, Bend::Ball, 40,
     85, 85, &RagdollReference::rightUpperArm},
    {HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, Shape::Limb, 0.15f, 0.02f, Bend::Hinge, 0, 140,
     0, &RagdollReference::leftLowerArm},
    {HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand, Shape::Limb, 0.15f, 0.02f, Bend::Hinge, 0, 140,
     0, &RagdollReference::rightLowerArm},
    {HumanBodyBones::LeftHand, HumanBodyBones::LastBone, Shape::Hand, 0, 0.01f, Bend::Ball, 20, 40, 40,
     &RagdollReference::leftHand},
    {HumanBodyBones::RightHand, HumanBodyBones::LastBone, Shape::Hand, 0, 0.01f, Bend::Ball, 20, 40, 40,
     &RagdollReference::rightHand},
};

// Covers the whole subtree as it is at the time of the call, so it has to run after the last child
// has been added.
void SetLayer(Transform& t, int layer) {
    t.gameObject().layer = layer;
    for (std::size_t i = 0; i < t.childCount(); ++i) SetLayer(*t.GetChild(i), layer);
}

// A collider on its own child of `bone`, turned so that its y axis runs along `along` (bone space).
GameObject* ColliderNode(engine::Scene& scene, Transform& bone, const Vector3& centre, const Vector3& along) {
    GameObject* node = scene.CreateGameObject("Collider");
    node->transform().SetParent(&bone, false);
    node->transform().SetLocalPosition(centre);
    // The spheres and the foot box pass a zero `along`, which gives no direction to turn to; their
    // node keeps the bone's own axes.
    if (along.sqrMagnitude() > 1e-8f)
        node->transform().SetLocalRotation(Quaternion::FromToRotation(Vector3::up(), along.normalized()));
    return node;
}

// Measured in world space. The fallback stands in when either bone is missing, so the colliders
// sized from it do not shrink to nothing.
float Distance(const engine::Skeleton& s, HumanBodyBones a, HumanBodyBones b, float fallback) {
    Transform* ta = s.GetBone(a);
    Transform* tb = s.GetBone(b);
    return ta && tb ? Vector3::Distance(ta->position(), tb->position()) : fallback;
}

}  // namespace

void RagdollBuilder::ConfigureLayers() {
    // Both kinds of ragdoll call this each time one is made, so a setting is written only when it
    // differs from what is already there.
    if (engine::LayerMask::LayerToName(kRagdollLayer) != "Ragdoll")
        engine::LayerMask::SetLayerName(kRagdollLayer, "Ragdoll");
    if (engine::LayerMask::LayerToName(kBikeLayer) != "Bike")
        engine::LayerMask::SetLayerName(kBikeLayer, "Bike");
    if (!engine::Physics::GetIgnoreLayerCollision(kRagdollLayer, kRagdollLayer))
        engine::Physics::IgnoreLayerCollision(kRagdollLayer, kRagdollLayer);
}

// Expects the skeleton in its standing pose with the root's origin at the feet: the positions read
// here become the pose RiderRagdoll returns to, and standing up puts that origin on the ground
// point.
int RagdollBuilder::MakeRagdoll(GameObject& root, engine::Skeleton& skeleton, float mass) {
    ConfigureLayers();
    engine::Scene& scene = *root.scene();
    Transform& base = root.transform();
    Transform& model = skeleton.transform();
    auto* refs = root.AddComponent<RagdollReference>();
    auto* rider = root.AddComponent<RiderRagdoll>();

    // Measures of this body: the shoulders' and the hips' spread, the hips-to-chest span.
    const float shoulders =
        Distance(skeleton, HumanBodyBones::LeftUpperArm, HumanBodyBones::RightUpperArm, 0.4f);
    const float hipSpread =
        Distance(skeleton, HumanBodyBones::LeftUpperLeg, HumanBodyBones::RightUpperLeg, 0.2f);
    const float torso = Distance(skeleton, HumanBodyBones::Hips, HumanBodyBones::Chest, 0.34f);
    // Shin and forearm are measured on the left side only and size the feet and hands of both
    // sides.
    const float shin = Distance(skeleton, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot, 0.44f);
    const float forearm = Distance(skeleton, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand, 0.27f);

    // The standing pose of every bone, as built.
    std::vector<int> bodyOf(static_cast<std::size_t>(skeleton.boneCount()), -1);
    // `bodyOf` maps a skeleton bone index to a position in this list, with -1 for a bone that has
    // no body. The joint pass relies on that to find parents.
    std::vector<engine::Rigidbody*> bodies;
    // Only parts whose bone exists are summed, so the full mass is spread over whatever the
    // skeleton has. With all parts, the hips of a 70 kg rider get 70 * 0.16 / 0.92 = 12.2 kg;
    // without the two hands the sum is 0.90 and they get 12.4 kg.
    float shares = 0.0f;
    for (const Part& p : kParts)
        if (skeleton.GetBone(p.kind)) shares += p.share;
    for (const Part& p : kParts) {
        const int index = skeleton.IndexOf(p.kind);
        Transform* bone = index >= 0 ? skeleton.GetBone(p.kind) : nullptr;
        if (!bone) continue;
        GameObject& go = bone->gameObject();
        // With no next bone the span is zero, and a limb ends up as a capsule of radius 0.025 and
        // height 0.05, in effect a ball at the bone.
        Transform* next = p.towards != HumanBodyBones::LastBone ? skeleton.GetBone(p.towards) : nullptr;
        const Vector3 span = next ? bone->InverseTransformPoint(next->position()) : Vector3::zero();
        const float length = span.magnitude();
        switch (p.shape) {
            case Shape::Hips: {
                auto* c = ColliderNode(scene, *bone, Vector3::zero(), Vector3::right())
                              ->AddComponent<engine::CapsuleCollider>();
                // The capsule lies sideways. Its height is the hip spread plus two radii, so its
                // round ends are centred hipSpread apart. With the fallbacks 0.34 and 0.2 the
                // radius is 0.122 and the height 0.445.
                c->SetRadius(0.36f * torso);
                c->SetHeight(hipSpread + 0.72f * torso);
                break;
            }
            case Shape::Chest: {
                const float r = 0.3f * shoulders;
                auto* c =
                    ColliderNode(scene, *bone, span * 0.5f, span)->AddComponent<engine::CapsuleCollider>();
                c->SetRadius(r);
                c->SetHeight(length + 2.0f * r);
                break;
            }
            case Shape::Head: {
                // Raising the centre by one radius makes the sphere rest on the head bone's origin
                // instead of sinking into the neck.
                const float r = 0.27f * shoulders;
                ColliderNode(scene, *bone, Vector3(0.0f, r, 0.0f), Vector3::zero())
                    ->AddComponent<engine::SphereCollider>()
                    ->SetRadius(r);
                break;
            }
            case Shape::Limb: {
                // The floor keeps short limbs from becoming slivers; at a thickness of 0.15 it
                // takes over below a length of about 0.167.
                const float r = std::max(0.025f, p.thickness * length);
                auto* c =
                    ColliderNode(scene, *bone, span * 0.5f, span)->AddComponent<engine::CapsuleCollider>();
                c->SetRadius(r);
                // The round ends reach one radius past both bones, so neighbouring limbs overlap
                // at their joint. That works because the ragdoll layer ignores itself. A shin of
                // 0.44 gets radius 0.053 and height 0.546.
                c->SetHeight(length + 2.0f * r);
                break;
            }
            case Shape::Foot: {
                // The box reaches further ahead of the ankle than behind it: for a shin of 0.44 it
                // runs from -0.068 to 0.174 along z. This takes the foot bone's z axis as pointing
                // to the toes.
                auto* c =
                    ColliderNode(scene, *bone, Vector3(0.0f, -0.04f * shin, 0.12f * shin), Vector3::zero())
                        ->AddComponent<engine::BoxCollider>();
                c->SetSize({0.22f * shin, 0.15f * shin, 0.55f * shin});
                break;
            }
            case Shape::Hand: {
                ColliderNode(scene, *bone, Vector3(0.0f, -0.12f * forearm, 0.0f), Vector3::zero())
                    ->AddComponent<engine::SphereCollider>()
                    ->SetRadius(0.2f * forearm);
                break;
            }
        }
        auto* rb = go.AddComponent<engine::Rigidbody>();
        // The 0.2 kg floor keeps small parts from becoming too light beside their neighbours. With
        // all parts present it applies to a hand once `mass` drops below about 18.4, and the
        // bodies then add up to more than `mass`.
        rb->SetMass(std::max(0.2f, mass * p.share / std::max(shares, 0.01f)));
        rb->SetDrag(0.05f);
        rb->SetAngularDrag(0.8f);
        refs->*p.slot = rb;
        // Has to come before the push: the size at this moment is the index the new body will get.
        bodyOf[static_cast<std::size_t>(index)] = static_cast<int>(bodies.size());
        bodies.push_back(rb);
    }

    for (int i = 0; i < skeleton.boneCount(); ++i) {
        const engine::Skeleton::Bone& b = skeleton.bone(i);
        Transform* t = b.transform.get();
        // Skipped bones leave no entry, so a position in rider->bones is not a skeleton index.
        if (!t) continue;
        RiderRagdoll::Bone entry;
        entry.transform = t;
        const int body = bodyOf[static_cast<std::size_t>(i)];
        if (body >= 0) {
            entry.body = bodies[static_cast<std::size_t>(body)];
            // Stored relative to the root, because a bone with a body ends up directly under the
            // model and its old parent no longer places it. Bones without a body keep their
            // parent, so their local pose is enough.
            entry.standPosition = base.InverseTransformPoint(t->position());
            entry.standRotation = Quaternion::Inverse(base.rotation()) * t->rotation();
        } else {
            entry.standPosition = t->localPosition();
            entry.standRotation = t->localRotation();
        }
        rider->bones.push_back(entry);
    }
    // RiderRagdoll compares this with its bone entries to find the body whose speed tells when the
    // rider lies still.
    rider->hips = skeleton.GetBone(HumanBodyBones::Hips);

    // Joints to the nearest part above, then every part straight under the model object.
    for (const Part& p : kParts) {
        const int index = skeleton.IndexOf(p.kind);
        if (index < 0 || bodyOf[static_cast<std::size_t>(index)] < 0) continue;
        // Climbs the skeleton's own parent indices past bones without a body. If a lower arm is
        // missing, its hand is joined to the upper arm.
        int above = skeleton.bone(index).parent;
        while (above >= 0 && bodyOf[static_cast<std::size_t>(above)] < 0) above = skeleton.bone(above).parent;
        // A part with no body above it gets no joint; it is the free end from which the others
        // hang.
        if (above < 0) continue;
        GameObject& go = skeleton.bone(index).transform->gameObject();
        engine::Rigidbody* parentBody =
            bodies[static_cast<std::size_t>(bodyOf[static_cast<std::size_t>(above)])];
        if (p.bend == Bend::Hinge) {
            auto* hinge = go.AddComponent<engine::HingeJoint>();
            hinge->connectedBody = parentBody;
            hinge->axis = Vector3::right();
            hinge->useLimits = true;
            hinge->limits = {-p.swing1, p.swing1};
        } else {
            auto* joint = go.AddComponent<engine::CharacterJoint>();
            joint->connectedBody = parentBody;
            joint->axis = Vector3::up();
            joint->swingAxis = Vector3::right();
            joint->lowTwistLimit = -p.twist;
            joint->highTwistLimit = p.twist;
            joint->swing1Limit = p.swing1;
            joint->swing2Limit = p.swing2;
        }
    }
    // Passing true keeps the world pose, so nothing jumps. As siblings, the bones with bodies can
    // later be posed one by one in world space without dragging each other along.
    for (const Part& p : kParts)
        if (Transform* bone = skeleton.GetBone(p.kind); bone && bone->parent() != &model)
            bone->SetParent(&model, true);
    // Runs last so that the collider nodes made above are included. RiderRagdoll's ground ray
    // leaves this layer out and would otherwise hit the rider's own parts.
    SetLayer(base, kRagdollLayer);
    return static_cast<int>(bodies.size());
}

engine::Prefab RagdollBuilder::RiderRagdollPrefab(
    std::shared_ptr<const MetroSandbox::CharacterRoster> roster) {
    return engine::Prefab("RiderRagdoll", [roster](GameObject& root) {
        // Stays at its default values when the roster is null or empty, and a body is still built
        // from it.
        MetroSandbox::CharacterProfile profile;
        if (roster && !roster->characters.empty()) {
            // Read inside the callback, so each ragdoll follows the choice stored at that moment,
            // not the one when the prefab was made.
            int selected = PlayerSave::Load().SelectedCharacter;
            if (selected < 0 || selected >= static_cast<int>(roster->characters.size())) selected = 0;
            profile = roster->characters[static_cast<std::size_t>(selected)];
        }
        const RiderParts parts = RiderModel::Build(root, profile);
        if (parts.skeleton) MakeRagdoll(root, *parts.skeleton);
    });
}

engine::Prefab RagdollBuilder::BikeRagdollPrefab(const engine::Color& paint) {
    // The colour is captured by copy because the callback can run after the caller's reference has
    // ended.
    return engine::Prefab("BikeRagdoll", [paint](GameObject& root) {
        ConfigureLayers();
        auto* rb = root.AddComponent<engine::Rigidbody>();
        rb->SetMass(150.0f);
        rb->SetDrag(0.1f);
        rb->SetAngularDrag(0.5f);
        auto* box = root.AddComponent<engine::BoxCollider>();
        box->SetSize({0.5f, 0.98f, 2.05f});
        // With a height of 0.98 this centre puts the box between 0.02 and 1.00 above the root's
        // origin.
        box->SetCenter({0.0f, 0.51f, 0.0f});
        engine::PhysicMaterial grip;
        grip.dynamicFriction = 0.8f;
        box->SetMaterial(grip);
        const MetroSandbox::BikeParts parts = MetroSandbox::BikeModel::Build(root, paint);
        if (parts.wheels) parts.wheels->wheels.clear();  // the wreck's wheels stay as they lie
        SetLayer(root.transform(), kRagdollLayer);
    });
}

}  // namespace MotoDyn
