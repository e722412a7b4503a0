#pragma once
// A rig: the ordered constraints that adjust a model's bones after animation (RigConstraint), evaluated
// every frame in LateUpdate at the rig's `weight` (0 switches them all off). Constraints earlier in the
// list move bones that later ones start from (the hips before the legs). Main thread only.

#include <vector>

#include "engine/animation/RigConstraint.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Rig : public Component {
public:
    float weight = 1.0f;
    std::vector<Ref<RigConstraint>> constraints;

    // Evaluates every enabled constraint now (what LateUpdate does).
    void Evaluate();
    void LateUpdate() override { Evaluate(); }
};

}  // namespace engine
