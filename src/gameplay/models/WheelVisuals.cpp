/*
 * Poses drawn wheels after the vehicle has moved, choosing for each wheel between its collider's
 * pose and a roll worked out from the distance travelled since the last frame.
 */
#include "gameplay/models/WheelVisuals.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/WheelCollider.h"

namespace MetroSandbox {

using engine::Quaternion;
using engine::Vector3;

void WheelVisuals::Start() {
    lastPosition_ = transform().position();
    hasLast_ = true;
}

void WheelVisuals::LateUpdate() {
    const Vector3 now = transform().position();
    // Sideways and vertical movement add nothing, and reversing gives a negative distance that
    // rolls the wheels back.
    const float travelled = hasLast_ ? Vector3::Dot(now - lastPosition_, transform().forward()) : 0.0f;
    lastPosition_ = now;
    hasLast_ = true;
    for (Wheel& w : wheels) {
        engine::Transform* pivot = w.pivot.get();
        engine::Transform* spin = w.spin.get();
        if (pivot == nullptr) continue;
        if (engine::WheelCollider* collider = w.collider.get();
            collider != nullptr && collider->isActiveAndEnabled()) {
            Vector3 position;
            Quaternion rotation;
            collider->GetWorldPose(position, rotation);
            // A non-finite pose is dropped, leaving the wheel where it was last drawn.
            if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
                continue;
            // The pose carries steer and spin: the pivot takes it whole, the tyre sits straight in it.
            pivot->SetPositionAndRotation(position, rotation);
            // Clears any angle left from rolling without a collider, which would otherwise add to
            // the pose's spin.
            if (spin != nullptr) spin->SetLocalRotation(Quaternion::identity());
            continue;
        }
        // Distance over radius is radians: 0.34 m on a 0.34 m wheel turns it 57.3 degrees. The
        // radius check avoids dividing by almost zero.
        if (w.radius > 1e-3f && std::isfinite(travelled))
            w.angle = std::fmod(w.angle + travelled / w.radius * 57.29578f, 360.0f);
        pivot->SetLocalRotation(Quaternion::Euler(0, w.steers ? steerAngle : 0.0f, 0));
        if (spin != nullptr) spin->SetLocalRotation(Quaternion::Euler(w.angle, 0, 0));
    }
}

}  // namespace MetroSandbox
