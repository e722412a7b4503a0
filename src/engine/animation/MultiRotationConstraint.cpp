/*
 * Sums the sources' rotations by weight, normalizes the sum and turns the bone towards it by the
 * constraint's weight. With no usable source the bone keeps its rotation.
 */
#include "engine/animation/MultiRotationConstraint.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

void MultiRotationConstraint::Apply(float w) {
    Transform* bone = constrainedObject.get();
    if (bone == nullptr) return;
    float sum[4] = {0, 0, 0, 0};
    float total = 0.0f;
    for (const WeightedTransform& s : sources) {
        const Transform* t = s.transform.get();
        const float sw = std::max(0.0f, s.weight);
        if (t == nullptr || !(sw > 0.0f)) continue;
        const Quaternion q = t->rotation();
        // A source on the opposite quaternion hemisphere is negated, which leaves its rotation
        // unchanged but stops it cancelling the others.
        const float sign = (sum[0] * q.x + sum[1] * q.y + sum[2] * q.z + sum[3] * q.w) < 0 ? -1.0f : 1.0f;
        sum[0] += q.x * sw * sign;
        sum[1] += q.y * sw * sign;
        sum[2] += q.z * sw * sign;
        sum[3] += q.w * sw * sign;
        total += sw;
    }
    if (!(total > 0.0f)) return;
    const Quaternion blended =
        Quaternion(sum[0], sum[1], sum[2], sum[3]).normalized() * Quaternion::Euler(offset);
    bone->SetRotation(Quaternion::Slerp(bone->rotation(), blended, w));
}

}  // namespace engine
