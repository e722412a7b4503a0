/*
 * Adds a limited speed into a single angle and rebuilds the local rotation from it and the angles
 * stored by Start(), so the other two axes cannot drift.
 */
#include "gameplay/vehicles/HeliRotorController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace MetroSandbox {

void HeliRotorController::SetRotarSpeed(float degreesPerSecond) {
    // NaN or infinity becomes 0 here, before it could reach the accumulated angle, where NaN would
    // stay.
    rotarSpeed_ =
        std::isfinite(degreesPerSecond) ? engine::Mathf::Clamp(degreesPerSecond, 0.0f, kMaxSpeed) : 0.0f;
}

void HeliRotorController::Start() {
    OriginalRotate = transform().localEulerAngles();
}

void HeliRotorController::Update() {
    const float step = rotarSpeed_ * engine::Time::deltaTime;
    // At 3000 degrees per second and a 0.02 s frame the step is 60: 330 wraps to 30, and backwards
    // 30 wraps to 330.
    rotateDegree = engine::Mathf::Repeat(rotateDegree + (InverceRotate ? -step : step), 360.0f);
    engine::Vector3 angles = OriginalRotate;
    switch (RotateAxis) {
        case Axis::X:
            angles.x = rotateDegree;
            break;
        case Axis::Y:
            angles.y = rotateDegree;
            break;
        case Axis::Z:
            angles.z = rotateDegree;
            break;
    }
    transform().SetLocalRotation(engine::Quaternion::Euler(angles));
}

}  // namespace MetroSandbox
