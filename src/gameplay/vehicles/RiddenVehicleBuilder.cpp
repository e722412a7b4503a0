/*
 * Assembles the helicopter, airplane and boat objects in code and loads the sounds and templates
 * they share. LoadKit comes first, because its Kit is passed to the vehicle builders. Each of
 * those makes a root object with a rigid body, a boarding trigger and solid colliders, adds the
 * controller, and then fills the controller's fields with the parts it goes on to create. Part
 * positions are local to the vehicle, except the get-out point, which arrives in world space.
 * Engine loops, exhausts, rotor controllers and guns are left off here.
 */
#include "gameplay/vehicles/RiddenVehicleBuilder.h"

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/Resources.h"
#include "gameplay/combat/CombatPrefabs.h"
#include "gameplay/combat/CombatSetup.h"
#include "gameplay/combat/WeaponTable.h"
#include "gameplay/models/AirplaneModel.h"
#include "gameplay/models/BoatModel.h"
#include "gameplay/models/Effects.h"
#include "gameplay/models/HelicopterModel.h"
#include "gameplay/models/Spinner.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/AirplaneGunController.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/HeliRotorController.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/HelicopterGunController.h"
#include "gameplay/vehicles/WaterEffect.h"
#include "gameplay/vehicles/WaterSplashScript.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

using Constraints = engine::RigidbodyConstraints;

// Attaches without keeping the world pose (the false) and then sets the local pose, so `local` and
// `rotation` are always relative to the parent. The default rotation makes the child face the way
// its parent does.
GameObject* Child(engine::Scene& scene, GameObject& parent, const std::string& name, const Vector3& local,
                  const Quaternion& rotation = Quaternion::identity()) {
    GameObject* go = scene.CreateGameObject(name);
    go->transform().SetParent(&parent.transform(), false);
    go->transform().SetLocalPosition(local);
    go->transform().SetLocalRotation(rotation);
    return go;
}

// The vehicle's object: where it stands, turned by its heading, tagged.
GameObject* Root(engine::Scene& scene, GameObject& parent, const RiddenVehicleBuilder::Placement& p,
                 const char* tag, const Vector3& position) {
    GameObject* root = scene.CreateGameObject(p.name);
    root->transform().SetParent(&parent.transform(), false);
    // A world pose, set after parenting, so a parent that is itself moved or turned does not shift
    // the vehicle away from its placement.
    root->transform().SetPositionAndRotation(position, Quaternion::Euler(0.0f, p.yaw, 0.0f));
    root->tag = tag;
    return root;
}

engine::Rigidbody* Body(GameObject& root, float mass, float drag, float angularDrag,
                        Constraints constraints) {
    auto* body = root.AddComponent<engine::Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(drag);
    body->SetAngularDrag(angularDrag);
    body->SetConstraints(constraints);
    // Continuous detection keeps a fast body from passing through thin colliders between two
    // physics steps; the interpolation below smooths the drawn motion between those steps.
    body->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    return body;
}

// The volume the player walks into to board (on the vehicle's object, so the interaction finds it).
void BoardingVolume(GameObject& root, const Vector3& size) {
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    // Raised by half its height so that the box stands on the object's origin: a height of 3.5
    // gives a centre at 1.75 and a volume from 0 to 3.5.
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
}

// A solid part of the body (what touches it finds the vehicle's tag on the body's object).
engine::BoxCollider* Solid(engine::Scene& scene, GameObject& root, const std::string& name,
                           const Vector3& centre, const Vector3& size, float friction = 0.6f) {
    // The child stays at the root's origin and the offset goes into the collider's centre, so both
    // `centre` and `size` are read in the vehicle's own coordinates.
    GameObject* part = Child(scene, root, name, Vector3::zero());
    auto* box = part->AddComponent<engine::BoxCollider>();
    box->SetCenter(centre);
    box->SetSize(size);
    engine::PhysicMaterial material;
    material.dynamicFriction = material.staticFriction = friction;
    box->SetMaterial(material);
    return box;
}

