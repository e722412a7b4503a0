#pragma once
// Turns a bone to the weighted blend of its sources' world rotations, then by `offset` (Euler degrees, in
// the bone's own axes). Used for a rider's spine following targets.

#include <vector>

#include "engine/animation/RigConstraint.h"
#include "engine/math/Vector3.h"

namespace engine {

class MultiRotationConstraint : public RigConstraint {
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sources;
    Vector3 offset = Vector3::zero();

protected:
    void Apply(float w) override;
};

}  // namespace engine
