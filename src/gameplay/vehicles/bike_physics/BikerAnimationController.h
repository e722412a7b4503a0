#pragma once
// BikerAnimationController: poses a bike's rider procedurally by moving the targets of its rig (hips, spine,
// feet, knees, hands) between authored target poses according to the bike's speed, lean, air time and
// reverse. Each frame: the lean offsets from the bike's lean angle; the hips to the in-air, riding,
// fast-riding, reverse or idle pose; the spine and the feet likewise; the hands copied from their grip poses;
// the knees opened with the lean; and the reverse foot poses paddling backwards (alternating steps). The
// targets move towards their poses smoothly (`transitionSpeed`); the rig's constraints then move the bones
// after the frame's animation. The head's look-at target is left as authored.
//
// The authored poses are this component's own fields; any left empty is taken from the bike's
// BikerAnimationTargets. A missing target or pose skips that part. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace MotoDyn {

class MotoDynController;

class BikerAnimationController : public engine::Component {
public:
    engine::Ref<MotoDynController> bikeController;
    float maxHipPosOffset = 0.2f;   // metres
    float maxHipRotOffset = 20.0f;  // degrees
    float maxSpineRotOffset = 10.0f;
    float maxKneeOffset = 0.2f;
    float spineTipOffset = 10.0f;  // extra pitch of the upper spine, degrees
    float normalSpeedThreshold = 1.0f;
    float highSpeedThreshold = 10.0f;  // m/s
    float leanSpeed = 20.0f;
    float transitionSpeed = 5.0f;
    bool useReverseLegAnimation = true;
    float reverseStepHeight = 0.25f;
    float reverseStepDistance = 0.5f;
    float reverseStepSpeed = 5.0f;

    // Rig targets (moved by this component).
    engine::Ref<engine::Transform> hipTarget_rig, spineRootTarget_rig, spineTipTarget_rig, rightLegTarget_rig,
        rightLegHint_rig, leftLegTarget_rig, leftLegHint_rig, rightHandTarget_rig, leftHandTarget_rig,
        headLookAtTarget_rig;
    // Authored poses (read only, except the reverse foot poses, which paddle).
    engine::Ref<engine::Transform> hipIdleTarget, hipNormalSpeedTarget, hipHighSpeedTarget, hipInAirTarget,
        hipReverseTarget;
    engine::Ref<engine::Transform> spineIdleTarget, spineNormalSpeedTarget, spineHighSpeedTarget,
        spineReverseTarget;
    engine::Ref<engine::Transform> leftlegIdleTarget, leftlegInMotionTarget, leftlegReverseTarget;
    engine::Ref<engine::Transform> rightlegIdleTarget, rightlegInMotionTarget, rightlegReverseTarget;
    engine::Ref<engine::Transform> leftHandTarget, rightHandTarget, leftHandReverseTarget,
        rightHandReverseTarget;

    // State, for tests.
    float currentSpeed() const { return currentSpeed_; }  // negative when moving backwards
    float leanBlend() const { return leanBlend_; }
    // Whether the reverse poses are in use this frame.
    bool reversing() const { return reversing_; }

    void Start() override;
    void Update() override;

private:
    void TakeMissingPoses();
    void MoveTo(engine::Transform* target, engine::Transform* pose, const engine::Vector3& positionOffset,
                const engine::Vector3& rotationOffset, float dt);

    float currentSpeed_ = 0.0f;
    float currentLeanAngle_ = 0.0f;
    engine::Vector3 hipPosOffset_, hipRotOffset_, spineRotOffset_;
    engine::Vector3 leftKneeStart_, rightKneeStart_, leftReverseStart_, rightReverseStart_;
    float leanBlend_ = 0.0f;
    bool reversing_ = false;
    bool started_ = false;
};

}  // namespace MotoDyn
