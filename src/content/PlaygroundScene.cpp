/*
 * Lays out a walled practice yard and then adds the player's rig and the ad-break panel to the
 * same scene. Build creates one Environment object and passes it to three builders in turn:
 * terrain, interactive objects, then the range and meat corner. They share small helpers in which
 * Object places a node, SolidBox pairs a collider with a drawn child, Volume makes a tagged
 * trigger, and Pad, Marker and ModelHolder hang visuals beneath such a trigger. Positions are
 * given in world coordinates even for children, and the ground's top lies at y = 0. What the
 * objects do in play comes from the components attached here, which are wired together through
 * pointers.
 */
#include "content/PlaygroundScene.h"

#include "content/AdBreakPanel.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/storage/Resources.h"
#include "gameplay/combat/AmmoScript.h"
#include "gameplay/combat/CashScript.h"
#include "gameplay/combat/CombatPrefabs.h"
#include "gameplay/combat/CombatSetup.h"
#include "gameplay/combat/MedkitScript.h"
#include "gameplay/combat/PickupBuilder.h"
#include "gameplay/combat/PracticeTarget.h"
#include "gameplay/combat/WeaponScript.h"
#include "gameplay/combat/WeaponTable.h"
#include "gameplay/hud/CharacterTrigger.h"
#include "gameplay/models/AirplaneModel.h"
#include "gameplay/models/BikeModel.h"
#include "gameplay/models/BoatModel.h"
#include "gameplay/models/CarModel.h"
#include "gameplay/models/HelicopterModel.h"
#include "gameplay/models/HitReaction.h"
#include "gameplay/models/HumanoidModel.h"
#include "gameplay/player/CharacterPad.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/Human.h"
#include "gameplay/player/MeatScript.h"
#include "gameplay/player/PlayerRig.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/AirplaneGunController.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/DoorScript.h"
#include "gameplay/vehicles/DrivableCarPrefab.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/HelicopterGunController.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/KeyScript.h"
#include "gameplay/vehicles/bike_physics/MotoDynBikePrefab.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr int kWaterLayer = 4;
// Written both to the door's KeyID_ToOpen and to the key's Key_ID; the two must stay equal for
// this key to match this door.
constexpr int kDoorKey = 7;

const Color kGround(0.45f, 0.47f, 0.42f);
const Color kConcrete(0.62f, 0.62f, 0.60f);
const Color kWall(0.55f, 0.35f, 0.30f);
const Color kWater(0.20f, 0.45f, 0.80f, 0.6f);
const Color kMarker(0.95f, 0.80f, 0.20f, 0.8f);

// Gives an object a mesh and a coloured material without any collider, so whatever is drawn this
// way has no collision of its own. The mesh is shared by primitive type; size therefore comes from
// the object's transform scale, not from the mesh.
void Draw(GameObject& object, engine::PrimitiveType type, const Color& color,
          engine::SurfaceKind surface = engine::SurfaceKind::Plain) {
    object.AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::PrimitiveMesh::Shared(type));
    engine::Material& material = object.AddComponent<engine::MeshRenderer>()->material();
    material.SetColor(color);
    material.SetSurface(surface);
}

// Creates a node at a world pose. The parent link is made first and the pose set afterwards, so
// `position` and `rotation` stay world values however deep the node sits; passing parent-relative
// offsets here would misplace it. A null parent leaves the object at the scene's root.
GameObject* Object(engine::Scene& scene, GameObject* parent, std::string name, const Vector3& position,
                   const Quaternion& rotation = Quaternion::identity()) {
    GameObject* object = scene.CreateGameObject(std::move(name));
    if (parent) object->transform().SetParent(&parent->transform(), false);
    object->transform().SetPositionAndRotation(position, rotation);
    return object;
}

// A solid box drawn at its own size: the collider takes the size, a child mesh the scale.
GameObject* SolidBox(engine::Scene& scene, GameObject* parent, std::string name, const Vector3& centre,
                     const Vector3& size, const Color& color,
                     const Quaternion& rotation = Quaternion::identity(),
                     engine::SurfaceKind surface = engine::SurfaceKind::Plain) {
    // The box itself keeps a scale of one and only its mesh child is scaled. Scaling the box
    // instead would multiply the collider's size a second time and stretch anything parented to
    // it. The returned object is the one with the collider, so a tag set by the caller lands there
    // and not on the mesh.
    GameObject* box = Object(scene, parent, std::move(name), centre, rotation);
    box->AddComponent<engine::BoxCollider>()->SetSize(size);
    GameObject* mesh = Object(scene, box, "Mesh", centre, rotation);
    // The cube mesh is one unit wide, so a scale equal to `size` makes the drawn box match the
    // collider exactly.
    mesh->transform().SetLocalScale(size);
    Draw(*mesh, engine::PrimitiveType::Cube, color, surface);
    return box;
}

