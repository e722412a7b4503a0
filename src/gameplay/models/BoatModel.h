#pragma once
// A motor boat built from parts: a hull with a pointed bow, deck, a small cabin with a windscreen, rails,
// and an outboard motor with a spinning propeller (Spinner, powered by the ridden boat when set). Its
// origin is at the waterline under the middle, facing +Z.

#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace MetroSandbox {

class RiddenVehicle;
class Spinner;

struct BoatParts {
    engine::GameObject* root = nullptr;
    Spinner* propeller = nullptr;
    engine::Transform* seat = nullptr;
};

class BoatModel {
public:
    static BoatParts Build(engine::GameObject& parent, const engine::Color& paint,
                           RiddenVehicle* poweredBy = nullptr);
};

}  // namespace MetroSandbox
