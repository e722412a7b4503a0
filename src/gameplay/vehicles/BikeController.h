#pragma once
// BikeController: the game's own two-wheel bike on the engine's wheel colliders (the arcade bike physics is
// the other kind, entered through InteractionObject). It drives with rear-wheel torque, steers the front
// wheel, brakes with the engine when the throttle is released, leans its body model into turns in
// proportion to speed, seats the rider, plays engine and horn sounds and exhaust smoke, and runs people
// over. The body is kept upright by its rigid body's constraints (set by the scene); the lean is the
// model's.
//
// States: parked (brakes held), mounting (0.1 s, the rider seated at its end), ridden
// (`isPlayerDriving`), dismounting (0.1 s), parked.
//
// GetOn() mounts, or dismounts when riding; while `isAd` the first mount needs a completed rewarded video
// ("Get_On_Bike"; the flag then clears for the bike's lifetime and `AdIcon` hides). Mounting: the engine
// sound, the player handed over (GetOnVehicle with isMotor true: the rider stays visible and plays "Ride",
// the HUD's bike controls, the follow camera on the bike), the objective checker's "Collected", the smoke,
// the wheel colliders on, and 0.1 s later `isPlayerDriving` and the rider on the seat: the player stands at
// `playerGetInPoint` (position and heading) and follows it while riding. The rider is not parented to the
// bike, so a bike destroyed under the rider never takes the player with it (the rider is put down at the
// getting-out point instead). Leave() (only while riding) gives the player back at `playerGetOutPoint` on
// free ground ("GoOut"), stops the engine sound and the smoke, takes the motor torque off and holds the
// brakes, and clears `isPlayerDriving` 0.1 s later. GetOn while mounting or dismounting, or while the player
// is in another vehicle, does nothing.
//
// Each physics step while ridden: the controls (VehicleControls; mobile brakes while the throttle is above
// -0.75 and at most 0, keyboard and mouse while the jump action is held); rear torque motorForce x
// throttle; brake torque on both wheels engineBraking x (1 - |throttle|) + the brake input's torque while
// the throttle is above -0.8 and at most 0, otherwise none; the engine pitch towards maxPitch (throttle
// above 0.05), minPitch (below -0.05) or 0.9, by at most pitchChangeSpeed per second; the front steer angle
// maxSteerAngle x steering; the wheel models on their colliders' poses. Each frame while ridden: the interact
// release leaves and the horn action plays or stops the horn (keyboard and mouse), then the lean: steering,
// the model rolls towards -steering x maxLeanAngle x clamp(speed / 25, 0, 1) (spherical interpolation by
// leanLerpSpeed x the frame time); not steering, its roll returns to 0 by leanLerpSpeed x 60 degrees per
// second. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioSource;
class Collision;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

namespace MetroSandbox {

class HeroController;

class BikeController : public engine::Component {
public:
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    float currentSteerAngle = 0.0f;
    float currentBrakeForce = 0.0f;
    bool isBraking = false;
    std::vector<engine::Ref<engine::ParticleSystem>> smokeParticles;
    float motorForce = 250.0f;
    float brakeForce = 1200.0f;
    float maxSteerAngle = 28.0f;
    engine::Vector3 centerOfMassOffset{0.0f, -0.4f, 0.0f};
    float engineBraking = 200.0f;
    engine::Ref<engine::Transform> bodyVisual;
    float maxLeanAngle = 35.0f;
    float leanLerpSpeed = 6.0f;
    engine::Ref<engine::WheelCollider> frontWheelCollider, rearWheelCollider;
    engine::Ref<engine::Transform> frontWheelTransform, rearWheelTransform;
    bool isPlayerDriving = false;
    engine::Ref<engine::AudioSource> audioSource_Horn;
    engine::Ref<engine::AudioSource> engineSound;
    float minPitch = 0.7f;
    float maxPitch = 1.6f;
    float pitchChangeSpeed = 0.15f;
    engine::Ref<engine::Transform> playerGetOutPoint;
    engine::Ref<engine::Transform> playerGetInPoint;
    engine::Ref<engine::Rigidbody> rb;
    // Entering costs a rewarded video the first time (the city's data marks some bikes so).
    bool isAd = false;
    engine::Ref<engine::GameObject> AdIcon;

    static constexpr float kRunOverSpeed = 10.0f;
    static constexpr float kFullLeanSpeed = 25.0f;  // m/s
    static constexpr float kParkedBrake = 600.0f;   // N·m per wheel while nobody rides

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnDestroy() override;

    void GetOn();
    void Leave();

    // The simple bike the player rides (mounting counts), or nullptr.
    static BikeController* Ridden();

    // The player controller's hand-over for this bike (GetOnVehicle and GetOutVehicle with this bike as
    // what the player touches).
    void TakePlayer(HeroController& hero);
    void GivePlayerBack(HeroController& hero, engine::Transform* gettingOutPoint);

    bool isMounting() const { return pending_ && pendingUse_; }
    bool isDismounting() const { return pending_ && !pendingUse_; }

private:
    void Mount();
    void Lean();
    void SeatRider();
    void SetWheelsEnabled(bool enabled);
    void Park();
    engine::Routine SetUse(bool use);

    bool pending_ = false;
    bool pendingUse_ = false;
    bool seated_ = false;
};

}  // namespace MetroSandbox
