/*
 * Runs the bike's follow view. Awake frees the rig and settles on a camera, Start records where
 * that camera rests, and LateUpdate then places the rig, turns it to the target and sets field of
 * view and shake. Position and heading come from the follow target while speed comes from the
 * bike, so after a switch to another target the bike still decides the zoom.
 */
#include "gameplay/vehicles/bike_physics/CameraController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MotoDyn {

using engine::Mathf;
using engine::Vector3;

void CameraController::Awake() {
    transform().SetParent(nullptr, true);
    fov_ = minFOV;
    if (!mainCamera) mainCamera = GetComponentInChildren<engine::Camera>(true);
    if (!mainCamera) mainCamera = engine::Camera::main();
    hadBike_ = static_cast<bool>(bikeController);
}

void CameraController::Start() {
    if (engine::Camera* camera = mainCamera.get()) restPosition_ = camera->transform().localPosition();
    hadBike_ = hadBike_ || static_cast<bool>(bikeController);
}

void CameraController::SetCameraTarget(engine::Transform* target) {
    followTarget = target;
}

void CameraController::LateUpdate() {
    MotoDynController* bike = bikeController.get();
    if (!bike) {
        // A rig that has never had a bike waits instead of destroying itself.
        if (hadBike_) engine::Object::Destroy(&gameObject());
        return;
    }
    hadBike_ = true;
    engine::Transform* target = followTarget.get();
    if (!target) return;
    const float dt = engine::Time::deltaTime;
    engine::Transform& rig = transform();

    if (followHeading || !placed_) {
        const Vector3 forward = Vector3::ProjectOnPlane(target->forward(), Vector3::up());
        // A target facing nearly straight up or down projects to almost nothing (under 0.01 long),
        // so the last heading stays.
        if (forward.sqrMagnitude() > 1e-4f) heading_ = forward.normalized();
    }
    const Vector3 wanted = target->position() + engine::Quaternion::LookRotation(heading_) * followOffset;
    // At smoothness 6 and a 0.02 s frame this covers 12% of the gap; the clamp stops a long frame
    // from overshooting.
    rig.SetPosition(
        placed_ ? Vector3::Lerp(rig.position(), wanted, Mathf::Clamp(dt * followSmoothness, 0.0f, 1.0f))
                : wanted);
    placed_ = true;
    rig.LookAt(target->position());

    const float speed = bike->localBikeVelocity().magnitude();
    const float maxSpeed = bike->bikeSettings.maxSpeed;
    const float wantedFov =
        minFOV + Mathf::Clamp(maxSpeed > 0.0f ? speed / maxSpeed : 0.0f, 0.0f, 1.0f) * (maxFOV - minFOV);
    fov_ = Mathf::Lerp(fov_, wantedFov, Mathf::Clamp(dt * FOV_smoother, 0.0f, 1.0f));
    engine::Camera* camera = mainCamera.get();
    if (!camera) return;
    camera->fieldOfView = fov_;
    engine::Transform& view = camera->transform();
    if (&view == &rig) return;  // a camera on the rig itself does not shake
    if (speed < speedThresholdForShake) {
        view.SetLocalPosition(
            Vector3::Lerp(view.localPosition(), restPosition_, Mathf::Clamp(dt * 6.0f, 0.0f, 1.0f)));
    } else {
        // Offsets start from the rest position, not the current one, so shaking cannot make the
        // camera drift.
        view.SetLocalPosition(restPosition_ +
                              engine::Random::insideUnitSphere() * shakeAmplitude *
                                  std::sin(static_cast<float>(engine::Time::time) * shakeFrequency));
    }
}

}  // namespace MotoDyn
