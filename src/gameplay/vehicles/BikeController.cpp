/*
 * Takes a bike through mounting, riding and leaving, and splits the ride over the engine's
 * callbacks. GetOn leads to Mount by way of the rewarded-video helper, or to Leave when the bike
 * is ridden; both finish in the SetUse coroutine, which changes isPlayerDriving after a short
 * wait. While pending_ is set, GetOn, Mount and Leave return at once. FixedUpdate reads the
 * controls and works the wheels, Update uses the steering value it stored for the lean, and
 * LateUpdate puts the rider on the seat.
 */
#include "gameplay/vehicles/BikeController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/ExitSpot.h"
#include "gameplay/vehicles/ParkedVehicle.h"
#include "gameplay/vehicles/RewardedBoarding.h"
#include "gameplay/vehicles/RunOver.h"
#include "gameplay/vehicles/VehicleControls.h"
#include "gameplay/vehicles/VehicleHud.h"

namespace MetroSandbox {

namespace {

// Being local to the function, the static is built on the first call, so no other static
// initialisation can use it too early.
engine::Ref<BikeController>& RiddenRef() {
    static engine::Ref<BikeController> ridden;
    return ridden;
}

void FollowCollider(engine::WheelCollider* wheel, engine::Transform* model) {
    if (!wheel || !model) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    model->SetPositionAndRotation(position, rotation);
}

// Brings an angle into -180 to 180, so that a roll can return to 0 the short way: 350 gives -10,
// -350 gives 10, and 540 gives 180.
float Signed180(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    return d;
}

}  // namespace

BikeController* BikeController::Ridden() {
    return RiddenRef().get();
}

void BikeController::Awake() {
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = rb.get()) {
        // The offset is added to the centre of mass the body already has. With the default of -0.4
        // in y it ends up 0.4 lower, which makes the body harder to tip.
        body->SetCenterOfMass(body->centerOfMass() + centerOfMassOffset);
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    }
    // Without brakes from the start, a bike placed on a slope could roll off before its first
    // ride.
    if (!isPlayerDriving) Park();
}

void BikeController::SetWheelsEnabled(bool enabled) {
    for (engine::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()})
        if (w) w->SetEnabled(enabled);
}

void BikeController::Park() {
    for (engine::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()}) {
        if (!w) continue;
        w->motorTorque = 0.0f;
        w->brakeTorque = kParkedBrake;
    }
}

void BikeController::GetOn() {
    if (pending_) return;
    if (isPlayerDriving) {
        Leave();
        return;
    }
    if (ParkedVehicle::PlayerAboard()) {
        engine::Debug::LogWarning("BikeController: '" + gameObject().name +
                                  "' stays parked: the player is in another vehicle");
        return;
    }
    BoardAfterRewardedVideo(*this, &BikeController::isAd, "Get_On_Bike", &BikeController::Mount);
}

void BikeController::Mount() {
    // A video may complete after the player got into something else.
    if (pending_ || isPlayerDriving || ParkedVehicle::PlayerAboard()) return;
    engine::Debug::Log("BikeController: '" + gameObject().name + "' mounted");
    if (engineSound) engineSound->Play();
    SetEnabled(true);
    // Set before the hand-over below, so Ridden() already returns this bike while GetOnVehicle
    // runs.
    RiddenRef() = this;
    if (HeroController* hero = HeroController::instance.get()) {
        // Whatever control called, the player now touches this bike, so the hand-over finds it.
        hero->InteractedItem = &gameObject();
        hero->InteractedItemType = ItemType::Bike;
        hero->GetOnVehicle(&transform(), true);
    }
    if (ObjectiveManager::instance)
        if (auto* checker = GetComponent<ObjectiveChecker>()) checker->Collected();
    for (const auto& smoke : smokeParticles)
        if (smoke) smoke->Play();
    // Together with the brake release below this undoes Park: kParkedBrake would otherwise stay on
    // the wheels, as FixedUpdate writes no brake torque until isPlayerDriving is set.
    SetWheelsEnabled(true);
    for (engine::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()})
        if (w) w->brakeTorque = 0.0f;
    StartCoroutine(SetUse(true));
}

