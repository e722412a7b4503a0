/*
 * Turns the city's records of vehicles, garages, keys, pickups, targets and characters into scene
 * objects with their gameplay components. Build runs one step per kind; a step fetches its group
 * under the root, makes the objects record by record and asks CityObjectives whether an item needs
 * an objective checker. The vehicle step also gives the river volumes their water behaviour, so
 * the static city must have made those before. Materials come from the caller's cache, so equal
 * looks share one.
 */
#include "content/city/CityPlacements.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "content/city/CityCarPrefab.h"
#include "content/city/CityData.h"
#include "content/city/CityMaterials.h"
#include "content/city/CityObjectives.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/AnimationCurve.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "gameplay/combat/AmmoScript.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/MedkitScript.h"
#include "gameplay/combat/PickupBuilder.h"
#include "gameplay/combat/PracticeTarget.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/models/BikeModel.h"
#include "gameplay/models/CarModel.h"
#include "gameplay/models/HitReaction.h"
#include "gameplay/models/HumanoidModel.h"
#include "gameplay/player/CharacterPad.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/MeatScript.h"
#include "gameplay/player/WeaponType.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/BikeController.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/CarController.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/DoorScript.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/KeyScript.h"
#include "gameplay/vehicles/RiddenVehicleBuilder.h"
#include "gameplay/vehicles/SimpleVehicleBuilder.h"
#include "gameplay/vehicles/WaterEffect.h"
#include "gameplay/vehicles/bike_physics/MotoDynBikePrefab.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::PrimitiveType;
using engine::Quaternion;
using engine::SurfaceKind;
using engine::Vector3;

const Color kAdColor{1.0f, 0.82f, 0.1f, 1.0f};

// Position and rotation are world values, even under a moved or turned parent. That is why the
// builders below pass the vehicle's or character's own position again for its child objects; an
// offset from the parent would land near the city's origin.
GameObject* Child(engine::Scene& scene, GameObject& parent, const std::string& name, const Vector3& position,
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetPositionAndRotation(position, rotation);
    return go;
}

// Takes the root's child of that name if there is one, so that the items of a kind are not split
// over two groups with the same name, where a lookup by name could miss some.
GameObject* Group(engine::Scene& scene, GameObject& root, const std::string& name) {
    if (engine::Transform* t = root.transform().Find(name)) return &t->gameObject();
    return Child(scene, root, name, Vector3::zero());
}

// Draws only: it adds no collider, so what blocks or detects the player has to be set up
// separately. The position is in world space but the scale is local, so a scaled parent would
// stretch the shape; the callers here pass unscaled ones.
void Shape(engine::Scene& scene, GameObject& parent, const std::string& name, PrimitiveType type,
           const Vector3& position, const Vector3& scale, std::shared_ptr<engine::Material> material,
           const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = Child(scene, parent, name, position, rotation);
    go->transform().SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(type));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// A trigger volume with a tag, standing on the ground at `base` (size.y tall), turned by `yaw`.
GameObject* Volume(engine::Scene& scene, GameObject& parent, const std::string& name, const std::string& tag,
                   const Vector3& base, float yaw, const Vector3& size) {
    GameObject* volume = Child(scene, parent, name, base, Quaternion::Euler(0.0f, yaw, 0.0f));
    volume->tag = tag;
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    // The centre is local to the volume's object, which stands on the ground: a box 2 m tall then
    // covers 0 to 2 m above `base` instead of sinking halfway into it.
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    return volume;
}

// A floating marker over a vehicle that costs a rewarded video.
GameObject* AdIcon(engine::Scene& scene, GameObject& vehicle, float height, CityMaterials& materials) {
    // The height is added to the vehicle's present world position, so the vehicle must already
    // stand in its place when this is called. As a child the icon then moves along with it.
    GameObject* icon =
        Child(scene, vehicle, "AdIcon", vehicle.transform().position() + Vector3(0.0f, height, 0.0f),
              Quaternion::Euler(45.0f, 0.0f, 45.0f));
    icon->transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    icon->AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::PrimitiveMesh::Shared(PrimitiveType::Cube));
    icon->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        materials.Get(SurfaceKind::Emissive, kAdColor));
    return icon;
}

