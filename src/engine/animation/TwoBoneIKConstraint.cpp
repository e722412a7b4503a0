#include "engine/animation/TwoBoneIKConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {

constexpr float kEpsilon = 1e-5f;

// A unit vector across `axis` (normalised), leaning towards `preferred` when that is not along the axis.
Vector3 Across(const Vector3& axis, const Vector3& preferred) {
    Vector3 v = preferred - axis * Vector3::Dot(preferred, axis);
    if (v.sqrMagnitude() > kEpsilon) return v.normalized();
    for (const Vector3& candidate : {Vector3::up(), Vector3::forward(), Vector3::right()}) {
        v = candidate - axis * Vector3::Dot(candidate, axis);
        if (v.sqrMagnitude() > 0.01f) return v.normalized();
    }
    return Vector3::up();
}

}  // namespace

void TwoBoneIKConstraint::Solve(Transform& rootBone, Transform& midBone, Transform& tipBone,
                                const Vector3& targetPosition, const Vector3* hintPosition,
                                float positionWeight, float hintBlend) {
    positionWeight = std::clamp(positionWeight, 0.0f, 1.0f);
    hintBlend = std::clamp(hintBlend, 0.0f, 1.0f);
    if (!(positionWeight > 0.0f)) return;
    const Vector3 a = rootBone.position();
    const Vector3 b = midBone.position();
    const Vector3 c = tipBone.position();
    const Vector3 t = Vector3::Lerp(c, targetPosition, positionWeight);
    const float upper = Vector3::Distance(a, b);
    const float lower = Vector3::Distance(b, c);
    if (upper < kEpsilon || lower < kEpsilon) return;
    const float reach = std::clamp(Vector3::Distance(a, t), std::fabs(upper - lower) + kEpsilon,
                                   (upper + lower) * (1.0f - kEpsilon));

    // 1. Bend the middle joint so that root and tip lie `reach` apart: the joint's inner angle from the law
    // of cosines, in the plane the limb bends in now (or towards the hint when it is straight).
    const Vector3 toRoot = (a - b).normalized();
    const Vector3 bc = c - b;
    const Vector3 bendPreference = hintPosition ? *hintPosition - b : bc;
    const Vector3 side = Across(toRoot, bc.sqrMagnitude() > kEpsilon ? bc : bendPreference);
    const float cosAngle =
        std::clamp((upper * upper + lower * lower - reach * reach) / (2.0f * upper * lower), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const Vector3 newBc = (toRoot * std::cos(angle) + side * std::sin(angle)) * lower;
    midBone.SetRotation(Quaternion::FromToRotation(bc, newBc) * midBone.rotation());

    // 2. Turn the root so that the tip points at the target.
    const Vector3 tipNow = tipBone.position();
    rootBone.SetRotation(Quaternion::FromToRotation(tipNow - a, t - a) * rootBone.rotation());

    // 3. Turn the limb about the root-to-target line so that the middle joint points to the hint.
    if (hintPosition != nullptr && hintBlend > 0.0f) {
        const Vector3 axis = (t - a).normalized();
        if (axis.sqrMagnitude() > kEpsilon) {
            Vector3 toMid = midBone.position() - a;
            Vector3 toHint = *hintPosition - a;
            toMid -= axis * Vector3::Dot(toMid, axis);
            toHint -= axis * Vector3::Dot(toHint, axis);
            if (toMid.sqrMagnitude() > kEpsilon && toHint.sqrMagnitude() > kEpsilon) {
                const Quaternion turn = Quaternion::FromToRotation(toMid, toHint);
                rootBone.SetRotation(Quaternion::Slerp(Quaternion::identity(), turn, hintBlend) *
                                     rootBone.rotation());
            }
        }
    }
}

void TwoBoneIKConstraint::Apply(float w) {
    Transform* r = root.get();
    Transform* m = mid.get();
    Transform* t = tip.get();
    Transform* goal = target.get();
    if (r == nullptr || m == nullptr || t == nullptr || goal == nullptr) return;
    const Quaternion rootBefore = r->rotation();
    const Quaternion midBefore = m->rotation();
    Vector3 hintPosition;
    Transform* h = hint.get();
    if (h != nullptr) hintPosition = h->position();
    Solve(*r, *m, *t, goal->position(), h != nullptr ? &hintPosition : nullptr, targetPositionWeight,
          hintWeight);
    if (w < 1.0f) {
        const Quaternion rootSolved = r->rotation();
        const Quaternion midSolved = m->rotation();
        r->SetRotation(Quaternion::Slerp(rootBefore, rootSolved, w));
        m->SetRotation(Quaternion::Slerp(midBefore, midSolved, w));
    }
    // The tip keeps its own turn relative to the limb unless it takes the target's.
    const float turn = w * std::clamp(targetRotationWeight, 0.0f, 1.0f);
    if (turn > 0.0f) t->SetRotation(Quaternion::Slerp(t->rotation(), goal->rotation(), turn));
}

}  // namespace engine
