/*
 * Lets the player enter, drive and leave one wheel-collider car. GetOn and Leave do their work at
 * once and then start StartToUse, whose short wait ends by writing isPlayerDriving; pending_
 * covers that gap and blocks a second change. Update reads the leave and horn actions, while
 * FixedUpdate turns the controls into torque, brakes, steering, engine pitch and wheel model
 * poses.
 */
#include "gameplay/vehicles/CarController.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/CarAI.h"
#include "gameplay/vehicles/ExitSpot.h"
#include "gameplay/vehicles/ParkedVehicle.h"
#include "gameplay/vehicles/RunOver.h"
#include "gameplay/vehicles/VehicleControls.h"
#include "gameplay/vehicles/VehicleHud.h"

namespace MetroSandbox {

namespace {

// One slot shared by all cars. GetOn fills it before the entering wait and Leave empties it before
// the leaving wait, so it changes 0.1 s ahead of isPlayerDriving.
engine::Ref<CarController>& DrivenRef() {
    static engine::Ref<CarController> driven;
    return driven;
}

// A wheel with either reference unset is skipped, so a partly set up car still drives.
void FollowCollider(engine::WheelCollider* wheel, engine::Transform* model) {
    if (!wheel || !model) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    model->SetPositionAndRotation(position, rotation);
}

}  // namespace

CarController* CarController::Driven() {
    return DrivenRef().get();
}

// Leave does not call this, so the colliders stay on after the first drive.
void CarController::SetWheelsEnabled(bool enabled) {
    for (const auto* wheel :
         {&frontLeftWheelCollider, &frontRightWheelCollider, &rearLeftWheelCollider, &rearRightWheelCollider})
        if (engine::WheelCollider* w = wheel->get()) w->SetEnabled(enabled);
}

void CarController::GetOn() {
    if (pending_) return;
    if (isPlayerDriving) {
        Leave();
        return;
    }
    // Checked before anything is changed, so a refused entry leaves the agent, the sound and the
    // player as they were.
    if (ParkedVehicle::PlayerAboard()) {
        engine::Debug::LogWarning("CarController: '" + gameObject().name +
                                  "' stays parked: the player is in another vehicle");
        return;
    }
    engine::Debug::Log("CarController: '" + gameObject().name + "' entered");
    if (auto* ai = GetComponent<CarAI>()) ai->SetEnabled(false);
    if (engineSound) engineSound->Play();
    SetEnabled(true);
    // An enabled agent would keep moving the transform against the wheel physics.
    if (auto* agent = GetComponent<engine::NavMeshAgent>()) agent->SetEnabled(false);
    DrivenRef() = this;
    if (HeroController* hero = HeroController::instance.get()) {
        // Whatever control called, the player now touches this car, so the hand-over finds it.
        hero->InteractedItem = &gameObject();
        hero->InteractedItemType = ItemType::Car;
        hero->GetOnVehicle(&transform(), false);
    }
    if (ObjectiveManager::instance)
        if (auto* checker = GetComponent<ObjectiveChecker>()) checker->Collected();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // An earlier Leave froze the position; without clearing the constraints a re-entered car
        // could not move.
        body->SetConstraints(engine::RigidbodyConstraints::None);
        body->SetIsKinematic(false);
    }
    SetWheelsEnabled(true);
    StartCoroutine(StartToUse(true));
}

void CarController::Leave() {
    if (!isPlayerDriving || pending_) return;
    engine::Debug::Log("CarController: '" + gameObject().name + "' left");
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), false);
    if (engineSound) engineSound->Stop();
    if (auto* body = GetComponent<engine::Rigidbody>())
        body->SetConstraints(engine::RigidbodyConstraints::FreezePosition);
    for (const auto* wheel :
         {&frontLeftWheelCollider, &frontRightWheelCollider, &rearLeftWheelCollider, &rearRightWheelCollider})
        if (engine::WheelCollider* w = wheel->get()) w->motorTorque = 0.0f;
    // Clears the slot only if it still holds this car, so another car's entry survives.
    if (DrivenRef().get() == this) DrivenRef().reset();
    StartCoroutine(StartToUse(false));
}

// GetOn passes true and Leave false. pendingUse_ records which, so isEntering and isLeaving can
// tell the two waits apart while isPlayerDriving still holds the old value.
engine::Routine CarController::StartToUse(bool use) {
    pending_ = true;
    pendingUse_ = use;
    co_await engine::WaitForSeconds(0.1f);
    isPlayerDriving = use;
    pending_ = false;
}