// Models are built under an object of their own, so a scale given here changes the model and
// leaves the trigger volume on the parent at its size.
GameObject* Holder(engine::Scene& scene, GameObject& parent, const Vector3& at, float yaw,
                   float scale = 1.0f) {
    GameObject* holder = Child(scene, parent, "Visual", at, Quaternion::Euler(0.0f, yaw, 0.0f));
    holder->transform().SetLocalScale(Vector3::one() * scale);
    return holder;
}

// The objective checker an item carries, when the objective chain counts it (CityObjectives says which).
void Checker(GameObject& object, const CityData& city, const std::string& id) {
    // The plan is worked out from the city data alone, so items can get their checkers before the
    // objectives themselves are built. An item that no objective counts gets none.
    const auto plan = CityObjectives::CheckerFor(city, id);
    if (!plan) return;
    auto* checker = object.AddComponent<MetroSandbox::ObjectiveChecker>();
    checker->Name = plan->name;
    checker->objectiveType = plan->type;
    checker->isDestroy = false;
    checker->isLevelitem = plan->levelItem;
}

// Sets up a parked car: a trigger volume to get in from, the model to look at, a solid box inside
// it and an obstacle for walkers. The car that is driven is a separate prefab held by the
// interaction.
void Car(engine::Scene& scene, GameObject& group, const CityVehicle& v, const CityData& city,
         CityMaterials& materials) {
    MetroSandbox::CarLook look;
    look.paint = v.color;
    // The volume reaches 1.2 m past each side and 1 m past each end of the body, so that a player
    // standing against the solid box is already inside it.
    GameObject* car =
        Volume(scene, group, v.id, "Car", v.position, v.yaw, {look.width + 2.4f, 2.0f, look.length + 2.0f});
    auto* interaction = car->AddComponent<MetroSandbox::CarInteraction>();
    // Made from the same look as the parked model below, so that the paint and size do not change
    // when the player gets in.
    interaction->Car = CityCarPrefab::Make(look);
    interaction->isAd = v.isAd;
    if (v.isAd) interaction->AdIcon = AdIcon(scene, *car, 2.4f, materials);
    MetroSandbox::CarModel::Build(*Holder(scene, *car, v.position, v.yaw), look);
    // Solid, so that nobody walks through it, and steered around by walkers (it may drive away).
    GameObject* solid = Child(scene, *car, "Solid", v.position, Quaternion::Euler(0.0f, v.yaw, 0.0f));
    auto* box = solid->AddComponent<engine::BoxCollider>();
    // With its centre at 0.75 the box covers 0.05 to 1.45 m, which keeps it just clear of the
    // ground.
    box->SetSize({look.width, 1.4f, look.length});
    box->SetCenter({0.0f, 0.75f, 0.0f});
    auto* obstacle = car->AddComponent<engine::NavMeshObstacle>();
    // Unlike the solid box, the obstacle starts at the ground itself: 1.4 m tall around 0.7 covers
    // 0 to 1.4 m.
    obstacle->size = {look.width, 1.4f, look.length};
    obstacle->center = {0.0f, 0.7f, 0.0f};
    Checker(*car, city, v.id);
}

// Follows the parked car's pattern, with a fixed volume size and without the solid box and the
// walkers' obstacle.
void Bike(engine::Scene& scene, GameObject& group, const CityVehicle& v, const CityData& city,
          CityMaterials& materials) {
    GameObject* bike = Volume(scene, group, v.id, "Bike", v.position, v.yaw, {1.6f, 2.0f, 2.6f});
    auto* interaction = bike->AddComponent<MetroSandbox::InteractionObject>();
    interaction->Bike = MotoDyn::MotoDynBikePrefab::Make(v.color);  // the ridden motorbike
    interaction->isAd = v.isAd;
    if (v.isAd) interaction->AdIcon = AdIcon(scene, *bike, 1.9f, materials);
    MetroSandbox::BikeModel::Build(*Holder(scene, *bike, v.position, v.yaw), v.color);
    Checker(*bike, city, v.id);
}

