/*
 * Builds a dinosaur in two stages: first the whole skeleton, bone by bone from the hips outwards,
 * then the primitives that clothe it. Each primitive is placed in the space of one bone, so
 * animating the bones moves the skin without further work here. Sizes are fractions of the clamped
 * height, length and width, and a single flag for four legs switches proportions, clips,
 * decoration and grip.
 */
#include "gameplay/models/DinosaurModel.h"

#include <algorithm>
#include <string>

#include "engine/animation/PoseClipLibrary.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/models/ModelKit.h"

namespace MetroSandbox {

using engine::Color;
using engine::HumanBodyBones;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using Look = ModelKit::Look;

// The skeleton must be complete before any skin is added, because several limbs read the position
// of the next bone to find where they end. Those positions are taken as built, before any pose has
// moved them.
DinosaurParts DinosaurModel::Build(engine::GameObject& parent, const DinosaurLook& in) {
    // Limits keep zero or extreme sizes from collapsing the body. Heights scale with H, distances
    // along the body with L and thicknesses mostly with W.
    const float H = std::clamp(in.height, 0.3f, 6.0f);
    const float L = std::clamp(in.length, 0.4f, 12.0f);
    const float W = std::clamp(in.width, 0.2f, 4.0f);
    // Only exactly 4 counts; any other number, 0 and 3 included, gives the two-legged body.
    const bool four = in.legs == 4;

    DinosaurParts parts;
    engine::GameObject* root = ModelKit::Node(parent.transform(), "Model", Vector3::zero());
    auto* s = root->AddComponent<engine::Skeleton>();
    // The clips must suit the body, since the same arm bones are front legs in one case and small
    // arms in the other.
    s->clips = engine::PoseClipLibrary::Load(four ? "Quadruped" : "Dinosaur");
    parts.root = root;
    parts.skeleton = s;

    const Look skin{in.color};
    const Look belly{ModelKit::Shade(in.color, 1.45f)};
    const Look dark{ModelKit::Shade(in.color, 0.55f)};
    const Look eye{Color(0.95f, 0.75f, 0.1f, 1.0f)};
    const Look pupil{Color(0.03f, 0.03f, 0.03f, 1.0f)};
    const Look tooth{Color(0.95f, 0.94f, 0.88f, 1.0f)};
    const Look claw{Color(0.2f, 0.18f, 0.15f, 1.0f)};

    // Bones: the body runs along +Z from the hips; the tail goes back along -Z.
    const float hipHeight = (four ? 0.58f : 0.62f) * H;
    // Thigh and shin share the hip height, half each.
    const float leg = hipHeight * 0.5f;
    // The index returned by AddBone is the parent for the next bone, so parents have to be added
    // first; -1 means no parent. Offsets are relative to the parent: along Z the chest lies at
    // -0.05 + 0.28 + 0.26 = 0.49 L.
    const int hips = s->AddBone("Hips", HumanBodyBones::Hips, -1, {0, hipHeight, -0.05f * L});
    const int spine = s->AddBone("Spine", HumanBodyBones::Spine, hips, {0, 0.04f * H, 0.28f * L});
    const int chest =
        s->AddBone("Chest", HumanBodyBones::Chest, spine, {0, four ? 0.0f : 0.04f * H, 0.26f * L});
    // Two-legged bodies carry the head high, 0.34 H above the chest over neck and head together;
    // four-legged ones let it sink 0.1 H below.
    const Vector3 neckAt = four ? Vector3(0, -0.02f * H, 0.17f * L) : Vector3(0, 0.12f * H, 0.12f * L);
    const int neck = s->AddBone("Neck", HumanBodyBones::Neck, chest, neckAt);
    const Vector3 headAt = four ? Vector3(0, -0.08f * H, 0.18f * L) : Vector3(0, 0.22f * H, 0.1f * L);
    const int head = s->AddBone("Head", HumanBodyBones::Head, neck, headAt);
    const int jaw = s->AddBone("Jaw", HumanBodyBones::Jaw, head, {0, -0.05f * H, 0.02f * L});
    int tail[4];
    int previous = hips;
    // Each segment hangs from the one before, so a turn near the hips swings the rest of the tail.
    // All four share the kind LastBone, so they can only be told apart by name.
    for (int i = 0; i < 4; ++i) {
        tail[i] = s->AddBone("Tail" + std::to_string(i + 1), HumanBodyBones::LastBone, previous,
                             i == 0 ? Vector3(0, 0.01f * H, -0.16f * L) : Vector3(0, -0.02f * H, -0.2f * L));
        previous = tail[i];
    }
    const char* sides[2] = {"Left", "Right"};
    const HumanBodyBones hind[2][3] = {
        {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
        {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot}};
    const HumanBodyBones front[2][3] = {
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
        {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand}};
    int thigh[2], shin[2], foot[2], arm[2], fore[2], hand[2];
    // For four legs this is half of a near hip-high leg; for two legs it is a short arm segment
    // that depends on height alone.
    const float frontLeg = four ? (hipHeight - 0.02f * H) * 0.5f : 0.13f * H;
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        const std::string side = sides[i];
        thigh[i] = s->AddBone(side + "UpperLeg", hind[i][0], hips, {x * 0.34f * W, -0.02f * H, 0});
        shin[i] = s->AddBone(side + "LowerLeg", hind[i][1], thigh[i], {0, -leg, 0});
        // The shin takes up what is left, so that the foot lands at height 0. With H = 1 on two
        // legs the hip is at 0.62, the thigh joint at 0.60 and the knee at 0.29, and the shin is
        // 0.62 - 0.02 - 0.31 = 0.29 long.
        foot[i] = s->AddBone(side + "Foot", hind[i][2], shin[i], {0, -(hipHeight - 0.02f * H - leg), 0});
        arm[i] = s->AddBone(side + "UpperArm", front[i][0], chest,
                            four ? Vector3(x * 0.36f * W, -0.04f * H, 0.06f * L)
                                 : Vector3(x * 0.3f * W, -0.04f * H, 0.08f * L));
        fore[i] = s->AddBone(side + "LowerArm", front[i][1], arm[i], {0, -frontLeg, 0});
        hand[i] = s->AddBone(side + "Hand", front[i][2], fore[i],
                             {0, four ? -(frontLeg - 0.04f * H) : -frontLeg, 0});
    }
    // Gives the transform to hang skin on. It dereferences without a check, so it may only be
    // given indices that AddBone returned above.
    auto bone = [&](int index) -> engine::Transform& { return *s->bone(index).transform.get(); };

    // The trunk: hips, belly and chest as rounded masses, a lighter underside.
    ModelKit::Part(bone(hips), "Haunch", PrimitiveType::Sphere, {0, 0.02f * H, 0.02f * L},
                   {0.95f * W, 0.34f * H, 0.36f * L}, skin);
    ModelKit::Part(bone(spine), "Belly", PrimitiveType::Sphere, {0, -0.02f * H, 0},
                   {1.0f * W, 0.36f * H, 0.42f * L}, skin);
    ModelKit::Part(bone(spine), "Underside", PrimitiveType::Sphere, {0, -0.08f * H, 0.02f * L},
                   {0.8f * W, 0.24f * H, 0.36f * L}, belly);
    ModelKit::Part(bone(chest), "Chest", PrimitiveType::Sphere, {0, 0.0f, 0.02f * L},
                   {0.85f * W, 0.3f * H, 0.3f * L}, skin);
    // Neck and head with its snout, eyes, jaw and teeth.
    ModelKit::Limb(bone(neck), "NeckSkin", {0, -0.02f * H, -0.02f * L}, headAt, 0.42f * W, skin);
    engine::Transform& hd = bone(head);
    ModelKit::Part(hd, "Skull", PrimitiveType::Sphere, {0, 0.0f, 0.02f * L}, {0.5f * W, 0.16f * H, 0.16f * L},
                   skin);
    ModelKit::Part(hd, "Snout", PrimitiveType::Cube, {0, -0.005f * H, 0.12f * L},
                   {0.34f * W, 0.08f * H, 0.18f * L}, skin);
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        ModelKit::Part(hd, std::string(sides[i]) + "Eye", PrimitiveType::Sphere,
                       {x * 0.2f * W, 0.035f * H, 0.06f * L}, Vector3::one() * (0.05f * W + 0.02f * H), eye);
        // Half the eye's size but set further out and forward, so at the default sizes it breaks
        // through the eye's surface.
        ModelKit::Part(hd, std::string(sides[i]) + "Pupil", PrimitiveType::Sphere,
                       {x * 0.23f * W, 0.036f * H, 0.07f * L}, Vector3::one() * (0.025f * W + 0.01f * H),
                       pupil);
    }
    engine::Transform& jw = bone(jaw);
    // As long as twice its offset, the box begins right at the jaw bone, which puts the hinge at
    // its back end.
    ModelKit::Part(jw, "LowerJaw", PrimitiveType::Cube, {0, -0.01f * H, 0.1f * L},
                   {0.3f * W, 0.04f * H, 0.2f * L}, belly);
    // Four pairs at 0.06, 0.105, 0.15 and 0.195 L. They hang on the head, not the jaw, so they
    // stay with the snout when the mouth opens.
    for (int t = 0; t < 4; ++t) {
        for (float x : {-1.0f, 1.0f}) {
            ModelKit::Part(hd, "Tooth", PrimitiveType::Cube,
                           {x * 0.13f * W, -0.05f * H, (0.06f + 0.045f * t) * L},
                           {0.03f * W, 0.035f * H, 0.02f * L}, tooth);
        }
    }
    // The tail, thinner towards its tip; plates and spikes on four-legged bodies.
    for (int i = 0; i < 4; ++i) {
        // Each segment reaches well into the next, so the tail tapers smoothly rather than in beads.
        const float thick = (0.62f - 0.13f * static_cast<float>(i)) * W;
        // The same offset that the tail bones were given above, so it marks the next joint; change
        // both together.
        const Vector3 end(0, -0.02f * H, -0.2f * L);
        // The skin starts 0.06 L before its joint and ends 0.04 L past the next one. The last
        // segment has no successor, so it is stretched to 0.29 L to form the tip.
        ModelKit::Limb(bone(tail[i]), "TailSkin", {0, 0.005f * H, 0.06f * L},
                       i == 3 ? end * 1.45f : end * 1.2f, thick, skin);
        ModelKit::Part(bone(tail[i]), "TailStripe", PrimitiveType::Cube,
                       end * 0.5f + Vector3(0, thick * 0.42f, 0), {thick * 0.35f, thick * 0.12f, 0.16f * L},
                       dark);
    }
    if (four) {
        // Seven plates from front to back, largest in the middle: 0.22 H at p = 3, falling to 0.16
        // H at both ends. The turn of 45 degrees stands each square on its corner. They all ride
        // on the spine bone, so the row moves as one piece.
        for (int p = 0; p < 7; ++p) {
            const float z = 0.35f * L - 0.12f * L * static_cast<float>(p);
            const float size = (0.22f - 0.02f * std::abs(p - 3)) * H;
            ModelKit::Part(bone(spine), "Plate", PrimitiveType::Cube,
                           {0, 0.2f * H + size * 0.4f, z - 0.1f * L}, {0.04f * W, size, size}, dark,
                           Quaternion::Euler(45, 0, 0));
        }
        for (float x : {-1.0f, 1.0f}) {
            // The sign of x leans each spike by 50 degrees towards its own side.
            ModelKit::Part(bone(tail[3]), "Spike", PrimitiveType::Cylinder,
                           {x * 0.12f * W, 0.05f * H, -0.18f * L}, {0.04f * W, 0.12f * H, 0.04f * W}, claw,
                           Quaternion::Euler(0, 0, x * -50.0f));
        }
    } else {
        // A ridge of little scales down the back.
        for (int p = 0; p < 5; ++p)
            ModelKit::Part(bone(spine), "Ridge", PrimitiveType::Cube, {0, 0.17f * H, (0.15f - 0.12f * p) * L},
                           {0.03f * W, 0.05f * H, 0.06f * L}, dark, Quaternion::Euler(45, 0, 0));
    }
    // Legs with feet and claws.
    for (int i = 0; i < 2; ++i) {
        const std::string side = sides[i];
        ModelKit::Limb(bone(thigh[i]), side + "Thigh", {0, 0.02f * H, 0}, {0, -leg, 0.02f * L}, 0.42f * W,
                       skin);
        // The foot's local position is measured from the shin bone, so it is exactly the limb's
        // end point in this space.
        ModelKit::Limb(bone(shin[i]), side + "Shin", {0, 0, 0}, bone(foot[i]).localPosition(), 0.24f * W,
                       skin);
        ModelKit::Part(bone(foot[i]), side + "Foot", PrimitiveType::Cube, {0, 0.02f * H, 0.06f * L},
                       {0.28f * W, 0.05f * H, 0.2f * L}, dark);
        ModelKit::Part(bone(foot[i]), side + "Claw", PrimitiveType::Cube, {0, 0.01f * H, 0.17f * L},
                       {0.22f * W, 0.03f * H, 0.05f * L}, claw);
        ModelKit::Limb(bone(arm[i]), side + "Arm", {0, 0, 0}, bone(fore[i]).localPosition(),
                       four ? 0.3f * W : 0.12f * W, skin);
        ModelKit::Limb(bone(fore[i]), side + "Forearm", {0, 0, 0}, bone(hand[i]).localPosition(),
                       four ? 0.24f * W : 0.09f * W, skin);
        // The same hand bone ends in a broad dark foot on four legs and in a small claw on two.
        ModelKit::Part(
            bone(hand[i]), side + "Paw", PrimitiveType::Cube, {0, 0.01f * H, 0.03f * L},
            four ? Vector3(0.28f * W, 0.05f * H, 0.14f * L) : Vector3(0.1f * W, 0.03f * H, 0.06f * L),
            four ? dark : claw);
    }

    parts.head = &hd;
    parts.jaw = &jw;
    parts.leftFoot = &bone(foot[0]);
    parts.rightFoot = &bone(foot[1]);
    // Left null on two-legged bodies, whose hands are no feet; callers must check before using
    // them.
    if (four) {
        parts.leftFrontFoot = &bone(hand[0]);
        parts.rightFrontFoot = &bone(hand[1]);
    }
    // Set for both body types, so CharacterModel always gives a dinosaur its weapons. On four legs
    // they hang from the jaw bone and follow the mouth as it opens.
    parts.grip = four ? &jw : &bone(hand[1]);
    return parts;
}

}  // namespace MetroSandbox
