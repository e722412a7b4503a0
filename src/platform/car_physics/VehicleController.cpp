/*
 * Simulates the drivetrain, brakes, steering and stability aids of a car on top of four
 * WheelColliders. Inputs are written to public fields by the keyboard or by other code, Drive()
 * turns them into wheel torques and body forces at each physics step, and Update() only reads the
 * keys and moves the wheel models. Gear, engine speed, shift timer, steering angle and traction
 * factors persist between steps. A shared list of enabled cars decides which one is the current
 * car.
 */
#include "platform/car_physics/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ResetHooks.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"

namespace CarPhysics {

namespace {

// Controlled cars in the order they were enabled; the last one is Current().
std::vector<engine::Ref<VehicleController>>& Enabled() {
    static std::vector<engine::Ref<VehicleController>> list;
    return list;
}

// Empties the list when the hook runs, so that cars from before a reset are not kept in it.
const engine::ResetHooks::Registrar kReset("CarPhysics vehicles", [] { Enabled().clear(); });

constexpr float kMsToKmh = 3.6f;
// 60 / (2 * pi), from radians per second to revolutions per minute.
constexpr float kRpmPerRadPerSecond = 9.5492966f;

// NaN or infinity becomes 0 rather than a bound, so a bad input acts as a released control and
// cannot spread into the forces.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f;
}

void Follow(engine::WheelCollider* wheel, const engine::Ref<engine::Transform>& model) {
    if (!wheel || !model) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    wheel->GetWorldPose(position, rotation);
    model->SetPositionAndRotation(position, rotation);
}

}  // namespace

VehicleController::VehicleController() {
    // A 2-litre petrol engine: 180 N·m off idle, 320 N·m at 4500 rpm, falling off towards the limiter.
    torqueCurve = engine::AnimationCurve({{0.0f, 150.0f},
                                          {1000.0f, 190.0f},
                                          {2500.0f, 270.0f},
                                          {4500.0f, 320.0f},
                                          {6000.0f, 290.0f},
                                          {7000.0f, 230.0f},
                                          {7500.0f, 0.0f}});
}

// Searches from the newest car back and skips those destroyed, inactive or without canControl, so
// control falls back to an earlier car when the newest gives it up.
VehicleController* VehicleController::Current() {
    auto& list = Enabled();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (VehicleController* c = it->get(); c && c->isActiveAndEnabled() && c->canControl) return c;
    return nullptr;
}

void VehicleController::OnEnable() {
    auto& list = Enabled();
    // Removing the car before appending it prevents duplicates and makes a re-enabled car the
    // newest. Dead references are dropped on the way.
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [this](const engine::Ref<VehicleController>& r) { return !r || r.get() == this; }),
        list.end());
    list.emplace_back(this);
}

void VehicleController::OnDisable() {
    auto& list = Enabled();
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [this](const engine::Ref<VehicleController>& r) { return !r || r.get() == this; }),
        list.end());
    // The wheels keep their last torques and a disabled car gets no further FixedUpdate(), so the
    // motor is cut and full brakes are left on.
    for (engine::WheelCollider* w : Wheels()) {
        w->motorTorque = 0.0f;
        w->brakeTorque = brakeTorque;
    }
}

// Missing wheels are skipped, so an index in the result does not stand for a fixed corner of the
// car.
std::vector<engine::WheelCollider*> VehicleController::Wheels() const {
    std::vector<engine::WheelCollider*> out;
    for (const auto* r : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel})
        if (engine::WheelCollider* w = r->get()) out.push_back(w);
    return out;
}

bool VehicleController::AllWheelsGrounded() const {
    const std::vector<engine::WheelCollider*> wheels = Wheels();
    // Without this a car with no wheels would count as grounded.
    if (wheels.empty()) return false;
    for (engine::WheelCollider* w : wheels)
        if (!w->isGrounded()) return false;
    return true;
}

void VehicleController::ReadKeyboard() {
    using engine::Input;
    using engine::KeyCode;
    const float forward = (Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow)) ? 1.0f : 0.0f;
    const float back = (Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow)) ? 1.0f : 0.0f;
    const float left = (Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::LeftArrow)) ? 1.0f : 0.0f;
    const float right = (Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::RightArrow)) ? 1.0f : 0.0f;
    // Opposite keys cancel out: W and S together give 0.
    driveInput = forward - back;
    steerInput = right - left;
    handbrakeInput = Input::GetKey(KeyCode::Space) ? 1.0f : 0.0f;
    // The keyboard has no separate brake key; Drive() turns driving against the current motion
    // into braking. While readKeyboard is on, values set by other code are overwritten here every
    // frame.
    brakeInput = 0.0f;
}