// The game's own bike and car (a roamer drives its waypoints until the player takes it over).
void OwnVehicle(engine::Scene& scene, GameObject& group, const CityVehicle& v, const CityData& city,
                CityMaterials& materials) {
    // At the scene's top level rather than under the group: the trigger volume of a rigid body whose object
    // has a parent raises no contacts (an engine fault, reported), and these are found by their volumes.
    (void)group;
    GameObject* root = scene.CreateGameObject(v.id);
    // Has to come before the builders: AdIcon places itself from this object's current position.
    root->transform().SetPositionAndRotation(v.position, Quaternion::Euler(0.0f, v.yaw, 0.0f));
    if (v.kind == VehicleKind::SimpleBike) {
        MetroSandbox::BikeController* bike = MetroSandbox::SimpleVehicleBuilder::Bike(*root, v.color);
        bike->isAd = v.isAd;
        if (v.isAd) bike->AdIcon = AdIcon(scene, *root, 1.9f, materials);
    } else {
        // Vehicles sends only SimpleBike and Roamer here, so this branch is the roamer. It is
        // always a van in the record's colour, whereas parked cars keep the default style.
        MetroSandbox::CarLook look;
        look.paint = v.color;
        look.style = MetroSandbox::CarLook::Style::Van;
        MetroSandbox::CarController* car = MetroSandbox::SimpleVehicleBuilder::Car(*root, look);
        MetroSandbox::SimpleVehicleBuilder::Roam(*car, v.waypoints);
    }
    Checker(*root, city, v.id);
}

// The nearest walkable point beside a boat: on the closest pier, else on the quay.
Vector3 Landing(const CityData& city, const Vector3& at) {
    // Used only when the city has no piers: a point 20 m from the boat towards -z and 2 m up. The
    // first pier replaces it, since its distance is below the huge starting value.
    Vector3 best = at + Vector3(0.0f, 2.0f, -20.0f);
    float bestDistance = 1e9f;
    for (const CityBox& p : city.piers) {
        // Clamping the boat's x and z into the pier's rectangle gives the nearest point on its
        // deck, kept 0.5 m from the edges so that nobody is set down on the brink. For a pier from
        // x 0 to 10 and a boat at x 14 it gives 9.5. A pier must be at least 1 m wide both ways,
        // or the lower limit would exceed the upper one, which std::clamp does not allow.
        const Vector3 point(std::clamp(at.x, p.min.x + 0.5f, p.max.x - 0.5f), p.max.y,
                            std::clamp(at.z, p.min.z + 0.5f, p.max.z - 0.5f));
        const float d = Vector3::Distance(point, at);
        // With two piers equally near, the earlier one in the data stays chosen.
        if (d < bestDistance) {
            bestDistance = d;
            best = point;
        }
    }
    return best;
}

// Copies the record into the builder's form. The point for getting out is passed in because it
// depends on the kind: a pier for boats, a spot beside the body for aircraft. It is a world
// position, like `position`.
MetroSandbox::RiddenVehicleBuilder::Placement Placed(const CityVehicle& v, const Vector3& getOut) {
    MetroSandbox::RiddenVehicleBuilder::Placement p;
    p.name = v.id;
    p.position = v.position;
    p.yaw = v.yaw;
    p.color = v.color;
    p.getOutPoint = getOut;
    return p;
}

void Boat(engine::Scene& scene, GameObject& group, const CityVehicle& v, const CityData& city,
          CityMaterials& materials, const MetroSandbox::RiddenVehicleBuilder::Kit& kit) {
    // The landing point is worked out here from where the boat starts, not from where it may be
    // sailed later.
    auto* boat =
        MetroSandbox::RiddenVehicleBuilder::Boat(scene, group, Placed(v, Landing(city, v.position)), kit);
    boat->isAd = v.isAd;
    if (v.isAd) boat->AdIcon = AdIcon(scene, boat->gameObject(), 2.6f, materials);
    Checker(boat->gameObject(), city, v.id);
}

