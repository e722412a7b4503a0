// MotoDynController: the physics step (gravity, suspension, friction, drive, burnout) and the gear. Every
// force is an acceleration, so the bike rides the same whatever its mass.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/vehicles/bike_physics/BikeReport.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MotoDyn {

using engine::ForceMode;
using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Takes degrees, as the wheel angles and the lean are given, and converts them for std::cos.
float Cos(float degrees) {
    return std::cos(degrees * Mathf::Deg2Rad);
}

}  // namespace

// The velocity is read once in the rotator's frame, x across the bike and z along it, and the
// later steps work from that reading. The burnout flags are set before friction, drive and burnout
// because those three read them. ApplyBurnout must follow ApplyDrive, which clears the brake flag
// that a burnout sets again.
void MotoDynController::FixedUpdate() {
    engine::Rigidbody* rb = bikeReferences.BikeRb.get();
    Transform* rotator = bikeReferences.Rotator.get();
    if (!rb || !rotator || rb->isKinematic()) return;
    const float step = engine::Time::fixedDeltaTime;
    // The step is a divisor in the damping, friction and drive limits, so a zero must not get past
    // here.
    if (step <= 0.0f) return;
    TurnBodyWithRotator(*rb);
    localBikeVelocity_ = rotator->InverseTransformDirection(rb->velocity());
    rb->AddForce(Vector3::down() * bikeSettings.gravity, ForceMode::Acceleration);
    ApplySuspension(*rb, step);
    // A burnout runs while both pedals are held on both wheels; it turns the bike on the spot when a steer
    // is held and the bike hardly moves.
    const bool both = bikeInput.Accelerate > 0.0f && bikeInput.Reverse > 0.0f;
    isDoingBurnout_ = both && front_.grounded && rear_.grounded;
    isBurnoutRotating_ = both && currentSteerInput_ != 0 && localBikeVelocity_.magnitude() < 1.0f;
    ApplyFriction(*rb, step);
    ApplyDrive(*rb, step);
    ApplyBurnout(*rb, step);
    UpdateGear();
}

void MotoDynController::TurnBodyWithRotator(engine::Rigidbody& rb) {
    // The body turns about world up with the rotator's heading (its collider lies along the bike); the
    // rotator keeps its own world rotation.
    Transform& rotator = *bikeReferences.Rotator;
    Vector3 heading = Vector3::ProjectOnPlane(rotator.forward(), Vector3::up());
    // A rotator pointing almost straight up or down leaves a flattened forward shorter than 0.001,
    // too short to give a heading, so the body keeps the one it has.
    if (heading.sqrMagnitude() < 1e-6f) return;
    const Quaternion yaw = Quaternion::LookRotation(heading.normalized(), Vector3::up());
    Transform& root = rb.transform();
    if (Quaternion::Angle(root.rotation(), yaw) < 0.01f) return;
    const Quaternion keep = rotator.rotation();
    root.SetRotation(yaw);
    rotator.SetRotation(keep);
}

