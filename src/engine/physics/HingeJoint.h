#pragma once

#include "engine/physics/Joint.h"

namespace engine {

// A turning range in degrees, from the pose the bodies had when the joint was made.
struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

// A joint that turns only about `axis` through the anchor, as a door or a knee does; with `useLimits` the
// angle stays within `limits` (min <= 0 <= max), else it turns freely.
class HingeJoint : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;

    AngularRanges angularRanges() const override;
};

}  // namespace engine