// A trigger volume with a tag, its box standing on the ground at `base` (size.y tall).
GameObject* Volume(engine::Scene& scene, GameObject* parent, std::string name, const std::string& tag,
                   const Vector3& base, const Vector3& size) {
    // The object's origin stays on the ground at `base`, which lets Pad, Marker and ModelHolder
    // use its position as the floor level.
    GameObject* volume = Object(scene, parent, std::move(name), base);
    volume->tag = tag;
    auto* box = volume->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    // Raises the box by half its height so that it starts at the base: a volume 2 units tall gets
    // its centre at 1 and spans 0 to 2.
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
    return volume;
}

// A flat marker on the ground showing where a volume lies.
void Pad(engine::Scene& scene, GameObject& volume, const Vector3& size) {
    // The slab is 0.02 thick and centred 0.01 up, so it spans 0 to 0.02 above the base. Its top
    // face is therefore clear of the ground's top and does not flicker against it.
    GameObject* pad = Object(scene, &volume, "Pad", volume.transform().position() + Vector3(0, 0.01f, 0));
    pad->transform().SetLocalScale({size.x, 0.02f, size.z});
    Draw(*pad, engine::PrimitiveType::Cube, kMarker);
}

// A drawn model of a vehicle on a volume, scaled to fit the yard's pads where it is bigger.
GameObject* ModelHolder(engine::Scene& scene, GameObject& volume, float scale, float yaw = 0.0f) {
    // The scale goes on this holder rather than on the volume, so the trigger keeps its full size
    // while the model shrinks: the helicopter is drawn at 0.45 inside a volume that is still 3
    // units wide. The yaw likewise turns only the model; the volume stays unrotated.
    GameObject* holder =
        Object(scene, &volume, "Visual", volume.transform().position(), Quaternion::Euler(0, yaw, 0));
    holder->transform().SetLocalScale(Vector3::one() * scale);
    return holder;
}

// A flat marker on the ground showing where a volume lies, and a small drawn body above it.
void Marker(engine::Scene& scene, GameObject& volume, const Vector3& size, engine::PrimitiveType body,
            const Vector3& bodySize, const Color& color) {
    // Both shapes are children of the volume, so they go wherever it goes and disappear with it.
    // Lifting the body by half of bodySize.y rests a cube on the ground: the key's 0.1 tall cube
    // has its centre at 0.05.
    Pad(scene, volume, size);
    GameObject* shape =
        Object(scene, &volume, "Body", volume.transform().position() + Vector3(0, bodySize.y * 0.5f, 0));
    shape->transform().SetLocalScale(bodySize);
    Draw(*shape, body, color);
}

// A ramp: a slab whose top surface runs from `from` up to `to` (both on its centre line), `width` wide.
GameObject* Ramp(engine::Scene& scene, GameObject* parent, std::string name, const Vector3& from,
                 const Vector3& to, float width, bool alongX) {
    // The slab is made along one axis and then tilted onto the line between the two points. For
    // the walking ramp, from (0, 0, 10) to (0, 2, 18), the length is the root of 8² + 2², about
    // 8.25, and the tilt about 14 degrees.
    const Vector3 along = to - from;
    const float length = along.magnitude();
    // `alongX` must agree with the direction of travel, and the run must go towards +X or +Z. A
    // run the other way turns the slab over: its normal then points down and the body ends up
    // above the line instead of below it.
    const Vector3 axis = alongX ? Vector3::right() : Vector3::forward();
    const Quaternion tilt = Quaternion::FromToRotation(axis, along.normalized());
    const float thickness = 0.3f;
    const Vector3 normal = tilt * Vector3::up();
    // Moves the centre half a thickness below the line, measured along the tilted normal rather
    // than straight down, so the top face passes exactly through `from` and `to` and meets the
    // neighbouring floors without a lip.
    const Vector3 centre = (from + to) * 0.5f - normal * (thickness * 0.5f);
    const Vector3 size = alongX ? Vector3(length, thickness, width) : Vector3(width, thickness, length);
    return SolidBox(scene, parent, std::move(name), centre, size, kConcrete, tilt);
}

