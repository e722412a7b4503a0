#pragma once
// HelicopterController: a helicopter the player boards with the interact input (tag "Helicopter"); the last
// one created is published as `Instance`. It sits on the flying body (`HelicopterModel`), so the player,
// parented to this transform while aboard, flies with it.
//
// GetOn (see RiddenVehicle) boards, after a rewarded video ("Get_On_Helicopter") while `isAD`, or leaves
// when already flying; under keyboard and mouse the interact release leaves too. Aboard: the HUD's
// HeliControls, the rotors and the engine sound on, the gun enabled when `canFire` (the player's hit input
// and the left mouse button fire it).
//
// Flight, every physics step while in use:
//   throttle    `currentThrottle` (0..200) rises or falls by `throttleChangeSpeed` per second while the
//               HUD's up or down button is held (`isUpPressed`, `isDownPressed`; Space and Shift on the
//               keyboard); it sets the engine force p, `EffectiveHeight` = clamp(p, 50, 300), the rotors
//               (main p x 80, tail p x 40 degrees per second) and the engine pitch (p / 40, at most 1.2)
//   lift        m x p x (1 - height / EffectiveHeight) along the body's up axis, so the helicopter settles
//               where that balances its weight (at p - 9.81 m for p >= 50)
//   movement    from the move input (the on-screen joystick under the mobile scheme): yaw torque towards
//               TurnForce x turn input (less while flying forwards), thrust along the nose for forward
//               input only; none while on the ground (touching a collider tagged "Ground")
//   attitude    the drawn model (`ModelTransform`; the body itself without one) pitches (ForwardTiltForce)
//               and rolls (TurnTiltForce) with the input, smoothed. The body stays level, so the lift stays
//               vertical: pulling back tilts the nose up without pushing the helicopter backwards, and the
//               hover height does not change in forward flight
// A collision faster than kCrashSpeed (15 m/s, relative) with anything not tagged "Player" explodes it: the
// player dies only when this is the helicopter they are in, and is taken out at the wreck first; the
// helicopter is destroyed 0.1 s later. Main thread only.

#include <string>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace MetroSandbox {

class HelicopterGunController;
class HeliRotorController;

class HelicopterController : public RiddenVehicle {
public:
    static constexpr float kCrashSpeed = 15.0f;  // m/s
    static constexpr float kMaxThrottle = 200.0f;

    static engine::Ref<HelicopterController> Instance;

    bool isAD = false;
    bool canFire = true;
    engine::Ref<engine::GameObject> Particle;  // shown while parked
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Rigidbody> HelicopterModel;
    engine::Ref<engine::Transform> ModelTransform;  // the drawn model, tilted with the motion
    engine::Ref<HeliRotorController> MainRotorController;
    engine::Ref<HeliRotorController> SubRotorController;
    int GroundMaskLayer = 1;  // layer mask of the downward ray
    float TurnForce = 3.0f;
    float ForwardForce = 10.0f;  // replaced by Speed at start
    float ForwardTiltForce = 20.0f;
    float TurnTiltForce = 30.0f;
    float EffectiveHeight = 100.0f;
    float Speed = 20.0f;
    float turnTiltForcePercent = 1.5f;
    engine::Ref<engine::ParticleSystem> Particle_Motor_Left;
    engine::Ref<engine::ParticleSystem> Particle_Motor_Right;
    engine::Ref<HelicopterGunController> helicopterGunController;
    engine::Ref<HeliRotorController> rotorEngine;
    float throttleChangeSpeed = 20.0f;
    float currentThrottle = 0.0f;
    // The HUD's climb and descent buttons are held (the HUD sets them on press and release).
    bool isUpPressed = false;
    bool isDownPressed = false;
    engine::Vector2 hMove;
    engine::Vector2 hTilt;
    float hTurn = 0.0f;
    bool IsOnGround = false;
    engine::Prefab HelicopterExplosionParticle;

    HelicopterController() : RiddenVehicle("Get_On_Helicopter") {}

    float EngineForce() const { return engineForce_; }
    // Height above what the downward ray found (the ground layers), or -1 when it found nothing within
    // 300 m; measured every physics step while flown.
    float heightAboveGround() const { return groundHeight_; }
    bool exploded() const { return exploded_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;

    void Leave() override;
    // The water takes the helicopter: the player aboard (flying, boarding or leaving) is taken out at
    // `playerGetOutPoint` at once. True when the player was aboard.
    bool Evacuate();
    // The HUD's up and down buttons.
    void UpButton_Down() { isUpPressed = true; }
    void UpButton_Up() { isUpPressed = false; }
    void DownButton_Down() { isDownPressed = true; }
    void DownButton_Up() { isDownPressed = false; }
    // The motor at power p (the throttle): engine force, effective height, rotors, engine pitch, exhausts.
    void MotorUpdate(float power);

protected:
    bool& VideoFirst() override { return isAD; }
    void Board() override;
    void OnStartToUse(bool use) override;

private:
    // The player back on foot at `at` (the wreck when null) with the on-foot HUD, whether or not the 0.1 s
    // of boarding have passed.
    void TakePlayerOut(engine::Transform* at);
    void Explode();
    void Fly(float dt);

    float engineForce_ = 0.0f;
    float groundHeight_ = -1.0f;
    bool exploded_ = false;
};

}  // namespace MetroSandbox
