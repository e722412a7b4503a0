#pragma once
// BikerRigReferences: the constraints of a rider's rig and their targets and hints (a plain holder of scene
// references): the hips follow a target (multi-parent), the spine's root and tip turn with theirs
// (multi-rotation), legs and hands reach theirs (two-bone IK, the legs bending towards their knee hints), and
// the head looks at a point ahead (multi-aim).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class MultiAimConstraint;
class MultiParentConstraint;
class MultiRotationConstraint;
class Rig;
class Transform;
class TwoBoneIKConstraint;
}  // namespace engine

namespace MotoDyn {

class BikerRigReferences : public engine::Component {
public:
    engine::Ref<engine::Rig> rig;
    engine::Ref<engine::MultiParentConstraint> hipConstraint;
    engine::Ref<engine::MultiRotationConstraint> spineRootConstraint, spineTipConstraint;
    engine::Ref<engine::TwoBoneIKConstraint> rightLegConstraint, leftLegConstraint, rightHandConstraint,
        leftHandConstraint;
    engine::Ref<engine::MultiAimConstraint> headConstraint;
    engine::Ref<engine::Transform> hipTarget, spineRootTarget, spineTipTarget, rightLegTarget, rightLegHint,
        leftLegTarget, leftLegHint, rightHandTarget, leftHandTarget, headLookAtTarget;
};

}  // namespace MotoDyn
