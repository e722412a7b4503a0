#pragma once
// A car built from parts: the painted body with its bonnet and boot, a cabin of glass under a painted roof
// and pillars, bumpers, a grille, headlights and tail lights (they glow), mirrors, and four wheels (tyre,
// rim and a spoke that shows them turning) in dark wheel arches. Styles change the proportions: a saloon,
// a hatchback, a van, a taxi (yellow with its roof sign) and a police car (white and blue, light bar).
//
// The car's origin is on the ground under its centre, facing +Z. Each wheel has a pivot (placed at the
// wheel's centre, steering about Y) and a spinning tyre under it: hand them to WheelVisuals, with the
// WheelColliders when the car has physics. CarModel::Build adds that WheelVisuals itself (without
// colliders); AttachColliders pairs its wheels with colliders (front left, front right, rear left, rear
// right).

#include <array>
#include <cstdint>

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
class WheelCollider;
}  // namespace engine

namespace MetroSandbox {

class WheelVisuals;

struct CarLook {
    enum class Style { Saloon, Hatchback, Van, Taxi, Police };
    Style style = Style::Saloon;
    engine::Color paint{0.75f, 0.1f, 0.1f, 1.0f};
    float length = 4.3f;  // metres
    float width = 1.8f;
    float wheelRadius = 0.34f;

    // A car of traffic drawn from `seed`: mostly saloons and hatchbacks in the usual paints, some vans and
    // taxis.
    static CarLook Varied(std::uint32_t seed);
};

struct CarParts {
    engine::GameObject* root = nullptr;  // the model's object
    // Front left, front right, rear left, rear right.
    std::array<engine::Transform*, 4> wheelPivots{};
    std::array<engine::Transform*, 4> wheelSpins{};
    engine::Transform* driverSeat = nullptr;  // where a driver sits (hips)
    engine::Transform* steeringWheel = nullptr;
    WheelVisuals* wheels = nullptr;
};

class CarModel {
public:
    static CarParts Build(engine::GameObject& parent, const CarLook& look);
    // Drives the drawn wheels from colliders, in the order front left, front right, rear left, rear right.
    static void AttachColliders(const CarParts& parts,
                                const std::array<engine::WheelCollider*, 4>& colliders);
};

}  // namespace MetroSandbox