void Helicopter(engine::Scene& scene, GameObject& group, const CityVehicle& v, const CityData& city,
                CityMaterials& materials, const MetroSandbox::RiddenVehicleBuilder::Kit& kit) {
    // The offset for getting out is given in the helicopter's own axes and turned with it. At yaw
    // 0 the point lies 3.5 m towards -x, at yaw 180 it lies 3.5 m towards +x; unturned it would
    // end up in front of or behind the machine at other headings.
    const Quaternion turn = Quaternion::Euler(0.0f, v.yaw, 0.0f);
    auto* heli = MetroSandbox::RiddenVehicleBuilder::Helicopter(
        scene, group, Placed(v, v.position + turn * Vector3(-3.5f, 0.0f, 0.0f)), kit);
    heli->isAD = v.isAd;
    if (v.isAd) heli->AdIcon = AdIcon(scene, heli->gameObject(), 4.0f, materials);
    Checker(heli->gameObject(), city, v.id);
}

void Airplane(engine::Scene& scene, GameObject& group, const CityVehicle& v, const CityData& city,
              CityMaterials& materials, const MetroSandbox::RiddenVehicleBuilder::Kit& kit) {
    // As for the helicopter, but 6 m out from the middle.
    const Quaternion turn = Quaternion::Euler(0.0f, v.yaw, 0.0f);
    auto* plane = MetroSandbox::RiddenVehicleBuilder::Airplane(
        scene, group, Placed(v, v.position + turn * Vector3(-6.0f, 0.0f, 0.0f)), kit);
    plane->isAD = v.isAd;
    if (v.isAd) plane->AdIcon = AdIcon(scene, plane->gameObject(), 4.0f, materials);
    Checker(plane->gameObject(), city, v.id);
}

// The river's volumes swallow what falls in; their surface (drawn by the static city) scrolls.
void Water(GameObject& root, const CityData& city, const MetroSandbox::RiddenVehicleBuilder::Kit& kit) {
    // Looks the group up instead of creating it: a city without water needs none, and an empty
    // group would serve nothing.
    engine::Transform* group = root.transform().Find("Water");
    if (!group) return;
    for (const CityWater& w : city.water) {
        engine::Transform* volume = group->Find(w.id);
        // A volume that was not built, or whose object lacks the tag, is left as it is and the
        // others still get their behaviour.
        if (!volume || !volume->gameObject().CompareTag("Water")) continue;
        auto* water = MetroSandbox::RiddenVehicleBuilder::Water(volume->gameObject(), kit);
        // The surface is a separate object found by name: for the id "River" it is
        // "River_Surface". Renaming it in the static city would leave the water without a surface
        // to scroll.
        if (engine::Transform* surface = group->Find(w.id + "_Surface"))
            water->surface = surface->gameObject().GetComponent<engine::MeshRenderer>();
    }
}

void Vehicles(engine::Scene& scene, GameObject& root, const CityData& city, CityMaterials& materials) {
    GameObject& group = *Group(scene, root, "Vehicles");
    // Loaded once and lent to the water and to the boats, helicopters and airplanes, so that it is
    // not read again for each of them.
    const MetroSandbox::RiddenVehicleBuilder::Kit kit = MetroSandbox::RiddenVehicleBuilder::LoadKit();
    Water(root, city, kit);
    for (const CityVehicle& v : city.vehicles) {
        // There is no default case, so a new kind has to be added here or its records build
        // nothing.
        switch (v.kind) {
            case VehicleKind::Car:
                Car(scene, group, v, city, materials);
                break;
            case VehicleKind::Bike:
                Bike(scene, group, v, city, materials);
                break;
            case VehicleKind::Boat:
                Boat(scene, group, v, city, materials, kit);
                break;
            case VehicleKind::Helicopter:
                Helicopter(scene, group, v, city, materials, kit);
                break;
            case VehicleKind::Airplane:
                Airplane(scene, group, v, city, materials, kit);
                break;
            case VehicleKind::SimpleBike:
            case VehicleKind::Roamer:
                OwnVehicle(scene, group, v, city, materials);
                break;
        }
    }
}

