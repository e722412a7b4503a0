#pragma once
// RagdollReference: the bodies of a ragdoll (a plain holder of scene references), one per limb part; a part
// the ragdoll's body lacks is left empty.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody;
}

namespace MotoDyn {

class RagdollReference : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> hips;
    engine::Ref<engine::Rigidbody> leftUpperLeg, rightUpperLeg, leftLowerLeg, rightLowerLeg, leftFoot,
        rightFoot;
    engine::Ref<engine::Rigidbody> chest;
    engine::Ref<engine::Rigidbody> leftUpperArm, rightUpperArm, leftLowerArm, rightLowerArm, leftHand,
        rightHand;
    engine::Ref<engine::Rigidbody> head;
};

}  // namespace MotoDyn
