// MotoDynController: creation and the frame (wheels, ground frame, rotator, steering, lean, wheelie, wheel
// spin). The physics step is in MotoDynPhysics.cpp, sound and slip in MotoDynEffects.cpp, getting off and
// the rider in MotoDynRide.cpp.
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/vehicles/bike_physics/BikeReport.h"
#include "gameplay/vehicles/bike_physics/SkidmarkController.h"

namespace MotoDyn {

using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Turns the six stored inputs and the body's motion into the pose of the drawn bike. The wheel
// rays come first, because the ground frame is built from their hits; the rotator is then aligned
// to that frame, and steering turns it further. The heading lives in the rotator itself: the next
// frame reads it back from the wheel positions and the rotator's axes. Speed, compression, brake
// and burnout state are only read here. The ground frame uses the wheelie flag before
// UpdateWheelie renews it, so it sees the previous frame's value.
engine::Ref<MotoDynController> MotoDynController::Instance;

engine::AnimationCurve BikeCurves::Smooth(std::initializer_list<engine::Keyframe> points) {
    engine::AnimationCurve curve{std::vector<engine::Keyframe>(points)};
    // A key's tangent depends on its neighbours, so smoothing waits until all points are in the
    // curve.
    for (int i = 0; i < curve.length(); ++i) curve.SmoothTangents(i, 0.0f);
    return curve;
}

namespace {

// `v` on the plane through the origin with normal `n`, normalised (zero when it has no part on it).
Vector3 OnPlane(const Vector3& v, const Vector3& n) {
    return Vector3::ProjectOnPlane(v, n).normalized();
}

float Cos(float degrees) {
    return std::cos(degrees * Mathf::Deg2Rad);
}

}  // namespace

// The values stay in force until the next call, so a released key has to be sent as 0. Nothing
// moves here; Update picks them up on its next run.
void MotoDynController::provideInput(float accelerate, float reverse, float handBrake, float steerLeft,
                                     float steerRight, float wheelie) {
    bikeInput.Accelerate = accelerate;
    bikeInput.Reverse = reverse;
    bikeInput.HandBrake = handBrake;
    bikeInput.SteeringLeft = steerLeft;
    bikeInput.SteeringRight = steerRight;
    bikeInput.Wheelie = wheelie;
}

Vector3 MotoDynController::RotateVector(const Vector3& vector, const Vector3& axis, float degree) {
    return Quaternion::AngleAxis(degree, axis) * vector;
}

void MotoDynController::reduceSurfaceNormalDownVelocity(float factor) {
    engine::Rigidbody* rb = bikeReferences.BikeRb.get();
    if (!rb) return;
    const Vector3 v = rb->velocity();
    rb->SetVelocity(v - projectedBikeUp_ * (Vector3::Dot(v, projectedBikeUp_) * factor));
}

// ---- creation

void MotoDynController::Awake() {
    // The bike made last wins: it replaces an earlier one here even while both exist.
    Instance = this;
    BikeReferences& r = bikeReferences;
    if (r.skidmarksPrefab.valid()) {
        // The marks are one mesh shared by every bike of the scene: a bike made after another takes over the
        // marks that are already on the street instead of starting a second mesh.
        if (SkidmarkController* shared = SkidmarkController::Shared()) {
            skidmarks_ = shared;
        } else if (engine::GameObject* copy = engine::Instantiate(r.skidmarksPrefab)) {
            // Set only when this bike made the copy; after taking over shared marks it stays
            // empty.
            skidmarksObject_ = copy;
            skidmarks_ = copy->GetComponentInChildren<SkidmarkController>(true);
            if (!skidmarks_) engine::Debug::LogWarning("No Skidmarks Controller found in the prefab");
        }
    } else {
        engine::Debug::LogWarning("No Skidmarks Prefab has been assigned");
    }
    if (r.tireSmokePrefab.valid()) {
        if (Transform* wheel = r.RearWheel.get()) {
            engine::GameObject* smoke = engine::Instantiate(r.tireSmokePrefab, wheel);
            if (smoke) {
                smoke->transform().SetLocalPosition({0.0f, bikeGeometry.RearWheelRadius, 0.0f});
                tireSmoke_ = smoke->GetComponentInChildren<engine::ParticleSystem>(true);
            }
            // The smoke waits, stopped, until UpdateSlip finds enough rear slip to play it.
            if (tireSmoke_)
                tireSmoke_->Stop();
            else
                engine::Debug::LogWarning("No ParticleSystem found in the Tire Smoke prefab");
        }
    } else {
        engine::Debug::LogWarning("No Tire Smoke Prefab has been assigned");
    }
}

void MotoDynController::OnEnable() {
    SelectCharacter();
}

void MotoDynController::OnDestroy() {
    // A newer bike may have published itself since Awake; clearing without this check would drop
    // that one.
    if (Instance.get() == this) Instance.reset();
}

void MotoDynController::Start() {
    // `isPlayerDriving` keeps what the bike interaction set before this first frame: a bike spawned for the
    // player starts under the player's control.
    BikeReferences& r = bikeReferences;
    // The physics step applies gravity itself, so the body's built-in gravity would come on top of
    // it.
    if (engine::Rigidbody* rb = r.BikeRb.get()) rb->SetUseGravity(false);
    // The baseline for the landing and take-off events: they fire only on a change from this
    // state.
    wasGrounded_ = bikeIsGrounded_;
    const BikeGeometry& g = bikeGeometry;
    // The ray starts one radius above the mount and ends where a wheel centred on the mount would
    // touch flat ground. Along an axis tilted by the wheel angle that lies radius / cos(angle)
    // below the mount: a 0.32 wheel gets 0.64 at 0 degrees and about 0.67 at 25. The angle must
    // stay below 90 degrees.
    front_.maxRay = g.FrontWheelRadius + g.FrontWheelRadius / Cos(g.FrontWheelAngle);
    rear_.maxRay = g.RearWheelRadius + g.RearWheelRadius / Cos(g.RearWheelAngle);
    // Measured once, before the first wheel placement. It stays 0 when a wheel is missing, and
    // UpdateSteering then does not turn the bike on the ground.
    if (r.FrontWheel && r.RearWheel)
        wheelbase_ = Vector3::Distance(r.FrontWheel->position(), r.RearWheel->position());
    // The line through the wheel mounts need not run parallel to the rotator's forward axis.
    // AlignRotator turns the measured wheel line by this angle to get the rotator's forward. The
    // angle carries no sign; its direction is fixed there.
    if (Transform* rotator = r.Rotator.get()) {
        projectedBikeForward_ = rotator->forward();
        projectedBikeUp_ = rotator->up();
        if (r.FrontWheelParent && r.RearWheelParent)
            projectedForwardOffsetAngle_ = Vector3::Angle(
                rotator->forward(), r.FrontWheelParent->position() - r.RearWheelParent->position());
    }
    if (SkidmarkController* skid = skidmarks_.get()) skid->SkidmarkWidth = g.RearWheelWidth;
    started_ = true;
    BikeReport::RecordRide();
}

// ---- the frame

void MotoDynController::Update() {
    LeaveOnInteract();
    const BikeReferences& r = bikeReferences;
    // The steps below use these parts without checking them again. LeaveOnInteract runs before
    // this return so that the player can get off a bike that lacks them.
    if (!r.Rotator || !r.BikeRb || !r.FrontWheelParent || !r.RearWheelParent || !r.FrontWheel || !r.RearWheel)
        return;
    const float dt = engine::Time::deltaTime;
    PlaceWheel(r.FrontWheelParent.get(), r.FrontWheel.get(), bikeGeometry.FrontWheelRadius, front_, dt);
    PlaceWheel(r.RearWheelParent.get(), r.RearWheel.get(), bikeGeometry.RearWheelRadius, rear_, dt);
    UpdateGroundFrame();
    AlignRotator(dt);
    const bool left = bikeInput.SteeringLeft > 0.0f, right = bikeInput.SteeringRight > 0.0f;
    // Both keys together cancel out, the same as neither.
    currentSteerInput_ = left == right ? 0 : (left ? -1 : 1);
    UpdateSteering(dt);
    UpdateLean(dt);
    UpdateBurnoutRotation(dt);
    UpdateWheelie(dt);
    SpinWheels(dt);
    UpdateEngineSound(dt);
    UpdateSlip();
    // Sampled last, so the report sees the values of this frame.
    BikeReport::Sample(*this, dt);
}

void MotoDynController::LeaveOnInteract() {
    // Under keyboard and mouse the interact key's release gets off, as it does for every vehicle.
    MetroSandbox::GameManager* manager = MetroSandbox::GameManager::Instance.get();
    if (!isPlayerDriving || !manager ||
        manager->controllerType != MetroSandbox::ControllerType::KeyboardMouse)
        return;
    if (manager->interactAction.WasReleasedThisFrame()) Leave();
}

void MotoDynController::PlaceWheel(Transform* mount, Transform* mesh, float radius, Wheel& wheel, float dt) {
    const Vector3 up = mount->up();
    // Starting above the mount keeps the ray's origin over the ground until the mount has sunk a
    // full radius into it.
    const Vector3 origin = mount->position() + up * radius;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(origin, -up, hit, wheel.maxRay, bikeSettings.drivableLayerMask,
                                 engine::QueryTriggerInteraction::Ignore)) {
        // Lifts the wheel by the part of the ray the ground cut off. With maxRay at 0.64 and a hit
        // at 0.54 the wheel moves up 0.10, and its lowest point rests on the surface.
        mesh->SetLocalPosition({0.0f, wheel.maxRay - hit.distance, 0.0f});
        wheel.grounded = true;
        wheel.hit = hit;
        wheel.normal = hit.normal;
    } else {
        // In the air the wheel eases back to its mount instead of jumping. The clamp stops a long
        // frame from overshooting; from 0.05 s on it arrives at once.
        mesh->SetLocalPosition(
            Vector3::Lerp(mesh->localPosition(), Vector3::zero(), Mathf::Clamp(dt * 20.0f, 0.0f, 1.0f)));
        wheel.grounded = false;
        wheel.hit = engine::RaycastHit{};
        // An upright normal keeps a wheel in the air from counting as steep in UpdateWheelie.
        wheel.normal = Vector3::up();
    }
}

