/*
 * Assembles pickups in two layers: Volume makes the tagged trigger box at the feet, then the
 * public builder adds the gameplay component and hangs primitive shapes on a raised "Model" node.
 * needsVideo changes both the component's flag and the look, so the player can tell such an item
 * apart. The root is returned for the scene to adjust, and ownership stays with the scene that
 * created it.
 */
#include "gameplay/combat/PickupBuilder.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "gameplay/combat/AmmoScript.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/MedkitScript.h"
#include "gameplay/combat/WeaponScript.h"
#include "gameplay/models/ModelKit.h"
#include "gameplay/models/WeaponModels.h"
#include "gameplay/player/MeatScript.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::Vector3;
using Look = ModelKit::Look;

namespace {

// Full width, height and depth of the trigger in metres, not half extents.
const Vector3 kReach(0.8f, 1.0f, 0.8f);

// Creates the common root of the pickups. The feet position is set after parenting and in world
// space, so a parent that is moved or turned does not shift the pickup.
GameObject* Volume(engine::Scene& scene, GameObject* parent, std::string name, const std::string& tag,
                   const Vector3& feet) {
    GameObject* volume = scene.CreateGameObject(std::move(name));
    if (parent) volume->transform().SetParent(&parent->transform(), false);
    volume->transform().SetPosition(feet);
    volume->tag = tag;
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(kReach);
    // The box is centred half its height up: 1.0 * 0.5 = 0.5, so it spans from 0 at the feet to 1
    // m.
    box->SetCenter({0.0f, kReach.y * 0.5f, 0.0f});
    return volume;
}

// The drawn model's pivot, floating a little above the ground.
engine::Transform& Display(GameObject& volume, float height = 0.45f) {
    return ModelKit::Node(volume.transform(), "Model", {0.0f, height, 0.0f})->transform();
}

}  // namespace

GameObject* PickupBuilder::Cash(engine::Scene& scene, GameObject* parent, std::string name,
                                const Vector3& feet, int amount, bool needsVideo) {
    GameObject* volume = Volume(scene, parent, std::move(name), "Cash", feet);
    auto* cash = volume->AddComponent<CashScript>();
    // Cash that costs a video starts as not gainable, and the gold colour chosen below marks the
    // same condition.
    cash->isGainable = !needsVideo;
    // An amount of 0 or less leaves the component's own default in place.
    if (amount > 0) cash->CashAmount = amount;
    engine::Transform& model = Display(*volume);
    const Look notes{needsVideo ? Color(0.95f, 0.78f, 0.2f) : Color(0.3f, 0.8f, 0.35f),
                     engine::SurfaceKind::Emissive};
    const Look band{Color(0.9f, 0.9f, 0.85f)};
    // Three bundles at heights 0, 0.05 and 0.10, each 0.045 thick, leave 5 mm gaps; turning them
    // by 0, 12 and 24 degrees makes the stack look loosely piled.
    for (int k = 0; k < 3; ++k)
        ModelKit::Part(model, "Notes", PrimitiveType::Cube, {0.0f, 0.05f * static_cast<float>(k), 0.0f},
                       {0.42f, 0.045f, 0.22f}, notes,
                       Quaternion::Euler(0.0f, 12.0f * static_cast<float>(k), 0.0f));
    // The band is centred on the middle bundle and reaches from -0.03 to 0.13, just past the
    // stack's -0.0225 to 0.1225, so it shows above and below it.
    ModelKit::Part(model, "Band", PrimitiveType::Cube, {0.0f, 0.05f, 0.0f}, {0.08f, 0.16f, 0.23f}, band);
    return volume;
}

GameObject* PickupBuilder::Medkit(engine::Scene& scene, GameObject* parent, std::string name,
                                  const Vector3& feet) {
    GameObject* volume = Volume(scene, parent, std::move(name), "Medkit", feet);
    volume->AddComponent<MedkitScript>();
    engine::Transform& model = Display(*volume);
    ModelKit::Part(model, "Box", PrimitiveType::Cube, Vector3::zero(), {0.42f, 0.3f, 0.3f},
                   Look{Color(0.93f, 0.93f, 0.93f)});
    const Look red{Color(0.9f, 0.1f, 0.1f), engine::SurfaceKind::Emissive};
    // The box front lies at z = -0.15. A bar 0.01 thick centred at -0.151 reaches -0.156, so it
    // stands 6 mm proud and does not flicker against the white face.
    ModelKit::Part(model, "CrossH", PrimitiveType::Cube, {0.0f, 0.0f, -0.151f}, {0.22f, 0.07f, 0.01f}, red);
    ModelKit::Part(model, "CrossV", PrimitiveType::Cube, {0.0f, 0.0f, -0.151f}, {0.07f, 0.22f, 0.01f}, red);
    return volume;
}

