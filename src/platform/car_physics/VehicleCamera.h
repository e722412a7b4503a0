#pragma once
// VehicleCamera: the car-physics package's car camera, on a camera object. It follows `target` (or, when that
// is empty, VehicleController::Current()) from behind and above, with lag: its position springs towards the
// spot `distance` behind and `height` above the car (SmoothDamp over `positionLag` seconds), pulled out a
// little with speed (`speedDistance` metres per 100 km/h), and it looks at a point `lookHeight` above the car
// moved ahead along the car's velocity by `lookAhead` seconds (at most `maxLookAhead` metres). A wall
// between the car and the camera pulls the camera in front of it. It jumps to its place when it is switched
// on, so it never sweeps in from where it was last. Runs in LateUpdate, after the car moved. Main thread
// only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace CarPhysics {

class VehicleCamera : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float distance = 6.5f;
    float height = 2.3f;
    float lookHeight = 1.0f;
    float positionLag = 0.18f;   // seconds
    float lookAhead = 0.35f;     // seconds
    float maxLookAhead = 8.0f;   // metres
    float speedDistance = 1.5f;  // metres per 100 km/h
    int obstacleLayers = ~0;

    void OnEnable() override;
    void LateUpdate() override;

    // Puts the camera at its resting place behind the target at once.
    void Snap();

private:
    engine::Transform* Followed() const;
    engine::Vector3 Wanted(const engine::Transform& car, const engine::Vector3& velocity) const;

    engine::Vector3 velocity_ = engine::Vector3::zero();
    engine::Vector3 lastTarget_ = engine::Vector3::zero();
    bool placed_ = false;
};

}  // namespace CarPhysics
