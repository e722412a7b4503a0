#pragma once
// A motorbike built from parts: frame, tank, seat, engine block and exhaust, a front fork that steers with
// the handlebar, headlight and tail light, and two wheels that turn. Its origin is on the ground under the
// middle, facing +Z. The parts the bike physics and its rider need are handed back: the steering pivot,
// both wheels (pivot and tyre), the seat (the rider's hips), the foot pegs and the handle grips (targets
// for the rider's feet and hands).

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class WheelVisuals;

struct BikeParts {
    engine::GameObject* root = nullptr;
    engine::Transform* steering = nullptr;  // turns about Y with the handlebar
    engine::Transform* frontWheel = nullptr;
    engine::Transform* rearWheel = nullptr;
    engine::Transform* frontSpin = nullptr;
    engine::Transform* rearSpin = nullptr;
    engine::Transform* seat = nullptr;
    engine::Transform* leftPeg = nullptr;
    engine::Transform* rightPeg = nullptr;
    engine::Transform* leftGrip = nullptr;
    engine::Transform* rightGrip = nullptr;
    WheelVisuals* wheels = nullptr;
};

class BikeModel {
public:
    static BikeParts Build(engine::GameObject& parent, const engine::Color& paint);
};

}  // namespace MetroSandbox