// The roll-up door's clips: the panel (child "Panel") rises into the garage's roof and comes down again; a
// locked door rattles.
void AddGarageClips(engine::Animation& anim, const std::string& doorType, float closedY, float openY) {
    // The curve drives the local height of the child called "Panel", so the name must match the
    // object made in Garages, and the heights are measured from the door object, which stands on
    // the ground. The clip is stored under its own name, which ends in the door type that
    // DoorScript is given too.
    auto clip = [&](const std::string& name, engine::AnimationCurve curve, float length) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = length;
        c->wrapMode = engine::WrapMode::Once;
        c->curves.push_back({"Panel", engine::AnimatedProperty::LocalPositionY, std::move(curve)});
        anim.AddClip(c, name);
    };
    // Opening and closing are mirror images over 1.5 s, so each one starts where the other ended
    // and the panel does not jump between them.
    clip("Open_Door_" + doorType, engine::AnimationCurve::EaseInOut(0.0f, closedY, 1.5f, openY), 1.5f);
    clip("Close_Door_" + doorType, engine::AnimationCurve::EaseInOut(0.0f, openY, 1.5f, closedY), 1.5f);
    // Lifts the panel by 6 cm and then 4 cm within 0.4 s. The last key is the closed height, so
    // the door stays shut afterwards.
    clip("TryToOpen_" + doorType,
         engine::AnimationCurve({{0.0f, closedY},
                                 {0.1f, closedY + 0.06f},
                                 {0.2f, closedY},
                                 {0.3f, closedY + 0.04f},
                                 {0.4f, closedY}}),
         0.4f);
}

void Garages(engine::Scene& scene, GameObject& root, const CityData& city, CityMaterials& materials) {
    GameObject& group = *Group(scene, root, "Garages");
    const auto metal = materials.Get(SurfaceKind::Plain, Color(0.55f, 0.57f, 0.6f, 1.0f));
    for (const CityGarage& g : city.garages) {
        const Quaternion turn = Quaternion::Euler(0.0f, g.yaw, 0.0f);
        // The garage's position is the middle of its floor, so half the depth along its turned z
        // axis leads to the doorway: 3 m for a garage 6 m deep.
        const Vector3 front = g.position + turn * Vector3(0.0f, 0.0f, g.size.z * 0.5f);
        // The interaction volume reaches 2 m out in front of the door and 1 m inside: short of a car parked
        // in the garage, so that stepping from the door's volume to the car's always ends in the car's.
        GameObject* door = Volume(scene, group, g.doorId, "Door", front + turn * Vector3(0.0f, 0.0f, 0.5f),
                                  g.yaw, {g.size.x + 1.0f, 2.5f, 3.0f});
        auto* script = door->AddComponent<MetroSandbox::DoorScript>();
        script->isLocked = g.locked;
        script->KeyID_ToOpen = g.keyId;
        script->doorType = g.doorType;
        script->doorMaterial = g.doorMaterial;
        // For a garage 3 m tall the panel is 2.8 m. Closed, its centre is at 1.4 and it covers 0
        // to 2.8; open, the centre is at 3.9 and the lower edge at 2.5, so 0.3 m of it still shows
        // below the height where its top was.
        const float panelHeight = g.size.y - 0.2f;
        const float closedY = panelHeight * 0.5f;
        const float openY = closedY + panelHeight - 0.3f;
        auto* anim = door->AddComponent<engine::Animation>();
        // The door should move only when it is told to, not as soon as the scene starts.
        anim->playAutomatically = false;
        AddGarageClips(*anim, g.doorType, closedY, openY);
        // Starts at the height where the closing clip ends. The door object is at ground level, so
        // this world height equals the local one in the clips; a different value would make the
        // panel jump when the first clip plays.
        GameObject* panel = Child(scene, *door, "Panel", front + Vector3(0.0f, closedY, 0.0f), turn);
        auto* box = panel->AddComponent<engine::BoxCollider>();
        // Not a trigger, so the closed door blocks the way. It sits on the panel and therefore
        // rises with it.
        box->SetSize({g.size.x - 0.5f, panelHeight, 0.15f});
        // While closed it cuts the walkable mesh at the doorway; lifted, its hole goes with it.
        auto* obstacle = panel->AddComponent<engine::NavMeshObstacle>();
        obstacle->size = {g.size.x - 0.5f, panelHeight, 0.3f};
        obstacle->carving = true;
        // The scale goes on a child of its own rather than on the panel, because it would
        // otherwise also stretch the collider and obstacle sizes, which are given in metres.
        Shape(scene, *panel, "Mesh", PrimitiveType::Cube, panel->transform().position(),
              {g.size.x - 0.5f, panelHeight, 0.12f}, metal, turn);
        // An objective may name the garage or its door. Both ids lead to the door object, and each
        // one that is counted adds its own checker.
        Checker(*door, city, g.id);
        Checker(*door, city, g.doorId);
    }
}