// Builds a standing person in two layers: the root holds the tag, the Human health and a wide
// trigger, while the Body child holds the narrow solid capsule, the model and the animator. The
// look's seed uses only the lengths of the name and tag, so TrainingDummy with Character gives 13
// * 31 + 9 = 412 on every run, and two dummies whose name and tag lengths match get the same seed.
GameObject* Dummy(engine::Scene& scene, GameObject* parent, const std::string& name, const std::string& tag,
                  const Vector3& position, const Color& color) {
    GameObject* dummy = Object(scene, parent, name, position);
    dummy->tag = tag;
    dummy->AddComponent<MetroSandbox::Human>()->Health = 100;
    // This trigger reaches 1.3 from the centre while the solid capsule below reaches 0.3, so it is
    // entered about a unit before the body blocks the way.
    auto* reach = dummy->AddComponent<engine::CapsuleCollider>();
    reach->SetIsTrigger(true);
    reach->SetRadius(1.3f);
    reach->SetHeight(2.0f);
    reach->SetCenter({0.0f, 1.0f, 0.0f});
    GameObject* body = Object(scene, dummy, "Body", position);
    // The solid capsule is 1.8 tall and centred at 0.9, which puts its foot on the ground. It sits
    // on the child, apart from the trigger on the root.
    auto* solid = body->AddComponent<engine::CapsuleCollider>();
    solid->SetRadius(0.3f);
    solid->SetHeight(1.8f);
    solid->SetCenter({0.0f, 0.9f, 0.0f});
    // A person standing there, who flinches when hit and falls when beaten.
    MetroSandbox::HumanoidLook look =
        MetroSandbox::HumanoidLook::Varied(static_cast<std::uint32_t>(name.size() * 31u + tag.size()),
                                           tag == "Enemy" ? MetroSandbox::HumanoidLook::Role::Enemy
                                                          : MetroSandbox::HumanoidLook::Role::Civilian);
    // Has to follow the Varied call, which produces the whole look, and precede Build, which reads
    // it; otherwise the caller's colour would not show.
    look.shirt = color;
    const MetroSandbox::HumanoidParts person = MetroSandbox::HumanoidModel::Build(*body, look);
    // The animator is optional: if the text cannot be loaded the dummy is still built, with its
    // model and colliders but without an Animator.
    if (auto text = engine::Resources::LoadText("animation/Bystander"))
        body->AddComponent<engine::Animator>(engine::AnimatorController::Load(*text, "animation/Bystander"));
    // Sits on the root beside Human but is pointed at the model's own root transform, so the
    // reaction is applied to the drawn person.
    auto* reaction = dummy->AddComponent<MetroSandbox::HitReaction>();
    reaction->body = &person.root->transform();
    return dummy;
}

