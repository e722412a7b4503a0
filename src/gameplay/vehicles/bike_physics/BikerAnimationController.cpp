/*
 * Moves the rider's rig targets towards poses picked from the bike's speed, ground contact and
 * burnout state. Start fills in missing poses and records the rest positions that the knees and
 * reverse feet are later offset from, so Update does nothing until it has run. Each update reads
 * the bike first, derives lean offsets and the reversing flag, then places hips, spine, feet,
 * hands and knees. The reverse foot poses are moved last, so the feet follow the step set on the
 * previous frame.
 */
#include "gameplay/vehicles/bike_physics/BikerAnimationController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "gameplay/vehicles/bike_physics/BikerAnimationTargets.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MotoDyn {

using engine::Mathf;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void BikerAnimationController::TakeMissingPoses() {
    MotoDynController* bike = bikeController.get();
    BikerAnimationTargets* t = bike ? bike->bikeReferences.BikerAnimationTargets.get() : nullptr;
    if (!t) return;
    // Fills only empty references, so a pose set on this component wins over the bike's.
    auto take = [](engine::Ref<Transform>& own, const engine::Ref<Transform>& authored) {
        if (!own) own = authored;
    };
    take(hipIdleTarget, t->hipIdleTarget);
    take(hipNormalSpeedTarget, t->hipNormalSpeedTarget);
    take(hipHighSpeedTarget, t->hipHighSpeedTarget);
    take(hipInAirTarget, t->hipInAirTarget);
    take(hipReverseTarget, t->hipReverseTarget);
    take(spineIdleTarget, t->spineIdleTarget);
    take(spineNormalSpeedTarget, t->spineNormalSpeedTarget);
    take(spineHighSpeedTarget, t->spineHighSpeedTarget);
    take(spineReverseTarget, t->spineReverseTarget);
    take(leftlegIdleTarget, t->leftlegIdleTarget);
    take(leftlegInMotionTarget, t->leftlegInMotionTarget);
    take(leftlegReverseTarget, t->leftlegReverseTarget);
    take(rightlegIdleTarget, t->rightlegIdleTarget);
    take(rightlegInMotionTarget, t->rightlegInMotionTarget);
    take(rightlegReverseTarget, t->rightlegReverseTarget);
    take(leftHandTarget, t->leftHandTarget);
    take(rightHandTarget, t->rightHandTarget);
    take(leftHandReverseTarget, t->leftHandReverseTarget);
    take(rightHandReverseTarget, t->rightHandReverseTarget);
}

void BikerAnimationController::Start() {
    // Must come first: the reverse foot poses may be filled in here, and their rest positions are
    // read below.
    TakeMissingPoses();
    if (leftLegHint_rig) leftKneeStart_ = leftLegHint_rig->localPosition();
    if (rightLegHint_rig) rightKneeStart_ = rightLegHint_rig->localPosition();
    if (leftlegReverseTarget) leftReverseStart_ = leftlegReverseTarget->localPosition();
    if (rightlegReverseTarget) rightReverseStart_ = rightlegReverseTarget->localPosition();
    started_ = true;
}

void BikerAnimationController::MoveTo(Transform* target, Transform* pose, const Vector3& positionOffset,
                                      const Vector3& rotationOffset, float dt) {
    if (!target || !pose) return;
    const float fraction = Mathf::Clamp(dt * transitionSpeed, 0.0f, 1.0f);
    target->SetPosition(Vector3::Lerp(target->position(), pose->TransformPoint(positionOffset), fraction));
    target->SetRotation(Quaternion::Slerp(
        target->rotation(), pose->rotation() * Quaternion::Euler(rotationOffset), dt * transitionSpeed));
}