void BikeController::Leave() {
    // isPlayerDriving stays true until SetUse has finished waiting, so it takes pending_ to turn
    // away a second Leave in that time.
    if (!isPlayerDriving || pending_) return;
    // From here on SeatRider refuses to move the hero, who is about to be put down elsewhere.
    seated_ = false;
    engine::Debug::Log("BikeController: '" + gameObject().name + "' left");
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), true);
    if (engineSound) engineSound->Stop();
    for (const auto& smoke : smokeParticles)
        if (smoke) smoke->Stop();
    // Nobody rides it now: no torque, brakes on, or it would ride off on its own.
    Park();
    // Cleared only if it still names this bike, so that another bike's entry survives.
    if (RiddenRef().get() == this) RiddenRef().reset();
    StartCoroutine(SetUse(false));
}

// Serves both directions. During the wait, pending_ and pendingUse_ tell isMounting() and
// isDismounting() apart, while isPlayerDriving keeps its old value.
engine::Routine BikeController::SetUse(bool use) {
    pending_ = true;
    pendingUse_ = use;
    co_await engine::WaitForSeconds(0.1f);
    isPlayerDriving = use;
    pending_ = false;
    if (use) {
        // Must come before SeatRider, which does nothing while seated_ is false.
        seated_ = true;
        SeatRider();
    }
}

void BikeController::SeatRider() {
    HeroController* hero = HeroController::instance.get();
    if (!hero || !seated_) return;
    // A bike without a seat point seats the rider at its own position and heading.
    const engine::Transform& seat = playerGetInPoint ? *playerGetInPoint : transform();
    hero->transform().SetPositionAndRotation(seat.position(), seat.rotation());
}

void BikeController::TakePlayer(HeroController& hero) {
    (void)hero;
    // Only the HUD changes here; the hero is moved later, by SetUse and then by LateUpdate.
    VehicleHud::ShowRiding(gameObject());
}

void BikeController::GivePlayerBack(HeroController& hero, engine::Transform* gettingOutPoint) {
    // With no getting-out point, the search for free ground starts 1.5 units to the left of the
    // bike.
    const engine::Vector3 wanted =
        gettingOutPoint ? gettingOutPoint->position() : transform().position() - transform().right() * 1.5f;
    // Any parent the hero still has is dropped first, so that its later movement cannot carry the
    // hero away from the exit spot.
    hero.transform().SetParent(nullptr);
    hero.transform().SetPosition(ExitSpot::Find(wanted, &gameObject(), &hero.gameObject()));
    // Activated only after being placed, so the hero does not show up at the old position first.
    hero.gameObject().SetActive(true);
    VehicleHud::ShowOnFoot();
}

void BikeController::Update() {
    if (!isPlayerDriving || pending_) return;
    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->controllerType == ControllerType::KeyboardMouse &&
        manager->interactAction.WasReleasedThisFrame()) {
        Leave();
        return;
    }
    if (manager && audioSource_Horn) {
        if (manager->hornAction.WasPressedThisFrame())
            audioSource_Horn->Play();
        else if (manager->hornAction.WasReleasedThisFrame())
            audioSource_Horn->Stop();
    }
    Lean();
}