void BuildLevel(engine::Scene& scene, GameObject* env) {
    using P = PlaygroundScene;
    // Ground around the pool's hole, the pool floor and the way out of it.
    const Quaternion flat = Quaternion::identity();
    // Four slabs, one unit thick with their tops at y = 0, leave a hole at x 8 to 16 and z -4 to
    // 4. West covers x -30 to 8, East 16 to 30, and North and South fill the strip between them
    // beyond z = 4 and z = -4. These numbers are literals while the water uses the kPool
    // constants, so a change to the pool has to be made in both.
    const engine::SurfaceKind paving = engine::SurfaceKind::Sidewalk;
    SolidBox(scene, env, "Ground_West", {-11.0f, -0.5f, 0.0f}, {38.0f, 1.0f, 60.0f}, kGround, flat, paving)
        ->tag = "Ground";
    SolidBox(scene, env, "Ground_East", {23.0f, -0.5f, 0.0f}, {14.0f, 1.0f, 60.0f}, kGround, flat, paving)
        ->tag = "Ground";
    SolidBox(scene, env, "Ground_North", {12.0f, -0.5f, 17.0f}, {8.0f, 1.0f, 26.0f}, kGround, flat, paving)
        ->tag = "Ground";
    SolidBox(scene, env, "Ground_South", {12.0f, -0.5f, -17.0f}, {8.0f, 1.0f, 26.0f}, kGround, flat, paving)
        ->tag = "Ground";
    // Half a unit below -kPoolDepth for a slab one unit thick, which puts the floor's top exactly
    // at the pool's depth.
    SolidBox(scene, env, "PoolFloor", {12.0f, -P::kPoolDepth - 0.5f, 0.0f}, {8.0f, 1.0f, 8.0f}, kConcrete)
        ->tag = "Ground";
    // Rises from the middle of the pool floor to ground level at the pool's +X edge, across the
    // full 8 unit width.
    Ramp(scene, env, "PoolRamp", {12.0f, -P::kPoolDepth, 0.0f}, {P::kPoolMaxX, 0.0f, 0.0f}, 8.0f, true);
    // The trigger is centred on the literal x = 12, so it fills the pool only while kPoolMinX and
    // kPoolMaxX lie equally far from 12.
    GameObject* water = Object(scene, env, "Pool", {12.0f, 0.0f, 0.0f});
    water->tag = "Water";
    water->layer = kWaterLayer;
    auto* volume = water->AddComponent<engine::BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({P::kPoolMaxX - P::kPoolMinX, P::kPoolDepth, 2.0f * P::kPoolHalfZ});
    // Hangs the trigger below the object's origin, so the water reaches from ground level down to
    // the pool floor.
    volume->SetCenter({0.0f, -P::kPoolDepth * 0.5f, 0.0f});
    // The visible sheet is a thin separate child without a collider, spanning y -0.075 to -0.025,
    // slightly below the rim so that it does not coincide with the ground's top.
    GameObject* surface = Object(scene, water, "Surface", {12.0f, -0.05f, 0.0f});
    surface->transform().SetLocalScale({8.0f, 0.05f, 8.0f});
    Draw(*surface, engine::PrimitiveType::Cube, kWater, engine::SurfaceKind::Water);

    // Walls of the yard.
    SolidBox(scene, env, "Wall_North", {0.0f, 1.5f, 30.5f}, {62.0f, 3.0f, 1.0f}, kWall);
    // The north and south walls are 62 long and the other two 60, so the long pair closes the
    // corners: their inner faces stand at 30, where the ground ends, and they run on to 31.
    SolidBox(scene, env, "Wall_South", {0.0f, 1.5f, -30.5f}, {62.0f, 3.0f, 1.0f}, kWall);
    SolidBox(scene, env, "Wall_East", {30.5f, 1.5f, 0.0f}, {1.0f, 3.0f, 60.0f}, kWall);
    SolidBox(scene, env, "Wall_West", {-30.5f, 1.5f, 0.0f}, {1.0f, 3.0f, 60.0f}, kWall);

    // The walking course: a step, a ramp and a platform.
    SolidBox(scene, env, "Step", {0.0f, 0.125f, 6.0f}, {4.0f, 0.25f, 2.0f}, kConcrete);
    // Ends at z = 18 and height 2, exactly the near edge and top of the platform below, which
    // spans z 18 to 22. Moving either means moving the other.
    Ramp(scene, env, "Ramp", {0.0f, 0.0f, 10.0f}, {0.0f, 2.0f, 18.0f}, 4.0f, false);
    SolidBox(scene, env, "Platform", {0.0f, 1.0f, 20.0f}, {4.0f, 2.0f, 4.0f}, kConcrete);

    // Ledges: 7 m (a landing from it kills) and 5 m (survived), reached by a ramp.
    Ramp(scene, env, "LedgeRamp", {-22.0f, 0.0f, -14.0f}, {-22.0f, P::kHighLedge, 2.0f}, 4.0f, false);
    // The ramp arrives at z = 2, this ledge's near edge. The ledge covers x -25 to -19 and the low
    // one -19 to -15, so they touch and the lower can be reached by stepping off the higher.
    // Centring each at half its height stands it on the ground.
    SolidBox(scene, env, "HighLedge", {-22.0f, P::kHighLedge * 0.5f, 5.0f}, {6.0f, P::kHighLedge, 6.0f},
             kWall);
    SolidBox(scene, env, "LowLedge", {-17.0f, P::kLowLedge * 0.5f, 5.0f}, {4.0f, P::kLowLedge, 6.0f},
             kConcrete);
}