void BikerAnimationController::Update() {
    MotoDynController* bike = bikeController.get();
    if (!bike || !started_) return;
    const float dt = engine::Time::deltaTime;

    // 1. What the bike does.
    currentLeanAngle_ = bike->currentLeanAngle();
    const Vector3 local = bike->localBikeVelocity();
    // The whole speed takes the sign of the forward component: a local velocity of (3, 0, -4)
    // gives -5.
    currentSpeed_ = local.z < 0.0f ? -local.magnitude() : local.magnitude();
    const bool grounded = bike->bikeIsGrounded();
    const bool burnout = bike->isDoingBurnout();

    // 2. Lean offsets.
    const float follow = Mathf::Clamp(dt * leanSpeed, 0.0f, 1.0f);
    // Eases to 1 while there is steering input and back to 0 without it. It scales only the hip
    // roll, so the hips straighten when steering is released even if the bike still leans.
    leanBlend_ = Mathf::Lerp(leanBlend_, bike->CurrentSteerInput() != 0 ? 1.0f : 0.0f, follow);
    const float maxLean = bike->bikeSettings.maxLeanAngle;
    // The signed share of the full lean. At 15 of 30 degrees it is 0.5, which with the defaults
    // shifts the hips by -0.1 sideways and -0.05 down and rolls the spine by 5 degrees. The drop
    // uses the absolute value, so the hips sink on either side. A zero maximum gives no lean
    // instead of a division by zero.
    const float r = maxLean != 0.0f ? currentLeanAngle_ / maxLean : 0.0f;
    hipPosOffset_ = Vector3(-r * maxHipPosOffset, -std::fabs(r * maxHipPosOffset * 0.5f), 0.0f);
    hipRotOffset_ = Vector3(0.0f, 0.0f, r * maxHipRotOffset * leanBlend_);
    spineRotOffset_ = Vector3(0.0f, 0.0f, r * maxSpineRotOffset);

    // The speed is signed, so with the default thresholds backward motion never counts as moving.
    // Between -0.5 and 1 m/s the rider is neither moving nor reversing and takes the idle poses.
    const bool moving = currentSpeed_ >= normalSpeedThreshold;
    const bool fast = currentSpeed_ >= highSpeedThreshold;
    reversing_ = currentSpeed_ < -0.5f && !burnout && useReverseLegAnimation;

    // 3. Hips.
    Transform* hipPose = nullptr;
    // Being airborne outranks speed for the hips; the riding and reverse poses apply only on the
    // ground.
    if (!grounded)
        hipPose = hipInAirTarget.get();
    else if (moving)
        hipPose = fast ? hipHighSpeedTarget.get() : hipNormalSpeedTarget.get();
    else
        hipPose = reversing_ ? hipReverseTarget.get() : hipIdleTarget.get();
    MoveTo(hipTarget_rig.get(), hipPose, hipPosOffset_, hipRotOffset_, dt);

    // 4. Spine (no pose of its own in the air).
    Transform* spinePose = nullptr;
    if (moving)
        spinePose = fast ? spineHighSpeedTarget.get() : spineNormalSpeedTarget.get();
    else
        spinePose = reversing_ ? spineReverseTarget.get() : spineIdleTarget.get();
    MoveTo(spineRootTarget_rig.get(), spinePose, Vector3::zero(), spineRotOffset_, dt);
    // The tip shares the root's pose but is pitched further, which bends the upper spine.
    MoveTo(spineTipTarget_rig.get(), spinePose, Vector3::zero(),
           Vector3(spineTipOffset + spineRotOffset_.x, spineRotOffset_.y, spineRotOffset_.z), dt);

    // 5. Feet.
    Transform* leftFoot = nullptr;
    Transform* rightFoot = nullptr;
    // In the air the feet take the riding pose even at low speed, so they do not reach for the
    // ground.
    if (moving || !grounded) {
        leftFoot = leftlegInMotionTarget.get();
        rightFoot = rightlegInMotionTarget.get();
    } else if (reversing_) {
        leftFoot = leftlegReverseTarget.get();
        rightFoot = rightlegReverseTarget.get();
    } else {
        leftFoot = leftlegIdleTarget.get();
        rightFoot = rightlegIdleTarget.get();
    }
    MoveTo(rightLegTarget_rig.get(), rightFoot, Vector3::zero(), Vector3::zero(), dt);
    MoveTo(leftLegTarget_rig.get(), leftFoot, Vector3::zero(), Vector3::zero(), dt);

    // 6. Hands: on the grips (or where they hold on riding backwards).
    const bool handsBack = currentSpeed_ < -0.5f && !burnout;
    // Copied outright rather than eased, since an eased hand would trail behind a moving grip.
    auto hold = [](Transform* target, Transform* pose) {
        if (target && pose) target->SetPositionAndRotation(pose->position(), pose->rotation());
    };
    hold(rightHandTarget_rig.get(),
         handsBack && rightHandReverseTarget ? rightHandReverseTarget.get() : rightHandTarget.get());
    hold(leftHandTarget_rig.get(),
         handsBack && leftHandReverseTarget ? leftHandReverseTarget.get() : leftHandTarget.get());

    // 7. Knees open with the lean, whichever way the bike leans.
    const float a = maxLean != 0.0f ? std::fabs(currentLeanAngle_ / maxLean) : 0.0f;
    // Up to full lean m equals a, so the opening grows with the square: half lean gives a quarter
    // of maxKneeOffset, 0.05 by default. Beyond full lean m stays at 1 and the growth is linear.
    const float m = std::min(a, 1.0f);
    const float kneeFollow = Mathf::Clamp(dt * leanSpeed, 0.0f, 1.0f);
    if (Transform* knee = leftLegHint_rig.get())
        knee->SetLocalPosition(Vector3::Lerp(
            knee->localPosition(), leftKneeStart_ + Vector3(-m * a * maxKneeOffset, 0.0f, 0.0f), kneeFollow));
    // The sign is opposite to the left knee's, so the two move apart.
    if (Transform* knee = rightLegHint_rig.get())
        knee->SetLocalPosition(Vector3::Lerp(
            knee->localPosition(), rightKneeStart_ + Vector3(m * a * maxKneeOffset, 0.0f, 0.0f), kneeFollow));

    // 8. Paddling steps of the reverse foot poses, the feet half a step apart.
    const float t = static_cast<float>(engine::Time::time) * reverseStepSpeed;
    // Half of each cycle is in the air: from phase 0 to pi the foot travels from +distance to
    // -distance while the sine lifts it. Over the other half the sine is negative, the clamp holds
    // the height at 0, and the foot slides forward again.
    auto step = [&](float phase) {
        return Vector3(0.0f, reverseStepHeight * Mathf::Clamp(std::sin(phase), 0.0f, 1.0f),
                       std::cos(phase) * reverseStepDistance);
    };
    // Set from the recorded rest position rather than the current one, so the steps do not
    // accumulate. The poses paddle on every update, whether or not the bike is reversing.
    if (Transform* pose = leftlegReverseTarget.get()) pose->SetLocalPosition(leftReverseStart_ + step(t));
    if (Transform* pose = rightlegReverseTarget.get())
        pose->SetLocalPosition(rightReverseStart_ + step(t + Mathf::PI));
}

}  // namespace MotoDyn
