#pragma once
// BikerAnimationTargets: the authored poses of a bike's rider (hips, spine, feet and hands for standing
// still, riding, riding fast, flying and riding backwards), objects placed on the bike. A plain holder of
// scene references: BikerAnimationController takes its poses from here when it has none of its own.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace MotoDyn {

class BikerAnimationTargets : public engine::Component {
public:
    engine::Ref<engine::Transform> hipIdleTarget, hipNormalSpeedTarget, hipHighSpeedTarget, hipInAirTarget,
        hipReverseTarget;
    engine::Ref<engine::Transform> spineIdleTarget, spineNormalSpeedTarget, spineHighSpeedTarget,
        spineReverseTarget;
    engine::Ref<engine::Transform> leftlegIdleTarget, leftlegInMotionTarget, leftlegReverseTarget;
    engine::Ref<engine::Transform> rightlegIdleTarget, rightlegInMotionTarget, rightlegReverseTarget;
    engine::Ref<engine::Transform> leftHandTarget, rightHandTarget, leftHandReverseTarget,
        rightHandReverseTarget;
};

}  // namespace MotoDyn