// A door's three clips: the hinge swings 95 degrees away from the north side over a second, back, or rattles.
void AddDoorClips(engine::Animation& anim, const std::string& doorType) {
    // Each clip drives one curve, the Y angle of the child named "Hinge", so that object's name in
    // BuildDoor must stay the same. The length passed in has to equal the time of the curve's last
    // key, or the movement is cut short or followed by a pause.
    auto clip = [&](const std::string& name, engine::AnimationCurve curve, float length) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = length;
        c->wrapMode = engine::WrapMode::Once;
        c->curves.push_back({"Hinge", engine::AnimatedProperty::LocalEulerY, std::move(curve)});
        anim.AddClip(c, name);
    };
    clip("Open_Door_" + doorType, engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 95.0f), 1.0f);
    // The angles are absolute, not relative to where the hinge stands: closing starts at 95, so
    // playing it on a shut door would first snap the door open.
    clip("Close_Door_" + doorType, engine::AnimationCurve::EaseInOut(0.0f, 95.0f, 1.0f, 0.0f), 1.0f);
    // A short rattle: the hinge reaches 4 degrees after 0.1 s and is back at 0 after 0.3 s, so it
    // ends in the shut position.
    clip("TryToOpen_" + doorType, engine::AnimationCurve({{0.0f, 0.0f}, {0.1f, 4.0f}, {0.3f, 0.0f}}), 0.3f);
}

// A locked door in a wall across the yard: a solid panel on a hinge fills the doorway, so the way through
// is shut until the door opens; the interaction volume covers both sides of it.
void BuildDoor(engine::Scene& scene, GameObject* env, const Vector3& at) {
    using P = PlaygroundScene;
    // The wall runs 6 units to either side of `at`, and each piece fills the stretch from its
    // outer end to the doorway. With `at.x` = -8 and a doorway 1 wide, for example, the west piece
    // would go from -14 to -8.5: centre -11.25, width 5.5.
    const float half = P::kDoorWidth * 0.5f, wallHeight = 2.6f, thickness = 0.3f;
    const float westEnd = at.x - 6.0f, eastEnd = at.x + 6.0f;
    SolidBox(scene, env, "DoorWall_West", {(westEnd + at.x - half) * 0.5f, wallHeight * 0.5f, at.z},
             {at.x - half - westEnd, wallHeight, thickness}, kWall);
    SolidBox(scene, env, "DoorWall_East", {(eastEnd + at.x + half) * 0.5f, wallHeight * 0.5f, at.z},
             {eastEnd - at.x - half, wallHeight, thickness}, kWall);

    // The volume is 4.4 deep and centred on the wall, so it reaches 2.2 to either side, and it is
    // half a unit wider than the doorway at each jamb.
    GameObject* door = Volume(scene, env, "Door", "Door", at, {P::kDoorWidth + 1.0f, 2.2f, 4.4f});
    auto* doorScript = door->AddComponent<MetroSandbox::DoorScript>();
    doorScript->isLocked = true;
    doorScript->KeyID_ToOpen = kDoorKey;
    doorScript->doorType = "Wood";
    doorScript->doorMaterial = "Wooden";
    auto* anim = door->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    // doorType must be set before this call because it becomes part of the clip names: "Wood"
    // gives Open_Door_Wood, Close_Door_Wood and TryToOpen_Wood. Clips and script have to use the
    // same type.
    AddDoorClips(*anim, doorScript->doorType);
    // The hinge stands at the doorway's west edge while the panel below it is centred in the
    // doorway. Turning the hinge therefore swings the panel about its edge instead of spinning it
    // about its middle.
    GameObject* hinge = Object(scene, door, "Hinge", at + Vector3(-half, 0.0f, 0.0f));
    SolidBox(scene, hinge, "Panel", at + Vector3(0.0f, 1.1f, 0.0f), {P::kDoorWidth, 2.2f, 0.12f},
             Color(0.5f, 0.3f, 0.1f));
}

