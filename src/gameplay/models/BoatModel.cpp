/*
 * Assembles the boat in one pass from fixed measurements, with each piece under a single "Model"
 * node, so moving that node carries the whole boat. The hull, cabin and rails are placed and then
 * left alone, while the seat and the propeller's Spinner go back to the caller in BoatParts.
 * Turning the blades is left to that Spinner.
 */
#include "gameplay/models/BoatModel.h"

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

BoatParts BoatModel::Build(engine::GameObject& parent, const Color& paintColor, RiddenVehicle* poweredBy) {
    BoatParts parts;
    engine::GameObject* root = ModelKit::Node(parent.transform(), "Model", Vector3::zero());
    parts.root = root;
    engine::Transform& t = root->transform();
    const Look paint{paintColor};
    const Look white{Color(0.94f, 0.94f, 0.93f, 1)};
    const Look deck{Color(0.62f, 0.5f, 0.35f, 1)};
    const Look dark{Color(0.12f, 0.12f, 0.13f, 1)};
    const Look metal{Color(0.65f, 0.66f, 0.68f, 1)};
    const Look glass{Color(0.25f, 0.32f, 0.38f, 0.5f), SurfaceKind::Glass};

    ModelKit::Part(t, "Hull", PrimitiveType::Cube, {0, 0.15f, -0.3f}, {1.7f, 0.7f, 3.6f}, paint);
    // A square of 1.2 turned by 45 degrees has a half diagonal of about 0.85, which is half the
    // hull's width. Its side corners therefore meet the hull's sides, and its front corner reaches
    // z = 2.4.
    ModelKit::Part(t, "Bow", PrimitiveType::Cube, {0, 0.15f, 1.55f}, {1.2f, 0.7f, 1.2f}, paint,
                   Quaternion::Euler(0, 45, 0));
    // Larger than the hull by 0.01 on each side, so the white band shows and its faces don't
    // coincide with the painted ones.
    ModelKit::Part(t, "Boot", PrimitiveType::Cube, {0, 0.05f, -0.3f}, {1.72f, 0.2f, 3.62f}, white);
    ModelKit::Part(t, "Deck", PrimitiveType::Cube, {0, 0.51f, -0.3f}, {1.55f, 0.04f, 3.4f}, deck);
    ModelKit::Part(t, "Cabin", PrimitiveType::Cube, {0, 0.8f, 0.4f}, {1.3f, 0.55f, 1.1f}, white);
    ModelKit::Part(t, "Windscreen", PrimitiveType::Cube, {0, 1.2f, 0.9f}, {1.25f, 0.4f, 0.05f}, glass,
                   Quaternion::Euler(-25, 0, 0));
    for (float x : {-1.0f, 1.0f})
        ModelKit::Limb(t, "Rail", {x * 0.8f, 0.8f, -1.9f}, {x * 0.8f, 0.8f, 0.0f}, 0.04f, metal);
    ModelKit::Part(t, "Motor", PrimitiveType::Cube, {0, 0.55f, -2.25f}, {0.4f, 0.6f, 0.35f}, dark);
    ModelKit::Limb(t, "Leg", {0, 0.3f, -2.3f}, {0, -0.35f, -2.3f}, 0.1f, dark);
    parts.seat = &ModelKit::Node(t, "Seat", {0, 0.55f, -0.6f})->transform();
    engine::GameObject* propeller = ModelKit::Node(t, "Propeller", {0, -0.35f, -2.42f});
    // Each bar is centred on the hub, so the three at 0, 120 and 240 degrees show six tips.
    for (int b = 0; b < 3; ++b)
        ModelKit::Part(propeller->transform(), "Blade", PrimitiveType::Cube, Vector3::zero(),
                       {0.06f, 0.34f, 0.03f}, metal, Quaternion::Euler(0, 0, 120.0f * static_cast<float>(b)));
    auto* spin = propeller->AddComponent<Spinner>();
    spin->axis = Vector3::forward();
    spin->runningSpeed = 1800.0f;
    // May be null, as it is by default.
    spin->poweredBy = poweredBy;
    parts.propeller = spin;
    return parts;
}

}  // namespace MetroSandbox