void VehicleController::Update() {
    if (readKeyboard && canControl) ReadKeyboard();
    // Runs even without control, so the wheels of a rolling, uncontrolled car still turn and move
    // with the suspension.
    Follow(frontLeftWheel.get(), frontLeftModel);
    Follow(frontRightWheel.get(), frontRightModel);
    Follow(rearLeftWheel.get(), rearLeftModel);
    Follow(rearRightWheel.get(), rearRightModel);
}

void VehicleController::FixedUpdate() {
    engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
    if (!body || body->isKinematic()) return;
    Drive(*body, engine::Time::fixedDeltaTime);
}

// The order matters: gear and throttle come before torque, and the base brake torque is assigned
// to all wheels before the handbrake adds to it. The slope hold then reads the finished brake
// torques.
void VehicleController::Drive(engine::Rigidbody& body, float dt) {
    const engine::Vector3 velocity = body.velocity();
    const engine::Vector3 forward = transform().forward();
    // Signed: negative while rolling backwards, which the direction logic below depends on.
    const float forwardSpeed = engine::Vector3::Dot(velocity, forward);  // m/s
    speedKmh_ = forwardSpeed * kMsToKmh;

    // Without control all inputs count as zero, so the car coasts to a crawl and is then held.
    const float drive = canControl ? Clamp(driveInput, -1.0f, 1.0f) : 0.0f;
    float brake = canControl ? Clamp(brakeInput, 0.0f, 1.0f) : 0.0f;
    const float steer = canControl ? Clamp(steerInput, -1.0f, 1.0f) : 0.0f;
    const float handbrake = canControl ? Clamp(handbrakeInput, 0.0f, 1.0f) : 0.0f;

    // Direction: forwards or backwards input becomes throttle in the right gear, or braking.
    float throttle = 0.0f;
    // In reverse at -3 m/s, full forward input brakes at 1.0. Once the car is slower than 0.5 m/s
    // backwards, first gear is engaged and the same input becomes throttle. The branch for
    // backward input mirrors this.
    if (drive > 0.0f) {
        if (gear_ < 0 && forwardSpeed < -0.5f) {
            brake = std::max(brake, drive);
        } else {
            if (gear_ < 0) gear_ = 1;
            throttle = drive;
        }
    } else if (drive < 0.0f) {
        if (gear_ > 0 && forwardSpeed > 0.5f) {
            brake = std::max(brake, -drive);
        } else {
            gear_ = -1;
            throttle = -drive;
        }
    }

    // Engine and gears.
    std::vector<engine::WheelCollider*> driven;
    if (driveType != DriveType::RearWheelDrive) {
        if (frontLeftWheel) driven.push_back(frontLeftWheel.get());
        if (frontRightWheel) driven.push_back(frontRightWheel.get());
    }
    if (driveType != DriveType::FrontWheelDrive) {
        if (rearLeftWheel) driven.push_back(rearLeftWheel.get());
        if (rearRightWheel) driven.push_back(rearRightWheel.get());
    }
    // The gearbox and the engine follow the road speed, so a spinning or locked wheel does not fool them.
    const float radius = driven.empty() ? 0.35f : driven.front()->radius();
    const float wheelRpm = std::fabs(forwardSpeed) / std::max(0.05f, radius) * kRpmPerRadPerSecond;
    // Guarantees at least one entry, so the index gear_ - 1 below is valid. The clamp also covers
    // a gear left over from a longer list and turns gear 0 into first.
    if (gearRatios.empty()) gearRatios = {1.0f};
    gear_ = gear_ < 0 ? -1 : std::clamp(gear_, 1, static_cast<int>(gearRatios.size()));
    const float ratio = gear_ < 0 ? reverseRatio : gearRatios[static_cast<std::size_t>(gear_ - 1)];
    const float rpmFromWheels = wheelRpm * ratio * finalDrive;
    if (shiftTimer_ > 0.0f) shiftTimer_ -= dt;
    // The timer blocks a second shift until the first is over, and reverse never shifts.
    // shiftDownRpm has to lie below the speed an upshift lands on: going from ratio 3 to 2 at 6000
    // rpm leaves 4000, and a higher threshold would shift straight back down.
    if (gear_ > 0 && shiftTimer_ <= 0.0f) {
        if (rpmFromWheels > shiftUpRpm && gear_ < static_cast<int>(gearRatios.size())) {
            ++gear_;
            shiftTimer_ = shiftTime;
        } else if (rpmFromWheels < shiftDownRpm && gear_ > 1) {
            --gear_;
            shiftTimer_ = shiftTime;
        }
    }
    // At a launch the clutch slips: the engine runs above what the wheels turn it at.
    float targetRpm = std::max(rpmFromWheels, idleRpm);
    // Lets the engine reach useful torque before the car moves: with an idle of 900, full throttle
    // at standstill aims for 2400 rpm.
    if (throttle > 0.0f && rpmFromWheels < idleRpm + 1500.0f)
        targetRpm = std::max(targetRpm, idleRpm + throttle * 1500.0f);
    targetRpm = std::min(targetRpm, maxRpm * 1.05f);
    // Closes part of the gap at each step, 20 % at a dt of 0.02. The limit of 1 keeps a long step
    // from overshooting.
    rpm_ += (targetRpm - rpm_) * std::min(1.0f, dt * 10.0f);
    float engineTorque = torqueCurve.Evaluate(rpm_) * throttle;
    // No drive during a shift, above the rev limit or above maxSpeed in either direction. The
    // limiter looks at the speed from the wheels, not at the smoothed rpm_.
    if (shiftTimer_ > 0.0f || rpmFromWheels > maxRpm || std::fabs(speedKmh_) > maxSpeed) engineTorque = 0.0f;
    // Read again because the gear may have changed since ratio was taken.
    const float usedRatio = gear_ < 0 ? reverseRatio : gearRatios[static_cast<std::size_t>(gear_ - 1)];
    float wheelTorque = engineTorque * usedRatio * finalDrive * drivetrainEfficiency;
    if (gear_ < 0) wheelTorque = -wheelTorque;
    // Split evenly: 2400 N·m over four driven wheels is 600 each.
    if (!driven.empty()) wheelTorque /= static_cast<float>(driven.size());

    // Parking: no input at a crawl holds the car where it is.
    const bool idle = throttle == 0.0f && brake == 0.0f;
    const float hold = (idle && std::fabs(forwardSpeed) < 0.5f) ? 0.6f : 0.0f;
    const float coast = idle ? 60.0f : 0.0f;  // rolling resistance and engine braking

    // Clearing the motor torque on every wheel also covers those that are no longer driven after
    // driveType changes.
    for (engine::WheelCollider* w : Wheels()) {
        w->motorTorque = 0.0f;
        w->brakeTorque = brakeTorque * std::max(brake, hold) + coast;
    }
    // Traction control: no wheel gets more torque than its tyre can put on the road at its peak grip, and a
    // wheel that spins anyway (past the peak of its grip curve) gets less until it grips again, so the car
    // launches instead of spinning its wheels.
    for (std::size_t i = 0; i < driven.size(); ++i) {
        engine::WheelCollider* w = driven[i];
        // Factors are stored by position in the driven list, not by corner; the index is held
        // within the array.
        float& factor = traction_[std::min<std::size_t>(i, traction_.size() - 1)];
        engine::WheelHit hit;
        float torque = wheelTorque;
        if (w->GetGroundHit(hit)) {
            const engine::WheelFrictionCurve& f = w->forwardFriction();
            // Reacts from three quarters of the peak slip: with an extremumSlip of 0.4 the limit
            // is 0.3.
            const bool spinning = std::fabs(hit.forwardSlip) > f.extremumSlip * 0.75f;
            // Cuts quickly and restores slowly to avoid pulsing. At a dt of 0.02 a spinning wheel
            // loses 0.12 per step down to 0.1, and a gripping one regains 0.04 per step up to 1.
            factor = spinning ? std::max(0.1f, factor - 6.0f * dt) : std::min(1.0f, factor + 2.0f * dt);
            const float grip = spinning ? f.asymptoteValue : f.extremumValue;
            // Load times grip times radius is the torque the tyre can pass on: 3000 N at a grip
            // and stiffness of 1 and 0.34 m gives 1020 N·m. The clamp is symmetric because reverse
            // torque is negative. A wheel in the air skips this block and keeps its full share.
            const float cap = hit.force * grip * f.stiffness * w->radius();
            torque = std::clamp(torque * factor, -cap, cap);
        }
        w->motorTorque = torque;
    }
    for (engine::WheelCollider* w : {rearLeftWheel.get(), rearRightWheel.get()}) {
        if (!w) continue;
        w->brakeTorque += handbrakeTorque * handbrake;
        engine::WheelFrictionCurve sideways = w->sidewaysFriction();
        // A negative value means not read yet. The original stiffness is stored once and later
        // values are scaled from it; scaling the current one would shrink it at every step.
        if (rearSidewaysStiffness_ < 0.0f) rearSidewaysStiffness_ = sideways.stiffness;
        // With handbrakeSidewaysGrip at 0.4, a half-pulled handbrake leaves 1 - 0.6 * 0.5 = 0.7 of
        // the stiffness, which lets the rear slide. Releasing it restores the full value.
        const float wanted = rearSidewaysStiffness_ * (1.0f - (1.0f - handbrakeSidewaysGrip) * handbrake);
        if (sideways.stiffness != wanted) {
            sideways.stiffness = wanted;
            w->SetSidewaysFriction(sideways);
        }
    }

    // Held on a slope: the brakes also carry the pull of gravity along the ground (as a braked tyre's static
    // grip would), up to what the brakes can hold, so a parked car does not creep downhill.
    if (hold > 0.0f && AllWheelsGrounded()) {
        engine::Vector3 normal = engine::Vector3::zero();
        float capacity = 0.0f;
        for (engine::WheelCollider* w : Wheels()) {
            engine::WheelHit hit;
            if (w->GetGroundHit(hit)) normal += hit.normal;
            // Torque over radius is the force a braked wheel can hold at the ground, with the
            // handbrake included.
            capacity += w->brakeTorque / std::max(0.05f, w->radius());
        }
        normal = normal.normalized();
        const engine::Vector3 g = engine::Physics::gravity();
        // Removing the part of gravity along the averaged ground normal leaves the downhill part,
        // which is zero on level ground.
        const engine::Vector3 along = g - normal * engine::Vector3::Dot(g, normal);
        const engine::Vector3 pull = along * body.mass();
        // With gravity at 9.81, 1250 kg on a 10 degree slope needs about 2130 N. If the brakes
        // cannot hold the whole pull, no force is added and the car may slide.
        if (pull.magnitude() <= capacity) body.AddForce(pull * -1.0f, engine::ForceMode::Force);
    }

    // Steering, narrower with speed.
    const float limit = engine::Mathf::Lerp(maxSteerAngle, highSpeedSteerAngle,
                                            std::fabs(speedKmh_) / std::max(1.0f, steerReferenceSpeed));
    // The angle changes by at most steerRate * dt per step, so a key press does not snap the
    // wheels over.
    steer_ = engine::Mathf::MoveTowards(steer_, steer * limit, steerRate * dt);
    for (engine::WheelCollider* w : {frontLeftWheel.get(), frontRightWheel.get()})
        if (w) w->steerAngle = steer_;

    // Downforce and anti-roll bars.
    const float speedSq = velocity.sqrMagnitude();
    // Grows with the square of the speed and acts along the car's own up axis, so it also presses
    // the car onto banked roads.
    if (downforce > 0.0f && speedSq > 1.0f)
        body.AddForce(transform().up() * (-downforce * speedSq), engine::ForceMode::Force);
    ApplyAntiRoll(body, frontLeftWheel.get(), frontRightWheel.get());
    ApplyAntiRoll(body, rearLeftWheel.get(), rearRightWheel.get());
}