engine::AudioSource* Loop(GameObject& host, const RiddenVehicleBuilder::Kit& kit, const char* clip,
                          float volume) {
    auto* source = host.AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->loop = true;
    source->SetVolume(volume);
    // Without a sound library the source is still created and returned, only without a clip, so
    // the controller's field is filled either way.
    if (kit.sounds) source->SetClip(kit.sounds->Find(clip));
    return source;
}

engine::ParticleSystem* Exhaust(engine::Scene& scene, GameObject& root, const std::string& name,
                                const Vector3& at, float rate, float size) {
    // The pitch of -20 raises the forward axis by 20 degrees and the yaw of 180 turns it towards
    // the tail, so the outlet points backwards and slightly up.
    GameObject* point = Child(scene, root, name, at, Quaternion::Euler(-20.0f, 180.0f, 0.0f));
    engine::ParticleSystem* smoke = Effects::AddSmoke(point->transform(), rate, size);
    // Keeps a parked vehicle from smoking as soon as the scene starts; nothing in this builder
    // starts the system.
    smoke->main.playOnAwake = false;
    return smoke;
}

void Arm(engine::Scene& scene, GameObject& root, MissileGunController& gun,
         const RiddenVehicleBuilder::Kit& kit, const Vector3& left) {
    // The gun's Update polls the fire button while the component is enabled, so a parked vehicle
    // has to start with it off or it would fire on a mouse press.
    gun.SetEnabled(false);
    gun.Bullet_Missile = kit.missile;
    if (kit.combatSounds) gun.AudioClip_Missile_Fire = kit.combatSounds->Find("missile_fire");
    gun.FiringPoints_Missiles.clear();
    // The order decides which side fires first: left becomes element 0 and right element 1, and
    // the gun's first shot takes element 1, the right one. `left` is mirrored in x only: the
    // helicopter's -1.5 gives -1.5 * 1 = -1.5 for side -1 and -1.5 * -1 = 1.5 for side 1.
    for (float side : {-1.0f, 1.0f}) {
        GameObject* point = Child(scene, root, side < 0 ? "MissilePointLeft" : "MissilePointRight",
                                  Vector3(left.x * -side, left.y, left.z));
        gun.FiringPoints_Missiles.push_back(&point->transform());
    }
}

engine::Transform* GetOutPoint(engine::Scene& scene, GameObject& root, const Vector3& world) {
    GameObject* point = Child(scene, root, "GetOutPoint", Vector3::zero());
    // World space, unlike the other parts, so the root must already stand at its placement. Being
    // a child, the point then moves with the vehicle: after a trip the player gets out beside
    // where the vehicle is now, not where it was placed.
    point->transform().SetPosition(world);
    return &point->transform();
}

// Motes rising around a parked helicopter: it is free to take.
GameObject* Beacon(engine::Scene& scene, GameObject& root) {
    GameObject* beacon =
        Child(scene, root, "Beacon", {0.0f, 0.1f, 0.0f}, Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    auto* ps = beacon->AddComponent<engine::ParticleSystem>();
    ps->main.loop = true;
    ps->main.startLifetime = 1.6f;
    ps->main.startSpeed = 1.4f;
    ps->main.startSize = 0.18f;
    ps->main.startColor = Color(1.0f, 0.85f, 0.3f, 0.85f);
    // In world space, motes already released stay where they are when the helicopter moves,
    // instead of being dragged along.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // At 12 per second and 1.6 s of life, about 19 motes exist at a time; at speed 1.4 each covers
    // about 2.2 units while its alpha fades to 0.
    ps->emission.rateOverTime = 12.0f;
    ps->shape.angle = 5.0f;
    ps->shape.radius = 3.2f;
    ps->renderer.blendMode = engine::ParticleBlendMode::Additive;
    ps->colorOverLifetime.enabled = true;
    ps->colorOverLifetime.end = Color(1.0f, 0.7f, 0.2f, 0.0f);
    return beacon;
}

// The model's own spinner on a rotor or propeller makes way for the vehicle's control of it.
engine::Transform* TakeOver(Spinner* spinner) {
    if (!spinner) return nullptr;
    // Left on, the spinner would turn the same transform as the vehicle's own control. The null
    // returned above means the model has no such part: the helicopter then skips that rotor, and
    // the boat gets an empty Propeller_Left.
    spinner->SetEnabled(false);
    return &spinner->gameObject().transform();
}

}  // namespace

