#pragma once
// RiderRagdoll: the rider's ragdoll after a crash, and how it gets up. It lies at least `lieTime` seconds and
// until its hips have come to rest (at most `maxLieTime`), then stands up: its bodies stop being moved by
// physics and every bone turns and moves, over `standUpTime` seconds, from where it lies to the rider's
// standing pose at the spot where the hips came down, facing the way the hips' front points. Then it tells
// its activator (RagdollActivator::RiderStoodUp), which hands the rider back.
//
// The standing pose is each body bone's pose relative to the ragdoll's root when it was built (`bones`).
// Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace MotoDyn {

class RagdollActivator;

class RiderRagdoll : public engine::Component {
public:
    // A bone with a body stands at its pose relative to the ragdoll's root as built; a bone without one
    // (it moves with its parent) takes back its local pose as built.
    struct Bone {
        engine::Ref<engine::Transform> transform;
        engine::Ref<engine::Rigidbody> body;
        engine::Vector3 standPosition;
        engine::Quaternion standRotation;
    };

    engine::Ref<RagdollActivator> activator;
    engine::Ref<engine::Transform> hips;
    std::vector<Bone> bones;
    float lieTime = 2.0f;
    float maxLieTime = 5.0f;
    float standUpTime = 1.2f;

    enum class Phase { Lying, StandingUp, Standing };
    Phase phase() const { return phase_; }
    // Where the rider stands (on the ground under the hips) and which way it faces, once standing up.
    engine::Vector3 standPoint() const { return standPoint_; }
    engine::Quaternion standFacing() const { return standFacing_; }
    // An object at the stand point facing the stand heading (under the ragdoll), once standing up.
    engine::Transform* standMarker() const { return standMarker_.get(); }

    void Update() override;

private:
    void BeginStandingUp();

    Phase phase_ = Phase::Lying;
    float clock_ = 0.0f;
    float lieEnd_ = 0.0f;
    float still_ = 0.0f;
    engine::Vector3 standPoint_;
    engine::Quaternion standFacing_;
    engine::Ref<engine::Transform> standMarker_;
    std::vector<engine::Vector3> fromPositions_;
    std::vector<engine::Quaternion> fromRotations_;
};

}  // namespace MotoDyn