void MotoDynController::UpdateGroundFrame() {
    const BikeReferences& r = bikeReferences;
    Transform& rotator = *r.Rotator;
    frontWheelIsGrounded_ = front_.grounded;
    rearWheelIsGrounded_ = rear_.grounded;
    bikeIsGrounded_ = front_.grounded || rear_.grounded;
    if (front_.grounded && rear_.grounded)
        groundNormal_ = (front_.normal + rear_.normal).normalized();
    else if (front_.grounded)
        groundNormal_ = front_.normal;
    else if (rear_.grounded)
        groundNormal_ = rear_.normal;
    else
        groundNormal_ = Vector3::up();

    if (bikeIsGrounded_) {
        // The direction from wheel to wheel follows the slope under the bike; its sideways part is
        // taken out so that the bike keeps its heading.
        const Vector3 forward = OnPlane(r.FrontWheel->position() - r.RearWheel->position(), rotator.right());
        const Vector3 right = OnPlane(rotator.right(), Vector3::up());
        // The inner projection removes the ground's sideways tilt, so a cambered street does not
        // roll the bike; the outer one makes the result perpendicular to forward. With right along
        // x and forward along z, a normal of (0.2, 0.98, 0) becomes (0, 1, 0).
        const Vector3 up = OnPlane(OnPlane(groundNormal_, right), forward);
        // A projection can come out as zero, which gives no direction to look along; the last good
        // one is kept.
        if (forward != Vector3::zero()) projectedBikeForward_ = forward;
        if (up != Vector3::zero()) projectedBikeUp_ = up;
    }
    // In a wheelie the pitch belongs to the wheelie pivot, so the rotator is held level and the
    // two do not add up. This overrides the frame computed above.
    if (rear_.grounded && isDoingWheelie_) {
        const Vector3 forward = OnPlane(rotator.forward(), Vector3::up());
        if (forward != Vector3::zero()) projectedBikeForward_ = forward;
        projectedBikeUp_ = Vector3::up();
    } else if (!bikeIsGrounded_) {
        const Vector3 forward = OnPlane(rotator.forward(), groundNormal_);
        if (forward != Vector3::zero()) projectedBikeForward_ = forward;
        projectedBikeUp_ = groundNormal_;
    }

    // Raised after the frame vectors are updated, so listeners read the new ones.
    if (bikeIsGrounded_ != wasGrounded_) {
        if (bikeIsGrounded_)
            bikeEvents.OnGrounded.Invoke();
        else
            bikeEvents.OnTakeOff.Invoke();
        wasGrounded_ = bikeIsGrounded_;
    }
}

