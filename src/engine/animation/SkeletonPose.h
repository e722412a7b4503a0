#pragma once
// A pose of a skeleton: per bone, a rotation relative to its rest rotation and a weight (0 = the rest
// pose, 1 = the rotation in full), and an offset of the root bone from its rest position (metres, in the
// skeleton object's space) with its own weight. Indices are the skeleton's bone indices.

#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct SkeletonPose {
    std::vector<Quaternion> rotations;
    std::vector<float> weights;
    Vector3 rootOffset;
    float rootWeight = 0.0f;

    // `bones` entries at the rest pose (identity, weight 0).
    void Resize(int bones) {
        rotations.assign(static_cast<std::size_t>(bones), Quaternion::identity());
        weights.assign(static_cast<std::size_t>(bones), 0.0f);
        rootOffset = Vector3::zero();
        rootWeight = 0.0f;
    }
    int size() const { return static_cast<int>(rotations.size()); }
};

}  // namespace engine