void MotoDynController::ApplySuspension(engine::Rigidbody& rb, float step) {
    const BikeGeometry& g = bikeGeometry;
    const BikeSuspension& s = bikeSuspension;
    const BikeReferences& r = bikeReferences;
    // Compression is the share of the ray that is used up: with maxRay 1.0, a hit at 0.7 gives
    // 0.3. A wheel off the ground counts as 0, so one grounded wheel gives half its compression as
    // the total.
    auto compression = [](const Wheel& w) {
        return w.grounded && w.maxRay > 0.0f
                   ? Mathf::Clamp((w.maxRay - w.hit.distance) / w.maxRay, 0.0f, 1.0f)
                   : 0.0f;
    };
    frontCompression_ = compression(front_);
    rearCompression_ = compression(rear_);
    totalCompression_ = Mathf::Clamp((frontCompression_ + rearCompression_) * 0.5f, 0.0f, 1.0f);
    snapCompression_ =
        (frontCompression_ * Cos(g.FrontWheelAngle) + rearCompression_ * Cos(g.RearWheelAngle)) * 0.5f;
    // Turns the excess compression into metres. With both angles 0, both rays 1 m, both
    // compressions 0.7 and MaxCompression 0.5, the lift is 0.2 m. The value is negative while the
    // suspension is within its travel, and is then not used below.
    snapDistance_ = ((Cos(g.FrontWheelAngle) * front_.maxRay + Cos(g.RearWheelAngle) * rear_.maxRay) * 0.5f) *
                    (snapCompression_ - s.MaxCompression);

    // World up stays the axis when neither wheel or just the front one touches the ground.
    Vector3 springAxis = Vector3::up();
    if (rear_.grounded && !front_.grounded)
        springAxis = rear_.normal;
    else if (rear_.grounded && front_.grounded)
        springAxis = groundNormal_;
    const Vector3 wheelAxis = (r.FrontWheelParent->position() - r.RearWheelParent->position()).normalized();
    const float sign = Vector3::Dot(r.Rotator->up(), rb.transform().up()) >= 0.0f ? 1.0f : -1.0f;
    // This is the sideways direction of the wheel line. Projecting the spring axis onto the plane
    // across it removes the sideways part, so a cross slope does not make the spring push the bike
    // sideways. When the wheel line is vertical the cross product vanishes and the axis is left
    // alone.
    const Vector3 side = Vector3::Cross(wheelAxis, Vector3::up() * sign).normalized();
    if (side != Vector3::zero()) {
        const Vector3 projected = Vector3::ProjectOnPlane(springAxis, side).normalized();
        if (projected != Vector3::zero()) springAxis = projected;
    }
    const Vector3 v = rb.velocity();
    const float m = Vector3::Dot(springAxis, v);
    // The limit |m| / step is the acceleration that stops the motion along the axis in one step;
    // more would reverse it. With a step of 0.02 s it takes effect once DamperForce exceeds 50.
    // Below 0.05 compression there is no damping, so a bike leaving the ground is not held back.
    const float damping = totalCompression_ < 0.05f
                              ? 0.0f
                              : Mathf::Clamp(m * s.DamperForce, -std::fabs(m) / step, std::fabs(m) / step);
    // With the default settings, compression 0.3 and m = -2 (sinking), the spring gives 100 * (0.3
    // - 0.06) = 24 and the damping is -20, so the push is 44.
    suspensionForce_ =
        s.SpringForce * (totalCompression_ - totalCompression_ * s.groundStickFactor) - damping;
    // Allows the next lift only after the compression is back within its limit, so one hard
    // landing lifts the bike once. It stands before the grounded check so that time in the air
    // counts as well.
    if (snapCompression_ <= s.MaxCompression) snapped_ = false;
    if (!bikeIsGrounded_) return;
    if (snapCompression_ > s.MaxCompression && !snapped_) {
        // Pressed in beyond the suspension's travel (a hard landing, a kerb): lift the bike out at once.
        rb.transform().SetPosition(rb.transform().position() + projectedBikeUp_ * snapDistance_);
        reduceSurfaceNormalDownVelocity(0.8f);
        snapped_ = true;
    }
    const float roll =
        std::fabs(Mathf::DeltaAngle(0.0f, r.LeanTransform ? r.LeanTransform->localEulerAngles().z : 0.0f));
    // The push shrinks with the cosine of the lean: at 40 degrees about 0.77 of it is left.
    rb.AddForce(springAxis * (suspensionForce_ * Cos(roll)), ForceMode::Acceleration);
}