void MotoDynController::AlignRotator(float dt) {
    Transform& rotator = *bikeReferences.Rotator;
    const Vector3 forward =
        RotateVector(projectedBikeForward_, -rotator.right(), projectedForwardOffsetAngle_);
    const Quaternion target = Quaternion::LookRotation(forward, projectedBikeUp_);
    float rate = bikeIsGrounded_ ? bikeSettings.alignRotatorSpeed_Ground : bikeSettings.alignRotatorSpeed_Air;
    // Past full compression the rotator has to follow the ground almost at once: at 0.02 s a
    // frame, 50 * 0.02 = 1 covers the whole way.
    if (totalCompression_ > bikeSuspension.MaxCompression) rate = 50.0f;
    rotator.SetRotation(Quaternion::Slerp(rotator.rotation(), target, rate * dt));
}

void MotoDynController::UpdateSteering(float dt) {
    const BikeSettings& s = bikeSettings;
    const float forwardSpeed = localBikeVelocity_.z;
    currentSteerAngle_ =
        s.maxTurnAngle * bikeCurves.SteeringCurve.Evaluate(std::fabs(forwardSpeed) / s.maxSpeed);

    // The handlebar: towards the steer angle, or counter-steered to full lock in a drift.
    if (Transform* steering = bikeReferences.BikeSteering.get()) {
        const float shown = bikeInput.HandBrake > 0.0f ? -s.maxTurnAngle : currentSteerAngle_;
        const Quaternion target =
            Quaternion::Euler(0.0f, shown * static_cast<float>(currentSteerInput_), 0.0f);
        steering->SetLocalRotation(
            Quaternion::Slerp(steering->localRotation(), target, dt * s.steeringAnimationSpeed));
    }

    // Placed after the handlebar, which still moves with the input while turning is blocked.
    if (!canTurn) return;
    float direction = static_cast<float>(currentSteerInput_);
    // At a turnLerpSpeed of 5 the direction needs 0.2 s from centre to full and 0.4 s from one
    // side to the other.
    if (s.useLerpTurning) direction = Mathf::MoveTowards(steerSmoother_, direction, dt * s.turnLerpSpeed);
    steerSmoother_ = direction;
    Transform& rotator = *bikeReferences.Rotator;
    if (bikeIsGrounded_) {
        const float steer = direction * currentSteerAngle_ * Mathf::Deg2Rad;
        // Steer angles below 0.01 radians, about 0.57 degrees, count as straight on. A wheelbase
        // of 0 would make the division below meaningless.
        if (std::fabs(steer) < 0.01f || wheelbase_ <= 0.0f) return;
        const float turnFactor = bikeInput.HandBrake > 0.0f ? s.driftTurnFactor : 1.0f;
        // The bicycle model gives a yaw rate of speed / turning radius in radians per second; it is applied
        // here as degrees per second, 57 times slower. The bikes' tuning (turn angles, steering curve) is
        // made for that rate, so it stays.
        const float yawRate = forwardSpeed / (wheelbase_ / std::tan(steer));
        // The signed speed makes the bike swing the other way in reverse, and at a standstill it
        // does not turn. At 20 m/s, with a wheelbase of 1.4 and 10 degrees of steer, the radius is
        // about 7.9 and the rate about 2.5.
        rotator.Rotate(projectedBikeUp_, turnFactor * yawRate * dt, engine::Space::World);
    } else if (s.canSteerInAir) {
        rotator.Rotate(Vector3::up(), steerSmoother_ * dt * s.turnSpeedInAir, engine::Space::World);
    }
}

