#pragma once
// Turns and steers the drawn wheels of a vehicle. A wheel with a WheelCollider takes the collider's world
// pose each frame (GetWorldPose: suspension travel, steer and spin); a wheel without one (a parked or
// scripted car) rolls by the distance its vehicle moved along its own forward axis and steers by
// `steerAngle`. Runs in LateUpdate, after physics and the vehicles' controllers.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
class WheelCollider;
}  // namespace engine

namespace MetroSandbox {

class WheelVisuals : public engine::Component {
public:
    struct Wheel {
        engine::Ref<engine::Transform> pivot;  // placed and steered (its parent is the vehicle's body)
        engine::Ref<engine::Transform> spin;   // the turning tyre, a child of the pivot; turns about its X
        engine::Ref<engine::WheelCollider> collider;  // optional
        float radius = 0.34f;                         // metres
        bool steers = false;
        float angle = 0.0f;  // degrees rolled so far (without a collider)
    };
    std::vector<Wheel> wheels;
    float steerAngle = 0.0f;  // degrees, positive to the right, for wheels that steer without a collider

    void Start() override;
    void LateUpdate() override;

private:
    engine::Vector3 lastPosition_;
    bool hasLast_ = false;
};

}  // namespace MetroSandbox
