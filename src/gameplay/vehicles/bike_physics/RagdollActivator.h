#pragma once
// RagdollActivator: after a hard crash replaces the bike and its rider by ragdolls, and can restore them.
// It sits on the bike's root (it hears the bike body's collisions).
//
// A collision counts when the bike is not already down and, with `IgnoreBottomCollision`, its first contact
// point is above the centre of the bike's collider (in the lean pivot's frame; a landing on the wheels is
// below it); it crashes the bike when the impulse per kilogram of bike exceeds `impactThreshold`. The crash
// happens at the next frame: the bike ragdoll and the rider ragdoll appear at the lean pivot's pose, the
// rider ragdoll's bones take the live rider's (every humanoid bone both skeletons have), every body of both
// ragdolls takes the bike's velocity as it was going into the impact, the bike is switched off and
// `onRagdollActivated` runs (by default the follow camera follows the rider ragdoll's hips).
//
// The rider lies a while and stands up (RiderRagdoll); then a player riding the bike is back on foot where
// the rider stood, with the parked bike where the bike ragdoll lies, and a bike nobody rides is restored
// (ReEnableBike). ReEnableBike destroys both ragdolls, switches the bike on again upright with no motion, and
// runs `onBikeReEnabled` (by default the camera follows the bike again). Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/ui/UIEvent.h"

namespace engine {
class Animator;
class Collider;
class GameObject;
class Rigidbody;
class Skeleton;
class Transform;
}  // namespace engine

namespace MotoDyn {

class CameraController;
class MotoDynController;
class RiderRagdoll;

class RagdollActivator : public engine::Component {
public:
    engine::Ref<MotoDynController> bikeController;
    engine::Ref<CameraController> cameraController;
    engine::Prefab dummyBikePrefab;         // the bike's ragdoll
    engine::Prefab characterRagdollPrefab;  // the rider's ragdoll, on a humanoid skeleton
    // The live rider's animator (bone lookup); when it is not shown, the shown rider model's is used.
    engine::Ref<engine::Animator> riderAnimator;
    float impactThreshold = 10.0f;  // m/s of impulse per kilogram of bike
    bool IgnoreBottomCollision = true;
    engine::UIEvent<> onRagdollActivated;
    engine::UIEvent<> onBikeReEnabled;

    void ForceActivateRagdoll();
    void ReEnableBike();
    void ResetBike();  // re-enables when down
    void setCameraTargetToRagdoll();
    engine::GameObject* characterRagdollInstance() const { return characterRagdoll_.get(); }
    engine::GameObject* bikeRagdollInstance() const { return bikeRagdoll_.get(); }
    bool activated() const { return activated_; }
    int crashes() const { return crashes_; }

    // Copies the world pose of every humanoid bone (every kind but the end marker) of `from` onto the bone of
    // the same kind of `to`; a bone either skeleton lacks is skipped. Returns how many were copied.
    static int CopyBonePoses(const engine::Skeleton& from, engine::Skeleton& to);

    // Removes both ragdolls at once (the bike stays as it is): for a bike that goes while it is down.
    void DiscardRagdolls();

    // Called by the rider's ragdoll once it has stood up.
    void RiderStoodUp(RiderRagdoll& rider);

    void Awake() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(engine::Collision& collision) override;

private:
    void Activate();
    engine::Skeleton* LiveRiderSkeleton() const;

    engine::Ref<engine::Rigidbody> bikeRb_;
    engine::Ref<engine::Collider> bikeCollider_;
    engine::Ref<engine::GameObject> bikeRagdoll_;
    engine::Ref<engine::GameObject> characterRagdoll_;
    engine::Ref<engine::Transform> ragdollHips_;
    engine::Vector3 lastVelocity_;  // the body's velocity going into the last step
    bool activated_ = false;
    bool pending_ = false;
    int crashes_ = 0;
};

}  // namespace MotoDyn
