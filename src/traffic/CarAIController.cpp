#include "traffic/CarAIController.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/CollisionDetectionMode.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/physics/WheelCollider.h"
#include "traffic/TrafficStats.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr float kResetLift = 0.2f;          // metres the car is raised while it resets or unsticks
constexpr float kResetSuspension = 0.2f;    // suspension travel a reset sets
constexpr float kBackOffSeconds = 1.5f;     // how long a car backs out
constexpr float kBackOffClearance = 3.5f;   // metres behind the car's centre that must stay free
constexpr float kMaxMeasuredKmh = 1000.0f;  // a teleport does not read as an absurd speed
constexpr float kFlippedUpY = 0.5f;         // the car's up axis below this (60 degrees) counts as overturned
constexpr double kCollisionRepeatSeconds = 1.0;
constexpr int kDetourKmh = 10;              // speed round an obstacle
constexpr float kCorridorMargin = 0.6f;     // metres kept free beside a car going round something
constexpr float kCorridorMinLength = 5.0f;  // and ahead of it
constexpr float kCorridorBottom = 0.35f;    // above kerbs and the road's edges
constexpr float kCorridorHeight = 1.4f;
constexpr float kQueueLookBeyond = 9.0f;  // metres past a stopped vehicle where a queue would stand
constexpr float kMovedOnMetres = 1.0f;  // a thing ahead that moved this far since it was first seen moves on
constexpr float kPatienceSeconds = 4.0f;    // waited behind a stopped vehicle before going round it
constexpr float kClearAgainSeconds = 2.0f;  // a clear way for this long ends the impatience