RiddenVehicleBuilder::Kit RiddenVehicleBuilder::LoadKit() {
    Kit kit;
    // A missing table leaves this library empty but not null, so the kit is complete and the
    // vehicles are still built.
    auto sounds = std::make_shared<engine::AudioClipLibrary>();
    if (auto text = engine::Resources::LoadText("sounds/VehicleSounds"))
        sounds->Load(*text, "VehicleSounds");
    else
        engine::Debug::LogWarning(
            "Vehicles: the sound table \"sounds/VehicleSounds\" is missing; engines are silent");
    kit.sounds = sounds;
    // Loaded before the missile and explosion templates, which are both handed this library; moved
    // below them, they would get a null pointer. The splash depends on `sounds` in the same way.
    kit.combatSounds = CombatPrefabs::LoadSounds();
    kit.missile = CombatSetup::MissileTemplate(WeaponTable::Load(), kit.combatSounds);
    kit.explosion = CombatPrefabs::Explosion(kit.combatSounds);
    kit.splash = Splash(kit.sounds);
    return kit;
}

HelicopterController* RiddenVehicleBuilder::Helicopter(engine::Scene& scene, GameObject& parent,
                                                       const Placement& p, const Kit& kit) {
    GameObject* root = Root(scene, parent, p, "Helicopter", p.position);
    engine::Rigidbody* body =
        Body(*root, 1500.0f, 0.0f, 2.0f, Constraints::FreezeRotationX | Constraints::FreezeRotationZ);
    BoardingVolume(*root, {5.0f, 3.5f, 9.0f});
    // The cabin box is what the helicopter stands on: its bottom is at 1.15 - 2.3 / 2 = 0, while
    // the tail boom's is at 1.8 - 0.9 / 2 = 1.35, clear of the ground.
    Solid(scene, *root, "Cabin", {0.0f, 1.15f, 0.1f}, {2.2f, 2.3f, 3.6f});
    Solid(scene, *root, "TailBoom", {0.0f, 1.8f, -3.4f}, {0.6f, 0.9f, 4.2f});

    auto* heli = root->AddComponent<HelicopterController>();
    heli->HelicopterModel = body;
    // The model tilts about the cabin's middle.
    GameObject* pivot = Child(scene, *root, "Visual", {0.0f, 1.2f, 0.0f});
    heli->ModelTransform = &pivot->transform();
    // The holder undoes the pivot's lift (1.2 - 1.2 = 0), so the untilted model stands at the
    // vehicle's origin while the pivot turns it about a point 1.2 higher. Change both values
    // together, or the model sinks or floats.
    const HelicopterParts parts =
        HelicopterModel::Build(*Child(scene, *pivot, "Holder", {0.0f, -1.2f, 0.0f}), p.color);
    if (engine::Transform* main = TakeOver(parts.mainRotor)) {
        auto* rotor = main->gameObject().AddComponent<HeliRotorController>();
        rotor->RotateAxis = HeliRotorController::Axis::Y;
        // Off while parked, so the rotor stands still until something enables its controller.
        rotor->SetEnabled(false);
        heli->MainRotorController = rotor;
        // One component serves both fields, so a change made through either reaches the same
        // rotor.
        heli->rotorEngine = rotor;
    }
    if (engine::Transform* tail = TakeOver(parts.tailRotor)) {
        auto* rotor = tail->gameObject().AddComponent<HeliRotorController>();
        // The tail rotor turns about the sideways X axis, where the main rotor turns about the
        // upright Y.
        rotor->RotateAxis = HeliRotorController::Axis::X;
        rotor->SetEnabled(false);
        heli->SubRotorController = rotor;
    }
    heli->Particle = Beacon(scene, *root);
    heli->Particle_Motor_Left = Exhaust(scene, *root, "ExhaustLeft", {-0.45f, 2.3f, -1.1f}, 10.0f, 0.35f);
    heli->Particle_Motor_Right = Exhaust(scene, *root, "ExhaustRight", {0.45f, 2.3f, -1.1f}, 10.0f, 0.35f);
    heli->audioSource = Loop(*root, kit, "helicopter_engine", 0.6f);
    heli->HelicopterExplosionParticle = kit.explosion;
    heli->playerGetOutPoint = GetOutPoint(scene, *root, p.getOutPoint);
    auto* gun = root->AddComponent<HelicopterGunController>();
    Arm(scene, *root, *gun, kit, {-1.5f, 0.9f, 1.3f});
    heli->helicopterGunController = gun;
    return heli;
}

