#pragma once
// CarAIController: drives one ambient traffic car on four wheel colliders (the front pair drives and steers).
//
// Each physics step it poses the wheel models, measures its speed in km/h from the distance moved in the
// step, and, unless the player stands beside it (`aiPausedByPlayer`), drives to `nextCheckpoint`: it steers
// towards it, looks ahead with its sensor rays (`checks`, re-aimed where the car heads, reaching
// `distanceFromObjects` + kmh^2 / 100 metres), yields to what they see (no torque, half brake) and otherwise
// holds `speedLimit` + `recklessnessThreshold` with motor torque and brakes. Checkpoints, stop lines and
// intersections (CheckpointScript, StopScript, IntersectionScript) write its public fields.
//
// Routines: every time the controller is switched on it resets to the pose it was first switched on at
// (kinematic for two physics steps, then driving); while it is on, a stuck check every `stuckCheckInterval`
// seconds lifts a car that has wanted to move for that long but stood with nothing in front of it (and
// rights one that lies on its side), and backs a car out that has stood in front of a wall or a parked
// thing for `backOffAfterSeconds`. Switching it off stops both and clears
// `isResetting`, so the next switch-on resets again.
//
// Damage: GetDamage (also reachable as the message "GetDamage" with an int, for code that does not link
// traffic) takes hit points; at 0 the car explodes (ExplosinParticle) and is destroyed, once.
//
// Every enabled controller is listed in Active() (for the density keeper and the statistics), so nobody has
// to walk the world to find the traffic. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"

namespace engine {
class Collider;
class Collision;
class Rigidbody;
class Transform;
class WheelCollider;
}  // namespace engine

class CarAIController : public engine::Component {
public:
    bool aiPausedByPlayer = false;  // the player stands beside the car: no checkpoint driving, soft stop
    // Wheel models posed from their colliders each physics step (leave empty when the drawn car poses its own
    // wheels).
    engine::Ref<engine::Transform> frontRight, frontLeft, rearRight, rearLeft;
    engine::Ref<engine::WheelCollider> frontRightCollider, frontLeftCollider, rearRightCollider,
        rearLeftCollider;
    engine::Ref<engine::Transform>
        nextCheckpoint;  // where the car drives (set by the spawner, then checkpoints)
    std::vector<engine::Ref<engine::Transform>> checks{engine::Ref<engine::Transform>()};  // sensor origins
    bool CheckPointSearch = true;  // checkpoint driving on (a red stop line switches it off)
    bool objectDetected = false;   // a sensor saw something in the last step
    bool isCarControlledByAI = true;
    engine::LayerMask seenLayers = engine::Physics::AllLayers;  // what the sensors see
    int kmh = 0;                                                // measured speed
    int speedLimit = 50;               // km/h to keep (checkpoints change it; 0 or less stops the car)
    float distanceFromObjects = 2.0f;  // metres of sensor reach at standstill
    int recklessnessThreshold = 0;     // km/h allowed above speedLimit
    bool taxiMode = false;             // follow the route of the car's TaxiScript
    float acceleration = 100.0f;       // motor torque target below the target speed, N·m per front wheel
    float breaking = 1000.0f;          // brake torque, N·m per wheel
    int Health = 100;
    engine::Prefab ExplosinParticle;   // made where the car explodes
    engine::Vector3 lastPos;           // position at the last speed measurement
    float steerAngle = 0.0f;           // degrees, positive to the right
    bool isResetting = false;          // a reset, unstick or back-off routine is running
    engine::Vector3 startingPosition;  // the pose the car returns to whenever it is switched on
    engine::Quaternion startingRotation;
    float minSpeedThreshold = 0.5f;    // km/h below which the car counts as standing
    float stuckCheckInterval = 2.0f;   // seconds between stuck checks
    float maxSteerAngle = 45.0f;       // the front wheels turn at most this far, degrees
    float backOffAfterSeconds = 6.0f;  // standing this long before a wall or parked thing backs the car out

    CarAIController();
    ~CarAIController() override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter(engine::Collision& collision) override;

    // Holds `targetSpeed` km/h: at or above the measured speed, brakes off and motor torque towards
    // `acceleration`; below it, full brake and the motor torque towards 0. A target of 0 or less holds the
    // car still: full brake and no motor torque at once.
    void SetSpeed(int targetSpeed);
    void Accelerate(float value);  // front motor torques move 10 % of the way to `value`
    void Break(float value);       // brake torque `value` on all four wheels
    void ClearBrakes();
    void Turn(float angle);  // front steer angle, degrees
    void SoftStop();         // no motor torque, half brake
    void GetDamage(int damage);

