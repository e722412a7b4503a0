/*
 * Rebuilds the fork's rotation each frame from the rest pose stored in Start, so the turns do not
 * add up.
 */
#include "gameplay/vehicles/bike_physics/SteeringLinkage.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"

namespace MotoDyn {

void SteeringLinkage::Start() {
    if (fork) forkRest_ = fork->localRotation();
}

void SteeringLinkage::LateUpdate() {
    if (!steering || !fork) return;
    // Wraps to a signed angle: 350 becomes -10, so at a ratio of 0.4 the fork turns by -4, not
    // 140.
    const float angle = engine::Mathf::DeltaAngle(0.0f, steering->localEulerAngles().y);
    fork->SetLocalRotation(forkRest_ * engine::Quaternion::Euler(0.0f, angle * ratio, 0.0f));
}

}  // namespace MotoDyn
