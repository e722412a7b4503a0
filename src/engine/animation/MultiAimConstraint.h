#pragma once
// Turns a bone (a head, a gun arm) so that its `aimAxis` (local) points at the weighted average of its
// sources' positions, its `upAxis` kept as near `worldUp` as the aim allows; `offset` (Euler degrees) turns
// the result further in the bone's own axes. The turn away from the animated rotation is limited to
// `maxAngle` degrees (a head does not look behind itself).

#include <vector>

#include "engine/animation/RigConstraint.h"
#include "engine/math/Vector3.h"

namespace engine {

class MultiAimConstraint : public RigConstraint {
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sources;
    Vector3 aimAxis = Vector3::forward();
    Vector3 upAxis = Vector3::up();
    Vector3 worldUp = Vector3::up();
    Vector3 offset = Vector3::zero();
    float maxAngle = 180.0f;

protected:
    void Apply(float w) override;
};

}  // namespace engine
