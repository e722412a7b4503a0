/*
 * Assembles a motorcycle from primitive shapes and returns the transforms that a rider and the
 * wheel animation attach to. Body parts hang from the "Model" node, while the fork, handlebar,
 * grips and front wheel hang from a steering node, so turning that one node carries them all. Both
 * wheels come from one local helper, which also enters them in a WheelVisuals component on the
 * root.
 */
#include "gameplay/models/BikeModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/models/ModelKit.h"
#include "gameplay/models/WheelVisuals.h"

namespace MetroSandbox {

using engine::Color;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::SurfaceKind;
using engine::Vector3;
using Look = ModelKit::Look;

BikeParts BikeModel::Build(engine::GameObject& parent, const Color& paintColor) {
    BikeParts parts;
    engine::GameObject* root = ModelKit::Node(parent.transform(), "Model", Vector3::zero());
    parts.root = root;
    engine::Transform& t = root->transform();
    // The wheel radius is also the axle height, which puts the tyres on the ground at y = 0. Body
    // heights are written as r plus an offset, so a new radius lifts the body with the wheels.
    const float r = 0.32f;
    const float wheelbase = 1.45f;
    const Look paint{paintColor};
    const Look black{Color(0.07f, 0.07f, 0.08f, 1)};
    const Look metal{Color(0.6f, 0.61f, 0.63f, 1)};
    const Look tyre{Color(0.05f, 0.05f, 0.05f, 1)};

    ModelKit::Limb(t, "Frame", {0, r + 0.05f, -wheelbase * 0.45f}, {0, r + 0.42f, wheelbase * 0.28f}, 0.07f,
                   black);
    ModelKit::Part(t, "Engine", PrimitiveType::Cube, {0, r + 0.08f, 0.05f}, {0.3f, 0.32f, 0.45f}, metal);
    ModelKit::Part(t, "Tank", PrimitiveType::Sphere, {0, r + 0.48f, 0.18f}, {0.36f, 0.24f, 0.55f}, paint);
    ModelKit::Part(t, "Seat", PrimitiveType::Cube, {0, r + 0.46f, -0.32f}, {0.3f, 0.09f, 0.55f}, black);
    ModelKit::Part(t, "TailCowl", PrimitiveType::Cube, {0, r + 0.42f, -0.65f}, {0.24f, 0.12f, 0.25f}, paint,
                   Quaternion::Euler(-12, 0, 0));
    ModelKit::Part(t, "TailLight", PrimitiveType::Cube, {0, r + 0.42f, -0.78f}, {0.12f, 0.05f, 0.03f},
                   Look{Color(0.9f, 0.05f, 0.05f, 1), SurfaceKind::Emissive});
    ModelKit::Limb(t, "Exhaust", {0.16f, r - 0.02f, 0.15f}, {0.18f, r + 0.1f, -0.7f}, 0.08f, metal);
    // Ends at the rear wheel's centre, the same point that is passed for "RearWheel" below; move
    // the two together.
    ModelKit::Limb(t, "SwingArm", {0, r + 0.05f, -0.05f}, {0, r, -wheelbase * 0.5f}, 0.06f, black);

    // The steering head: fork, handlebar, headlight; the front wheel hangs from it.
    engine::GameObject* steering = ModelKit::Node(t, "Steering", {0, r + 0.62f, wheelbase * 0.36f});
    parts.steering = &steering->transform();
    engine::Transform& s = steering->transform();
    // The axle relative to the steering node. Its -0.62 undoes the node's r + 0.62, giving height
    // r, and 0.36 + 0.14 of the wheelbase puts it half a wheelbase ahead: 0.522 + 0.203 = 0.725.
    // The rear wheel sits at -0.725, so the axles are 1.45 apart.
    const Vector3 axle(0, -0.62f, wheelbase * 0.14f);
    // The two fork legs run down to the axle's height and depth, so they follow the front wheel if
    // axle changes.
    for (float x : {-0.09f, 0.09f})
        ModelKit::Limb(s, "Fork", {x, 0.05f, 0}, {x, axle.y, axle.z}, 0.045f, metal);
    ModelKit::Limb(s, "Handlebar", {-0.36f, 0.12f, -0.06f}, {0.36f, 0.12f, -0.06f}, 0.035f, black);
    ModelKit::Part(s, "Headlight", PrimitiveType::Sphere, {0, 0.0f, 0.1f}, {0.16f, 0.16f, 0.1f},
                   Look{Color(1.0f, 0.97f, 0.85f, 1), SurfaceKind::Emissive});
    ModelKit::Part(s, "Fairing", PrimitiveType::Cube, {0, 0.05f, 0.04f}, {0.3f, 0.28f, 0.08f}, paint,
                   Quaternion::Euler(-20, 0, 0));
    // The grips share the handlebar's height and depth and lie just inside its ends, 0.33 against
    // 0.36. As children of the steering node they move with the bar, and so do hands placed on
    // them.
    parts.leftGrip = &ModelKit::Node(s, "LeftGrip", {-0.33f, 0.12f, -0.06f})->transform();
    parts.rightGrip = &ModelKit::Node(s, "RightGrip", {0.33f, 0.12f, -0.06f})->transform();

    // Added before the helper below, which appends to its list.
    auto* visuals = root->AddComponent<WheelVisuals>();
    parts.wheels = visuals;
    // Builds a wheel as two nested nodes: the outer one holds the place, the inner one carries the
    // visible parts, so rolling the inner node leaves the outer one's orientation alone. The last
    // two parameters return both transforms to the caller.
    auto wheel = [&](engine::Transform& on, const Vector3& at, const char* name, bool steers,
                     engine::Transform*& pivotOut, engine::Transform*& spinOut) {
        engine::GameObject* pivot = ModelKit::Node(on, name, at);
        engine::GameObject* spin = ModelKit::Node(pivot->transform(), "Spin", Vector3::zero());
        // Turns the cylinder's axis across the bike, to lie along the axle.
        const Quaternion acrossX = Quaternion::Euler(0, 0, 90);
        ModelKit::Part(spin->transform(), "Tyre", PrimitiveType::Cylinder, Vector3::zero(),
                       {2 * r, 0.07f, 2 * r}, tyre, acrossX);
        // A little thicker than the tyre, 0.075 against 0.07, so the metal disc shows on both
        // sides.
        ModelKit::Part(spin->transform(), "Rim", PrimitiveType::Cylinder, Vector3::zero(),
                       {1.4f * r, 0.075f, 1.4f * r}, metal, acrossX);
        // A plain disc looks the same at any angle; this bar across it makes the rolling visible.
        // At 1.35 r long it stays within the rim's 1.4 r.
        ModelKit::Part(spin->transform(), "Spoke", PrimitiveType::Cube, Vector3::zero(),
                       {0.16f, 1.35f * r, 0.05f}, black);
        pivotOut = &pivot->transform();
        spinOut = &spin->transform();
        WheelVisuals::Wheel w;
        w.pivot = pivotOut;
        w.spin = spinOut;
        // Must be the radius the tyre was built with, or the rolling would not match the ground
        // covered.
        w.radius = r;
        w.steers = steers;
        visuals->wheels.push_back(w);
    };
    // Hung from the steering node, so it turns with the fork and passes false for steers.
    wheel(s, axle, "FrontWheel", false, parts.frontWheel, parts.frontSpin);
    wheel(t, {0, r, -wheelbase * 0.5f}, "RearWheel", false, parts.rearWheel, parts.rearSpin);
    // An empty node for the rider, unlike the visible "Seat" cube. At r + 0.5 it lies about at the
    // cushion's top, which is r + 0.46 plus half of 0.09.
    parts.seat = &ModelKit::Node(t, "SeatPoint", {0, r + 0.5f, -0.3f})->transform();
    // The pegs hang from the body, not the steering node, so the feet stay put when the bar turns.
    parts.leftPeg = &ModelKit::Node(t, "LeftPeg", {-0.2f, r + 0.02f, -0.2f})->transform();
    parts.rightPeg = &ModelKit::Node(t, "RightPeg", {0.2f, r + 0.02f, -0.2f})->transform();
    return parts;
}

}  // namespace MetroSandbox