AirplaneController* RiddenVehicleBuilder::Airplane(engine::Scene& scene, GameObject& parent,
                                                   const Placement& p, const Kit& kit) {
    GameObject* root = Root(scene, parent, p, "Airplane", p.position);
    engine::Rigidbody* body = Body(*root, 1200.0f, 0.0f, 0.5f, Constraints::FreezeRotation);
    BoardingVolume(*root, {10.0f, 3.5f, 9.0f});
    Solid(scene, *root, "Fuselage", {0.0f, 1.35f, -0.9f}, {1.3f, 1.3f, 6.8f});
    Solid(scene, *root, "Wing", {0.0f, 2.15f, 0.2f}, {10.5f, 0.16f, 1.5f});
    // The wheels roll: little friction where it stands.
    Solid(scene, *root, "Undercarriage", {0.0f, 0.375f, 0.8f}, {2.2f, 0.75f, 0.6f}, 0.05f);
    // Both wheel boxes end at height 0 (0.375 - 0.75 / 2 and 0.25 - 0.5 / 2), so the plane stands
    // level at its origin's height. The fuselage's bottom, at 1.35 - 1.3 / 2 = 0.7, stays off the
    // ground and its higher friction does not brake the roll.
    Solid(scene, *root, "TailWheel", {0.0f, 0.25f, -4.0f}, {0.4f, 0.5f, 0.4f}, 0.05f);

    auto* plane = root->AddComponent<AirplaneController>();
    plane->body = body;
    // The model builder is handed the controller, so the controller has to be added before this
    // call.
    AirplaneModel::Build(*Child(scene, *root, "Visual", Vector3::zero()), p.color, plane);
    for (float side : {-1.0f, 1.0f})
        plane->CurrentSmokeParticle.push_back(Exhaust(scene, *root, side < 0 ? "SmokeLeft" : "SmokeRight",
                                                      {side * 0.55f, 1.0f, 1.9f}, 12.0f, 0.4f));
    plane->BodyExplosionParticle = kit.explosion;
    if (kit.sounds) {
        plane->EngineSound_Jet_clip = kit.sounds->Find("jet_engine");
        plane->EngineStart_Jet_clip = kit.sounds->Find("jet_start");
    }
    // Volume 0, unlike the helicopter's 0.6 and the boat's 0.5: even when played, this loop is
    // silent until its volume is raised.
    plane->EngineSound_source =
        Loop(*Child(scene, *root, "EngineSound", Vector3::zero()), kit, "jet_engine", 0.0f);
    // A second source lets the start sound play over the engine loop without replacing its clip.
    // It gets no clip here; the start clip is handed to the controller as EngineStart_Jet_clip.
    auto* starter =
        Child(scene, *root, "EngineStarter", Vector3::zero())->AddComponent<engine::AudioSource>();
    starter->playOnAwake = false;
    plane->EngineStarter_source = starter;
    plane->playerGetOutPoint = GetOutPoint(scene, *root, p.getOutPoint);
    plane->cameraTarget = &Child(scene, *root, "CameraTarget", {0.0f, 3.0f, 0.0f})->transform();
    auto* gun = root->AddComponent<AirplaneGunController>();
    Arm(scene, *root, *gun, kit, {-2.6f, 1.8f, 1.0f});
    plane->airplaneGunController = gun;
    return plane;
}

