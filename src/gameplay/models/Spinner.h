#pragma once
// Spins a part (a rotor, a propeller, a fan) about one of its own axes. The speed eases towards its target
// at `acceleration`: `runningSpeed` while the vehicle it belongs to is in use (`poweredBy`), `idleSpeed`
// otherwise, or `runningSpeed` always when no vehicle is set.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace MetroSandbox {

class RiddenVehicle;

class Spinner : public engine::Component {
public:
    engine::Ref<engine::Transform> part;           // this object's transform when not set
    engine::Vector3 axis = engine::Vector3::up();  // local
    float runningSpeed = 1080.0f;                  // degrees per second
    float idleSpeed = 0.0f;
    float acceleration = 540.0f;  // degrees per second, per second
    engine::Ref<RiddenVehicle> poweredBy;

    float speed() const { return speed_; }
    void Update() override;

private:
    float speed_ = 0.0f;
    float angle_ = 0.0f;
    bool started_ = false;
    engine::Quaternion rest_;
};

}  // namespace MetroSandbox