void BikeController::Lean() {
    engine::Transform* model = bodyVisual.get();
    if (!model) return;
    const engine::Vector3 euler = model->localEulerAngles();
    const float dt = engine::Time::deltaTime;
    if (std::fabs(horizontalInput) > 0.01f) {
        const float speed = rb ? rb->velocity().magnitude() : 0.0f;
        // With the default limits, full right steering at speed 12.5 gives -1 x 35 x 0.5 = -17.5
        // degrees; from 25 upwards the whole 35 degrees apply.
        const float lean = -horizontalInput * maxLeanAngle * std::clamp(speed / kFullLeanSpeed, 0.0f, 1.0f);
        const engine::Quaternion wanted = engine::Quaternion::Euler(euler.x, euler.y, lean);
        // The weight is a share of the angle still to go: at 60 frames per second the default 6
        // gives 0.1, so the lean closes in quickly and then eases.
        model->SetLocalRotation(
            engine::Quaternion::Slerp(model->localRotation(), wanted, dt * leanLerpSpeed));
    } else {
        // A roll read as 350 is really -10; without Signed180 the model would right itself by
        // turning through 350 degrees instead of 10.
        const float roll = engine::Mathf::MoveTowards(Signed180(euler.z), 0.0f, leanLerpSpeed * 60.0f * dt);
        model->SetLocalRotation(engine::Quaternion::Euler(euler.x, euler.y, roll));
    }
}

// The rider is no child of the bike, so the seat pose is copied again each frame, after the Update
// calls.
void BikeController::LateUpdate() {
    if (isPlayerDriving && !pending_) SeatRider();
}

void BikeController::FixedUpdate() {
    if (!isPlayerDriving) return;
    const VehicleControls::Reading controls = VehicleControls::Read(VehicleControls::Group::Bike);
    horizontalInput = controls.move.x;
    verticalInput = controls.move.y;
    if (GameManager::UsesKeyboardMouse())
        isBraking = controls.handbrake;
    else
        isBraking = verticalInput > -0.75f && verticalInput <= 0.0f;

    if (engine::WheelCollider* rear = rearWheelCollider.get()) rear->motorTorque = motorForce * verticalInput;
    currentBrakeForce = isBraking ? brakeForce : 0.0f;
    const bool coasting = verticalInput > -0.8f && verticalInput <= 0.0f;
    // Under the mobile scheme with default forces, a released throttle gives 200 x 1 + 1200 = 1400
    // per wheel. At -0.5 it is 100 + 1200 = 1300. At -0.78 the brake input is already off and only
    // 200 x 0.22 = 44 remains, and from -0.8 down nothing holds back the negative motor torque.
    const float brake =
        coasting ? engineBraking * (1.0f - std::fabs(verticalInput)) + currentBrakeForce : 0.0f;
    for (engine::WheelCollider* w : {frontWheelCollider.get(), rearWheelCollider.get()})
        if (w) w->brakeTorque = brake;

    if (engine::AudioSource* sound = engineSound.get()) {
        // The pitch approaches its target gradually: from 0.9 to the default maxPitch of 1.6 at
        // 0.15 per second takes about 4.7 seconds.
        const float target = verticalInput > 0.05f ? maxPitch : verticalInput < -0.05f ? minPitch : 0.9f;
        sound->SetPitch(
            engine::Mathf::MoveTowards(sound->pitch(), target, pitchChangeSpeed * engine::Time::deltaTime));
    }

    currentSteerAngle = maxSteerAngle * horizontalInput;
    if (engine::WheelCollider* front = frontWheelCollider.get()) front->steerAngle = currentSteerAngle;

    // Done after the steer angle and torques are set, so that the visible wheels follow their
    // colliders while the bike is ridden.
    FollowCollider(frontWheelCollider.get(), frontWheelTransform.get());
    FollowCollider(rearWheelCollider.get(), rearWheelTransform.get());
}

void BikeController::OnCollisionEnter(engine::Collision& collision) {
    RunOver(collision, isPlayerDriving, kRunOverSpeed);
}

// Mounting counts as aboard because Mount hands the hero over before isPlayerDriving turns true.
// Dismounting does not, since Leave has already given the hero back.
void BikeController::OnDestroy() {
    // Destroyed under the rider (mounting or riding): the rider is put down here and now.
    const bool aboard = isMounting() || (isPlayerDriving && !pending_);
    HeroController* hero = HeroController::instance.get();
    if (!hero || !aboard) return;
    GivePlayerBack(*hero, playerGetOutPoint.get());
    hero->GetOutVehicle(nullptr, true);
}

}  // namespace MetroSandbox