BoatController* RiddenVehicleBuilder::Boat(engine::Scene& scene, GameObject& parent, const Placement& p,
                                           const Kit& kit) {
    // Afloat, the body's origin is held kFloatDepth under the surface: the model sits as much higher.
    const float depth = BoatController::kFloatDepth;
    GameObject* root = Root(scene, parent, p, "Boat", p.position - Vector3(0.0f, depth, 0.0f));
    // A linear drag of 1, where the two aircraft have 0, makes the boat lose speed by itself once
    // nothing pushes it.
    engine::Rigidbody* body =
        Body(*root, 600.0f, 1.0f, 1.0f, Constraints::FreezeRotationX | Constraints::FreezeRotationZ);
    // Wider and taller than the hull: it reaches the pier the boat is moored beside.
    BoardingVolume(*root, {6.0f, 3.0f, 7.0f});
    // Adding `depth` cancels the lowered origin, as it does for the model below. Measured from the
    // placed surface, the hull's centre is at 0.15 and its box reaches from 0.15 - 0.375 = -0.225
    // to 0.525, so part of it lies under water.
    Solid(scene, *root, "Hull", {0.0f, depth + 0.15f, 0.1f}, {1.8f, 0.75f, 4.8f});

    auto* boat = root->AddComponent<BoatController>();
    boat->rb = body;
    const BoatParts parts = BoatModel::Build(*Child(scene, *root, "Visual", {0.0f, depth, 0.0f}), p.color);
    boat->Propeller_Left = TakeOver(parts.propeller);
    boat->engineSound = Loop(*root, kit, "boat_engine", 0.5f);
    boat->playerGetOutPoint = GetOutPoint(scene, *root, p.getOutPoint);
    return boat;
}

WaterEffect* RiddenVehicleBuilder::Water(GameObject& volume, const Kit& kit) {
    auto* water = volume.AddComponent<WaterEffect>();
    water->splashPrefab = kit.splash;
    return water;
}

engine::Prefab RiddenVehicleBuilder::Splash(std::shared_ptr<const engine::AudioClipLibrary> sounds) {
    // The library is captured by value as a shared pointer, so it lives as long as the template
    // keeps this function, even after the Kit is gone.
    return engine::Prefab("WaterSplash", [sounds](GameObject& root) {
        root.transform().SetRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));  // the spray goes up
        auto* spray = root.AddComponent<engine::ParticleSystem>();
        spray->main.loop = false;
        spray->main.duration = 0.1f;
        spray->main.startLifetime = 1.1f;
        spray->main.startSpeed = 6.0f;
        spray->main.startSize = 0.3f;
        spray->main.startColor = Color(0.85f, 0.93f, 1.0f, 0.85f);
        // Under a gravity of 9.81, a drop thrown straight up at 6 peaks after about 0.6 s of its
        // 1.1 s life, so it is seen falling back before it fades out.
        spray->main.gravityModifier = 1.0f;
        spray->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
        spray->main.stopAction = engine::ParticleSystemStopAction::Destroy;
        spray->emission.rateOverTime = 0.0f;
        // With the steady rate at 0 and looping off, this single burst of 40 drops at time 0 is
        // the whole spray.
        spray->emission.bursts = {{0.0f, 40}};
        spray->shape.angle = 35.0f;
        spray->shape.radius = 0.8f;
        spray->colorOverLifetime.enabled = true;
        spray->colorOverLifetime.end = Color(0.9f, 0.95f, 1.0f, 0.0f);
        auto* splash = root.AddComponent<WaterSplashScript>();
        splash->audioSource = root.AddComponent<engine::AudioSource>();
        splash->audioSource->playOnAwake = false;
        // Clips that are not found are left out, so the list holds no null entries but may have
        // fewer than three, or none at all without a library.
        if (sounds)
            for (const char* name : {"splash_1", "splash_2", "splash_3"})
                if (auto clip = sounds->Find(name)) splash->audioClip_Splashes.push_back(clip);
    });
}

}  // namespace MetroSandbox
