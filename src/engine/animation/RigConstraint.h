#pragma once
// The base of the rig's constraints (two-bone IK, aim, parent, rotation): components that move bones after
// the animator has posed them. A Rig on the model evaluates its constraints in order in its LateUpdate,
// after every Update (and so after the animators' poses), each at its own `weight` times the rig's.
// A constraint blends from the pose the bones have when it runs; bones posed afresh every frame (by an
// animator) make a weight below 1 mean the same every frame.
//
// A constraint whose transforms are missing (not set, or destroyed) does nothing. Main thread only.

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

// A source of a multi-source constraint and how much it counts.
struct WeightedTransform {
    Ref<Transform> transform;
    float weight = 1.0f;
};

class RigConstraint : public Component {
public:
    float weight = 1.0f;  // 0..1

    // Applies the constraint now at `weight` times `rigWeight` (both clamped to 0..1).
    void Evaluate(float rigWeight = 1.0f) {
        const float w = std::clamp(weight, 0.0f, 1.0f) * std::clamp(rigWeight, 0.0f, 1.0f);
        if (w > 0.0f) Apply(w);
    }

protected:
    virtual void Apply(float w) = 0;
};

}  // namespace engine