// Speed over the ground (a body resting on the ground still reads a little fall each step).
float Flat(const Vector3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

float SafeAsinDegrees(float value) {
    return std::asin(engine::Mathf::Clamp(value, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
}

}  // namespace

CarAIController::CarAIController() = default;
CarAIController::~CarAIController() = default;

std::vector<CarAIController*>& CarAIController::Registry() {
    static std::vector<CarAIController*> cars;
    return cars;
}

const std::vector<CarAIController*>& CarAIController::Active() {
    return Registry();
}

CarAIController* CarAIController::Of(const engine::Collider& collider) {
    if (auto* car = collider.GetComponent<CarAIController>()) return car;
    if (engine::Rigidbody* body = collider.attachedRigidbody()) return body->GetComponent<CarAIController>();
    return nullptr;
}

void CarAIController::Awake() {
    RegisterMessage("GetDamage", [this](const std::any& arg) {
        if (const int* damage = std::any_cast<int>(&arg)) GetDamage(*damage);
    });
}

void CarAIController::OnEnable() {
    // The pose to return to is the one the car was first switched on at: where the spawner (or the scene)
    // put it. Recording it here, before the reset below moves the car, keeps a new car where it was made.
    if (!poseRecorded_) {
        startingPosition = transform().position();
        startingRotation = transform().rotation();
        poseRecorded_ = true;
    }
    auto& cars = Registry();
    registrySlot_ = static_cast<int>(cars.size());
    cars.push_back(this);
    lastMovedTime_ = engine::Time::time;
    standingSeconds_ = 0.0f;
    blockedSeconds_ = 0.0f;
    resetRoutine_ = StartCoroutine(ResetOnEnable());
    stuckRoutine_ = StartCoroutine(StuckRecovery());
}

void CarAIController::OnDisable() {
    auto& cars = Registry();
    if (registrySlot_ >= 0 && registrySlot_ < static_cast<int>(cars.size()) && cars[registrySlot_] == this) {
        cars[registrySlot_] = cars.back();
        cars[registrySlot_]->registrySlot_ = registrySlot_;
        cars.pop_back();
    }
    registrySlot_ = -1;
    // Switching the object off ends the routines; switching only the component off does not, so stop them
    // here either way. A reset cut short leaves the wheels off and the body kinematic: put them back.
    StopCoroutine(resetRoutine_);
    StopCoroutine(stuckRoutine_);
    StopCoroutine(recoveryRoutine_);
    RestoreAfterInterruptedReset();
    isResetting = false;
    backingOff_ = false;
    heldByStopLine_ = false;
}

void CarAIController::Start() {
    lastPos = transform().position();
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
        body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
        body->SetMass(1200.0f);
        body->SetDrag(0.1f);
        body->SetAngularDrag(0.05f);
    }
}

std::vector<engine::WheelCollider*> CarAIController::Wheels() const {
    std::vector<engine::WheelCollider*> out;
    out.reserve(4);
    for (const auto* w : {&frontRightCollider, &frontLeftCollider, &rearRightCollider, &rearLeftCollider})
        if (engine::WheelCollider* wheel = w->get()) out.push_back(wheel);
    return out;
}

// ---- each physics step ----

void CarAIController::FixedUpdate() {
    PoseWheelModels();
    MeasureSpeed();
    TrackStanding();
    if (backingOff_) {
        StepBackOff();
        return;
    }
    if (aiPausedByPlayer) {
        // The driver talks to the player: the car stands (it does not roll on with its last torque).
        SoftStop();
        return;
    }
    if (CheckPointSearch && isCarControlledByAI) DriveToCheckpoint();
}

void CarAIController::PoseWheelModels() {
    const std::pair<const engine::Ref<engine::Transform>*, const engine::Ref<engine::WheelCollider>*>
        pairs[] = {{&frontRight, &frontRightCollider},
                   {&frontLeft, &frontLeftCollider},
                   {&rearRight, &rearRightCollider},
                   {&rearLeft, &rearLeftCollider}};
    for (const auto& [model, collider] : pairs) {
        engine::Transform* t = model->get();
        engine::WheelCollider* w = collider->get();
        if (!t || !w) continue;
        Vector3 position;
        Quaternion rotation;
        w->GetWorldPose(position, rotation);
        t->SetPositionAndRotation(position, rotation);
    }
}

void CarAIController::MeasureSpeed() {
    // Distance moved over the physics step just taken, divided by the step's length: the same every step,
    // whatever the frame rate or the number of steps in a frame.
    const Vector3 position = transform().position();
    if (!measured_) {
        lastPos = position;
        measured_ = true;
        return;
    }
    const float dt = engine::Time::fixedDeltaTime;
    const float d = Vector3::Distance(lastPos, position);
    lastPos = position;
    if (!(dt > 0.0f) || !std::isfinite(d)) return;
    kmh = static_cast<int>(std::min(d / dt * 3.6f, kMaxMeasuredKmh));
}

void CarAIController::TrackStanding() {
    const float dt = engine::Time::fixedDeltaTime;
    // Patience with a person or vehicle ahead that does not move on (measured by where it is, not by the
    // speed it reports); it lasts until the way has been clear for a while, or the thing moves on.
    if (objectDetected && sawMoving_ && static_cast<float>(kmh) < minSpeedThreshold) patienceSeconds_ += dt;
    if (engine::Transform* thing = waitingFor_.get()) {
        const Vector3 moved = thing->position() - waitingFrom_;
        if (Flat(moved) > kMovedOnMetres) {
            waitingFrom_ = thing->position();
            patienceSeconds_ = 0.0f;
            impatient_ = false;
        } else if (patienceSeconds_ > kPatienceSeconds) {
            // A vehicle that waits in a queue itself (a traffic car just ahead of it) is not gone round.
            impatient_ = !QueueBeyond(*thing);
            if (!impatient_) patienceSeconds_ = 0.0f;
        }
    }
    clearSeconds_ = objectDetected || detouring_ ? 0.0f : clearSeconds_ + dt;
    if (clearSeconds_ > kClearAgainSeconds) {
        impatient_ = false;
        patienceSeconds_ = 0.0f;
        waitingFor_.reset();
    }
    if (static_cast<float>(kmh) >= minSpeedThreshold) {
        standingSeconds_ = 0.0f;
        blockedSeconds_ = 0.0f;
        stuckSeconds_ = 0.0f;
        lastMovedTime_ = engine::Time::time;
        return;
    }
    // Blocked: standing before something that does not move, or on a way round it that does not get it past.
    blockedSeconds_ = (objectDetected && sawStatic_) || detouring_ ? blockedSeconds_ + dt : 0.0f;
    stuckSeconds_ = !objectDetected && !isResetting && WantsToMove() ? stuckSeconds_ + dt : 0.0f;
    if (IsWaitingOnPurpose()) return;
    standingSeconds_ += dt;
    if (standingSeconds_ > TrafficStats::kStoodStillSeconds) TrafficStats::NoteStoodStill(GetInstanceID());
}

void CarAIController::DriveToCheckpoint() {
    engine::Transform* target = nextCheckpoint.get();
    if (!target) {
        // Nowhere to go (a car made without a checkpoint, or its checkpoint was removed): stand.
        objectDetected = false;
        seenCar_.reset();
        sawStatic_ = sawMoving_ = false;
        SetSpeed(0);
        return;
    }
    const Vector3 p = transform().InverseTransformPoint(target->position());
    const float r = p.magnitude();
    if (r < 1e-4f) return;  // on the checkpoint itself: keep the course
    float steer = SafeAsinDegrees(p.x / r);
    // A checkpoint behind the car (it was pushed past it, or spun round) asks for a full turn towards its
    // side; asin alone would steer away from it ever more gently.
    if (p.z < 0.0f) steer = p.x >= 0.0f ? 90.0f : -90.0f;
    steerAngle = engine::Mathf::Clamp(steer, -maxSteerAngle, maxSteerAngle);
    Turn(steerAngle);

    const float reach = distanceFromObjects + static_cast<float>(kmh * kmh) / 100.0f;
    const float pitch = SafeAsinDegrees(p.y / r);
    if (Sense(pitch, reach)) {
        // Yielding: half brake and no torque. The motor is cut at once: easing it off by a tenth a step
        // would keep it pushing against the brake while the car closes in on what it saw.
        objectDetected = true;
        SetMotor(0.0f);
        Break(breaking * 0.5f);
    } else {
        objectDetected = false;
        // A limit of 0 or less means stop there (a taxi at its destination): no recklessness on top.
        const int limit = speedLimit > 0 ? speedLimit + recklessnessThreshold : speedLimit;
        SetSpeed(detouring_ ? std::min(limit, kDetourKmh) : limit);
    }
}

namespace {

// A pedestrian or an enemy: a body on (or just below) an object tagged "Character" or "Enemy".
bool IsPerson(const engine::Collider& collider) {
    const engine::Transform* t = &collider.transform();
    for (int level = 0; t && level < 2; ++level, t = t->parent())
        if (t->gameObject().CompareTag("Character") || t->gameObject().CompareTag("Enemy")) return true;
    return false;
}

}  // namespace

int CarAIController::Cast(float yaw, float pitch, float reach, Sighting& out) {
    out = Sighting{};
    int hits = 0;
    const engine::Rigidbody* own = GetComponent<engine::Rigidbody>();
    const Quaternion aim = Quaternion::Euler(-pitch, yaw, 0.0f);
    for (const engine::Ref<engine::Transform>& check : checks) {
        engine::Transform* sensor = check.get();
        if (!sensor) continue;
        sensor->SetLocalRotation(aim);
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(sensor->position(), sensor->forward(), hit, reach, seenLayers,
                                      engine::QueryTriggerInteraction::Ignore))
            continue;
        if (!hit.collider || (own && hit.collider->attachedRigidbody() == own)) continue;
        if (CarAIController* other = Of(*hit.collider)) {
            if (other == this) continue;
            out.car = other;
            // Two traffic cars that see each other (head on in a junction, say) would both wait for ever:
            // the one made later goes first, the other keeps yielding.
            if (other->objectDetected && other->seenCar_.get() == this &&
                GetInstanceID() > other->GetInstanceID())
                continue;
        } else if (dynamic_cast<engine::CharacterController*>(hit.collider) || IsPerson(*hit.collider)) {
            out.moving = true;  // a person: always waited for, never gone round
        } else if (hit.collider->attachedRigidbody()) {
            // A vehicle or a loose thing: waited for while it moves on, and for a while when it does not; one
            // that stays where it is (a car left in the lane) is then gone round, slowly, like anything else
            // that does not move.
            engine::Transform* thing = hit.transform();
            if (impatient_ && thing == waitingFor_.get()) {
                out.still = true;
            } else {
                out.moving = true;
                out.thing = thing;
            }
        } else {
            out.still = true;
        }
        ++hits;
    }
    return hits;
}

