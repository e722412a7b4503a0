#pragma once
// VehicleBuilder: puts the package's standard car together on a root object: the body's solid (a box, raised
// so that the wheels carry it), a Rigidbody with a low centre of mass, four WheelColliders with their
// suspension and tyres, the VehicleController wired to them, and the drawn car (body, cabin with glass,
// wheels that follow the suspension). Sizes in metres; the root is the car's pose on the ground.

#include "engine/math/Color.h"

namespace engine {
class GameObject;
}

namespace CarPhysics {

class VehicleController;

struct VehicleSetup {
    float length = 4.3f;
    float width = 1.85f;
    float bodyHeight = 0.75f;  // the lower body box
    float cabinHeight = 0.6f;
    float wheelRadius = 0.34f;
    float wheelBase = 2.6f;  // front to rear axle
    float track = 1.6f;      // left to right wheel
    float mass = 1250.0f;
    float suspensionDistance = 0.22f;
    engine::Color bodyColor{0.75f, 0.12f, 0.1f, 1.0f};
    bool drawn = true;  // add the models (tests may leave them out)
};

class VehicleBuilder {
public:
    static VehicleController* Build(engine::GameObject& root, const VehicleSetup& setup = {});
};

}  // namespace CarPhysics
