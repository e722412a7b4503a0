#pragma once
// Makes a bone follow its sources as if it were their child: its world position and rotation become the
// weighted blend of each source's pose times the bone's offset from that source, the offsets taken when
// the constraint first runs (so the bone keeps where it was placed relative to them). Used for a rider's
// hips moving with a target.

#include <vector>

#include "engine/animation/RigConstraint.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class MultiParentConstraint : public RigConstraint {
public:
    Ref<Transform> constrainedObject;
    std::vector<WeightedTransform> sources;
    bool maintainOffset = true;  // false: the bone takes the sources' own poses
    bool constrainPosition = true;
    bool constrainRotation = true;

    // Forgets the offsets (taken again at the next evaluation).
    void ResetOffsets() { offsets_.clear(); }

protected:
    void Apply(float w) override;

private:
    struct Offset {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Offset> offsets_;
};

}  // namespace engine
