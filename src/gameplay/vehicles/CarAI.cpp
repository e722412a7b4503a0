/*
 * Drives a car between waypoints with a navigation agent, halts it for obstacles ahead and
 * destroys it when its health runs out. Start sends it to the waypoint at wayPointIndex; from then
 * on Update picks a random one whenever the current path is nearly finished. The agent moves the
 * car, but Start turns off its rotation, so Update does the turning. Damage comes in through
 * GetDamage, called directly or by the message that Awake registers.
 */
#include "gameplay/vehicles/CarAI.h"

#include <any>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

namespace MetroSandbox {

void CarAI::Awake() {
    RegisterMessage("GetDamage", [this](const std::any& arg) {
        // The pointer form of any_cast yields null for another type, so a message carrying a
        // float, for instance, is ignored instead of throwing.
        if (const int* damage = std::any_cast<int>(&arg)) GetDamage(*damage);
    });
}

void CarAI::Start() {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (engine::NavMeshAgent* a = agent.get()) a->updateRotation = false;
    if (!waypoints.empty()) HeadForNextInOrder();
}

void CarAI::HeadForNextInOrder() {
    const int count = static_cast<int>(waypoints.size());
    // An index outside the list starts over at 0, and the modulo below wraps it: with 3 waypoints,
    // 2 is followed by 0.
    if (wayPointIndex < 0 || wayPointIndex >= count) wayPointIndex = 0;
    target = waypoints[static_cast<std::size_t>(wayPointIndex)];
    DriveToTarget();
    wayPointIndex = (wayPointIndex + 1) % count;
}

void CarAI::DriveToTarget() {
    engine::NavMeshAgent* a = agent.get();
    if (a && a->isActiveAndEnabled() && target) a->SetDestination(target->position());
}

bool CarAI::SeesObstacle() const {
    const engine::Vector3 origin = transform().position() + engine::Vector3::up();
    const engine::RaycastHit* nearest = nullptr;
    const auto hits = engine::Physics::RaycastAll(origin, transform().forward(), detectionRange);
    for (const engine::RaycastHit& hit : hits) {
        // The ray can also hit the car's own colliders, which would be nearest and mask whatever
        // is in front.
        if (!hit.collider || hit.collider->transform().IsChildOf(transform())) continue;
        if (!nearest || hit.distance < nearest->distance) nearest = &hit;
    }
    if (!nearest) return false;
    const engine::GameObject& seen = nearest->collider->gameObject();
    // Only the nearest hit decides, so a car behind a wall does not stop this one.
    return seen.CompareTag("Car") || seen.CompareTag("NPC") || seen.CompareTag("Player");
}

void CarAI::Update() {
    engine::NavMeshAgent* a = agent.get();
    if (!a || !a->isActiveAndEnabled()) return;
    if (SeesObstacle()) {
        // isStopped mirrors what the agent was last told, so the agent is called only when the
        // state changes.
        if (!isStopped) {
            a->SetIsStopped(true);
            isStopped = true;
        }
    } else if (isStopped) {
        a->SetIsStopped(false);
        isStopped = false;
    }
    if (a->hasPath()) {
        engine::Vector3 toward = a->steeringTarget() - transform().position();
        // Without this the car would pitch towards a point higher or lower than itself. The length
        // check below skips offsets of 0.01 or less, too short to give a dependable heading.
        toward.y = 0.0f;
        if (toward.sqrMagnitude() > 1e-4f) {
            const engine::Quaternion look = engine::Quaternion::LookRotation(toward.normalized());
            transform().SetRotation(
                engine::Quaternion::Lerp(transform().rotation(), look, engine::Time::deltaTime * kTurnRate));
        }
    }
    // While a path is still being computed the remaining distance does not describe it yet, and
    // checking it could pick one waypoint after another.
    if (!a->pathPending() && a->remainingDistance() < a->stoppingDistance) ChooseNewWaypoint();
}

void CarAI::ChooseNewWaypoint() {
    if (waypoints.empty()) return;
    const int count = static_cast<int>(waypoints.size());
    target = waypoints[static_cast<std::size_t>(engine::Random::Range(0, count - 1))];
    engine::NavMeshAgent* a = agent.get();
    if (!target || !a) return;
    engine::Vector3 toTarget = target->position() - transform().position();
    const float angle = engine::Vector3::Angle(transform().forward(), toTarget);
    // A target more than 90 degrees off the nose lies behind the car, so it first drives straight
    // ahead and heads for the target only after kTurnDelay, rather than turning back at once.
    if (angle > 90.0f) {
        a->SetDestination(transform().position() + transform().forward() * kAheadDistance);
        Invoke(
            [this] {
                // The target is read when the delay ends, so one that has gone is skipped and one
                // chosen since is used.
                if (target) DriveToTarget();
            },
            kTurnDelay);
    } else {
        DriveToTarget();
    }
}

void CarAI::GetDamage(int damage) {
    // Zero health marks a car that has already exploded, so a further hit before it is gone cannot
    // set off a second explosion.
    if (Health <= 0 || gameObject().isDestroyed()) return;
    Health -= damage;
    if (Health > 0) return;
    Health = 0;
    ++explosions_;
    engine::Debug::Log("CarAI: '" + gameObject().name + "' exploded");
    if (ExplosinParticle.valid())
        engine::Instantiate(ExplosinParticle, transform().position(), engine::Quaternion::identity());
    // With the agent disabled, Update returns early and the wreck stops steering for as long as it
    // still exists.
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    engine::Object::Destroy(&gameObject());
}

}  // namespace MetroSandbox
