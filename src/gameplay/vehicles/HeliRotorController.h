#pragma once
// HeliRotorController: spins one rotor of a helicopter. The helicopter sets `RotarSpeed` (degrees per
// second, kept within 0..3000) from its throttle; every frame the rotor turns by that speed about one of its
// own axes (backwards with `InverceRotate`), the other two local angles staying as they were at start.
// Main thread only.

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace MetroSandbox {

class HeliRotorController : public engine::Component {
public:
    enum class Axis { X = 0, Y = 1, Z = 2 };
    static constexpr float kMaxSpeed = 3000.0f;

    bool InverceRotate = false;
    Axis RotateAxis = Axis::Y;
    float rotateDegree = 0.0f;  // current angle about RotateAxis, 0..360
    engine::Vector3 OriginalRotate;

    float RotarSpeed() const { return rotarSpeed_; }
    void SetRotarSpeed(float degreesPerSecond);

    void Start() override;
    void Update() override;

private:
    float rotarSpeed_ = 0.0f;
};

}  // namespace MetroSandbox