void Keys(engine::Scene& scene, GameObject& root, const CityData& city, CityMaterials& materials) {
    GameObject& group = *Group(scene, root, "Keys");
    const auto gold = materials.Get(SurfaceKind::Emissive, Color(0.95f, 0.78f, 0.2f, 1.0f));
    for (const CityKey& k : city.keys) {
        GameObject* key = Volume(scene, group, k.id, "Item", k.position, 0.0f, {1.6f, 2.0f, 1.6f});
        auto* script = key->AddComponent<MetroSandbox::KeyScript>();
        // The same kind of id as a garage's `keyId`, which the door holds as KeyID_ToOpen; it is
        // not the id of the key's object, which is `k.id`.
        script->Key_ID = k.keyId;
        script->Name = k.name;
        script->isLevelitem = k.levelItem;
        // The drawn key floats 0.9 m above the ground while the volume around it starts at the
        // ground, so the player only has to walk up to it. The cylinder is turned on edge to stand
        // upright like a coin.
        Shape(scene, *key, "Bow", PrimitiveType::Cylinder, k.position + Vector3(0.0f, 0.9f, 0.0f),
              {0.25f, 0.03f, 0.25f}, gold, Quaternion::Euler(90.0f, 0.0f, 0.0f));
        Shape(scene, *key, "Blade", PrimitiveType::Cube, k.position + Vector3(0.0f, 0.9f, -0.25f),
              {0.06f, 0.06f, 0.4f}, gold);
        Checker(*key, city, k.id);
    }
}

void Pickups(engine::Scene& scene, GameObject& root, const CityData& city, CityMaterials& materials) {
    using MetroSandbox::PickupBuilder;
    GameObject& group = *Group(scene, root, "Pickups");
    for (const CityPickup& p : city.pickups) {
        // Stays null if a kind has no case below, and then no checker is attached.
        GameObject* item = nullptr;
        // Parsed for all kinds, though only ammo and weapons use it. A name that is not a known
        // weapon becomes Pistol1, so the pickup is still built.
        const auto weapon =
            MetroSandbox::ParseWeaponType(p.weapon).value_or(MetroSandbox::WeaponType::Pistol1);
        switch (p.kind) {
            case PickupKind::Medkit:
                item = PickupBuilder::Medkit(scene, &group, p.id, p.position);
                break;
            case PickupKind::Ammo:
                item = PickupBuilder::Ammo(scene, &group, p.id, p.position, weapon, p.amount);
                break;
            case PickupKind::Cash:
                item = PickupBuilder::Cash(scene, &group, p.id, p.position, p.amount, p.video);
                break;
            case PickupKind::Meat:
                item = PickupBuilder::Meat(scene, &group, p.id, p.position, p.video);
                break;
            case PickupKind::Weapon:
                item = PickupBuilder::Weapon(scene, &group, p.id, p.position, weapon, p.levelItem, p.video);
                break;
            case PickupKind::Character: {
                // This kind is put together here instead of in PickupBuilder: a trigger volume
                // with the pad's script and a flat disc to show where it is. The braces keep `pad`
                // local to this case, since a later case label could not jump past its
                // initialisation.
                const Vector3 pad(1.6f, 2.0f, 1.6f);
                item = Volume(scene, group, p.id, "Untagged", p.position, 0.0f, pad);
                item->AddComponent<MetroSandbox::CharacterPad>()->Index = p.character;
                Shape(scene, *item, "Pad", PrimitiveType::Cylinder, p.position + Vector3(0, 0.03f, 0),
                      {1.4f, 0.03f, 1.4f},
                      materials.Get(SurfaceKind::Emissive, Color(0.35f, 0.6f, 0.25f, 1.0f)));
                break;
            }
        }
        if (item) Checker(*item, city, p.id);
    }
}

