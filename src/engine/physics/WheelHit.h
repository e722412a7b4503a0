#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

// Where a wheel touches the ground and how its tyre is slipping (see WheelCollider for the tyre model).
struct WheelHit {
    Vector3 point;              // world contact point
    Vector3 normal;             // ground normal
    Vector3 forwardDir;         // rolling direction of the tyre on the ground plane
    Vector3 sidewaysDir;        // tyre's right on the ground plane
    float force = 0.0f;         // suspension force pushing the body, newtons
    float forwardSlip = 0.0f;   // (wheel surface speed - ground speed) / max(|ground speed|, 1 m/s)
    float sidewaysSlip = 0.0f;  // slip angle in radians: atan2(sideways speed, |forward speed|)
    Collider* collider = nullptr;
};

}  // namespace engine
