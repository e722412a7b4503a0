/*
 * Turns a CarLook into a tree of primitive parts and wires up its wheels. Varied can draw such a
 * look from a seed, or a caller can fill one in by hand. Build clamps the sizes and derives the
 * other measurements from length, width and wheel radius, so body, cabin and wheels stay in
 * proportion. It also registers the four wheels in a WheelVisuals on the model's root.
 * AttachColliders works on that same list, so it comes after Build and depends on its wheel order.
 */
#include "gameplay/models/CarModel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/RandomSource.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/models/ModelKit.h"
#include "gameplay/models/WheelVisuals.h"

namespace MetroSandbox {

using engine::Color;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::SurfaceKind;
using engine::Vector3;
using Look = ModelKit::Look;

// The same seed gives the same car, because the draws are made in a fixed order: style, paint,
// length, width. Adding or moving a draw changes the cars that existing seeds produce. Police is
// not among the styles drawn, and wheelRadius keeps its default.
CarLook CarLook::Varied(std::uint32_t seed) {
    engine::RandomSource random;
    // Unsigned multiplication wraps around harmlessly and spreads neighbouring seeds far apart:
    // seed 0 becomes 7, seed 1 becomes 2246822526.
    random.InitState(seed * 2246822519u + 7u);
    static const std::vector<Color> paints{
        {0.75f, 0.1f, 0.1f, 1},  {0.92f, 0.92f, 0.9f, 1}, {0.08f, 0.08f, 0.09f, 1}, {0.55f, 0.57f, 0.6f, 1},
        {0.12f, 0.25f, 0.6f, 1}, {0.1f, 0.4f, 0.25f, 1},  {0.85f, 0.55f, 0.1f, 1},  {0.35f, 0.12f, 0.4f, 1},
        {0.3f, 0.55f, 0.75f, 1}, {0.6f, 0.5f, 0.38f, 1}};
    CarLook look;
    // With both ends counted there are 20 outcomes: 0 to 8 give a saloon (9 in 20), 9 to 14 a
    // hatchback (6), 15 to 17 a van (3), and 18 or 19 a taxi (2).
    const int roll = random.Range(0, 19);
    look.style = roll < 9    ? Style::Saloon
                 : roll < 15 ? Style::Hatchback
                 : roll < 18 ? Style::Van
                             : Style::Taxi;
    // The paint is drawn for taxis too and then replaced, so each style uses up the same number of
    // draws.
    look.paint = paints[static_cast<std::size_t>(random.Range(0, static_cast<int>(paints.size()) - 1))];
    if (look.style == Style::Taxi) look.paint = Color(0.95f, 0.78f, 0.1f, 1);
    look.length = look.style == Style::Hatchback ? random.Range(3.7f, 4.0f)
                  : look.style == Style::Van     ? random.Range(4.6f, 5.0f)
                                                 : random.Range(4.2f, 4.7f);
    look.width = random.Range(1.72f, 1.9f);
    return look;
}

// Works upwards from the ground: the wheel radius sets the floor, the hull stands on the floor,
// the cabin on the hull and the roof on the cabin. A change to one height therefore moves
// everything above it.
CarParts CarModel::Build(engine::GameObject& parent, const CarLook& look) {
    using Style = CarLook::Style;
    // The clamps keep zero, negative or huge sizes from giving an inside-out or absurd model. The
    // rest of the method must use L, W and r, not the raw fields.
    const float L = std::clamp(look.length, 2.5f, 8.0f);
    const float W = std::clamp(look.width, 1.2f, 3.0f);
    const float r = std::clamp(look.wheelRadius, 0.2f, 0.6f);
    const bool van = look.style == Style::Van;
    const bool hatch = look.style == Style::Hatchback;

    CarParts parts;
    engine::GameObject* root = ModelKit::Node(parent.transform(), "Model", Vector3::zero());
    parts.root = root;
    engine::Transform& t = root->transform();

    Color paintColor = look.paint;
    // Police ignores the given paint, but a taxi keeps it: the yellow comes from Varied, so a taxi
    // look filled in by hand must bring its own.
    if (look.style == Style::Police) paintColor = Color(0.95f, 0.95f, 0.95f, 1);
    const Look paint{paintColor};
    const Look trim{Color(0.1f, 0.1f, 0.11f, 1)};
    const Look chrome{Color(0.75f, 0.76f, 0.78f, 1)};
    const Look glass{Color(0.25f, 0.33f, 0.4f, 0.55f), SurfaceKind::Glass};
    const Look head{Color(1.0f, 0.97f, 0.85f, 1), SurfaceKind::Emissive};
    const Look tail{Color(0.85f, 0.05f, 0.05f, 1), SurfaceKind::Emissive};

    // Body: a lower hull from bumper to bumper, the cabin above its middle.
    const float floorY = r * 0.7f;
    const float hullH = van ? 0.75f : 0.55f;
    // Parts are placed by their centre, hence the half height. With r = 0.34 the floor is at
    // 0.238, so a saloon's hull runs from there to 0.788 with its centre at 0.513.
    const float hullY = floorY + hullH * 0.5f;
    ModelKit::Part(t, "Hull", PrimitiveType::Cube, {0, hullY, 0}, {W, hullH, L * 0.97f}, paint);
    ModelKit::Part(t, "Bonnet", PrimitiveType::Cube, {0, floorY + hullH + 0.02f, L * 0.3f},
                   {W * 0.96f, 0.06f, L * (van ? 0.18f : 0.32f)}, paint, Quaternion::Euler(-3, 0, 0));
    // A saloon 4.3 long gets a cabin of about 2.02 centred at z = -0.26, which leaves more room
    // for the bonnet than for the boot.
    const float cabinLength = van ? L * 0.7f : hatch ? L * 0.55f : L * 0.47f;
    const float cabinZ = van ? -L * 0.1f : hatch ? -L * 0.12f : -L * 0.06f;
    const float cabinH = van ? 0.85f : 0.5f;
    const float cabinY = floorY + hullH + cabinH * 0.5f;
    ModelKit::Part(t, "Cabin", PrimitiveType::Cube, {0, cabinY, cabinZ}, {W * 0.86f, cabinH, cabinLength},
                   glass);
    // The roof is 0.06 thick, so raising its centre by 0.03 rests its underside exactly on top of
    // the cabin.
    ModelKit::Part(t, "Roof", PrimitiveType::Cube, {0, cabinY + cabinH * 0.5f + 0.03f, cabinZ},
                   {W * 0.88f, 0.06f, cabinLength * 0.96f}, paint);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-1.0f, 1.0f})
            ModelKit::Part(t, "Pillar", PrimitiveType::Cube,
                           {x * W * 0.42f, cabinY, cabinZ + z * cabinLength * 0.47f}, {0.07f, cabinH, 0.08f},
                           paint);
    ModelKit::Part(t, "Bumper_Front", PrimitiveType::Cube, {0, floorY + 0.12f, L * 0.49f},
                   {W * 1.01f, 0.2f, 0.12f}, trim);
    ModelKit::Part(t, "Bumper_Rear", PrimitiveType::Cube, {0, floorY + 0.12f, -L * 0.49f},
                   {W * 1.01f, 0.2f, 0.12f}, trim);
    // The hull ends at 0.485 L, so the grille and the lights, centred slightly beyond that, stand
    // out of its face instead of being buried in it.
    ModelKit::Part(t, "Grille", PrimitiveType::Cube, {0, floorY + hullH * 0.55f, L * 0.487f},
                   {W * 0.45f, 0.16f, 0.04f}, trim);
    for (float x : {-1.0f, 1.0f}) {
        ModelKit::Part(t, "Headlight", PrimitiveType::Cube,
                       {x * W * 0.36f, floorY + hullH * 0.6f, L * 0.488f}, {W * 0.18f, 0.1f, 0.04f}, head);
        ModelKit::Part(t, "TailLight", PrimitiveType::Cube,
                       {x * W * 0.38f, floorY + hullH * 0.65f, -L * 0.488f}, {W * 0.16f, 0.1f, 0.04f}, tail);
        ModelKit::Part(t, "Mirror", PrimitiveType::Cube,
                       {x * W * 0.53f, floorY + hullH + 0.12f, cabinZ + cabinLength * 0.42f},
                       {0.1f, 0.08f, 0.06f}, paint);
        ModelKit::Part(t, "Handle", PrimitiveType::Cube,
                       {x * W * 0.505f, floorY + hullH * 0.78f, cabinZ + 0.1f}, {0.02f, 0.03f, 0.16f},
                       chrome);
    }
    // Style extras.
    if (look.style == Style::Taxi) {
        // The sign is 0.16 tall and centred 0.14 above the cabin, so its base meets the roof's top
        // face at 0.06.
        ModelKit::Part(t, "TaxiSign", PrimitiveType::Cube, {0, cabinY + cabinH * 0.5f + 0.14f, cabinZ},
                       {0.5f, 0.16f, 0.2f}, Look{Color(1.0f, 0.95f, 0.6f, 1), SurfaceKind::Emissive});
    } else if (look.style == Style::Police) {
        // One box through the whole hull makes the stripe on both sides. It is only 0.5% wider
        // than the body, about 4.5 mm a side at a width of 1.8.
        ModelKit::Part(t, "Stripe", PrimitiveType::Cube, {0, floorY + hullH * 0.6f, 0},
                       {W * 1.005f, 0.16f, L * 0.6f}, Look{Color(0.1f, 0.2f, 0.6f, 1)});
        ModelKit::Part(t, "LightBar_Red", PrimitiveType::Cube, {-0.2f, cabinY + cabinH * 0.5f + 0.1f, cabinZ},
                       {0.38f, 0.1f, 0.2f}, Look{Color(0.95f, 0.1f, 0.1f, 1), SurfaceKind::Emissive});
        ModelKit::Part(t, "LightBar_Blue", PrimitiveType::Cube, {0.2f, cabinY + cabinH * 0.5f + 0.1f, cabinZ},
                       {0.38f, 0.1f, 0.2f}, Look{Color(0.1f, 0.3f, 1.0f, 1), SurfaceKind::Emissive});
    }
    // Inside: seats and a steering wheel show through the glass.
    const Look seat{Color(0.15f, 0.14f, 0.14f, 1)};
    for (float x : {-1.0f, 1.0f})
        ModelKit::Part(t, "Seat", PrimitiveType::Cube,
                       {x * W * 0.22f, floorY + hullH + 0.15f, cabinZ + 0.05f}, {W * 0.3f, 0.5f, 0.15f},
                       seat);
    parts.driverSeat =
        &ModelKit::Node(t, "DriverSeat", {-W * 0.22f, floorY + hullH * 0.75f, cabinZ + 0.4f})->transform();
    // The tilt belongs to this node, which is the one handed back as steeringWheel. Code that
    // turns the wheel must build on the tilt, since setting a fresh rotation would lose it.
    engine::GameObject* wheelColumn =
        ModelKit::Node(t, "SteeringColumn", {-W * 0.22f, floorY + hullH + 0.2f, cabinZ + cabinLength * 0.32f},
                       Quaternion::Euler(-60, 0, 0));
    parts.steeringWheel = &wheelColumn->transform();
    ModelKit::Part(*parts.steeringWheel, "SteeringWheel", PrimitiveType::Cylinder, Vector3::zero(),
                   {0.36f, 0.02f, 0.36f}, trim);

    // Wheels in their arches.
    auto* visuals = root->AddComponent<WheelVisuals>();
    parts.wheels = visuals;
    const float axle = L * 0.33f;
    // The tyres stand a little proud of the body's sides, so that they show whole from the side.
    const float track = W * 0.5f - 0.06f;
    const char* names[4] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
    // The index encodes the place: even is left and odd is right, below 2 is front. That gives
    // front left, front right, rear left, rear right, matching the names above and the collider
    // order in AttachColliders.
    for (int i = 0; i < 4; ++i) {
        const float x = (i % 2 == 0) ? -track : track;
        const float z = i < 2 ? axle : -axle;
        const float side = x < 0 ? -1.0f : 1.0f;
        // The arch is a thin plate that starts 0.001 inside the body's side and ends 0.009 outside
        // it, so it stays visible over the paint.
        ModelKit::Part(t, "Arch", PrimitiveType::Cube, {side * (W * 0.5f + 0.004f), r * 1.05f, z},
                       {0.01f, r * 2.0f, r * 2.4f}, trim);
        // The pivot sits one radius above the ground so that the tyre just touches it. Steering
        // and rolling get separate nodes, which keeps the rolling angle from tilting the steering
        // axis.
        engine::GameObject* pivot = ModelKit::Node(t, names[i], {x, r, z});
        engine::GameObject* spin = ModelKit::Node(pivot->transform(), "Spin", Vector3::zero());
        // A cylinder's axis runs along Y; a quarter turn about Z lays it along X, the axle's
        // direction.
        const Quaternion acrossX = Quaternion::Euler(0, 0, 90);
        ModelKit::Part(spin->transform(), "Tyre", PrimitiveType::Cylinder, Vector3::zero(),
                       {2 * r, 0.11f, 2 * r}, Look{Color(0.06f, 0.06f, 0.06f, 1)}, acrossX);
        const float out = x < 0 ? -1.0f : 1.0f;
        ModelKit::Part(spin->transform(), "Rim", PrimitiveType::Cylinder, {out * 0.02f, 0, 0},
                       {1.3f * r, 0.1f, 1.3f * r}, chrome, acrossX);
        // Needs no quarter turn, because the box is already thin along X.
        ModelKit::Part(spin->transform(), "Spoke", PrimitiveType::Cube, {out * 0.125f, 0, 0},
                       {0.02f, 1.25f * r, 0.12f}, Look{Color(0.3f, 0.3f, 0.32f, 1)});
        parts.wheelPivots[static_cast<std::size_t>(i)] = &pivot->transform();
        parts.wheelSpins[static_cast<std::size_t>(i)] = &spin->transform();
        WheelVisuals::Wheel wheel;
        wheel.pivot = &pivot->transform();
        wheel.spin = &spin->transform();
        wheel.radius = r;
        wheel.steers = i < 2;
        // The list is filled in loop order, and AttachColliders later pairs its entries by index.
        visuals->wheels.push_back(wheel);
    }
    return parts;
}

// Does nothing for parts without wheels, such as a default CarParts. Otherwise it pairs by index
// and stops at the shorter list. A null entry in the array is stored like any other, and a second
// call replaces the first pairing.
void CarModel::AttachColliders(const CarParts& parts,
                               const std::array<engine::WheelCollider*, 4>& colliders) {
    if (parts.wheels == nullptr) return;
    for (std::size_t i = 0; i < parts.wheels->wheels.size() && i < colliders.size(); ++i)
        parts.wheels->wheels[i].collider = colliders[i];
}

}  // namespace MetroSandbox