// Works against body roll by pushing up at the more compressed wheel and down at the other, in
// proportion to the difference. Does nothing when a wheel of the axle is missing or antiRoll is
// not positive.
void VehicleController::ApplyAntiRoll(engine::Rigidbody& body, engine::WheelCollider* left,
                                      engine::WheelCollider* right) {
    if (!left || !right || antiRoll <= 0.0f) return;
    // 0 is fully compressed and 1 fully extended; a wheel in the air counts as fully extended.
    auto extension = [](const engine::WheelCollider& w) {
        if (!w.isGrounded() || w.suspensionDistance() <= 0.0f) return 1.0f;
        return 1.0f - w.compression() / w.suspensionDistance();
    };
    // Example: extensions of 0.25 left and 0.75 right with an antiRoll of 5000 give -2500, so the
    // left side is lifted by 2500 N and the right side pressed down by as much.
    const float force = (extension(*left) - extension(*right)) * antiRoll;
    if (force == 0.0f) return;
    const engine::Vector3 up = transform().up();
    engine::Vector3 position;
    engine::Quaternion rotation;
    // Only a wheel on the ground gets its half of the pair; with one wheel in the air the other
    // still receives its force.
    if (left->isGrounded()) {
        left->GetWorldPose(position, rotation);
        body.AddForceAtPosition(up * -force, position);
    }
    if (right->isGrounded()) {
        right->GetWorldPose(position, rotation);
        body.AddForceAtPosition(up * force, position);
    }
}

}  // namespace CarPhysics
