#pragma once
// SteeringLinkage: turns a bike's drawn fork and handlebar (`fork`) by a share (`ratio`) of the steering
// pivot's angle (`steering`, which MotoDynController turns about its local y). The ride model turns the
// bike with large steer angles at low speed; the drawn fork shows a lock a rider would use. Runs after the
// frame's updates. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"

namespace engine {
class Transform;
}

namespace MotoDyn {

class SteeringLinkage : public engine::Component {
public:
    engine::Ref<engine::Transform> steering;
    engine::Ref<engine::Transform> fork;
    float ratio = 0.4f;

    void Start() override;
    void LateUpdate() override;

private:
    engine::Quaternion forkRest_;
};

}  // namespace MotoDyn