void MotoDynController::UpdateLean(float dt) {
    const BikeSettings& s = bikeSettings;
    // With a key held in the air and air lean off, the current lean is kept; without input it
    // returns to upright.
    float target = leanSmoother_;
    if (currentSteerInput_ == 0)
        target = 0.0f;
    else if (bikeIsGrounded_ || s.canLeanInAir)
        target = static_cast<float>(currentSteerInput_);
    // Full lean is reached in 0.1 s here; the Slerp on the pivot smooths it a second time.
    leanSmoother_ = Mathf::MoveTowards(leanSmoother_, target, dt * 10.0f);
    const float angle = -leanSmoother_ * s.maxLeanAngle *
                        bikeCurves.LeanCurve.Evaluate(localBikeVelocity_.magnitude() / s.maxSpeed);
    if (Transform* lean = bikeReferences.LeanTransform.get())
        lean->SetLocalRotation(Quaternion::Slerp(lean->localRotation(), Quaternion::Euler(0.0f, 0.0f, angle),
                                                 dt * s.leaningAnimationSpeed));
    // This is the angle aimed for; the pivot may still be on its way to it.
    currentLeanAngle_ = angle;
}

void MotoDynController::UpdateBurnoutRotation(float dt) {
    if (!isBurnoutRotating_) return;
    const float step = engine::Time::fixedDeltaTime;
    if (step <= 0.0f) return;
    // The rotation amount is per physics step, so it is scaled to the frame: a 0.01 s frame with a
    // 0.02 s step turns half of it.
    bikeReferences.Rotator->Rotate(Vector3::up(),
                                   (dt / step) * burnoutBlend_ * burnoutDirection_ * burnoutRotationAmount_,
                                   engine::Space::World);
}

