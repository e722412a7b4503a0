#pragma once
// VehicleController: the car-physics package's drivable car. It sits on the car's root object, next to its
// Rigidbody, and drives the body through four WheelColliders (front pair steering).
//
// Every fixed step it turns the inputs into wheel torques and angles:
//   engine     torque from `torqueCurve` (newton-metres by engine rpm) times the throttle, through the gear
//              and `finalDrive` to the driven wheels; no torque while a shift takes `shiftTime`, above
//              `maxRpm` or above `maxSpeed`; the engine rpm follows the driven wheels, never below
//              `idleRpm`
//   gears      automatic: up at `shiftUpRpm`, down at `shiftDownRpm`; reverse when the car is (nearly)
//              stopped and asked to go backwards, first gear when asked forwards again
//   steering   the front wheels turn towards steerInput times a limit that falls from `maxSteerAngle` at
//              standstill to `highSpeedSteerAngle` at `steerReferenceSpeed`, at most `steerRate` degrees per
//              second
//   brakes     `brakeTorque` on every wheel; the handbrake adds `handbrakeTorque` to the rear wheels and
//              loosens their sideways grip; with no input at a crawl the brakes hold the car (on a slope too)
//   downforce  `downforce` times the squared speed, pushing the body down
//   anti-roll  each axle's bar pushes the more extended wheel's side down and the other side up by
//              `antiRoll` times the difference of their suspension extensions
//
// Inputs. driveInput (-1..1): forwards accelerates (or brakes while rolling backwards), backwards brakes
// while rolling forwards and reverses once stopped; brakeInput (0..1) brakes; steerInput (-1 left .. 1
// right); handbrakeInput (0..1). With `readKeyboard` they are read each frame from W/S/A/D or the arrow keys
// and Space; otherwise whoever drives the car (touch controls, an autopilot, a test) sets them. With
// `canControl` off the car is parked: no throttle, brakes held.
//
// Readings: speed() in km/h along the car's forward axis (negative backwards), engineRpm(), gear() (-1 in
// reverse, 1.. forwards), AllWheelsGrounded(). Current() is the controlled car enabled most recently (the one
// a car camera follows). Main thread only.

#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

namespace CarPhysics {

enum class DriveType { FrontWheelDrive, RearWheelDrive, AllWheelDrive };

class VehicleController : public engine::Component {
public:
    VehicleController();

    engine::Ref<engine::WheelCollider> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    // Wheel models that follow the wheels' poses (optional).
    engine::Ref<engine::Transform> frontLeftModel, frontRightModel, rearLeftModel, rearRightModel;

    DriveType driveType = DriveType::RearWheelDrive;
    engine::AnimationCurve torqueCurve;  // N·m by rpm
    float idleRpm = 900.0f;
    float maxRpm = 7000.0f;
    std::vector<float> gearRatios{3.4f, 2.2f, 1.55f, 1.2f, 0.97f, 0.82f};
    float reverseRatio = 3.3f;
    float finalDrive = 4.1f;
    float drivetrainEfficiency = 0.85f;
    float shiftUpRpm = 6100.0f;
    float shiftDownRpm = 2700.0f;
    float shiftTime = 0.2f;  // seconds
    float maxSteerAngle = 34.0f;
    float highSpeedSteerAngle = 6.0f;
    float steerReferenceSpeed = 130.0f;  // km/h
    float steerRate = 140.0f;            // degrees per second
    float brakeTorque = 2600.0f;         // N·m per wheel
    float handbrakeTorque = 4000.0f;
    float handbrakeSidewaysGrip = 0.45f;  // rear sideways stiffness factor while the handbrake is on
    float downforce = 2.5f;               // N per (m/s)^2
    float antiRoll = 9000.0f;             // N per unit of extension difference
    float maxSpeed = 190.0f;              // km/h

    bool readKeyboard = true;
    bool canControl = true;
    float driveInput = 0.0f;
    float brakeInput = 0.0f;
    float steerInput = 0.0f;
    float handbrakeInput = 0.0f;

    float speed() const { return speedKmh_; }
    float engineRpm() const { return rpm_; }
    int gear() const { return gear_; }
    bool AllWheelsGrounded() const;
    float steerAngle() const { return steer_; }

    static VehicleController* Current();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void ReadKeyboard();
    void Drive(engine::Rigidbody& body, float dt);
    void ApplyAntiRoll(engine::Rigidbody& body, engine::WheelCollider* left, engine::WheelCollider* right);
    std::vector<engine::WheelCollider*> Wheels() const;

    float speedKmh_ = 0.0f;
    float rpm_ = 0.0f;
    int gear_ = 1;
    float shiftTimer_ = 0.0f;
    float steer_ = 0.0f;
    float rearSidewaysStiffness_ = -1.0f;  // the rear wheels' own stiffness, remembered for the handbrake
    std::array<float, 4> traction_{1.0f, 1.0f, 1.0f,
                                   1.0f};  // traction control's torque factor per driven wheel
};

}  // namespace CarPhysics
