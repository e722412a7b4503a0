#pragma once
// BoatController: a motor boat the player boards with the interact input (tag "Boat"). It sits on the hull's
// body (`rb`, found at start), so the player, parented to this transform while aboard, rides with it.
//
// GetOn (see RiddenVehicle) boards, after a rewarded video ("Get_On_Boat") while `isAd`, or leaves when
// already driving; under keyboard and mouse the interact release leaves too. The player stands at
// `playerGetOutPoint` afterwards (in the water when the boat is away from the quay: they swim).
//
// Every physics step:
//   floating   while the boat touches a water volume (a trigger tagged "Water", `waterInTouch`) it never
//              sinks more than kFloatDepth (0.75 m) below the volume's height: lower, it is lifted back to
//              exactly that depth and stops sinking (parked boats too)
//   driving    (in use) thrust along the bow of `speed` x step time per second squared at full throttle
//              (W/S, the stick's vertical, the on-screen joystick under the mobile scheme); it turns
//              (`turnSpeed` degrees per second at full steering) only while moving at 1.5 m/s or more,
//              otherwise its spin dies out; the engine pitch follows the throttle; the propellers spin with
//              the speed; the body's drag is `drag`
// Main thread only.

#include "engine/core/Ref.h"
#include "gameplay/vehicles/RiddenVehicle.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

namespace MetroSandbox {

class BoatController : public RiddenVehicle {
public:
    static constexpr float kFloatDepth = 0.75f;   // m below the water volume's height
    static constexpr float kTurnMinSpeed = 1.5f;  // m/s

    bool isAd = false;
    float speed = 1000.0f;
    float turnSpeed = 50.0f;
    float drag = 1.0f;
    float returnSpeed = 2.0f;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Transform> waterInTouch;
    engine::Ref<engine::AudioSource> engineSound;
    float minPitch = 0.5f;
    float maxPitch = 1.5f;
    float pitchChangeSpeed = 0.1f;
    engine::Ref<engine::Transform> Propeller_Left;
    engine::Ref<engine::Transform> Propeller_Right;
    float moveInput = 0.0f;
    float turnInput = 0.0f;

    BoatController() : RiddenVehicle("Get_On_Boat") {}

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void Leave() override;

protected:
    bool& VideoFirst() override { return isAd; }
    void Board() override;

private:
    void Float();
    void Drive(float dt);

    int waterContacts_ = 0;  // colliders of the boat inside waterInTouch
};

}  // namespace MetroSandbox
