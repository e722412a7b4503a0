#pragma once
// A helicopter built from parts: a rounded cabin with a wide glass front, a tail boom with fin and a tail
// rotor, skids on struts, and a four-bladed main rotor on its mast. Both rotors spin (Spinner), up to
// speed while the helicopter is in use when `poweredBy` is set. Origin on the ground under the cabin,
// facing +Z.

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class RiddenVehicle;
class Spinner;

struct HelicopterParts {
    engine::GameObject* root = nullptr;
    Spinner* mainRotor = nullptr;
    Spinner* tailRotor = nullptr;
    engine::Transform* seat = nullptr;
};

class HelicopterModel {
public:
    static HelicopterParts Build(engine::GameObject& parent, const engine::Color& paint,
                                 RiddenVehicle* poweredBy = nullptr);
};

}  // namespace MetroSandbox
