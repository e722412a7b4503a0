/*
 * Draws a person's look from a seed and builds a body of primitives to match it. Varied fills a
 * HumanoidLook from colour palettes, and Build turns any look into a Skeleton with meshes hung on
 * its bones. Bones come first, since every mesh is parented to a bone's transform and follows it
 * when the skeleton is animated. Nearly all dimensions are fractions of the height `h`, and the
 * build `b` widens the torso, shoulders and hips. The returned HumanoidParts points at the joints
 * that other code attaches things to.
 */
#include "gameplay/models/HumanoidModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/PoseClipLibrary.h"
#include "engine/animation/Skeleton.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/RandomSource.h"
#include "gameplay/models/ModelKit.h"

namespace MetroSandbox {

using engine::Color;
using engine::HumanBodyBones;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using Look = ModelKit::Look;

namespace {

// The last index is passed as the upper bound, so the palette must not be empty: size 0 would ask
// for a range from 0 to -1.
Color Pick(engine::RandomSource& random, const std::vector<Color>& palette) {
    return palette[static_cast<std::size_t>(random.Range(0, static_cast<int>(palette.size()) - 1))];
}

}  // namespace

// The generator is local and freshly seeded, so the same seed and role give the same look. The
// draws happen in a fixed order, and adding, removing or moving one changes the looks that
// existing seeds produce. Only Enemy is tested for, so Player draws from the civilian palettes.
HumanoidLook HumanoidLook::Varied(std::uint32_t seed, Role role) {
    engine::RandomSource random;
    // Unsigned arithmetic wraps, so large seeds are fine. The multiplier is odd, which keeps
    // different seeds different after wrapping, and it spreads neighbouring seeds far apart: 0
    // becomes 12345 and 1 becomes 2654448106.
    random.InitState(seed * 2654435761u + 12345u);
    HumanoidLook look;
    look.height = random.Range(1.55f, 1.95f);
    look.build = random.Range(0.85f, 1.25f);
    static const std::vector<Color> skins{{0.96f, 0.80f, 0.69f, 1}, {0.87f, 0.68f, 0.55f, 1},
                                          {0.76f, 0.57f, 0.42f, 1}, {0.60f, 0.42f, 0.30f, 1},
                                          {0.44f, 0.30f, 0.21f, 1}, {0.30f, 0.20f, 0.14f, 1}};
    static const std::vector<Color> hairs{{0.08f, 0.06f, 0.05f, 1}, {0.25f, 0.16f, 0.09f, 1},
                                          {0.55f, 0.38f, 0.2f, 1},  {0.85f, 0.72f, 0.45f, 1},
                                          {0.5f, 0.5f, 0.52f, 1},   {0.6f, 0.2f, 0.1f, 1}};
    static const std::vector<Color> civilianShirts{
        {0.9f, 0.9f, 0.88f, 1},  {0.85f, 0.25f, 0.2f, 1}, {0.2f, 0.45f, 0.8f, 1},   {0.25f, 0.6f, 0.3f, 1},
        {0.95f, 0.75f, 0.2f, 1}, {0.6f, 0.3f, 0.65f, 1},  {0.95f, 0.55f, 0.65f, 1}, {0.3f, 0.7f, 0.75f, 1},
        {0.95f, 0.5f, 0.15f, 1}, {0.45f, 0.45f, 0.48f, 1}};
    static const std::vector<Color> civilianTrousers{{0.15f, 0.2f, 0.35f, 1}, {0.25f, 0.3f, 0.5f, 1},
                                                     {0.1f, 0.1f, 0.1f, 1},   {0.55f, 0.48f, 0.35f, 1},
                                                     {0.35f, 0.3f, 0.25f, 1}, {0.6f, 0.6f, 0.6f, 1}};
    static const std::vector<Color> enemyShirts{
        {0.1f, 0.1f, 0.11f, 1}, {0.45f, 0.05f, 0.05f, 1}, {0.2f, 0.2f, 0.22f, 1}, {0.3f, 0.05f, 0.08f, 1}};
    static const std::vector<Color> enemyTrousers{
        {0.08f, 0.08f, 0.09f, 1}, {0.15f, 0.15f, 0.17f, 1}, {0.2f, 0.1f, 0.08f, 1}};
    look.skin = Pick(random, skins);
    look.hair = Pick(random, hairs);
    const bool enemy = role == Role::Enemy;
    look.shirt = Pick(random, enemy ? enemyShirts : civilianShirts);
    look.trousers = Pick(random, enemy ? enemyTrousers : civilianTrousers);
    look.shoes = random.Range(0, 2) == 0 ? Color(0.85f, 0.85f, 0.85f, 1) : Color(0.12f, 0.1f, 0.09f, 1);
    // For anyone but an enemy the accent is a second draw from the shirt palette, so it can match
    // the shirt.
    look.accent = enemy ? Color(0.75f, 0.08f, 0.08f, 1) : Pick(random, civilianShirts);
    // The number is cast straight to Hair, so the order of that enum matters. A civilian's upper
    // bound of 2 stops at Bald and leaves out Cap, which is 3.
    look.hairStyle = static_cast<Hair>(random.Range(0, enemy ? 3 : 2));
    // A further draw, made for enemies only, makes caps more common among them, replacing the
    // style drawn above.
    if (enemy && random.Range(0, 1) == 0) look.hairStyle = Hair::Cap;
    // Enemies have long sleeves without using up a draw, because the || stops early.
    look.longSleeves = enemy || random.Range(0, 2) == 0;
    return look;
}

HumanoidParts HumanoidModel::Build(engine::GameObject& parent, const HumanoidLook& lookIn) {
    HumanoidLook look = lookIn;
    // Works on a copy, so the caller's look is untouched. The limits keep a hand-made look from
    // collapsing or blowing up the body, since the height multiplies every bone offset: a height
    // of 0 is built as 0.5 m.
    look.height = std::clamp(look.height, 0.5f, 3.0f);
    look.build = std::clamp(look.build, 0.6f, 1.6f);
    const float h = look.height;
    const float b = look.build;

    HumanoidParts parts;
    engine::GameObject* root = ModelKit::Node(parent.transform(), "Model", Vector3::zero());
    auto* s = root->AddComponent<engine::Skeleton>();
    s->clips = engine::PoseClipLibrary::Load("Humanoid");
    parts.root = root;
    parts.skeleton = s;

    const Look skin{look.skin};
    const Look shirt{look.shirt};
    const Look trousers{look.trousers};
    const Look shoes{look.shoes};
    const Look hair{look.hair};
    const Look dark{Color(0.05f, 0.05f, 0.06f, 1.0f)};

    // The bones, from the hips up and out.
    const float upperLeg = 0.245f * h, lowerLeg = 0.245f * h;
    const float upperArm = 0.165f * h, lowerArm = 0.15f * h;
    // Each offset is relative to the parent bone, and -1 marks the root. The spine offsets add up
    // to put the head joint at 0.89 h, or about 1.6 m for a height of 1.8.
    const int hips = s->AddBone("Hips", HumanBodyBones::Hips, -1, {0, 0.53f * h, 0});
    const int spine = s->AddBone("Spine", HumanBodyBones::Spine, hips, {0, 0.08f * h, 0});
    const int chest = s->AddBone("Chest", HumanBodyBones::Chest, spine, {0, 0.11f * h, 0});
    const int neck = s->AddBone("Neck", HumanBodyBones::Neck, chest, {0, 0.13f * h, 0});
    const int head = s->AddBone("Head", HumanBodyBones::Head, neck, {0, 0.04f * h, 0});
    // Index 0 is the left side and 1 the right in all of these arrays, matching `kinds` and
    // `sides`.
    int arm[2], fore[2], hand[2], thigh[2], shin[2], foot[2];
    const HumanBodyBones kinds[2][6] = {
        {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand,
         HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
        {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand,
         HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot}};
    const char* sides[2] = {"Left", "Right"};
    // A parent must be added before its children, because its index is passed to their AddBone
    // calls. Left lies at negative x. The legs drop 0.02 h and then twice 0.245 h from hips at
    // 0.53 h, leaving the ankles 0.02 h above the origin.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        const std::string side = sides[i];
        arm[i] = s->AddBone(side + "UpperArm", kinds[i][0], chest, {x * 0.115f * h * b, 0.1f * h, 0});
        fore[i] = s->AddBone(side + "LowerArm", kinds[i][1], arm[i], {0, -upperArm, 0});
        hand[i] = s->AddBone(side + "Hand", kinds[i][2], fore[i], {0, -lowerArm, 0});
        thigh[i] = s->AddBone(side + "UpperLeg", kinds[i][3], hips, {x * 0.058f * h * b, -0.02f * h, 0});
        shin[i] = s->AddBone(side + "LowerLeg", kinds[i][4], thigh[i], {0, -upperLeg, 0});
        foot[i] = s->AddBone(side + "Foot", kinds[i][5], shin[i], {0, -lowerLeg, 0});
    }
    auto bone = [&](int index) -> engine::Transform& { return *s->bone(index).transform.get(); };

    // The body.
    ModelKit::Part(bone(hips), "Pelvis", PrimitiveType::Cube, {0, 0.005f * h, 0},
                   {0.19f * h * b, 0.09f * h, 0.11f * h}, trousers);
    // Slightly wider and deeper than the pelvis (0.195 against 0.19, 0.113 against 0.11), so the
    // belt stands out instead of sharing its faces.
    ModelKit::Part(bone(hips), "Belt", PrimitiveType::Cube, {0, 0.05f * h, 0},
                   {0.195f * h * b, 0.018f * h, 0.113f * h}, Look{ModelKit::Shade(look.accent, 0.5f)});
    ModelKit::Part(bone(spine), "Belly", PrimitiveType::Cube, {0, 0.055f * h, 0},
                   {0.175f * h * b, 0.11f * h, 0.1f * h}, shirt);
    ModelKit::Part(bone(chest), "Chest", PrimitiveType::Cube, {0, 0.065f * h, 0.002f * h},
                   {0.215f * h * b, 0.13f * h, 0.115f * h}, shirt);
    // Spheres over the tops of the arms hide the gap between the chest block and the sleeves. They
    // hang on the chest, so they stay put when an arm swings.
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -1.0f : 1.0f;
        ModelKit::Part(bone(chest), std::string(sides[i]) + "Shoulder", PrimitiveType::Sphere,
                       {x * 0.105f * h * b, 0.1f * h, 0}, {0.07f * h, 0.07f * h, 0.075f * h}, shirt);
    }
    ModelKit::Part(bone(neck), "NeckSkin", PrimitiveType::Cylinder, {0, 0.015f * h, 0.004f * h},
                   {0.05f * h, 0.025f * h, 0.05f * h}, skin);

