/*
 * Assembles an airplane from primitive shapes under one "Model" node and returns pointers to the
 * pieces a caller needs later. Fixed parts hang straight from that node, in its local space, while
 * the propeller has a node of its own that a Spinner turns. The pointers refer to objects in the
 * scene tree, so they hold only as long as the model does.
 */
#include "gameplay/models/AirplaneModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/models/ModelKit.h"
#include "gameplay/models/Spinner.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace MetroSandbox {

using engine::Color;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::SurfaceKind;
using engine::Vector3;
using Look = ModelKit::Look;

AirplaneParts AirplaneModel::Build(engine::GameObject& parent, const Color& paintColor,
                                   RiddenVehicle* poweredBy) {
    AirplaneParts parts;
    // The node sits at the parent's origin, so the coordinates below are also relative to the
    // parent, with y = 0 as the ground.
    engine::GameObject* root = ModelKit::Node(parent.transform(), "Model", Vector3::zero());
    parts.root = root;
    engine::Transform& t = root->transform();
    const Look paint{paintColor};
    const Look white{Color(0.93f, 0.93f, 0.92f, 1)};
    const Look dark{Color(0.1f, 0.1f, 0.11f, 1)};
    const Look glass{Color(0.22f, 0.3f, 0.38f, 0.5f), SurfaceKind::Glass};

    ModelKit::Limb(t, "Fuselage", {0, 1.25f, 2.3f}, {0, 1.45f, -4.2f}, 1.15f, white);
    // Slightly wider than the fuselage, 1.17 against 1.15, so the paint shows at the sides instead
    // of sinking into the white.
    ModelKit::Part(t, "Stripe", PrimitiveType::Cube, {0, 1.3f, -0.8f}, {1.17f, 0.18f, 5.0f}, paint);
    ModelKit::Part(t, "Cockpit", PrimitiveType::Sphere, {0, 1.8f, 0.9f}, {1.05f, 0.75f, 1.9f}, glass);
    ModelKit::Part(t, "Wing", PrimitiveType::Cube, {0, 2.15f, 0.2f}, {10.5f, 0.12f, 1.5f}, white);
    // One pass per side, with x as the sign that mirrors the positions: the wing tips land at -5.1
    // and 5.1.
    for (float x : {-1.0f, 1.0f}) {
        // A touch thicker and deeper than the wing, 0.13 against 0.12 and 1.52 against 1.5, so its
        // faces cover the wing's instead of sharing their planes.
        ModelKit::Part(t, "WingTip", PrimitiveType::Cube, {x * 5.1f, 2.15f, 0.2f}, {0.4f, 0.13f, 1.52f},
                       paint);
        ModelKit::Limb(t, "Strut", {x * 0.5f, 0.95f, 0.3f}, {x * 2.6f, 2.1f, 0.3f}, 0.07f, dark);
        ModelKit::Limb(t, "Gear", {x * 0.5f, 0.9f, 0.8f}, {x * 0.9f, 0.3f, 0.8f}, 0.08f, dark);
        // The turn about Z lays the cylinder's axis across the airplane, as an axle. The centre
        // height of 0.28 is half the 0.56 diameter, so the wheel just touches the ground; change
        // both together.
        ModelKit::Part(t, "Wheel", PrimitiveType::Cylinder, {x * 0.95f, 0.28f, 0.8f}, {0.56f, 0.08f, 0.56f},
                       dark, Quaternion::Euler(0, 0, 90));
    }
    ModelKit::Part(t, "TailWheel", PrimitiveType::Cylinder, {0, 0.18f, -4.0f}, {0.3f, 0.05f, 0.3f}, dark,
                   Quaternion::Euler(0, 0, 90));
    ModelKit::Part(t, "Tailplane", PrimitiveType::Cube, {0, 1.55f, -4.0f}, {3.6f, 0.08f, 0.9f}, white);
    ModelKit::Part(t, "Fin", PrimitiveType::Cube, {0, 2.2f, -4.1f}, {0.1f, 1.3f, 1.0f}, paint,
                   Quaternion::Euler(-18, 0, 0));
    // Here the turn is about X, which points the cylinder's axis along the fuselage.
    ModelKit::Part(t, "Cowling", PrimitiveType::Cylinder, {0, 1.25f, 2.45f}, {1.0f, 0.25f, 1.0f}, paint,
                   Quaternion::Euler(90, 0, 0));
    parts.seat = &ModelKit::Node(t, "Seat", {0, 1.2f, 0.6f})->transform();

    // Hub and blades are children of this node and centred on it, so turning the node turns them
    // together about the nose.
    engine::GameObject* propeller = ModelKit::Node(t, "Propeller", {0, 1.25f, 2.78f});
    ModelKit::Part(propeller->transform(), "Spinner", PrimitiveType::Sphere, Vector3::zero(),
                   {0.35f, 0.35f, 0.45f}, dark);
    // Each bar passes through the hub and shows as two blades, so bars at 10 and 100 degrees make
    // a four-bladed cross. Half of 1.9 below the hub's 1.25 leaves 0.3 above the ground.
    for (int b = 0; b < 2; ++b)
        ModelKit::Part(propeller->transform(), "Blade", PrimitiveType::Cube, Vector3::zero(),
                       {0.14f, 1.9f, 0.05f}, dark,
                       Quaternion::Euler(0, 0, 90.0f * static_cast<float>(b) + 10.0f));
    // The axis is the node's forward, the line of the fuselage. poweredBy is handed on as given,
    // null included.
    auto* spin = propeller->AddComponent<Spinner>();
    spin->axis = Vector3::forward();
    spin->runningSpeed = 2200.0f;
    spin->acceleration = 900.0f;
    spin->poweredBy = poweredBy;
    parts.propeller = spin;
    return parts;
}

}  // namespace MetroSandbox