GameObject* PickupBuilder::Ammo(engine::Scene& scene, GameObject* parent, std::string name,
                                const Vector3& feet, WeaponType weapon, int amount) {
    GameObject* volume = Volume(scene, parent, std::move(name), "Ammo", feet);
    auto* ammo = volume->AddComponent<AmmoScript>();
    ammo->AmmoWeaponType = weapon;
    // As with cash, an amount of 0 or less keeps the component's default.
    if (amount > 0) ammo->AmmoAmont = amount;
    engine::Transform& model = Display(*volume, 0.35f);
    ModelKit::Part(model, "Box", PrimitiveType::Cube, Vector3::zero(), {0.45f, 0.25f, 0.28f},
                   Look{Color(0.33f, 0.36f, 0.16f)});
    // The box top is at 0.125 and the lid spans 0.12 to 0.16, so the two overlap by 5 mm with no
    // slit between them.
    ModelKit::Part(model, "Lid", PrimitiveType::Cube, {0.0f, 0.14f, 0.0f}, {0.47f, 0.04f, 0.3f},
                   Look{Color(0.25f, 0.27f, 0.12f)});
    const Look brass{Color(0.85f, 0.65f, 0.25f), engine::SurfaceKind::Emissive};
    // The rounds stand in a row centred on the box, at x = -0.12, -0.04, 0.04 and 0.12.
    for (int k = 0; k < 4; ++k)
        ModelKit::Part(model, "Round", PrimitiveType::Capsule,
                       {-0.12f + 0.08f * static_cast<float>(k), 0.22f, 0.0f}, {0.035f, 0.05f, 0.035f}, brass);
    return volume;
}

GameObject* PickupBuilder::Meat(engine::Scene& scene, GameObject* parent, std::string name,
                                const Vector3& feet, bool needsVideo) {
    GameObject* volume = Volume(scene, parent, std::move(name), "Meat", feet);
    volume->AddComponent<MeatScript>()->isGainable = !needsVideo;
    engine::Transform& model = Display(*volume);
    ModelKit::Part(model, "Flesh", PrimitiveType::Sphere, {0.05f, 0.0f, 0.0f}, {0.38f, 0.3f, 0.3f},
                   Look{Color(0.72f, 0.22f, 0.2f)}, Quaternion::Euler(0.0f, 0.0f, 15.0f));
    ModelKit::Part(model, "Bone", PrimitiveType::Cylinder, {-0.2f, 0.04f, 0.0f}, {0.06f, 0.14f, 0.06f},
                   Look{Color(0.95f, 0.92f, 0.85f)}, Quaternion::Euler(0.0f, 0.0f, 75.0f));
    ModelKit::Part(model, "Knuckle", PrimitiveType::Sphere, {-0.34f, 0.07f, 0.0f}, {0.1f, 0.1f, 0.1f},
                   Look{Color(0.95f, 0.92f, 0.85f)});
    // The ring hangs from the model pivot, which Display puts at 0.45, so -0.3 places it 0.15 m
    // above the feet.
    if (needsVideo)
        ModelKit::Part(model, "Ring", PrimitiveType::Cylinder, {0.0f, -0.3f, 0.0f}, {0.6f, 0.01f, 0.6f},
                       Look{Color(0.95f, 0.78f, 0.2f), engine::SurfaceKind::Emissive});
    return volume;
}

GameObject* PickupBuilder::Weapon(engine::Scene& scene, GameObject* parent, std::string name,
                                  const Vector3& feet, WeaponType weapon, bool levelItem, bool needsVideo) {
    // The root carries the neutral tag, unlike the other pickups, because WeaponScript handles the
    // taking through its own trigger.
    GameObject* volume = Volume(scene, parent, std::move(name), "Untagged", feet);
    auto* script = volume->AddComponent<WeaponScript>();
    script->weaponType = weapon;
    script->isLevelitem = levelItem;
    script->isAd = needsVideo;
    script->Name = std::string(WeaponTypeName(weapon));
    // This is the trigger box Volume has just added, so the script and the reach share one
    // collider.
    script->colliderGrab = volume->GetComponent<engine::BoxCollider>();
    // The weapon itself, three times its size, lying level.
    GameObject* holder = ModelKit::Node(volume->transform(), "Model", {0.0f, 0.55f, 0.0f},
                                        Quaternion::Euler(-70.0f, 0.0f, 0.0f));
    // The scale sits on the holder, so the weapon built beneath it grows without changing the
    // trigger box or the weapon builder's own measurements.
    holder->transform().SetLocalScale(Vector3::one() * 3.0f);
    // The model is switched on explicitly, whatever state its builder leaves it in. A builder that
    // yields no object leaves the holder empty, and the pickup is still returned.
    if (IsPistol(weapon)) {
        if (GameObject* model = WeaponModels::BuildPistol(holder->transform(), weapon).root)
            model->SetActive(true);
    } else if (weapon == WeaponType::BaseballBat) {
        if (GameObject* bat = WeaponModels::BuildBat(holder->transform())) bat->SetActive(true);
    }
    // The ring is attached to the root rather than the holder, so it lies flat near the ground and
    // escapes the 70 degree tilt and the threefold scale.
    if (needsVideo)
        ModelKit::Part(volume->transform(), "Ring", PrimitiveType::Cylinder, {0.0f, 0.05f, 0.0f},
                       {0.9f, 0.01f, 0.9f}, Look{Color(0.95f, 0.78f, 0.2f), engine::SurfaceKind::Emissive});
    return volume;
}

}  // namespace MetroSandbox