    // The head: a face towards +Z with eyes, a nose and the hair of the style.
    engine::Transform& hd = bone(head);
    ModelKit::Part(hd, "Face", PrimitiveType::Sphere, {0, 0.065f * h, 0.004f * h},
                   {0.115f * h, 0.13f * h, 0.125f * h}, skin);
    for (float x : {-1.0f, 1.0f}) {
        // The eye centres lie just under the face's surface, so only the fronts of the dark
        // spheres show.
        ModelKit::Part(hd, x < 0 ? "LeftEye" : "RightEye", PrimitiveType::Sphere,
                       {x * 0.022f * h, 0.075f * h, 0.056f * h}, Vector3::one() * (0.016f * h), dark);
    }
    ModelKit::Part(hd, "Nose", PrimitiveType::Cube, {0, 0.06f * h, 0.064f * h},
                   {0.014f * h, 0.022f * h, 0.014f * h}, Look{ModelKit::Shade(look.skin, 0.92f)});
    // Hair is shifted up and back so that the face stays uncovered: short hair reaches forward to
    // 0.059 h and the face to 0.0665 h. A cap replaces the hair mesh and takes the accent colour,
    // and Bald adds nothing.
    switch (look.hairStyle) {
        case HumanoidLook::Hair::Short:
            ModelKit::Part(hd, "Hair", PrimitiveType::Sphere, {0, 0.085f * h, -0.006f * h},
                           {0.122f * h, 0.11f * h, 0.13f * h}, hair);
            break;
        case HumanoidLook::Hair::Long:
            ModelKit::Part(hd, "Hair", PrimitiveType::Sphere, {0, 0.08f * h, -0.01f * h},
                           {0.126f * h, 0.12f * h, 0.13f * h}, hair);
            ModelKit::Part(hd, "HairBack", PrimitiveType::Cube, {0, 0.035f * h, -0.045f * h},
                           {0.11f * h, 0.1f * h, 0.04f * h}, hair);
            break;
        case HumanoidLook::Hair::Cap:
            ModelKit::Part(hd, "Cap", PrimitiveType::Sphere, {0, 0.1f * h, -0.003f * h},
                           {0.125f * h, 0.085f * h, 0.13f * h}, Look{look.accent});
            ModelKit::Part(hd, "Peak", PrimitiveType::Cube, {0, 0.11f * h, 0.07f * h},
                           {0.1f * h, 0.008f * h, 0.06f * h}, Look{look.accent});
            break;
        case HumanoidLook::Hair::Bald:
            break;
    }

