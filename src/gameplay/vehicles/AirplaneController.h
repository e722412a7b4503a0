#pragma once
// AirplaneController: a jet the player boards with the interact input (tag "Airplane"). It sits on the
// airplane's body (`body`), so the player, parented to this transform while aboard, flies with it.
//
// GetOn (see RiddenVehicle) boards, after a rewarded video ("Get_On_AirPlane") while `isAD`, or, when
// already flying, takes the player out with the "GoOut" animation and leaves; under keyboard and mouse the
// interact release leaves too. Aboard, the HUD's engine-power slider (Space raises and Shift lowers it on
// the keyboard, 50 a second) sets the target speed (EngineLevel); the gun is enabled while flown when
// `canFire`.
//
// Arcade flight, every frame while in use: `Speed` follows the target with a time constant of a second;
// above kFlySpeed (10 m/s) the velocity is the nose direction times `Speed` (a stall below it: the body
// falls and rolls as physics has it); with a target of at least 5 the move input yaws (RotationSpeed
// degrees per second) and banks and pitches the body (TiltAmount degrees; forward input pitches the nose
// down, under the mobile scheme the joystick's vertical is inverted while `invertY`); it never sinks below
// `minYPos`, the height at which it was boarded. A collision faster than kCrashSpeed (20 m/s, relative) with
// anything not tagged "Player", while not on the ground (touching a collider tagged "Ground"), explodes it:
// the player dies only when this is the airplane they are in, and is taken out at the wreck first; the
// airplane is destroyed 0.1 s later. Touching ground again within kGroundGrace of leaving it (rolling from
// one piece of ground onto the next) is no crash. Main thread only.

#include <memory>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace MetroSandbox {

class AirplaneGunController;

class AirplaneController : public RiddenVehicle {
public:
    static constexpr float kCrashSpeed = 20.0f;  // m/s
    static constexpr double kGroundGrace = 0.3;  // s
    static constexpr float kFlySpeed = 10.0f;    // m/s
    static constexpr float kSteerSpeed = 5.0f;   // target speed below which it cannot be steered
    static constexpr float kSliderRate = 50.0f;  // slider units per second while Space or Shift is held

    bool isAD = false;
    bool invertY = true;
    bool canFire = true;
    engine::Ref<engine::Rigidbody> body;
    float Speed = 5.0f;
    float CacheTopSpeed = 0.0f;
    float RotationSpeed = 100.0f;
    float TiltAmount = 30.0f;
    float Smooth = 5.0f;
    float tiltAroundZ = 0.0f;
    float tiltAroundX = 0.0f;
    std::vector<engine::Ref<engine::ParticleSystem>> CurrentSmokeParticle;
    bool IsOnGround = false;
    engine::Prefab BodyExplosionParticle;
    engine::Vector2 hMove;
    float minYPos = 0.0f;
    std::shared_ptr<const engine::AudioClip> EngineSound_Jet_clip;
    std::shared_ptr<const engine::AudioClip> EngineStart_Jet_clip;
    engine::Ref<engine::AudioSource> EngineSound_source;
    engine::Ref<engine::AudioSource> EngineStarter_source;
    float last_rpm = 0.0f;
    engine::Ref<AirplaneGunController> airplaneGunController;
    // The point the follow camera keeps in view while flown, clear of the airplane's own body and wings (a
    // camera aimed at the body's origin would find the fuselage in its way); the airplane itself when empty.
    engine::Ref<engine::Transform> cameraTarget;

    AirplaneController() : RiddenVehicle("Get_On_AirPlane") {}

    bool exploded() const { return exploded_; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(engine::Collision& collision) override;
    void OnCollisionExit(engine::Collision& collision) override;

    void Leave() override;
    // The water takes the airplane: the player aboard (flying, boarding or leaving) is taken out at
    // `playerGetOutPoint` at once. True when the player was aboard.
    bool Evacuate();
    // The HUD's engine-power slider, rounded: the new target speed. The smoke shows while the airplane
    // moves faster than 5 at that moment.
    void EngineLevel(int power);
    void StopSounds();

protected:
    bool& VideoFirst() override { return isAD; }
    void Board() override;
    void LeaveFromGetOn() override;
    void OnStartToUse(bool use) override;

private:
    void TakePlayerOut(engine::Transform* at, bool isMotor);
    void Explode();
    // The slider's maximum (the engine's scale for volume and pitch); 150 without a slider.
    static float SliderMax();

    bool exploded_ = false;
    double groundLeftAt_ = -1.0e9;  // game time the last ground contact ended
};

}  // namespace MetroSandbox
