/*
 * Connects an agent component to the Detour crowd of its scene's NavMeshWorld. Enabling registers
 * the agent there, and commands then pass through CommandAllowed, which refuses them while the
 * agent is disabled or has no crowd slot. SetDestination hands the crowd a target and records it
 * in the destination fields, from which the path queries work out their answers together with the
 * live crowd agent. When there is no crowd agent, those queries return fallbacks such as an
 * invalid status, zero velocity or the cached position.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/NavMeshWorldImpl.h"

namespace engine {

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

void NavMeshAgent::OnEnable() {
    Scene* scene = gameObject().scene();
    if (!scene) return;
    scene->Service<NavMeshWorld>().Register(*this);
}

void NavMeshAgent::OnDisable() {
    // Goes through the stored world_, so the scene need not be looked up again.
    if (world_) world_->Unregister(*this);
}

bool NavMeshAgent::CommandAllowed(CommandBit command, const char* commandName) {
    if (world_ && crowdIndex_ >= 0 && isActiveAndEnabled()) return true;
    // warned_ holds one bit per command, so a command repeated every frame logs once while its bit
    // stays set, yet still returns false.
    if ((warned_ & command) == 0) {
        warned_ |= command;
        const char* why =
            (!world_ || !isActiveAndEnabled()) ? "the agent is disabled" : "the agent is not on a NavMesh";
        Debug::LogWarning(std::string("NavMeshAgent: \"") + commandName + "\" on '" + gameObject().name +
                          "' ignored: " + why);
    }
    return false;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!CommandAllowed(kSetDestination, "SetDestination")) return false;
    if (!Finite(target)) {
        Debug::LogWarning("NavMeshAgent: \"SetDestination\" on '" + gameObject().name +
                          "' was given a point that is not a finite number");
        return false;
    }
    NavMeshWorld::Impl& m = world_->impl();
    dtQueryFilter filter;
    m.SetUpFilter(filter, areaMask);
    Vector3 snapped;
    // The huge search extents let a target at practically any distance snap to the mesh.
    const dtPolyRef ref = m.NearestPoly(target, filter, 1e30f, 1e30f, snapped);
    // The fields below change only after the crowd accepts the request, so a refused one leaves
    // the previous destination recorded.
    if (!ref || !m.crowd->requestMoveTarget(crowdIndex_, ref, Ptr(snapped))) return false;
    hasDestination_ = true;
    awaitingPath_ = true;
    destination_ = snapped;
    // Kept so that pathStatus can tell whether the corridor really ends on the requested polygon.
    targetRef_ = ref;
    destinationOffMesh_ = !m.IsNear(target, snapped);
    return true;
}

Vector3 NavMeshAgent::destination() const {
    // destination_ may hold an old value after ResetPath, hence the flag test.
    return hasDestination_ ? destination_ : nextPosition();
}

void NavMeshAgent::ResetPath() {
    if (!CommandAllowed(kResetPath, "ResetPath")) return;
    world_->impl().crowd->resetMoveTarget(crowdIndex_);
    hasDestination_ = false;
    awaitingPath_ = false;
}

bool NavMeshAgent::Warp(const Vector3& position) {
    // Being off the mesh is no reason to refuse here, since a warp can put the agent onto it. In
    // this branch CommandAllowed returns false and supplies the warning.
    if (!world_ || !isActiveAndEnabled()) return CommandAllowed(kWarp, "Warp");
    if (!Finite(position)) {
        Debug::LogWarning("NavMeshAgent: \"Warp\" on '" + gameObject().name +
                          "' was given a point that is not a finite number");
        return false;
    }
    NavMeshWorld::Impl& m = world_->impl();
    if (!m.PlaceAgent(*this, position, false)) {
        if (!updatePosition) nextPositionCache_ = position;
        return CommandAllowed(kWarp, "Warp");
    }
    return true;
}

void NavMeshAgent::SetIsStopped(bool value) {
    if (!CommandAllowed(kStop, "isStopped")) return;
    isStopped_ = value;
}

bool NavMeshAgent::CalculatePath(const Vector3& target, NavMeshPath& out) {
    // Cleared before the permission check, so a refused call does not leave the corners of an
    // earlier path in out.
    out.ClearCorners();
    if (!CommandAllowed(kCalculatePath, "CalculatePath")) return false;
    return world_->CalculatePath(nextPosition(), target, areaMask, out);
}

bool NavMeshAgent::isOnNavMesh() const {
    return world_ && world_->impl().CrowdAgent(*this) != nullptr;
}

bool NavMeshAgent::hasPath() const {
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    if (!ag || !hasDestination_ || awaitingPath_) return false;
    return ag->targetState != DT_CROWDAGENT_TARGET_NONE && ag->targetState != DT_CROWDAGENT_TARGET_FAILED;
}

bool NavMeshAgent::pathPending() const {
    return world_ && crowdIndex_ >= 0 && hasDestination_ && awaitingPath_;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    if (!ag || !hasPath()) return NavMeshPathStatus::PathInvalid;
    // Partial also covers a corridor that reaches its polygon when the point asked for was itself
    // off the mesh.
    if (destinationOffMesh_ || ag->corridor.getLastPoly() != targetRef_)
        return NavMeshPathStatus::PathPartial;
    return NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    if (!ag || !hasDestination_) return 0.0f;
    // Infinity keeps an arrival test such as "remaining distance below 0.5" from passing before
    // the path exists.
    if (awaitingPath_) return std::numeric_limits<float>::infinity();
    float d = 0.0f;
    Vector3 from = FromDt(ag->npos);
    for (int i = 0; i < ag->ncorners; ++i) {
        const Vector3 c = FromDt(&ag->cornerVerts[i * 3]);
        d += Vector3::Distance(from, c);
        from = c;
    }
    // The crowd keeps just the next few corners. If the last one is not the path's end, the rest
    // is measured straight to the target and may be shorter than the real walk. From the origin
    // with corners (3, 0, 0) and (3, 0, 4) and target (3, 0, 10): 3 + 4 + 6 = 13.
    const bool ends = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!ends) d += Vector3::Distance(from, FromDt(ag->targetPos));
    return d;
}

Vector3 NavMeshAgent::velocity() const {
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    return ag ? FromDt(ag->vel) : Vector3::zero();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    // dvel is the steering velocity before obstacle avoidance adjusts it, so it can differ from
    // velocity().
    return ag ? FromDt(ag->dvel) : Vector3::zero();
}

Vector3 NavMeshAgent::steeringTarget() const {
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    if (!ag) return transform().position();
    // Without a destination the corners are ignored and the agent's own position is returned.
    if (hasDestination_ && ag->ncorners > 0) return FromDt(ag->cornerVerts);
    return FromDt(ag->npos);
}

Vector3 NavMeshAgent::nextPosition() const {
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    return ag ? FromDt(ag->npos) : nextPositionCache_;
}

NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    const dtCrowdAgent* ag = world_ ? world_->impl().CrowdAgent(*this) : nullptr;
    const NavMeshWorld::Impl* m = world_ ? &world_->impl() : nullptr;
    // ag can be non-null only when world_ is set, so testing it first makes reading m->query
    // valid.
    if (!ag || !m->query || !hasPath() || ag->corridor.getPathCount() == 0) return out;
    constexpr int kMax = 256;
    float corners[kMax * 3];
    unsigned char flags[kMax];
    dtPolyRef refs[kMax];
    int count = 0;
    // Rebuilds the full corner list from the polygon corridor, as the crowd's own list is short.
    // Detour reports a full buffer as success with a detail flag, so a longer path is cut at kMax
    // corners rather than rejected.
    if (dtStatusFailed(m->query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                                  ag->corridor.getPathCount(), corners, flags, refs, &count,
                                                  kMax)))
        return out;
    for (int i = 0; i < count; ++i) out.corners.push_back(FromDt(&corners[i * 3]));
    out.status = pathStatus();
    return out;
}

}  // namespace engine