void MotoDynController::UpdateWheelie(float dt) {
    const BikeSettings& s = bikeSettings;
    const bool held = bikeInput.Wheelie > 0.0f;
    // Letting go with the front wheel still up keeps the wheelie flag until that wheel touches
    // down, while the pivot already lowers.
    if (held && rear_.grounded)
        isDoingWheelie_ = true;
    else if (!held && front_.grounded)
        isDoingWheelie_ = false;
    bool slopeEnded = false;
    auto steep = [](const Vector3& n) { return Vector3::Angle(n, Vector3::up()) > 20.0f; };
    // With the key held on a slope the flag is set and cleared again each frame, so the faster
    // lowering below goes on.
    if (isDoingWheelie_ && (steep(rear_.normal) || steep(front_.normal) || steep(groundNormal_))) {
        isDoingWheelie_ = false;
        slopeEnded = true;
    }
    Transform* pivot = bikeReferences.WheelieTransform.get();
    if (!pivot) return;
    const Vector3 euler = pivot->localEulerAngles();
    float target = 0.0f;
    float fraction = Mathf::Clamp(dt * s.wheelieAnimationSpeed, 0.0f, 1.0f);
    if (isDoingWheelie_)
        target = held ? -s.maxWheelieAngle : 0.0f;
    else if (slopeEnded)
        fraction = Mathf::Clamp(dt * s.alignRotatorSpeed_Ground, 0.0f, 1.0f);
    // LerpAngle takes the short way round: a pitch read back as 350 reaches -30 through 340, where
    // a plain Lerp would swing through 180.
    pivot->SetLocalEulerAngles({Mathf::LerpAngle(euler.x, target, fraction), euler.y, euler.z});
}

void MotoDynController::SpinWheels(float dt) {
    const BikeReferences& r = bikeReferences;
    const float forwardSpeed = localBikeVelocity_.z;
    // Rolling: speed / radius radians per second, turned into degrees.
    if (!isApplyingBrake_) frontSpin_ += forwardSpeed / bikeGeometry.FrontWheelRadius * Mathf::Rad2Deg * dt;
    // Tested before the brakes, so a burnout spins the wheel even under the hand brake. From 1 m/s
    // on, the wheel follows the ordinary rolling rule again.
    if (isDoingBurnout_ && forwardSpeed < 1.0f)
        rearSpin_ += bikeSettings.maxSpeed / bikeGeometry.RearWheelRadius * Mathf::Rad2Deg * dt;
    else if (!isApplyingBrake_ && !isApplyingHandBrake_)
        rearSpin_ += forwardSpeed / bikeGeometry.RearWheelRadius * Mathf::Rad2Deg * dt;
    // Wrapping keeps the angles small, so that long rides do not cost float precision.
    frontSpin_ = Mathf::Repeat(frontSpin_, 360.0f);
    rearSpin_ = Mathf::Repeat(rearSpin_, 360.0f);
    r.FrontWheel->SetLocalRotation(Quaternion::AngleAxis(frontSpin_, Vector3::right()));
    r.RearWheel->SetLocalRotation(Quaternion::AngleAxis(rearSpin_, Vector3::right()));
}

}  // namespace MotoDyn
