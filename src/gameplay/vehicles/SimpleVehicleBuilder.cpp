/*
 * Assembles bikes and cars from colliders, a rigid body, wheel colliders, a drawn model and
 * sounds, then wires the parts into the controller that drives them. Sizes are in the root's space
 * with the ground at height 0, and most are derived from the wheel radius, the mass and, for cars,
 * the look's length and width. Roam works on a finished car: it takes the body and wheels out of
 * the physics' hands and gives the root to a navigation agent.
 */
#include "gameplay/vehicles/SimpleVehicleBuilder.h"

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioRecipe.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/models/BikeModel.h"
#include "gameplay/models/Effects.h"
#include "gameplay/vehicles/BikeController.h"
#include "gameplay/vehicles/CarAI.h"
#include "gameplay/vehicles/CarController.h"

namespace MetroSandbox {

namespace {

using engine::GameObject;
using engine::Vector3;

// The position is set after parenting, so `local` is read in the parent's space and moves with it.
GameObject* Child(GameObject& parent, const std::string& name, const Vector3& local) {
    GameObject* child = parent.scene()->CreateGameObject(name);
    child->transform().SetParent(&parent.transform(), false);
    child->transform().SetLocalPosition(local);
    return child;
}

// Adds a trigger box that stands on the ground: its centre is raised by half its height, so a
// height of 2.0 spans 0 to 2.
void Volume(GameObject& root, const Vector3& size) {
    auto* box = root.AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize(size);
    box->SetCenter({0.0f, size.y * 0.5f, 0.0f});
}

engine::WheelCollider* Wheel(GameObject& root, const std::string& name, const Vector3& at, float radius,
                             float travel, float mass) {
    GameObject* wheel = Child(root, name, at);
    auto* wc = wheel->AddComponent<engine::WheelCollider>();
    wc->SetRadius(radius);
    wc->SetSuspensionDistance(travel);
    engine::JointSpring spring;
    // Both rates grow with the share of mass the wheel carries, so light and heavy vehicles settle
    // alike. A car's wheel carries 1200 * 0.25 = 300, giving 9000 and 1080; a bike's carries 115,
    // giving 3450 and 414.
    spring.spring = mass * 30.0f;
    spring.damper = mass * 3.6f;
    // Rest at the middle of the travel, which the callers count on when they choose the mounting
    // height.
    spring.targetPosition = 0.5f;
    wc->SetSuspensionSpring(spring);
    return wc;
}

// The engine's hum (looped, its pitch follows the throttle) and the horn, synthesised.
engine::AudioSource* Sound(GameObject& root, const char* name, engine::AudioRecipeKind kind, float frequency,
                           float duration, float volume, bool loop) {
    // One clip per name, shared by every vehicle. The first call with a name fixes its sound:
    // other recipe values passed later under that name have no effect, so a different sound needs
    // a different name.
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>> clips;
    // A reference to the map's slot, so the assignment below fills the cache.
    std::shared_ptr<const engine::AudioClip>& clip = clips[name];
    if (!clip) {
        engine::AudioRecipe recipe;
        recipe.name = name;
        recipe.kind = kind;
        recipe.frequency = frequency;
        recipe.duration = duration;
        recipe.volume = volume;
        // A loop gets no fades, which would be heard as a dip at each repeat; a single sound gets
        // short ones to avoid clicks at its ends.
        recipe.envelope.attack = loop ? 0.0f : 0.02f;
        recipe.envelope.release = loop ? 0.0f : 0.05f;
        clip = engine::AudioClip::Synthesize(recipe);
    }
    GameObject* holder = Child(root, name, Vector3(0.0f, 0.6f, 0.0f));
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->SetClip(clip);
    source->loop = loop;
    source->playOnAwake = false;
    return source;
}

}  // namespace

BikeController* SimpleVehicleBuilder::Bike(GameObject& root, const engine::Color& paint) {
    root.tag = "Bike";
    const float radius = 0.32f, travel = 0.16f, mass = 230.0f, wheelBase = 1.45f;
    auto* frame = root.AddComponent<engine::BoxCollider>();
    frame->SetSize({0.45f, 0.55f, 1.5f});
    // The centre is at 0.67, so the box spans about 0.395 to 0.945 and stays clear of the ground
    // the wheels run on.
    frame->SetCenter({0.0f, radius + 0.35f, 0.0f});
    Volume(root, {1.8f, 2.0f, 2.8f});
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(0.05f);
    rb->SetAngularDrag(2.0f);
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    rb->SetCenterOfMass({0.0f, radius + 0.25f, 0.0f});
    // Upright whatever its heading: the lean is the model's.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationZ);
    // The mount sits half the travel above the wheel's centre: 0.32 + 0.08 = 0.40. With the spring
    // resting at mid travel the wheel's centre is then at 0.32, its radius, and the tyre just
    // touches the ground.
    const float hang = radius + travel * 0.5f;
    engine::WheelCollider* front =
        Wheel(root, "FrontWheelCollider", {0.0f, hang, wheelBase * 0.5f}, radius, travel, mass * 0.5f);
    engine::WheelCollider* rear =
        Wheel(root, "RearWheelCollider", {0.0f, hang, -wheelBase * 0.5f}, radius, travel, mass * 0.5f);

    GameObject* visual = Child(root, "Visual", Vector3::zero());
    const BikeParts parts = BikeModel::Build(*visual, paint);
    // The rider's feet while seated: its hips (0.42 m lower in the riding pose) on the saddle. Under the
    // leaning model, so the rider leans with the bike.
    GameObject* seat = Child(*visual, "GetInPoint", {0.0f, 0.3f, -0.32f});
    // A child of the root and not of the leaning model, so the lean does not move the spot where
    // the rider is set down.
    GameObject* out = Child(root, "GetOutPoint", {-1.5f, 0.0f, 0.0f});
    GameObject* exhaust = Child(*visual, "Exhaust", {0.18f, radius + 0.1f, -0.75f});
    engine::ParticleSystem* smoke = Effects::AddSmoke(exhaust->transform(), 6.0f, 0.25f);
    smoke->main.playOnAwake = false;

    auto* bike = root.AddComponent<BikeController>();
    bike->frontWheelCollider = front;
    bike->rearWheelCollider = rear;
    bike->bodyVisual = &visual->transform();
    bike->playerGetInPoint = &seat->transform();
    bike->playerGetOutPoint = &out->transform();
    bike->smokeParticles.emplace_back(smoke);
    bike->engineSound = Sound(root, "BikeEngine", engine::AudioRecipeKind::Saw, 95.0f, 1.0f, 0.18f, true);
    bike->audioSource_Horn =
        Sound(root, "BikeHorn", engine::AudioRecipeKind::Square, 520.0f, 0.6f, 0.35f, false);
    (void)parts;
    return bike;
}

CarController* SimpleVehicleBuilder::Car(GameObject& root, const CarLook& look) {
    root.tag = "Car";
    const float radius = look.wheelRadius, travel = 0.2f, mass = 1200.0f;
    // For a car 4.0 long and 1.8 wide the wheel base is 2.64 and the track 1.68, which puts the
    // wheels at 1.32 fore and aft and 0.84 to each side.
    const float wheelBase = look.length * 0.66f, track = look.width - 0.12f;
    auto* body = root.AddComponent<engine::BoxCollider>();
    body->SetSize({look.width, 0.75f, look.length});
    // The underside is at 0.9 of the wheel radius, and 0.375 is half the box's height. With a
    // radius of 0.35 it spans 0.315 to 1.065.
    body->SetCenter({0.0f, radius * 0.9f + 0.375f, 0.0f});
    auto* cabin = root.AddComponent<engine::BoxCollider>();
    cabin->SetSize({look.width * 0.86f, 0.6f, look.length * 0.5f});
    // Starts where the body box ends: 0.75 is that box's height and 0.3 half of the cabin's own.
    cabin->SetCenter({0.0f, radius * 0.9f + 0.75f + 0.3f, -0.15f});
    Volume(root, {look.width + 2.4f, 2.0f, look.length + 2.0f});
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->SetMass(mass);
    rb->SetDrag(0.05f);
    rb->SetAngularDrag(0.5f);
    rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    // Below the underside of the body box, which helps against rolling over; unlike the bike, the
    // car has no rotation constraints to hold it upright.
    rb->SetCenterOfMass({0.0f, radius * 0.6f, 0.0f});
    // The same mounting rule as the bike's, so the tyres meet the ground at mid travel.
    const float hang = radius + travel * 0.5f;
    auto* car = root.AddComponent<CarController>();
    car->frontLeftWheelCollider =
        Wheel(root, "FrontLeftWheel", {-track * 0.5f, hang, wheelBase * 0.5f}, radius, travel, mass * 0.25f);
    car->frontRightWheelCollider =
        Wheel(root, "FrontRightWheel", {track * 0.5f, hang, wheelBase * 0.5f}, radius, travel, mass * 0.25f);
    car->rearLeftWheelCollider =
        Wheel(root, "RearLeftWheel", {-track * 0.5f, hang, -wheelBase * 0.5f}, radius, travel, mass * 0.25f);
    car->rearRightWheelCollider =
        Wheel(root, "RearRightWheel", {track * 0.5f, hang, -wheelBase * 0.5f}, radius, travel, mass * 0.25f);
    // One metre clear of the left side: a width of 1.8 gives x = -1.9.
    car->playerGetOutPoint =
        &Child(root, "GetOutPoint", {-(look.width * 0.5f + 1.0f), 0.0f, 0.3f})->transform();
    car->engineSound = Sound(root, "CarEngine", engine::AudioRecipeKind::Saw, 60.0f, 1.0f, 0.2f, true);
    car->audioSource_Horn =
        Sound(root, "CarHorn", engine::AudioRecipeKind::Square, 400.0f, 0.8f, 0.35f, false);

    GameObject* model = Child(root, "Body", Vector3::zero());
    const CarParts parts = CarModel::Build(*model, look);
    // Needs the four colliders already made. They go in as front left, front right, rear left,
    // rear right, the order in which they were created above.
    CarModel::AttachColliders(parts, {car->frontLeftWheelCollider.get(), car->frontRightWheelCollider.get(),
                                      car->rearLeftWheelCollider.get(), car->rearRightWheelCollider.get()});
    return car;
}

CarAI* SimpleVehicleBuilder::Roam(CarController& car, const std::vector<Vector3>& points) {
    GameObject& root = car.gameObject();
    // The agent is to move the root, so the body is frozen to keep gravity and contacts from
    // pulling against it.
    if (auto* rb = root.GetComponent<engine::Rigidbody>())
        rb->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
    // A working suspension would push on the same body, so the wheels are switched off too.
    for (engine::WheelCollider* w : {car.frontLeftWheelCollider.get(), car.frontRightWheelCollider.get(),
                                     car.rearLeftWheelCollider.get(), car.rearRightWheelCollider.get()})
        if (w) w->SetEnabled(false);
    auto* agent = root.AddComponent<engine::NavMeshAgent>();
    agent->speed = 7.0f;
    agent->acceleration = 4.0f;
    agent->angularSpeed = 90.0f;
    agent->radius = 1.2f;
    agent->height = 1.6f;
    agent->stoppingDistance = 2.5f;
    auto* ai = root.AddComponent<CarAI>();
    ai->agent = agent;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Created in the scene and not under the car, or the waypoints would travel along with it.
        // The index keeps one car's names apart, as in "CarWaypoint0" for a root named "Car".
        GameObject* point = root.scene()->CreateGameObject(root.name + "Waypoint" + std::to_string(i));
        point->transform().SetPosition(points[i]);
        ai->waypoints.emplace_back(&point->transform());
    }
    // The prefab's object only marks where the blast happens: it spawns the explosion at its own
    // position and is destroyed 0.1 s later.
    ai->ExplosinParticle = engine::Prefab("CarExplosion", [](GameObject& blast) {
        Effects::SpawnExplosion(*blast.scene(), blast.transform().position(), 6.0f);
        engine::Object::Destroy(&blast, 0.1f);
    });
    return ai;
}

}  // namespace MetroSandbox