void Targets(engine::Scene& scene, GameObject& root, const CityData& city) {
    GameObject& group = *Group(scene, root, "Targets");
    int k = 0;
    for (const CityTarget& t : city.targets) {
        // Steps through four shades, so that neighbours in the list differ: the green part is
        // 0.25, 0.45, 0.65, 0.85 and then 0.25 again for the fifth target. With more steps of this
        // size it would pass 1.
        const float shade = 0.2f * static_cast<float>(k++ % 4);
        MetroSandbox::Human* human = MetroSandbox::PracticeTarget::Build(
            scene, &group, t.id, t.position, t.yaw, t.health, Color(0.85f, 0.25f + shade, 0.15f, 1.0f));
        Checker(human->gameObject(), city, t.id);
    }
}

void Characters(engine::Scene& scene, GameObject& root, const CityData& city) {
    GameObject& group = *Group(scene, root, "Characters");
    for (const CityCharacter& c : city.characters) {
        // The person carries the tag, the scripts and a wide trigger for being spoken to; the
        // narrow solid capsule and the figure go on the child "Body". Two objects keep the reach
        // and the solid shape apart, so one can be changed without the other.
        GameObject* person = Child(scene, group, c.id, c.position, Quaternion::Euler(0.0f, c.yaw, 0.0f));
        person->tag = "Character";
        person->AddComponent<MetroSandbox::Human>()->Health = 100;
        auto* reach = person->AddComponent<engine::CapsuleCollider>();
        reach->SetIsTrigger(true);
        reach->SetRadius(1.3f);
        reach->SetHeight(2.0f);
        reach->SetCenter({0.0f, 1.0f, 0.0f});
        GameObject* body = Child(scene, *person, "Body", c.position, Quaternion::Euler(0.0f, c.yaw, 0.0f));
        auto* solid = body->AddComponent<engine::CapsuleCollider>();
        solid->SetRadius(0.3f);
        solid->SetHeight(1.8f);
        // Half the height, so the capsule runs from the feet at 0 to 1.8 m.
        solid->SetCenter({0.0f, 0.9f, 0.0f});
        // The seed comes from the id, so a character looks the same each time the city is built by
        // the same program, wherever it stands in the list. The mask keeps the lowest 24 bits, a
        // value from 0 to 16777215.
        MetroSandbox::HumanoidLook look = MetroSandbox::HumanoidLook::Varied(
            static_cast<std::uint32_t>(std::hash<std::string>{}(c.id) & 0xffffffu));
        const MetroSandbox::HumanoidParts parts = MetroSandbox::HumanoidModel::Build(*body, look);
        // Needs the root of the finished figure, so it has to follow HumanoidModel::Build.
        person->AddComponent<MetroSandbox::HitReaction>()->body = &parts.root->transform();
        Checker(*person, city, c.id);
    }
}

}  // namespace

// The steps do not use each other's objects, but CityObjectives and CityNavigationAids look the
// items up by id in the groups made here, so those must run afterwards. A second call on the same
// root would reuse the groups and fill them with second copies of the items.
void CityPlacements::Build(engine::Scene& scene, GameObject& root, const CityData& city,
                           CityMaterials& materials) {
    Vehicles(scene, root, city, materials);
    Garages(scene, root, city, materials);
    Keys(scene, root, city, materials);
    Pickups(scene, root, city, materials);
    Targets(scene, root, city);
    Characters(scene, root, city);
}

}  // namespace content
