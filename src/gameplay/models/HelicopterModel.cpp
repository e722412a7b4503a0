/*
 * Assembles a helicopter from primitive meshes under a "Model" node and hands back the pieces
 * other code needs: the root, the seat and the two rotor spinners. Fixed parts hang directly on
 * the root, while each rotor has its own pivot node, so a Spinner on that node turns its blades
 * together. Both spinners receive the same `poweredBy` vehicle. Positions are in metres from the
 * ground under the cabin.
 */
#include "gameplay/models/HelicopterModel.h"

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

HelicopterParts HelicopterModel::Build(engine::GameObject& parent, const Color& paintColor,
                                       RiddenVehicle* poweredBy) {
    HelicopterParts parts;
    engine::GameObject* root = ModelKit::Node(parent.transform(), "Model", Vector3::zero());
    parts.root = root;
    engine::Transform& t = root->transform();
    const Look paint{paintColor};
    const Look dark{Color(0.12f, 0.12f, 0.13f, 1)};
    const Look metal{Color(0.55f, 0.56f, 0.58f, 1)};
    const Look glass{Color(0.2f, 0.3f, 0.38f, 0.5f), SurfaceKind::Glass};

    ModelKit::Part(t, "Cabin", PrimitiveType::Sphere, {0, 1.35f, 0}, {1.9f, 1.7f, 3.2f}, paint);
    // The glass sphere reaches z = 1.7 and the cabin only 1.6, so the canopy shows in front of the
    // paint.
    ModelKit::Part(t, "Canopy", PrimitiveType::Sphere, {0, 1.5f, 0.85f}, {1.7f, 1.35f, 1.7f}, glass);
    ModelKit::Part(t, "Engine", PrimitiveType::Cube, {0, 2.25f, -0.4f}, {1.0f, 0.45f, 1.4f}, paint);
    ModelKit::Limb(t, "TailBoom", {0, 1.6f, -1.2f}, {0, 1.9f, -5.2f}, 0.42f, paint);
    ModelKit::Part(t, "Fin", PrimitiveType::Cube, {0, 2.35f, -5.1f}, {0.08f, 1.0f, 0.7f}, paint,
                   Quaternion::Euler(-20, 0, 0));
    ModelKit::Part(t, "Stabiliser", PrimitiveType::Cube, {0, 1.9f, -4.6f}, {1.3f, 0.06f, 0.4f}, paint);
    // x mirrors the left and right sides. Struts run from 0.9 out at the skid to 0.6 out at the
    // cabin, which splays the legs.
    for (float x : {-1.0f, 1.0f}) {
        ModelKit::Limb(t, "Skid", {x * 0.9f, 0.06f, -1.3f}, {x * 0.9f, 0.06f, 1.4f}, 0.08f, metal);
        for (float z : {-0.7f, 0.8f})
            ModelKit::Limb(t, "Strut", {x * 0.9f, 0.06f, z}, {x * 0.6f, 0.75f, z}, 0.06f, metal);
    }
    parts.seat = &ModelKit::Node(t, "Seat", {0, 1.0f, 0.4f})->transform();

    // The main rotor: a hub on the mast with four blades; spins about its Y.
    ModelKit::Part(t, "Mast", PrimitiveType::Cylinder, {0, 2.65f, -0.3f}, {0.14f, 0.2f, 0.14f}, dark);
    engine::GameObject* rotor = ModelKit::Node(t, "MainRotor", {0, 2.88f, -0.3f});
    ModelKit::Part(rotor->transform(), "Hub", PrimitiveType::Cylinder, Vector3::zero(), {0.3f, 0.06f, 0.3f},
                   dark);
    // Each blade's offset is turned by the same angle as the blade itself, so it points outwards
    // from the hub. The blade is 5 m long and centred 2.6 m out, so it spans 0.1 to 5.1 m and its
    // root is hidden in the hub of 0.15 m radius.
    for (int b = 0; b < 4; ++b)
        ModelKit::Part(rotor->transform(), "Blade", PrimitiveType::Cube,
                       Quaternion::Euler(0, 90.0f * static_cast<float>(b), 0) * Vector3(0, 0, 2.6f),
                       {0.3f, 0.04f, 5.0f}, dark, Quaternion::Euler(0, 90.0f * static_cast<float>(b), 0));
    auto* mainSpin = rotor->AddComponent<Spinner>();
    mainSpin->axis = Vector3::up();
    mainSpin->runningSpeed = 1440.0f;
    mainSpin->poweredBy = poweredBy;
    parts.mainRotor = mainSpin;

    // The tail rotor on the boom's left, spinning about X.
    engine::GameObject* tailRotor = ModelKit::Node(t, "TailRotor", {-0.28f, 2.0f, -5.2f});
    // Two bars centred on the pivot and crossed at 90 degrees read as four blades.
    for (int b = 0; b < 2; ++b)
        ModelKit::Part(tailRotor->transform(), "Blade", PrimitiveType::Cube, Vector3::zero(),
                       {0.04f, 1.3f, 0.14f}, dark, Quaternion::Euler(90.0f * static_cast<float>(b), 0, 0));
    auto* tailSpin = tailRotor->AddComponent<Spinner>();
    tailSpin->axis = Vector3::right();
    tailSpin->runningSpeed = 2600.0f;
    tailSpin->acceleration = 1200.0f;
    tailSpin->poweredBy = poweredBy;
    parts.tailRotor = tailSpin;
    return parts;
}

}  // namespace MetroSandbox