void MotoDynController::ApplyFriction(engine::Rigidbody& rb, float step) {
    frictionForce_ = 0.0f;
    if (!bikeIsGrounded_ || isBurnoutRotating_) return;
    const BikeSettings& s = bikeSettings;
    const float sideways = localBikeVelocity_.x;
    // Dividing by the step makes the coefficient the share of sideways speed removed in one step,
    // before the curve reduces it. At 2 m/s, coefficient 0.5 and a 0.02 s step this is -50, which
    // takes off 1 m/s.
    float a = -(sideways * s.frictionCoefficient) / step *
              bikeCurves.FrictionCurve.Evaluate(std::fabs(sideways / s.maxSpeed));
    if (bikeInput.HandBrake > 0.0f) a *= s.driftFrictionFactor;
    frictionForce_ = a;
    rb.AddForceAtPosition(bikeReferences.Rotator->right() * a, rb.transform().position(),
                          ForceMode::Acceleration);
}

Vector3 MotoDynController::GroundForward() const {
    const Vector3 forward = Vector3::ProjectOnPlane(projectedBikeForward_, groundNormal_).normalized();
    // The projection vanishes when the bike's forward lies along the ground normal; the
    // unflattened forward is used then.
    return forward == Vector3::zero() ? projectedBikeForward_ : forward;
}

void MotoDynController::ApplyResistance(engine::Rigidbody& rb, float k) {
    const float vz = localBikeVelocity_.z;
    // Above 1 m/s the resistance is the constant k; below that it shrinks with the speed, so it
    // fades out at standstill instead of pushing the bike back and forth. With k = 1 it is 1 at 5
    // m/s and 0.2 at 0.2 m/s.
    const float amount = std::min(std::fabs(k), std::fabs(k * vz));
    rb.AddForce(GroundForward() * (vz >= 0.0f ? -amount : amount), ForceMode::Acceleration);
}

void MotoDynController::ApplyDrive(engine::Rigidbody& rb, float step) {
    isApplyingBrake_ = false;
    isApplyingHandBrake_ = false;
    if (!bikeIsGrounded_ || !canAccelerate || driveBlocked_ || isDoingBurnout_) return;
    const BikeSettings& s = bikeSettings;
    const float vz = localBikeVelocity_.z;
    const float speed = localBikeVelocity_.magnitude();
    float drive = 0.0f;
    // The hand brake is tested first, so it overrides both pedals.
    if (bikeInput.HandBrake > 0.0f) {
        drive = vz >= 0.0f ? -s.handBrakeDeceleration : s.handBrakeDeceleration;
        isApplyingHandBrake_ = true;
        // Limits the brake to what brings the bike to rest in this step. At 0.1 m/s with a 0.02 s
        // step that is 5, even if the setting asks for 10.
        drive = Mathf::Clamp(drive, -std::fabs(vz / step), std::fabs(vz / step));
    } else if (bikeInput.Accelerate > 0.0f) {
        if (vz >= 0.0f) {
            // The second term is the acceleration that reaches maxSpeed exactly in this step.
            // Beyond maxSpeed it turns negative and pulls the speed back down.
            drive = std::min(bikeInput.Accelerate * s.acceleration *
                                 bikeCurves.AccelerationCurve.Evaluate(speed / s.maxSpeed),
                             (s.maxSpeed - vz) / step);
        } else {
            drive = s.deceleration;
            isApplyingBrake_ = true;
        }
    } else if (bikeInput.Reverse > 0.0f) {
        // Standstill counts as forward here, so pressing reverse at rest applies the brake for a
        // step; that push makes vz negative, and the reverse branch takes over from the next step.
        if (vz >= 0.0f) {
            drive = -s.deceleration;
            isApplyingBrake_ = true;
        } else {
            // Both terms are negative, so max picks the weaker push. At -2.99 m/s with a limit of
            // 3 and a 0.02 s step the second is -0.5, which ends exactly at the limit.
            drive = std::max(-s.reverseAcceleration * bikeInput.Reverse *
                                 bikeCurves.ReverseAccelerationCurve.Evaluate(speed / s.reverseMaxSpeed),
                             -(vz + s.reverseMaxSpeed) / step);
        }
    } else {
        ApplyResistance(rb, s.rollingResistance);
        return;
    }
    rb.AddForce(GroundForward() * drive, ForceMode::Acceleration);
}

