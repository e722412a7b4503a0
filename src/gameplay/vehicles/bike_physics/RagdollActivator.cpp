/*
 * Turns a hard hit on the bike into a crash and later undoes it or puts the player on foot. The
 * physics callbacks only gather data: FixedUpdate keeps the velocity before the hit and
 * OnCollisionEnter marks a crash as pending, which Update then carries out through Activate.
 * Activate spawns the ragdolls and switches the bike off, and activated_ stays set until the crash
 * ends, which blocks a second one. The way back is ReEnableBike, which restores the bike, or
 * RiderStoodUp, which hands over to the bike controller's GetOutVehicle when a player was riding.
 */
#include "gameplay/vehicles/bike_physics/RagdollActivator.h"

#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/animation/Skeleton.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/bike_physics/BikeReport.h"
#include "gameplay/vehicles/bike_physics/CameraController.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "gameplay/vehicles/bike_physics/RiderRagdoll.h"

namespace MotoDyn {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void RagdollActivator::Awake() {
    MotoDynController* bike = bikeController.get();
    if (!bike) bikeController = bike = GetComponent<MotoDynController>();
    // The controller's own references win; components found on or below this object are the
    // fallback, so the crash logic also works without a controller.
    bikeRb_ = bike && bike->bikeReferences.BikeRb ? bike->bikeReferences.BikeRb.get()
                                                  : GetComponent<engine::Rigidbody>();
    if (bike && bike->bikeReferences.BikeCollider)
        bikeCollider_ = bike->bikeReferences.BikeCollider.get();
    else
        bikeCollider_ = GetComponentInChildren<engine::Collider>();
    // The camera behaviour is attached as ordinary listeners, so other listeners on the same
    // events run alongside it.
    onRagdollActivated.AddListener([this] { setCameraTargetToRagdoll(); });
    onBikeReEnabled.AddListener([this] {
        CameraController* camera = cameraController.get();
        if (!camera) return;
        camera->SetCameraTarget(&transform());
        camera->followHeading = true;
    });
}

void RagdollActivator::FixedUpdate() {
    // By the time a collision is reported the solver has already changed the body's velocity, so
    // the value from before the step is kept for the ragdolls.
    if (engine::Rigidbody* rb = bikeRb_.get()) lastVelocity_ = rb->velocity();
}

void RagdollActivator::OnCollisionEnter(engine::Collision& collision) {
    // Once a crash is pending, further contacts before the next Update are ignored.
    if (activated_ || pending_ || collision.contacts.empty()) return;
    engine::Rigidbody* rb = bikeRb_.get();
    engine::Collider* collider = bikeCollider_.get();
    if (!rb || !collider) return;
    if (IgnoreBottomCollision) {
        MotoDynController* bike = bikeController.get();
        const Transform& lean =
            bike && bike->bikeReferences.LeanTransform ? *bike->bikeReferences.LeanTransform : transform();
        // Both heights are measured in the lean pivot's frame, so below means towards the wheels
        // even when the bike is leaned over.
        const float contact = lean.InverseTransformPoint(collision.contacts[0].point).y;
        const float centre = lean.InverseTransformPoint(collider->bounds().center()).y;
        if (contact <= centre) return;  // from below: a landing, a kerb
    }
    // Impulse divided by mass is the change of speed caused by the hit: 2400 N s on a 200 kg bike
    // is 12 m/s, above the default threshold of 10.
    if (collision.impulse.magnitude() / rb->mass() > impactThreshold) pending_ = true;
}

void RagdollActivator::Update() {
    // The crash is carried out in the frame after the contact, outside the physics callbacks.
    if (pending_ && !activated_) Activate();
    // Cleared even when nothing was activated, so a hit that was pending when ForceActivateRagdoll
    // ran cannot start another crash later.
    pending_ = false;
}

void RagdollActivator::ForceActivateRagdoll() {
    if (!activated_) Activate();
}

void RagdollActivator::ResetBike() {
    if (activated_) ReEnableBike();
}

// Both lookups accept only objects active in the scene, so Activate calls this before it switches
// the bike off. Among the Players, the one that SelectCharacterIndex left shown is found. Null
// means the ragdoll keeps its built pose.
engine::Skeleton* RagdollActivator::LiveRiderSkeleton() const {
    if (engine::Animator* animator = riderAnimator.get();
        animator && animator->gameObject().activeInHierarchy())
        if (auto* s = animator->GetComponentInChildren<engine::Skeleton>()) return s;
    if (MotoDynController* bike = bikeController.get())
        for (const auto& rider : bike->Players)
            if (rider && rider->activeInHierarchy())
                if (auto* s = rider->GetComponentInChildren<engine::Skeleton>()) return s;
    return nullptr;
}

int RagdollActivator::CopyBonePoses(const engine::Skeleton& from, engine::Skeleton& to) {
    int copied = 0;
    for (int k = 0; k < engine::kHumanBoneCount; ++k) {
        const auto kind = static_cast<engine::HumanBodyBones>(k);
        Transform* source = from.GetBone(kind);
        Transform* target = to.GetBone(kind);
        // Optional bones (toes, eyes, jaw, fingers, the upper chest) are often on one skeleton only.
        if (!source || !target) continue;
        // The pose in the world, position too: a ragdoll's bones with bodies are not under their parents.
        target->SetPositionAndRotation(source->position(), source->rotation());
        ++copied;
    }
    return copied;
}

void RagdollActivator::Activate() {
    MotoDynController* bike = bikeController.get();
    activated_ = true;
    ++crashes_;
    const Transform& lean =
        bike && bike->bikeReferences.LeanTransform ? *bike->bikeReferences.LeanTransform : transform();
    // The lean pivot's pose is used rather than the root's, so the ragdolls appear at the angle
    // the bike had in the crash.
    const Vector3 at = lean.position();
    const Quaternion turn = lean.rotation();
    if (dummyBikePrefab.valid()) bikeRagdoll_ = engine::Instantiate(dummyBikePrefab, at, turn);
    if (characterRagdollPrefab.valid())
        characterRagdoll_ = engine::Instantiate(characterRagdollPrefab, at, turn);
    // The ragdolls' joints take their rest pose as it was built; the rider's pose comes after.
    engine::Physics::SyncTransforms();
    GameObject* rider = characterRagdoll_.get();
    if (rider) {
        auto* ragdollSkeleton = rider->GetComponentInChildren<engine::Skeleton>(true);
        engine::Skeleton* live = LiveRiderSkeleton();
        if (ragdollSkeleton && live) CopyBonePoses(*live, *ragdollSkeleton);
        if (auto* ragdoll = rider->GetComponent<RiderRagdoll>()) {
            // The back reference is what lets the rider's ragdoll report to RiderStoodUp when it
            // is up again.
            ragdoll->activator = this;
            ragdollHips_ = ragdoll->hips;
        }
        // A ragdoll that names no hips falls back to the hips bone of its skeleton; without
        // either, the camera is not moved to the ragdoll.
        if (!ragdollHips_ && ragdollSkeleton)
            ragdollHips_ = ragdollSkeleton->GetBone(engine::HumanBodyBones::Hips);
    }
    // Unlike the linear velocity, the spin is read now, after the impact, so it includes the turn
    // the hit gave the bike.
    const Vector3 angular = bikeRb_ ? bikeRb_->angularVelocity() : Vector3::zero();
    for (GameObject* ragdoll : {bikeRagdoll_.get(), rider}) {
        if (!ragdoll) continue;
        for (engine::Rigidbody* body : ragdoll->GetComponentsInChildren<engine::Rigidbody>(true)) {
            // Bike and rider bodies get the same velocity, so the two ragdolls set off together
            // and the joints are not pulled apart at the start.
            body->SetVelocity(lastVelocity_);
            body->SetAngularVelocity(angular);
        }
    }
    BikeReport::RecordCrash(transform().position(), lastVelocity_.magnitude());
    gameObject().SetActive(false);
    // Runs last, when the hips and both ragdoll instances are set, because
    // setCameraTargetToRagdoll reads the hips.
    onRagdollActivated.Invoke();
}

void RagdollActivator::setCameraTargetToRagdoll() {
    CameraController* camera = cameraController.get();
    if (!camera || !ragdollHips_) return;
    camera->SetCameraTarget(ragdollHips_.get());
    camera->followHeading = false;
}

void RagdollActivator::DiscardRagdolls() {
    for (engine::Ref<GameObject>* ragdoll : {&bikeRagdoll_, &characterRagdoll_}) {
        if (GameObject* go = ragdoll->get()) {
            // Switching the ragdoll off takes it out of the scene immediately, whenever the
            // destruction itself takes effect.
            go->SetActive(false);
            engine::Object::Destroy(go);
        }
        ragdoll->reset();
    }
    ragdollHips_.reset();
}

void RagdollActivator::ReEnableBike() {
    if (!activated_) return;
    if (bikeRagdoll_) engine::Object::Destroy(bikeRagdoll_.get());
    if (characterRagdoll_) engine::Object::Destroy(characterRagdoll_.get());
    bikeRagdoll_.reset();
    characterRagdoll_.reset();
    ragdollHips_.reset();
    // The bike comes back at the position where it was switched off; nothing here moves it to its
    // ragdoll.
    gameObject().SetActive(true);
    if (MotoDynController* bike = bikeController.get()) {
        bike->canAccelerate = true;
        if (engine::AudioSource* engineSound = bike->bikeAudio.engineSound.get())
            engineSound->SetPitch(bike->bikeAudio.minPitch);
        // Only the lean is reset here; the root and the rotator keep their rotations.
        if (Transform* lean = bike->bikeReferences.LeanTransform.get())
            lean->SetLocalRotation(Quaternion::identity());
    }
    if (engine::Rigidbody* rb = bikeRb_.get()) {
        rb->SetVelocity(Vector3::zero());
        rb->SetAngularVelocity(Vector3::zero());
    }
    // Cleared before the event, so listeners see the bike as no longer down and new collisions
    // count again.
    activated_ = false;
    onBikeReEnabled.Invoke();
}

void RagdollActivator::RiderStoodUp(RiderRagdoll& rider) {
    MotoDynController* bike = bikeController.get();
    MetroSandbox::HeroController* hero = MetroSandbox::HeroController::instance.get();
    BikeReport::RecordStandUp(rider.standPoint());
    // With no player on the bike, or no player object to put on foot, the bike is restored
    // instead.
    if (!bike || !bike->isPlayerDriving || !hero) {
        ReEnableBike();
        return;
    }
    // The player is back on foot where the rider stood; the parked bike stands where the bike came down.
    if (GameObject* wreck = bikeRagdoll_.get()) {
        Vector3 at = wreck->transform().position();
        engine::RaycastHit hit;
        // The ray starts 1.5 m above the wreck and is 6 m long, so it finds ground down to 4.5 m
        // below it. On a miss the wreck's own position is used.
        if (engine::Physics::Raycast(at + Vector3::up() * 1.5f, Vector3::down(), hit, 6.0f,
                                     bike->bikeSettings.drivableLayerMask,
                                     engine::QueryTriggerInteraction::Ignore))
            at = hit.point;
        Vector3 heading = Vector3::ProjectOnPlane(wreck->transform().forward(), Vector3::up());
        // A wreck standing on its nose or tail has almost no level heading, so the bike's own
        // forward is used.
        if (heading.sqrMagnitude() < 1e-4f)
            heading = Vector3::ProjectOnPlane(transform().forward(), Vector3::up());
        // The bike is still switched off; it is moved because GetOutVehicle copies this pose to
        // the parked vehicle before destroying the bike.
        transform().SetPositionAndRotation(at, Quaternion::LookRotation(heading.normalized(), Vector3::up()));
    }
    // The ragdolls go first, so the spot where the rider stood is free for the player.
    Transform* point = rider.standMarker();
    for (GameObject* ragdoll : {bikeRagdoll_.get(), characterRagdoll_.get()}) {
        if (!ragdoll) continue;
        ragdoll->SetActive(false);
        engine::Object::Destroy(ragdoll);
    }
    // Must be cleared before GetOutVehicle, which would otherwise take the bike as still down and
    // discard the ragdolls again.
    activated_ = false;
    bike->GetOutVehicle(point, true);
    // Set after GetOutVehicle has placed the player, so the final facing is the one the rider
    // stood up with.
    if (point) hero->transform().SetRotation(point->rotation());
}

}  // namespace MotoDyn
