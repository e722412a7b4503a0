/*
 * Runs a rig's constraints in list order at its weight, skipping missing and disabled ones.
 */
#include "engine/animation/Rig.h"

namespace engine {

void Rig::Evaluate() {
    if (!(weight > 0.0f)) return;
    for (const Ref<RigConstraint>& c : constraints)
        if (RigConstraint* constraint = c.get(); constraint != nullptr && constraint->isActiveAndEnabled())
            constraint->Evaluate(weight);
}

}  // namespace engine
