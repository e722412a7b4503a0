#include "engine/animation/MultiAimConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// The weighted average of the sources' positions; false when no source counts.
bool AveragePosition(const std::vector<WeightedTransform>& sources, Vector3& out) {
    Vector3 sum = Vector3::zero();
    float total = 0.0f;
    for (const WeightedTransform& s : sources) {
        const Transform* t = s.transform.get();
        const float w = std::max(0.0f, s.weight);
        if (t == nullptr || !(w > 0.0f)) continue;
        sum += t->position() * w;
        total += w;
    }
    if (!(total > 0.0f)) return false;
    out = sum / total;
    return true;
}

}  // namespace

void MultiAimConstraint::Apply(float w) {
    Transform* bone = constrainedObject.get();
    Vector3 goal;
    if (bone == nullptr || !AveragePosition(sources, goal)) return;
    const Vector3 toGoal = goal - bone->position();
    if (toGoal.sqrMagnitude() < 1e-10f) return;
    const Quaternion animated = bone->rotation();
    const Vector3 aimNow = animated * aimAxis.normalized();
    // Aim, then roll about the aim so that the up axis comes as close to the world's up as it can.
    Quaternion aimed = Quaternion::FromToRotation(aimNow, toGoal.normalized()) * animated;
    const Vector3 aimDir = toGoal.normalized();
    Vector3 upNow = aimed * upAxis.normalized();
    Vector3 wantedUp = worldUp - aimDir * Vector3::Dot(worldUp, aimDir);
    upNow -= aimDir * Vector3::Dot(upNow, aimDir);
    if (wantedUp.sqrMagnitude() > 1e-8f && upNow.sqrMagnitude() > 1e-8f)
        aimed = Quaternion::FromToRotation(upNow, wantedUp) * aimed;
    aimed = aimed * Quaternion::Euler(offset);
    // Within the allowed turn from the animated rotation.
    const float limit = std::clamp(maxAngle, 0.0f, 180.0f);
    const float turn = Quaternion::Angle(animated, aimed);
    if (turn > limit && turn > 1e-4f) aimed = Quaternion::Slerp(animated, aimed, limit / turn);
    bone->SetRotation(Quaternion::Slerp(animated, aimed, w));
}

}  // namespace engine