bool CarAIController::QueueBeyond(const engine::Transform& thing) const {
    // Along the line from this car through the thing, a little way past it.
    const Vector3 from = transform().position() + Vector3::up() * 0.6f;
    const Vector3 to = thing.position() + Vector3::up() * 0.6f;
    Vector3 direction = to - from;
    direction.y = 0.0f;
    const float distance = direction.magnitude();
    if (distance < 1e-3f) return false;
    for (const engine::RaycastHit& hit :
         engine::Physics::RaycastAll(from, direction / distance, distance + kQueueLookBeyond, seenLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        if (!hit.collider || hit.transform() == &thing) continue;
        CarAIController* other = Of(*hit.collider);
        if (other && other != this) return true;
    }
    return false;
}

bool CarAIController::CorridorClear(float yaw, float reach) const {
    // The sensors' lines leave gaps a person fits in, and a car turning round something sweeps its side in:
    // the way round must be free over the car's width and a margin, from its nose on, above kerb height.
    float halfWidth = 0.0f, nose = 0.0f;
    for (const auto& check : checks)
        if (const engine::Transform* sensor = check.get()) {
            halfWidth = std::max(halfWidth, std::fabs(sensor->localPosition().x));
            nose = std::max(nose, sensor->localPosition().z);
        }
    const float length = std::max(reach, kCorridorMinLength);
    const engine::Transform& t = transform();
    const Quaternion heading = t.rotation() * Quaternion::Euler(0.0f, yaw, 0.0f);
    const Vector3 centre = t.TransformPoint({0.0f, kCorridorBottom + kCorridorHeight * 0.5f, nose}) +
                           heading * Vector3(0.0f, 0.0f, length * 0.5f);
    const Vector3 half{halfWidth + kCorridorMargin, kCorridorHeight * 0.5f, length * 0.5f};
    const engine::Rigidbody* own = GetComponent<engine::Rigidbody>();
    for (engine::Collider* c : engine::Physics::OverlapBox(centre, half, heading, seenLayers,
                                                           engine::QueryTriggerInteraction::Ignore)) {
        if (own && c->attachedRigidbody() == own) continue;
        if (dynamic_cast<engine::WheelCollider*>(c)) continue;
        return false;
    }
    return true;
}

bool CarAIController::Sense(float pitch, float reach) {
    Sighting sighting;
    int hits = Cast(steerAngle, pitch, reach, sighting);
    // Round an obstacle (or just after), the sensors' lines are not enough: the car's whole width must pass.
    if (hits == 0 && (detouring_ || impatient_) && !CorridorClear(steerAngle, reach)) {
        hits = 1;
        sighting.still = true;
    }
    if (hits > 0 && sighting.still && !sighting.car && !sighting.moving) {
        // Only something that does not move (a wall, a parked thing, a corner) is in the way: look for a
        // way round it, turning first towards the checkpoint's side, and take it at walking pace.
        const float side = steerAngle >= 0.0f ? 1.0f : -1.0f;
        for (float turn : {15.0f, -15.0f, 30.0f, -30.0f, 45.0f, -45.0f, 60.0f, -60.0f}) {
            const float yaw = engine::Mathf::Clamp(steerAngle + side * turn, -90.0f, 90.0f);
            Sighting around;
            if (Cast(yaw, pitch, reach, around) > 0 || !CorridorClear(yaw, reach)) continue;
            steerAngle = engine::Mathf::Clamp(yaw, -maxSteerAngle, maxSteerAngle);
            Turn(steerAngle);
            detouring_ = true;
            seenCar_.reset();
            sawStatic_ = true;
            sawMoving_ = false;
            return false;
        }
    }
    detouring_ = false;
    seenCar_ = sighting.car;
    sawStatic_ = sighting.still;
    sawMoving_ = sighting.moving;
    if (sighting.thing && sighting.thing != waitingFor_.get()) {
        waitingFor_ = sighting.thing;
        waitingFrom_ = sighting.thing->position();
        patienceSeconds_ = 0.0f;
        impatient_ = false;
    }
    return hits > 0;
}

// ---- speed and steering ----

void CarAIController::SetSpeed(int targetSpeed) {
    targetSpeed_ = targetSpeed;
    if (targetSpeed <= 0) {
        // Hold still: full brake and no motor torque at once (a motor still easing off would keep
        // accelerating a car that stands at a red line).
        Break(breaking);
        SetMotor(0.0f);
        return;
    }
    if (targetSpeed < kmh) {
        Break(breaking);
        Accelerate(0.0f);
    } else {
        ClearBrakes();
        Accelerate(acceleration);
    }
}

void CarAIController::Accelerate(float value) {
    for (engine::WheelCollider* w : {frontRightCollider.get(), frontLeftCollider.get()})
        if (w) w->motorTorque += (value - w->motorTorque) * 0.1f;
}

void CarAIController::SetMotor(float torque) {
    for (engine::WheelCollider* w : {frontRightCollider.get(), frontLeftCollider.get()})
        if (w) w->motorTorque = torque;
}

void CarAIController::Break(float value) {
    for (engine::WheelCollider* w : Wheels()) w->brakeTorque = std::max(0.0f, value);
}

void CarAIController::ClearBrakes() {
    Break(0.0f);
}

void CarAIController::Turn(float angle) {
    for (engine::WheelCollider* w : {frontRightCollider.get(), frontLeftCollider.get()})
        if (w) w->steerAngle = angle;
}

void CarAIController::SoftStop() {
    Accelerate(0.0f);
    Break(breaking * 0.5f);
}

// ---- waiting, standing and recovering ----

bool CarAIController::WantsToMove() const {
    return isCarControlledByAI && CheckPointSearch && !aiPausedByPlayer && targetSpeed_ > 0;
}

bool CarAIController::IsWaitingOnPurpose() const {
    return IsWaitingOnPurpose(0);
}

bool CarAIController::IsWaitingOnPurpose(int depth) const {
    if (!isCarControlledByAI || aiPausedByPlayer || heldByStopLine_) return true;
    if (!objectDetected) return targetSpeed_ <= 0 || !CheckPointSearch;
    if (sawMoving_) return true;
    if (const CarAIController* other = seenCar_.get()) {
        // Queued behind a car: on purpose when that one moves or waits on purpose itself (a queue at a red
        // line). A ring of cars waiting for each other is not.
        if (static_cast<float>(other->kmh) >= other->minSpeedThreshold) return true;
        return depth < 32 && other->IsWaitingOnPurpose(depth + 1);
    }
    return false;
}

engine::Routine CarAIController::StuckRecovery() {
    co_await engine::WaitForSeconds(2.0f);
    for (;;) {
        co_await engine::WaitForSeconds(stuckCheckInterval);
        if (isResetting || aiPausedByPlayer) continue;
        if (static_cast<float>(kmh) >= minSpeedThreshold) continue;
        // Stuck: it has wanted to drive, seeing nothing in its way, and stood for a whole interval (a car
        // just starting off from a queue stands for a moment too, and is not stuck).
        const bool overturned = transform().up().y < kFlippedUpY;
        // A car whose way round an obstacle does not get it moving is wedged against it: it backs out at
        // once; one that stands before the obstacle waits backOffAfterSeconds first (it may be moved away).
        const float blockedFor = detouring_ ? stuckCheckInterval : backOffAfterSeconds;
        if (overturned) {
            recoveryRoutine_ = StartCoroutine(Unstick());
        } else if (blockedSeconds_ >= blockedFor && WantsToMove()) {
            recoveryRoutine_ = StartCoroutine(BackOff());
        } else if (!objectDetected && WantsToMove() && stuckSeconds_ >= stuckCheckInterval) {
            recoveryRoutine_ = StartCoroutine(Unstick());
        }
    }
}

engine::Routine CarAIController::Unstick() {
    if (isResetting) co_return;
    isResetting = true;
    TrafficStats::CountStuckRecovery();
    Accelerate(0.0f);
    Break(breaking * 0.5f);
    engine::Transform& t = transform();
    if (t.up().y < kFlippedUpY) {
        // On its side or roof: stand it back on its wheels, a little higher so that it drops onto them.
        t.SetPositionAndRotation(t.position() + Vector3::up() * (kResetLift + 0.8f),
                                 Quaternion::Euler(0.0f, t.eulerAngles().y, 0.0f));
        if (auto* body = GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(Vector3::zero());
            body->SetAngularVelocity(Vector3::zero());
        }
    } else {
        t.SetPosition(t.position() + Vector3::up() * kResetLift);
    }
    for (engine::WheelCollider* w : Wheels()) {
        Vector3 c = w->center();
        c.y = 0.0f;
        w->SetCenter(c);
    }
    measured_ = false;
    co_await engine::WaitForFixedUpdate();
    ClearBrakes();
    SetSpeed(speedLimit);
    isResetting = false;
}

engine::Routine CarAIController::BackOff() {
    if (isResetting) co_return;
    isResetting = true;
    TrafficStats::CountBackOff();
    backingOff_ = true;
    backOffSeconds_ = 0.0f;
    blockedSeconds_ = 0.0f;
    co_await engine::WaitWhile([this] { return backingOff_; });
    SetMotor(0.0f);
    ClearBrakes();
    SetSpeed(speedLimit);
    isResetting = false;
}

void CarAIController::StepBackOff() {
    const float dt = engine::Time::fixedDeltaTime;
    backOffSeconds_ += dt;
    engine::Transform& t = transform();
    engine::RaycastHit hit;
    const bool blockedBehind =
        engine::Physics::Raycast(t.position() + t.up() * 0.6f, -t.forward(), hit, kBackOffClearance,
                                 seenLayers, engine::QueryTriggerInteraction::Ignore);
    if (backOffSeconds_ >= kBackOffSeconds || blockedBehind) {
        backingOff_ = false;
        SetMotor(0.0f);
        Break(breaking * 0.5f);
        return;
    }
    // Reversing with the wheels turned away from the checkpoint swings the nose towards it.
    ClearBrakes();
    SetMotor(-acceleration * 0.8f);
    Turn(steerAngle >= 0.0f ? -maxSteerAngle : maxSteerAngle);
}

// ---- reset on enable ----

engine::Routine CarAIController::ResetOnEnable() {
    if (isResetting) co_return;
    isResetting = true;
    auto* body = GetComponent<engine::Rigidbody>();
    if (body) {
        body->SetIsKinematic(true);
        body->SetVelocity(Vector3::zero());
        body->SetAngularVelocity(Vector3::zero());
    }
    transform().SetPositionAndRotation(startingPosition + Vector3::up() * kResetLift, startingRotation);
    for (engine::WheelCollider* w : Wheels()) {
        w->SetEnabled(false);
        Vector3 c = w->center();
        c.y = 0.0f;
        w->SetCenter(c);
        w->SetSuspensionDistance(kResetSuspension);
    }
    resetInterrupted_ = true;
    co_await engine::WaitForFixedUpdate();
    co_await engine::WaitForFixedUpdate();
    resetInterrupted_ = false;
    for (engine::WheelCollider* w : Wheels()) w->SetEnabled(true);
    if (body) body->SetIsKinematic(false);
    transform().SetPositionAndRotation(startingPosition, startingRotation);
    aiPausedByPlayer = false;
    measured_ = false;
    SetSpeed(speedLimit);
    isResetting = false;
}

void CarAIController::RestoreAfterInterruptedReset() {
    if (!resetInterrupted_) return;
    resetInterrupted_ = false;
    for (engine::WheelCollider* w : Wheels()) w->SetEnabled(true);
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
}

// ---- damage and contacts ----

void CarAIController::GetDamage(int damage) {
    // A car at 0 has exploded already; a second hit must not explode (and destroy) it again.
    if (Health <= 0 || isDestroyed()) return;
    Health -= damage;
    if (Health > 0) return;
    Health = 0;
    TrafficStats::CountExplosion();
    if (ExplosinParticle.valid())
        engine::Instantiate(ExplosinParticle, transform().position(), Quaternion::identity());
    engine::Object::Destroy(&gameObject());
}

void CarAIController::OnCollisionEnter(engine::Collision& collision) {
    if (!collision.collider) return;
    CarAIController* other = Of(*collision.collider);
    if (other == this) return;
    // Two traffic cars both hear of their contact: the one made first counts it.
    if (other && other->GetInstanceID() < GetInstanceID()) return;
    // Resting on the road or a kerb (contacts from below) is not a collision.
    bool fromBelow = !collision.contacts.empty();
    for (const auto& contact : collision.contacts)
        if (contact.normal.y < 0.7f) fromBelow = false;
    if (fromBelow && !other) return;
    const int otherId = collision.gameObject ? collision.gameObject->GetInstanceID() : 0;
    if (otherId == lastCollisionWith_ && engine::Time::time - lastCollisionTime_ < kCollisionRepeatSeconds)
        return;
    lastCollisionWith_ = otherId;
    lastCollisionTime_ = engine::Time::time;
    TrafficStats::CountCollision();
}
