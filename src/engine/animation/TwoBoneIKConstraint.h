#pragma once
// Two-bone inverse kinematics: turns a limb's root and middle bones (upper leg and knee, upper arm and
// elbow) so that its tip (foot, hand) reaches `target`, bending towards `hint` (where the knee or elbow
// should point), and turns the tip to the target's rotation. A target out of reach straightens the limb
// towards it; a target nearer than the limb can fold is treated as that near.
//
// Weights: `weight` blends the whole result with the animated pose; `targetPositionWeight` how far the tip
// goes to the target, `targetRotationWeight` how far it takes the target's rotation, `hintWeight` how far
// the bend turns to the hint (0: the bend keeps the plane the animation gave it). Bone lengths are read
// from the bones' current world positions each time.

#include "engine/animation/RigConstraint.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class TwoBoneIKConstraint : public RigConstraint {
public:
    Ref<Transform> root;
    Ref<Transform> mid;
    Ref<Transform> tip;
    Ref<Transform> target;
    Ref<Transform> hint;  // optional
    float targetPositionWeight = 1.0f;
    float targetRotationWeight = 1.0f;
    float hintWeight = 1.0f;

    // The solver on its own: moves `rootBone` and `midBone` (world rotations) so that `tipBone` reaches
    // `targetPosition`, bending towards `hintPosition` when given; `positionWeight` and `hintBlend` as above.
    static void Solve(Transform& rootBone, Transform& midBone, Transform& tipBone,
                      const Vector3& targetPosition, const Vector3* hintPosition, float positionWeight,
                      float hintBlend);

protected:
    void Apply(float w) override;
};

}  // namespace engine