    // The traffic car a collider belongs to (its object's or its body's controller), or nullptr.
    static CarAIController* Of(const engine::Collider& collider);
    // Every enabled controller on an active object, in no defined order. Entries destroyed in the current
    // frame stay until its end: check isDestroyed() before use.
    static const std::vector<CarAIController*>& Active();

    // Stop lines tell the car whether a red line holds it (for the statistics and the stuck check).
    void SetHeldByStopLine(bool held) { heldByStopLine_ = held; }
    bool heldByStopLine() const { return heldByStopLine_; }
    // The speed it was last asked to hold (SetSpeed), km/h.
    int targetSpeed() const { return targetSpeed_; }
    // Whether the car means to stand where it is: held by a red line (directly or in the queue behind a car
    // that is), waiting for a moving thing in front of it (the player, a person, a vehicle), paused by the
    // player, asked to stop (a taxi at its destination), or not driven by the AI.
    bool IsWaitingOnPurpose() const;
    // Seconds the car has stood (below minSpeedThreshold) without waiting on purpose, since it last moved.
    float standingSeconds() const { return standingSeconds_; }
    // Virtual time (Time::time) at which the car last moved.
    double lastMovedTime() const { return lastMovedTime_; }
    // What the sensors hit in the last step: a traffic car, or another collider (null when nothing).
    CarAIController* seenCar() const { return seenCar_.get(); }
    bool sawStaticObstacle() const { return sawStatic_; }
    bool backingOff() const { return backingOff_; }

private:
    void PoseWheelModels();
    void MeasureSpeed();
    void DriveToCheckpoint();
    void TrackStanding();
    struct Sighting {
        CarAIController* car = nullptr;      // a traffic car in the way
        bool moving = false;                 // something else with a body, or a character
        bool still = false;                  // something static
        engine::Transform* thing = nullptr;  // the moving thing seen
    };
    // Aims the sensors `yaw` degrees from the car's forward and casts them; the number of hits that count.
    int Cast(float yaw, float pitch, float reach, Sighting& out);
    // Whether a traffic car stands just beyond `thing`, seen from this car (the thing waits in a queue).
    bool QueueBeyond(const engine::Transform& thing) const;
    // Whether a box as wide as the car and a margin, reaching `reach` ahead of it at `yaw`, is free.
    bool CorridorClear(float yaw, float reach) const;
    // Casts towards steerAngle; true when the car must yield (it may steer round a static obstacle instead).
    bool Sense(float pitch, float reach);
    void StepBackOff();
    void SetMotor(float torque);
    bool WantsToMove() const;
    bool IsWaitingOnPurpose(int depth) const;
    void RestoreAfterInterruptedReset();
    std::vector<engine::WheelCollider*> Wheels() const;
    engine::Routine ResetOnEnable();
    engine::Routine StuckRecovery();
    engine::Routine Unstick();
    engine::Routine BackOff();

    static std::vector<CarAIController*>& Registry();

    engine::Coroutine resetRoutine_, stuckRoutine_, recoveryRoutine_;
    engine::Ref<CarAIController> seenCar_;
    bool sawStatic_ = false;
    bool sawMoving_ = false;  // something with a body (not a traffic car) or a character stands in front
    bool poseRecorded_ = false;
    bool measured_ = false;  // lastPos holds a measurement
    bool heldByStopLine_ = false;
    bool backingOff_ = false;
    bool detouring_ = false;         // steering round a static obstacle
    bool resetInterrupted_ = false;  // switched off between the two halves of a reset
    int targetSpeed_ = 0;
    float standingSeconds_ = 0.0f;
    float blockedSeconds_ = 0.0f;                // standing with a static obstacle ahead
    float stuckSeconds_ = 0.0f;                  // standing, wanting to drive, with nothing ahead
    float patienceSeconds_ = 0.0f;               // standing behind a vehicle that does not move on
    float clearSeconds_ = 0.0f;                  // driving with a clear way
    bool impatient_ = false;                     // the thing waited for has stayed put: it is gone round
    engine::Ref<engine::Transform> waitingFor_;  // the person or vehicle ahead being waited for
    engine::Vector3 waitingFrom_;                // where it was when the wait began
    float backOffSeconds_ = 0.0f;
    double lastMovedTime_ = 0.0;
    int registrySlot_ = -1;
    int lastCollisionWith_ = 0;
    double lastCollisionTime_ = -1e9;
};