void BuildInteractions(engine::Scene& scene, GameObject* env) {
    // Most of the objects stand in one column at this x, spaced along z so that neighbouring
    // volumes do not overlap: the car's ends at z = 10.5 and the bike's begins at 11.2. Check the
    // half sizes when moving or enlarging one.
    const float x = -8.0f;
    const Vector3 pad(1.6f, 2.0f, 1.6f);

    BuildDoor(scene, env, {x, 0.0f, PlaygroundScene::kDoorZ});

    GameObject* key = Volume(scene, env, "IronDoorKey", "Item", {x, 0.0f, -9.0f}, pad);
    auto* keyScript = key->AddComponent<MetroSandbox::KeyScript>();
    keyScript->Key_ID = kDoorKey;
    keyScript->Name = "IronDoorKey";
    Marker(scene, *key, pad, engine::PrimitiveType::Cube, {0.3f, 0.1f, 0.15f}, Color(0.9f, 0.8f, 0.2f));

    GameObject* bed = Volume(scene, env, "Bed", "Bed", {x, 0.0f, -6.0f}, pad);
    Marker(scene, *bed, pad, engine::PrimitiveType::Cube, {1.0f, 0.4f, 2.0f}, Color(0.8f, 0.8f, 0.9f));

    GameObject* helicopter =
        Volume(scene, env, "Helicopter", "Helicopter", {x - 1.0f, 0.0f, -2.0f}, {3.0f, 3.0f, 3.0f});
    auto* heli = helicopter->AddComponent<MetroSandbox::HelicopterController>();
    auto* heliGun = helicopter->AddComponent<MetroSandbox::HelicopterGunController>();
    // The gun starts switched off, and the controller gets a pointer to it on the next line. The
    // airplane below is wired the same way.
    heliGun->SetEnabled(false);
    heli->helicopterGunController = heliGun;
    // At x = -6.5 this point is one unit beyond the volume's east side, which is at -7.5, so it
    // lies outside the trigger. As a child it travels with the helicopter.
    heli->playerGetOutPoint = &Object(scene, helicopter, "GetOutPoint", {x + 1.5f, 0.0f, -2.0f})->transform();
    Pad(scene, *helicopter, {3.0f, 3.0f, 3.0f});
    MetroSandbox::HelicopterModel::Build(*ModelHolder(scene, *helicopter, 0.45f, 90.0f),
                                         Color(0.2f, 0.3f, 0.2f), heli);

    GameObject* airplane =
        Volume(scene, env, "Airplane", "Airplane", {x - 1.0f, 0.0f, 3.0f}, {3.0f, 3.0f, 3.0f});
    auto* plane = airplane->AddComponent<MetroSandbox::AirplaneController>();
    auto* planeGun = airplane->AddComponent<MetroSandbox::AirplaneGunController>();
    planeGun->SetEnabled(false);
    plane->airplaneGunController = planeGun;
    plane->playerGetOutPoint = &Object(scene, airplane, "GetOutPoint", {x + 1.5f, 0.0f, 3.0f})->transform();
    Pad(scene, *airplane, {3.0f, 3.0f, 3.0f});
    MetroSandbox::AirplaneModel::Build(*ModelHolder(scene, *airplane, 0.32f, 90.0f), Color(0.8f, 0.2f, 0.15f),
                                       plane);

    GameObject* car = Volume(scene, env, "ParkedCar", "Car", {x - 1.0f, 0.0f, 8.0f}, {3.0f, 2.0f, 5.0f});
    MetroSandbox::CarLook carLook;
    carLook.paint = Color(0.8f, 0.1f, 0.1f);
    // The drivable prefab and the parked model are built from the same carLook, so the car keeps
    // its appearance when one stands in for the other. The paint must be set before both calls.
    car->AddComponent<MetroSandbox::CarInteraction>()->Car = MetroSandbox::DrivableCarPrefab::Make(carLook);
    Pad(scene, *car, {3.0f, 2.0f, 5.0f});
    MetroSandbox::CarModel::Build(*ModelHolder(scene, *car, 1.0f), carLook);

    GameObject* bike = Volume(scene, env, "ParkedBike", "Bike", {x, 0.0f, 12.0f}, pad);
    auto* bikeInteraction = bike->AddComponent<MetroSandbox::InteractionObject>();
    bikeInteraction->isAd = false;
    // The colour is repeated for the drawn model three lines down; change both together to keep
    // the parked and ridden bikes alike.
    bikeInteraction->Bike = MotoDyn::MotoDynBikePrefab::Make(Color(0.1f, 0.25f, 0.7f));
    Pad(scene, *bike, pad);
    MetroSandbox::BikeModel::Build(*ModelHolder(scene, *bike, 1.0f), Color(0.1f, 0.25f, 0.7f));

    // Lies on the ground just north of the pool: its volume spans z 4.4 to 6.0 while the pool's
    // edge is at 4. The get-out point at 6.5 is half a unit past the far side.
    GameObject* boat = Volume(scene, env, "Boat", "Boat", {12.0f, 0.0f, 5.2f}, {3.0f, 2.0f, 1.6f});
    auto* boatScript = boat->AddComponent<MetroSandbox::BoatController>();
    boatScript->playerGetOutPoint = &Object(scene, boat, "GetOutPoint", {12.0f, 0.0f, 6.5f})->transform();
    MetroSandbox::BoatModel::Build(*ModelHolder(scene, *boat, 0.7f, 90.0f), Color(0.15f, 0.35f, 0.7f),
                                   boatScript);

    const Vector3 small(0.8f, 1.0f, 0.8f);
    GameObject* medkit = Volume(scene, env, "Medkit", "Medkit", {x, 0.0f, 15.0f}, small);
    medkit->AddComponent<MetroSandbox::MedkitScript>();
    Marker(scene, *medkit, small, engine::PrimitiveType::Cube, {0.4f, 0.3f, 0.4f}, Color(0.9f, 0.1f, 0.1f));
    GameObject* ammo = Volume(scene, env, "Ammo", "Ammo", {x, 0.0f, 17.0f}, small);
    ammo->AddComponent<MetroSandbox::AmmoScript>()->AmmoWeaponType = MetroSandbox::WeaponType::Pistol1;
    Marker(scene, *ammo, small, engine::PrimitiveType::Cube, {0.3f, 0.2f, 0.5f}, Color(0.4f, 0.4f, 0.1f));
    GameObject* cash = Volume(scene, env, "Cash", "Cash", {x, 0.0f, 19.0f}, small);
    cash->AddComponent<MetroSandbox::CashScript>()->isGainable = true;
    Marker(scene, *cash, small, engine::PrimitiveType::Cylinder, {0.5f, 0.05f, 0.5f},
           Color(0.2f, 0.8f, 0.2f));
    GameObject* meat = Volume(scene, env, "Meat", "Meat", {x, 0.0f, 21.0f}, small);
    meat->AddComponent<MetroSandbox::MeatScript>()->isGainable = true;
    Marker(scene, *meat, small, engine::PrimitiveType::Sphere, {0.4f, 0.3f, 0.5f}, Color(0.7f, 0.2f, 0.2f));
    // The Raptor offered for a rewarded video, once per visit.
    MetroSandbox::CharacterTrigger::Place(scene, env, {x, 0.0f, 23.5f}, 1);

    // A pistol lying off the tour's path, for aiming.
    GameObject* pistol = Volume(scene, env, "PistolPickup", "Untagged", PlaygroundScene::kPistol, small);
    auto* weapon = pistol->AddComponent<MetroSandbox::WeaponScript>();
    weapon->isLevelitem = true;
    weapon->weaponType = MetroSandbox::WeaponType::Pistol1;
    weapon->Name = "Pistol1";
    Marker(scene, *pistol, small, engine::PrimitiveType::Cube, {0.15f, 0.2f, 0.4f},
           Color(0.15f, 0.15f, 0.15f));

    Dummy(scene, env, "TrainingDummy", "Character", PlaygroundScene::kDummy, Color(0.9f, 0.6f, 0.3f));
    Dummy(scene, env, "EnemyDummy", "Enemy", {-4.0f, 0.0f, 12.0f}, Color(0.6f, 0.1f, 0.1f));

    // The flown vehicles' guns: two launch points each, on the model's flanks, facing forward.
    const MetroSandbox::WeaponTable weapons = MetroSandbox::WeaponTable::Load();
    const auto sounds = MetroSandbox::CombatPrefabs::LoadSounds();
    // Mounts a gun on a vehicle. The vehicle objects are unrotated and only their ModelHolder is
    // turned, so the yaw has to be passed again here and must equal the model's, 90 for both;
    // otherwise the missiles would leave at an angle to the drawn nose.
    auto arm = [&](MetroSandbox::MissileGunController& gun, GameObject& vehicle, float yaw) {
        gun.Bullet_Missile = MetroSandbox::CombatSetup::MissileTemplate(weapons, sounds);
        gun.AudioClip_Missile_Fire = sounds->Find("missile_fire");
        const Quaternion facing = Quaternion::Euler(0.0f, yaw, 0.0f);
        gun.FiringPoints_Missiles.resize(2);
        for (std::size_t k = 0; k < 2; ++k) {
            // The offset is written in the model's own frame and then turned. At yaw 90 the left
            // one, (-1.2, 1, 1.5), becomes (1.5, 1, 1.2), so the helicopter at (-9, 0, -2) gets
            // its left point at (-7.5, 1, -0.8).
            const Vector3 side = facing * Vector3(k == 0 ? -1.2f : 1.2f, 1.0f, 1.5f);
            GameObject* point = Object(scene, &vehicle, k == 0 ? "MissilePointLeft" : "MissilePointRight",
                                       vehicle.transform().position() + side, facing);
            gun.FiringPoints_Missiles[k] = &point->transform();
        }
    };
    arm(*heliGun, *helicopter, 90.0f);
    arm(*planeGun, *airplane, 90.0f);
}

