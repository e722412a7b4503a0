#pragma once
// CarController: the game's own four-wheel car on the engine's wheel colliders, driven by the player with
// the movement input (the car-physics package's car is the other kind, see CarInteraction). One car object
// may also carry a CarAI with its navigation agent: while the player drives, both are off; when the player
// leaves, the car is pinned where it stands.
//
// States: parked (the agent may drive it; the rigid body held by its constraints, the wheels off), entering
// (0.1 s), driven (`isPlayerDriving`), leaving (0.1 s), parked again with its position frozen.
//
// GetOn() enters (or leaves when driving): the CarAI and the agent off, the engine sound on, the player
// handed over (GetOnVehicle with isMotor false: the HUD's car controls, the car camera following this car,
// the player object switched off), the objective checker's "Collected", the rigid body freed and the wheel
// colliders on, and 0.1 s later `isPlayerDriving`, so the same interact press does not also leave. Leave()
// gives the player back at `playerGetOutPoint` (on free ground, see ExitSpot), stops the engine sound,
// freezes the body's position and clears `isPlayerDriving` 0.1 s later. GetOn while entering or leaving, or
// while the player is in another vehicle, does nothing.
//
// While driven: each frame under keyboard and mouse the interact release leaves and the horn action plays
// or stops the horn; each physics step the controls (VehicleControls) give the inputs: mobile brakes while
// the throttle is above -0.75 and at most 0 (a released stick or no button brakes; further back reverses),
// keyboard and mouse brakes while the jump action is held. Front motor torque = motorForce x throttle, brake
// torque breakForce on all four wheels while braking, front steer angle maxSteerAngle x steering, the
// engine pitch towards maxPitch (forwards), minPitch (backwards) or 0 (no throttle) by at most
// pitchChangeSpeed per second, and the wheel models on their colliders' poses. A body tagged "Character" or
// "Enemy" hit at a relative speed above 10 while driven takes damage equal to its whole health.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
class Collision;
class Transform;
class WheelCollider;
}  // namespace engine

namespace MetroSandbox {

class HeroController;

class CarController : public engine::Component {
public:
    float horizontalInput = 0.0f;
    float verticalInput = 0.0f;
    float currentSteerAngle = 0.0f;
    float currentbreakForce = 0.0f;
    bool isBreaking = false;
    float motorForce = 1500.0f;
    float breakForce = 3000.0f;
    float maxSteerAngle = 30.0f;
    engine::Ref<engine::WheelCollider> frontLeftWheelCollider, frontRightWheelCollider, rearLeftWheelCollider,
        rearRightWheelCollider;
    engine::Ref<engine::Transform> frontLeftWheelTransform, frontRightWheelTransform, rearLeftWheelTransform,
        rearRightWheelTransform;
    bool isPlayerDriving = false;
    engine::Ref<engine::AudioSource> audioSource_Horn;
    engine::Ref<engine::AudioSource> engineSound;
    float minPitch = 0.5f;
    float maxPitch = 1.5f;
    float pitchChangeSpeed = 0.1f;
    engine::Ref<engine::Transform> playerGetOutPoint;

    static constexpr float kRunOverSpeed = 10.0f;

    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnDestroy() override;

    void GetOn();
    void Leave();

    // The simple car the player drives (entering counts), or nullptr.
    static CarController* Driven();

    // The player controller's hand-over for this car (GetOnVehicle and GetOutVehicle with this car as what
    // the player touches): the HUD, map, car camera and player object.
    void TakePlayer(HeroController& hero);
    void GivePlayerBack(HeroController& hero, engine::Transform* gettingOutPoint);

    bool isEntering() const { return pending_ && pendingUse_; }
    bool isLeaving() const { return pending_ && !pendingUse_; }

private:
    engine::Routine StartToUse(bool use);
    void SetWheelsEnabled(bool enabled);

    bool pending_ = false;     // a start-to-use routine runs
    bool pendingUse_ = false;  // what it will set
};

}  // namespace MetroSandbox
