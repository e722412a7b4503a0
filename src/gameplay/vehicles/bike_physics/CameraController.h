#pragma once
// CameraController: the bike's follow camera. After every other update of the frame it moves towards its
// target (the bike, or the rider's ragdoll after a crash) with `followOffset` turned by the target's heading,
// looks at the target, widens the field of view with the bike's speed and shakes above a speed. The
// component sits on the camera's rig object; `mainCamera` is the camera on it or below it (its local position
// shakes). On creation the rig detaches from its parent (the bike), so the view keeps going while the bike is
// switched off; a rig whose bike is gone removes itself.
//
// The heading: the target's forward on the ground, followed while `followHeading` is on; a tumbling target
// (the ragdoll) is followed with the heading kept as it was, so the view does not whirl. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace MotoDyn {

class MotoDynController;

class CameraController : public engine::Component {
public:
    engine::Ref<engine::Camera> mainCamera;  // the main camera when unset
    engine::Ref<MotoDynController> bikeController;
    engine::Ref<engine::Transform> followTarget;
    engine::Vector3 followOffset{0.0f, 3.0f, -6.0f};
    float followSmoothness = 6.0f;
    float minFOV = 60.0f;  // degrees
    float maxFOV = 80.0f;
    float FOV_smoother = 5.0f;
    float speedThresholdForShake = 50.0f;  // m/s
    float shakeAmplitude = 0.15f;
    float shakeFrequency = 20.0f;
    bool followHeading = true;

    void SetCameraTarget(engine::Transform* target);
    float fieldOfView() const { return fov_; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    float fov_ = 60.0f;
    engine::Vector3 restPosition_;
    engine::Vector3 heading_ = engine::Vector3::forward();
    bool hadBike_ = false;
    bool placed_ = false;
};

}  // namespace MotoDyn