// The shooting range, and the dinosaur's corner with its changing pad and meat.
void BuildRangeAndMeat(engine::Scene& scene, GameObject* env) {
    using P = PlaygroundScene;
    // kRangeTargetsX must hold at least three entries. The targets are turned by 180 degrees, and
    // their green share climbs 0.25, 0.45, 0.65, which makes them easy to tell apart.
    for (int k = 0; k < 3; ++k) {
        const Vector3 at(P::kRangeTargetsX[k], 0.0f, P::kRangeTargetsZ);
        MetroSandbox::PracticeTarget::Build(scene, env, "RangeTarget" + std::to_string(k + 1), at, 180.0f,
                                            100, Color(0.85f, 0.25f + 0.2f * static_cast<float>(k), 0.15f));
    }
    // Spans x 18.5 to 27.5; a target placed outside that stretch would have no wall behind it.
    SolidBox(scene, env, "Backstop", {23.0f, 1.5f, -5.0f}, {9.0f, 3.0f, 0.5f}, kWall);
    MetroSandbox::PickupBuilder::Ammo(scene, env, "RangeAmmo", P::kRangeAmmo,
                                      MetroSandbox::WeaponType::Pistol1, 24);
    MetroSandbox::PickupBuilder::Medkit(scene, env, "RangeMedkit", {26.0f, 0.0f, -21.0f});
    MetroSandbox::PickupBuilder::Weapon(scene, env, "RangePistol3", {27.0f, 0.0f, -26.0f},
                                        MetroSandbox::WeaponType::Pistol3, false, false);

    const Vector3 pad(1.6f, 2.0f, 1.6f);
    GameObject* raptor = Volume(scene, env, "RaptorPad", "Untagged", P::kRaptorPad, pad);
    // Index 1 is the same number that CharacterTrigger::Place receives for the Raptor, and the
    // hero's pad below uses 0. Reordering the characters means updating these places together.
    raptor->AddComponent<MetroSandbox::CharacterPad>()->Index = 1;
    Marker(scene, *raptor, pad, engine::PrimitiveType::Cylinder, {1.2f, 0.05f, 1.2f},
           Color(0.35f, 0.6f, 0.25f));
    GameObject* human = Volume(scene, env, "HeroPad", "Untagged", {18.0f, 0.0f, 8.0f}, pad);
    human->AddComponent<MetroSandbox::CharacterPad>()->Index = 0;
    Marker(scene, *human, pad, engine::PrimitiveType::Cylinder, {1.2f, 0.05f, 1.2f},
           Color(0.2f, 0.45f, 0.85f));
    // Reads eight entries of kMeatZ, so the bound must not exceed that array's length.
    for (int k = 0; k < 8; ++k)
        MetroSandbox::PickupBuilder::Meat(scene, env, "Meat" + std::to_string(k + 1),
                                          {P::kMeatX, 0.0f, P::kMeatZ[k]}, false);
    Dummy(scene, env, "Bystander", "Character", P::kBystander, Color(0.3f, 0.5f, 0.8f));
    MetroSandbox::PickupBuilder::Meat(scene, env, "VideoMeat", {27.0f, 0.0f, 15.0f}, true);
    MetroSandbox::PickupBuilder::Cash(scene, env, "VideoCash", {27.0f, 0.0f, 19.0f}, 300, true);
}

}  // namespace

void PlaygroundScene::Build(engine::Scene& scene) {
    // Must be a named local: it lives until Build returns and so spans the level, the rig and the
    // panel. An unnamed temporary would end on this very line.
    engine::Engine::ConstructionScope batch;
    // Created first because it is both the parent of the yard's objects and the environment handed
    // to the player's rig below.
    GameObject* environment = scene.CreateGameObject("Environment");
    BuildLevel(scene, environment);
    BuildInteractions(scene, environment);
    BuildRangeAndMeat(scene, environment);

    MetroSandbox::PlayerRigOptions options;
    options.spawnPosition = kSpawn;
    options.controllerType = MetroSandbox::StoredControllerType();
    options.roster = MetroSandbox::CharacterRoster::Load();
    options.environment = environment;
    options.walkSpeed = 2.0f;
    options.sprintSpeed = 5.335f;
    MetroSandbox::PlayerRig::Build(scene, options);
    AdBreakPanel::Build(scene);
}

}  // namespace content
