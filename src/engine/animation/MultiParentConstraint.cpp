/*
 * Blends the poses a bone would have as a child of each source, then moves the bone towards the
 * blend by the constraint's weight. The offsets captured on the first run are reused on later
 * ones, so the bone's pose at that moment fixes the relation.
 */
#include "engine/animation/MultiParentConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

void MultiParentConstraint::Apply(float w) {
    Transform* bone = constrainedObject.get();
    if (bone == nullptr || sources.empty()) return;
    // Only a change in the number of sources, or ResetOffsets emptying the list, triggers a new
    // capture.
    if (offsets_.size() != sources.size()) {
        offsets_.assign(sources.size(), Offset{Vector3::zero(), Quaternion::identity()});
        for (std::size_t i = 0; i < sources.size(); ++i) {
            const Transform* s = sources[i].transform.get();
            if (s == nullptr || !maintainOffset) continue;
            offsets_[i].position = s->InverseTransformPoint(bone->position());
            offsets_[i].rotation = Quaternion::Inverse(s->rotation()) * bone->rotation();
        }
    }
    Vector3 position = Vector3::zero();
    float rotation[4] = {0, 0, 0, 0};
    float total = 0.0f;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Transform* s = sources[i].transform.get();
        const float sw = std::max(0.0f, sources[i].weight);
        if (s == nullptr || !(sw > 0.0f)) continue;
        position += s->TransformPoint(offsets_[i].position) * sw;
        const Quaternion q = s->rotation() * offsets_[i].rotation;
        // Keeps the quaternions in one hemisphere so that q and -q do not cancel.
        const float sign = (rotation[0] * q.x + rotation[1] * q.y + rotation[2] * q.z + rotation[3] * q.w) < 0
                               ? -1.0f
                               : 1.0f;
        rotation[0] += q.x * sw * sign;
        rotation[1] += q.y * sw * sign;
        rotation[2] += q.z * sw * sign;
        rotation[3] += q.w * sw * sign;
        total += sw;
    }
    if (!(total > 0.0f)) return;
    // Positions need the division by total, whereas normalizing removes the scale from the
    // rotation sum.
    if (constrainPosition) bone->SetPosition(Vector3::Lerp(bone->position(), position / total, w));
    if (constrainRotation) {
        const Quaternion blended =
            Quaternion(rotation[0], rotation[1], rotation[2], rotation[3]).normalized();
        bone->SetRotation(Quaternion::Slerp(bone->rotation(), blended, w));
    }
}

}  // namespace engine
