#pragma once
// A light airplane built from parts: fuselage, cockpit glass, high wings with struts, tailplane and fin,
// wheels under it, and a propeller that spins (Spinner, powered by the ridden airplane when set).
// Origin on the ground under the wings, facing +Z.

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class RiddenVehicle;
class Spinner;

struct AirplaneParts {
    engine::GameObject* root = nullptr;
    Spinner* propeller = nullptr;
    engine::Transform* seat = nullptr;
};

class AirplaneModel {
public:
    static AirplaneParts Build(engine::GameObject& parent, const engine::Color& paint,
                               RiddenVehicle* poweredBy = nullptr);
};

}  // namespace MetroSandbox