void MotoDynController::ApplyBurnout(engine::Rigidbody& rb, float step) {
    if (!isDoingBurnout_) {
        // If a wheel loses contact while the bike is still turning on the spot, the blend is kept,
        // so the turn resumes without building up again.
        if (!isBurnoutRotating_) {
            burnoutBlend_ = 0.0f;
            burnoutRotationAmount_ = 0.0f;
        }
        return;
    }
    ApplyResistance(rb, bikeSettings.deceleration);
    isApplyingBrake_ = true;
    if (!isBurnoutRotating_) {
        burnoutBlend_ = 0.0f;
        burnoutRotationAmount_ = 0.0f;
        return;
    }
    burnoutDirection_ = currentSteerInput_ < 0 ? -1.0f : 1.0f;
    // Builds up by burnoutSmoothness per second, so a value of 1 takes one second to reach full
    // strength.
    burnoutBlend_ = Mathf::MoveTowards(burnoutBlend_, 1.0f, step * bikeSettings.burnoutSmoothness);
    burnoutRotationAmount_ = bikeSettings.burnoutRotationSpeed * step;
    const Transform& rotator = *bikeReferences.Rotator;
    const float reach = bikeReferences.FrontWheel
                            ? Vector3::Distance(rotator.position(), bikeReferences.FrontWheel->position())
                            : 0.0f;
    // Replaces the velocity instead of adding a force: the body slides sideways, against the steer
    // direction, faster the farther the front wheel is from the rotator. A reach of 0.7, a
    // rotation amount of 0.2 and a full blend give 0.14 m/s, well below the 1 m/s at which the
    // turning ends.
    rb.SetVelocity(-(rotator.right() * burnoutDirection_) * reach * burnoutRotationAmount_ * burnoutBlend_);
}

void MotoDynController::UpdateGear() {
    const float speed = localBikeVelocity_.magnitude();
    int exceeded = 0;
    // The loop stops at the first threshold not exceeded, so gearSpeeds must be in ascending
    // order. With 10, 20 and 30, a speed of 25 gives gear 2.
    for (int threshold : gearSpeeds) {
        if (speed > static_cast<float>(threshold)) {
            ++exceeded;
        } else {
            break;
        }
    }
    // Below the first threshold the gear stays as it was.
    if (exceeded >= 1) currentGear = exceeded;
    if (currentGear != lastReportedGear_) SetCurrntGearProperty(currentGear);
}

void MotoDynController::SetCurrntGearProperty(int gear) {
    // Stored first, so UpdateGear reports a change once and not again in the next step.
    lastReportedGear_ = gear;
    BikeReport::RecordGearChange(gear);
    engine::AudioSource* shift = bikeAudio.gearShiftSound.get();
    // The event, the sound and the drive cut belong to a shift under power on the ground; a gear
    // change while braking or in the air is only recorded. A shift sound still playing also holds
    // them back, so quick changes do not stack up drive cuts.
    if (bikeInput.Accelerate > 0.0f && localBikeVelocity_.z > 0.0f && !(shift && shift->isPlaying()) &&
        bikeIsGrounded_) {
        bikeEvents.OnGearChange.Invoke();
        if (shift) shift->Play();
        StartCoroutine(BlockDriveAfterShift());
    }
    if (engine::AudioSource* engineSound = bikeAudio.engineSound.get()) engineSound->SetVolume(0.5f);
}

// ApplyDrive returns early while the flag is set, so the bike has no drive, braking or rolling
// resistance for 0.3 seconds.
engine::Routine MotoDynController::BlockDriveAfterShift() {
    driveBlocked_ = true;
    co_await engine::WaitForSeconds(0.3f);
    driveBlocked_ = false;
}

}  // namespace MotoDyn