    // Arms (sleeves, then skin) and legs.
    for (int i = 0; i < 2; ++i) {
        const std::string side = sides[i];
        // Each limb runs from its bone's origin to the offset where the next bone was placed, so
        // the lengths here must be the ones used for the skeleton or gaps open at the joints.
        ModelKit::Limb(bone(arm[i]), side + "Sleeve", {0, 0, 0}, {0, -upperArm, 0}, 0.058f * h, shirt);
        ModelKit::Limb(bone(fore[i]), side + "Forearm", {0, 0, 0}, {0, -lowerArm, 0}, 0.05f * h,
                       look.longSleeves ? shirt : skin);
        ModelKit::Part(bone(hand[i]), side + "Fist", PrimitiveType::Sphere, {0, -0.035f * h, 0.004f * h},
                       {0.045f * h, 0.06f * h, 0.05f * h}, skin);
        // The square root lets thighs thicken more slowly than the hips widen: a build of 1.21
        // gives thighs 1.1 times as thick.
        ModelKit::Limb(bone(thigh[i]), side + "Thigh", {0, 0, 0}, {0, -upperLeg, 0},
                       0.085f * h * std::sqrt(b), trousers);
        ModelKit::Limb(bone(shin[i]), side + "Shin", {0, 0, 0}, {0, -lowerLeg, 0}, 0.068f * h, trousers);
        ModelKit::Part(bone(foot[i]), side + "Shoe", PrimitiveType::Cube, {0, -0.01f * h, 0.028f * h},
                       {0.055f * h, 0.035f * h, 0.14f * h}, shoes);
    }

    // These are plain pointers to the bones' transforms and do not keep the model alive.
    parts.head = &hd;
    parts.leftHand = &bone(hand[0]);
    parts.rightHand = &bone(hand[1]);
    parts.leftFoot = &bone(foot[0]);
    parts.rightFoot = &bone(foot[1]);
    // The grip: in the fist, its +Z out of the fist across the forearm, tilted a little along it.
    parts.grip =
        &ModelKit::Node(bone(hand[1]), "Grip", {0, -0.04f * h, 0.01f * h}, Quaternion::Euler(20, 0, 0))
             ->transform();
    return parts;
}

}  // namespace MetroSandbox
