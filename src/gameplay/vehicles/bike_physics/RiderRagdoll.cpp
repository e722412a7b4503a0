/*
 * Runs the rider's recovery as a one-way sequence of phases driven by Update. While lying, it
 * watches the speed of the hips; BeginStandingUp then fixes the target place and heading and
 * records where each bone starts. From there Update blends the bones from those starts to the
 * built pose and tells the activator once at the end.
 */
#include "gameplay/vehicles/bike_physics/RiderRagdoll.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/vehicles/bike_physics/RagdollActivator.h"
#include "gameplay/vehicles/bike_physics/RagdollBuilder.h"

namespace MotoDyn {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void RiderRagdoll::Update() {
    const float dt = engine::Time::deltaTime;
    clock_ += dt;
    switch (phase_) {
        case Phase::Lying: {
            engine::Rigidbody* hipBody = nullptr;
            for (const Bone& b : bones)
                if (b.transform.get() == hips.get()) hipBody = b.body.get();
            // A ragdoll without a hip body counts as still, so it gets up as soon as lieTime has
            // passed.
            const float speed = hipBody ? hipBody->velocity().magnitude() : 0.0f;
            still_ = speed < 0.4f ? still_ + dt : 0.0f;
            // Stillness may build up before lieTime ends. With the defaults, a rider whose hips
            // rest from 1.5 s on rises at 2 s, and one that keeps sliding at 5 s.
            if (clock_ >= lieTime && (still_ >= 0.3f || clock_ >= maxLieTime)) BeginStandingUp();
            break;
        }
        case Phase::StandingUp: {
            const float s = Mathf::Clamp01((clock_ - lieEnd_) / std::max(standUpTime, 0.01f));
            // Eases in and out: a quarter of the time gives 0.156 of the way, half gives 0.5.
            const float e = s * s * (3.0f - 2.0f * s);
            for (std::size_t i = 0; i < bones.size(); ++i) {
                engine::Transform* t = bones[i].transform.get();
                if (!t) continue;
                if (bones[i].body) {
                    t->SetPositionAndRotation(
                        Vector3::Lerp(fromPositions_[i], standPoint_ + standFacing_ * bones[i].standPosition,
                                      e),
                        Quaternion::Slerp(fromRotations_[i], standFacing_ * bones[i].standRotation, e));
                } else {
                    t->SetLocalPosition(Vector3::Lerp(fromPositions_[i], bones[i].standPosition, e));
                    t->SetLocalRotation(Quaternion::Slerp(fromRotations_[i], bones[i].standRotation, e));
                }
            }
            if (s >= 1.0f) {
                // Set before the call, so the activator already sees Standing and later updates do
                // not call it again.
                phase_ = Phase::Standing;
                if (RagdollActivator* owner = activator.get()) owner->RiderStoodUp(*this);
            }
            break;
        }
        case Phase::Standing:
            break;
    }
}

void RiderRagdoll::BeginStandingUp() {
    phase_ = Phase::StandingUp;
    lieEnd_ = clock_;
    engine::Transform* h = hips.get();
    const Vector3 at = h ? h->position() : transform().position();
    // On the ground under the hips (the ragdoll's own parts are not ground).
    standPoint_ = at - Vector3(0.0f, 0.9f, 0.0f);
    engine::RaycastHit hit;
    const int ground = ~(1 << RagdollBuilder::kRagdollLayer);
    // Starting 0.5 above the hips still finds the ground when they have sunk into it, and reaches
    // 3.5 below them. With no hit, the point 0.9 under the hips stays.
    if (engine::Physics::Raycast(at + Vector3::up() * 0.5f, Vector3::down(), hit, 4.0f, ground,
                                 engine::QueryTriggerInteraction::Ignore))
        standPoint_ = hit.point;
    // Facing the way the front of the hips points, or along the body when they lie flat on their front or
    // back.
    Vector3 heading = h ? Vector3::ProjectOnPlane(h->forward(), Vector3::up()) : Vector3::zero();
    // 0.09 is 0.3 squared: the front of the hips is then within about 17 degrees of vertical and
    // gives no dependable heading.
    if (heading.sqrMagnitude() < 0.09f && h) heading = Vector3::ProjectOnPlane(h->up(), Vector3::up());
    if (heading.sqrMagnitude() < 1e-4f) heading = Vector3::forward();
    standFacing_ = Quaternion::LookRotation(heading.normalized(), Vector3::up());
    fromPositions_.clear();
    fromRotations_.clear();
    for (Bone& b : bones) {
        engine::Transform* t = b.transform.get();
        // Physics must let go first, or it would keep moving the bones that Update now places.
        if (b.body) b.body->SetIsKinematic(true);
        // Missing transforms still add an entry, since Update uses one index for `bones` and both
        // start lists.
        fromPositions_.push_back(t ? (b.body ? t->position() : t->localPosition()) : Vector3::zero());
        fromRotations_.push_back(t ? (b.body ? t->rotation() : t->localRotation()) : Quaternion::identity());
    }
    if (engine::Scene* scene = gameObject().scene()) {
        engine::GameObject* marker = scene->CreateGameObject("StandPoint");
        marker->transform().SetParent(&transform(), false);
        marker->transform().SetPositionAndRotation(standPoint_, standFacing_);
        standMarker_ = &marker->transform();
    }
}

}  // namespace MotoDyn