void CarController::TakePlayer(HeroController& hero) {
    VehicleHud::ShowDriving(gameObject());
    hero.gameObject().SetActive(false);
}

// Detaches the player first, so that a parent no longer affects where it stands, and places it
// before switching it on, so it does not appear at its old spot. Without a getting-out point it
// aims 2.5 m to the car's left.
void CarController::GivePlayerBack(HeroController& hero, engine::Transform* gettingOutPoint) {
    const engine::Vector3 wanted =
        gettingOutPoint ? gettingOutPoint->position() : transform().position() - transform().right() * 2.5f;
    hero.transform().SetParent(nullptr);
    hero.transform().SetPosition(ExitSpot::Find(wanted, &gameObject(), &hero.gameObject()));
    hero.gameObject().SetActive(true);
    VehicleHud::ShowOnFoot();
}

void CarController::Update() {
    if (!isPlayerDriving || pending_) return;
    GameManager* manager = GameManager::Instance.get();
    // Under any other controller type neither the interact nor the horn action is read here, so
    // leaving needs a call to Leave or GetOn.
    if (!manager || manager->controllerType != ControllerType::KeyboardMouse) return;
    if (manager->interactAction.WasReleasedThisFrame()) {
        Leave();
        return;
    }
    if (audioSource_Horn) {
        if (manager->hornAction.WasPressedThisFrame())
            audioSource_Horn->Play();
        else if (manager->hornAction.WasReleasedThisFrame())
            audioSource_Horn->Stop();
    }
}

void CarController::FixedUpdate() {
    if (!isPlayerDriving) return;
    const VehicleControls::Reading controls = VehicleControls::Read(VehicleControls::Group::Car);
    horizontalInput = controls.move.x;
    verticalInput = controls.move.y;
    // On mobile a throttle of -0.5 brakes, whereas -0.8 releases the brakes and reverses with 1500
    // x -0.8 = -1200 torque on each front wheel.
    if (GameManager::UsesKeyboardMouse())
        isBreaking = controls.handbrake;
    else
        isBreaking = verticalInput > -0.75f && verticalInput <= 0.0f;

    for (engine::WheelCollider* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get()})
        if (w) w->motorTorque = motorForce * verticalInput;
    // Written on every step, zero included, because the wheels would otherwise keep the last brake
    // torque after the brake is released.
    currentbreakForce = isBreaking ? breakForce : 0.0f;
    for (engine::WheelCollider* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get(),
                                     rearLeftWheelCollider.get(), rearRightWheelCollider.get()})
        if (w) w->brakeTorque = currentbreakForce;

    if (engine::AudioSource* sound = engineSound.get()) {
        // With the default values a rise from 0.5 to 1.5 takes 10 s at 0.1 per second.
        const float target = verticalInput > 0.0f ? maxPitch : verticalInput < 0.0f ? minPitch : 0.0f;
        sound->SetPitch(
            engine::Mathf::MoveTowards(sound->pitch(), target, pitchChangeSpeed * engine::Time::deltaTime));
    }

    currentSteerAngle = maxSteerAngle * horizontalInput;
    for (engine::WheelCollider* w : {frontLeftWheelCollider.get(), frontRightWheelCollider.get()})
        if (w) w->steerAngle = currentSteerAngle;

    FollowCollider(frontLeftWheelCollider.get(), frontLeftWheelTransform.get());
    FollowCollider(frontRightWheelCollider.get(), frontRightWheelTransform.get());
    FollowCollider(rearLeftWheelCollider.get(), rearLeftWheelTransform.get());
    FollowCollider(rearRightWheelCollider.get(), rearRightWheelTransform.get());
}

void CarController::OnCollisionEnter(engine::Collision& collision) {
    RunOver(collision, isPlayerDriving, kRunOverSpeed);
}

// A leaving car is excluded because Leave has already called GetOutVehicle; an entering one counts
// because GetOn hands the player over before isPlayerDriving turns true.
void CarController::OnDestroy() {
    // Destroyed with the player inside (entering or driving): the player gets out here and now.
    const bool aboard = isEntering() || (isPlayerDriving && !pending_);
    HeroController* hero = HeroController::instance.get();
    if (!hero || !aboard) return;
    GivePlayerBack(*hero, playerGetOutPoint.get());
    hero->GetOutVehicle(nullptr, false);
}

}  // namespace MetroSandbox
