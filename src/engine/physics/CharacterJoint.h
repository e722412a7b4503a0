#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A ball joint with limits, for the limbs of a ragdoll: it twists about `axis` (along the limb) between
// `lowTwistLimit` and `highTwistLimit` and swings about `swingAxis` by up to `swing1Limit` either way and
// about the third axis (axis x swingAxis) by up to `swing2Limit` either way; degrees, from the pose the
// bodies had when the joint was made. Swing limits are capped at 85 degrees.
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis = Vector3::up();
    float lowTwistLimit = -20.0f;
    float highTwistLimit = 70.0f;
    float swing1Limit = 40.0f;
    float swing2Limit = 40.0f;

    AngularRanges angularRanges() const override;
};

}  // namespace engine
