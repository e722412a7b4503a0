// NavMeshWorld, the crowd: agents and obstacle circles in one DetourCrowd, and the per-frame step that moves
// them and writes the agents' transforms.
//
// Index: ResetCrowd / FilterSlot / RefreshFilters - ParamsOf - PlaceAgent / RemoveAgent / AddSlot -
// obstacles (slots, carving) - Step (before the crowd update, the update, after it) - CrowdAgent.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshWorldImpl.h"

#include <Recast.h>

namespace engine {

namespace {

// The crowd is initialised with this as its largest radius, so ParamsOf and StepObstacles clamp to
// it.
constexpr float kMaxAgentRadius = 3.0f;
constexpr float kObstacleCell =
    2.5f;  // obstacle footprints are covered by circles of cells at most this wide
constexpr float kTeleportDistance = 1e-3f;

// Avoidance sampling of the four qualities (low to high), on top of the crowd's defaults.
void SetUpAvoidance(dtCrowd& crowd) {
    static constexpr unsigned char kDivs[4] = {5, 5, 7, 7};
    static constexpr unsigned char kRings[4] = {2, 2, 2, 3};
    static constexpr unsigned char kDepth[4] = {1, 2, 3, 3};
    // Taken by value, so overwriting slot 0 in the first pass does not change what the later slots
    // start from. Fields not set below keep the crowd's values.
    dtObstacleAvoidanceParams params = *crowd.getObstacleAvoidanceParams(0);
    for (int i = 0; i < 4; ++i) {
        params.velBias = 0.5f;
        params.adaptiveDivs = kDivs[i];
        params.adaptiveRings = kRings[i];
        params.adaptiveDepth = kDepth[i];
        crowd.setObstacleAvoidanceParams(i, &params);
    }
}

// Exact comparison works because ParamsOf computes the same floats from unchanged fields. A
// parameter that ParamsOf starts to vary must be added here, or its changes will not reach the
// crowd.
bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
    return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
           a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
           a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
           a.updateFlags == b.updateFlags && a.obstacleAvoidanceType == b.obstacleAvoidanceType &&
           a.queryFilterType == b.queryFilterType;
}

float Positive(float v, float fallback) {
    return std::isfinite(v) && v > 0.0f ? v : fallback;
}

// Remaining path length of a crowd agent from its corners (exact when the last corner is the end).
float CornerDistance(const dtCrowdAgent& ag) {
    // The corner list may stop short of the target; the straight line to targetPos then stands in
    // for the rest. From (0,0,0) with corners (3,0,0) and (3,0,4), no end flag and target
    // (3,0,10), the result is 3 + 4 + 6 = 13.
    float d = 0.0f;
    Vector3 from = FromDt(ag.npos);
    for (int i = 0; i < ag.ncorners; ++i) {
        const Vector3 c = FromDt(&ag.cornerVerts[i * 3]);
        d += Vector3::Distance(from, c);
        from = c;
    }
    const bool ends = ag.ncorners > 0 && (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!ends) d += Vector3::Distance(from, FromDt(ag.targetPos));
    return d;
}

bool EndsAtTarget(const dtCrowdAgent& ag) {
    return ag.ncorners == 0 || (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END);
}

}  // namespace

// ---- crowd set-up ----

void NavMeshWorld::Impl::ResetCrowd(int capacity) {
    // Indices into the old crowd mean nothing in the new one, so they are forgotten before
    // anything is placed. With crowdIndex_ at -1, the RemoveAgent call inside PlaceAgent cannot
    // free a slot that already belongs to someone else. Obstacles get their circles back in
    // StepObstacles, which finds their lists empty.
    dtFreeCrowd(crowd);
    crowd = nullptr;
    crowdCapacity = 0;
    slotAgent.clear();
    filterCount = 0;
    for (NavMeshAgent* a : agents) a->crowdIndex_ = -1;
    for (auto& o : obstacles) o->slots.clear();
    if (!nav) return;
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, kMaxAgentRadius, nav)) {
        dtFreeCrowd(crowd);
        crowd = nullptr;
        Debug::LogError("NavMesh: the crowd of " + std::to_string(capacity) + " agents could not be set up");
        return;
    }
    crowdCapacity = capacity;
    slotAgent.assign(static_cast<std::size_t>(capacity), nullptr);
    SetUpAvoidance(*crowd);
    // Everyone back on the (new) mesh, in registration order.
    const std::vector<NavMeshAgent*> list = agents;
    for (NavMeshAgent* a : list) {
        // PlaceAgent adds baseOffset again, so it is taken off here: transform y 1.5 with
        // baseOffset 0.5 searches from y 1.0. With updatePosition off the transform does not
        // follow the simulation, so the last simulated position is used.
        const Vector3 at = a->updatePosition ? a->transform().position() - Vector3(0, a->baseOffset, 0)
                                             : a->nextPositionCache_;
        if (!PlaceAgent(*a, at, true))
            Debug::LogWarning("NavMeshAgent: '" + a->gameObject().name +
                              "' is not close enough to the NavMesh to be placed on it");
    }
}

// Agents with equal masks share one filter slot. Only the low 16 bits count, so -1 becomes 0xffff.
// A returned number holds until ResetCrowd, which empties the table.
int NavMeshWorld::Impl::FilterSlot(int areaMask) {
    const int mask = areaMask & 0xffff;
    for (int i = 0; i < filterCount; ++i)
        if (filterMasks[i] == mask) return i;
    if (filterCount < DT_CROWD_MAX_QUERY_FILTER_TYPE) {
        filterMasks[filterCount] = mask;
        if (crowd) SetUpFilter(*crowd->getEditableFilter(filterCount), mask);
        return filterCount++;
    }
    if (!warnedFilters) {
        warnedFilters = true;
        Debug::LogWarning("NavMesh: more than 16 different agent area masks; further ones walk every area");
    }
    return FilterSlot(NavMeshAreas::AllAreas);
}

// The crowd keeps its own filters, written when a mask first gets a slot. Step rewrites those in
// use before agents move, so that they follow what SetUpFilter gives now.
void NavMeshWorld::Impl::RefreshFilters() {
    if (!crowd) return;
    for (int i = 0; i < filterCount; ++i) SetUpFilter(*crowd->getEditableFilter(i), filterMasks[i]);
}

// `halted` sets the top speed to zero, which brakes the agent but keeps its path and destination.
// The call may also claim a filter slot, so the result does not outlive a rebuild of the crowd.
dtCrowdAgentParams NavMeshWorld::Impl::ParamsOf(const NavMeshAgent& agent, bool halted) {
    dtCrowdAgentParams p{};
    p.radius = std::min(Positive(agent.radius, 0.5f), kMaxAgentRadius);
    p.height = Positive(agent.height, 2.0f);
    p.maxAcceleration = Positive(agent.acceleration, 8.0f);
    p.maxSpeed = halted ? 0.0f : (std::isfinite(agent.speed) ? std::max(0.0f, agent.speed) : 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags =
        DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Values 1 to 4 select the slots 0 to 3 filled by SetUpAvoidance; anything else leaves the
    // avoidance flag off.
    const int quality = static_cast<int>(agent.obstacleAvoidanceType);
    if (quality >= 1 && quality <= 4) {
        p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        p.obstacleAvoidanceType = static_cast<unsigned char>(quality - 1);
    }
    p.queryFilterType = static_cast<unsigned char>(FilterSlot(agent.areaMask));
    p.userData = const_cast<NavMeshAgent*>(&agent);
    return p;
}

// Returns the new index, or -1. A full crowd is replaced through ResetCrowd, which renumbers
// agents and empties the obstacles' slot lists, so callers must not use an index or dtCrowdAgent
// pointer obtained before the call.
int NavMeshWorld::Impl::AddSlot(const float* position, const dtCrowdAgentParams& params) {
    if (!crowd) return -1;
    int idx = crowd->addAgent(position, &params);
    if (idx >= 0) return idx;
    // Full: a crowd twice the size, everyone moved over, then this one.
    ResetCrowd(crowdCapacity * 2);
    if (!crowd) return -1;
    // The reset emptied the filter table, so the slot number in `params` may now stand for another
    // mask and is looked up again. Obstacle circles carry no userData and keep filter 0.
    dtCrowdAgentParams again = params;
    if (again.userData)
        again.queryFilterType =
            static_cast<unsigned char>(FilterSlot(static_cast<NavMeshAgent*>(again.userData)->areaMask));
    return crowd->addAgent(position, &again);
}

// The agent is removed first, so a failure leaves it out of the crowd with crowdIndex_ at -1.
// Success snaps it to the nearest point found for its area mask within reach.
bool NavMeshWorld::Impl::PlaceAgent(NavMeshAgent& agent, const Vector3& position, bool keepDestination) {
    RemoveAgent(agent);
    if (!crowd || !query) return false;
    dtQueryFilter filter;
    SetUpFilter(filter, agent.areaMask);
    const float reach = std::max(2.0f, Positive(agent.radius, 0.5f) * 4.0f);
    Vector3 nearest;
    if (!NearestPoly(position, filter, reach, std::max(2.0f, Positive(agent.height, 2.0f)), nearest))
        return false;
    const dtCrowdAgentParams params = ParamsOf(agent, agent.isStopped_);
    const int idx = AddSlot(Ptr(nearest), params);
    if (idx < 0) return false;
    if (static_cast<std::size_t>(idx) >= slotAgent.size())
        slotAgent.resize(static_cast<std::size_t>(idx) + 1, nullptr);
    slotAgent[static_cast<std::size_t>(idx)] = &agent;
    agent.crowdIndex_ = idx;
    agent.warned_ = 0;
    agent.nextPositionCache_ = nearest;
    // lastWritten_ must match what the transform receives; otherwise StepAgentsBefore would take
    // this placement for a move by game code and repeat it.
    if (agent.updatePosition) {
        const Vector3 at = nearest + Vector3(0, agent.baseOffset, 0);
        agent.transform().SetPosition(at);
        agent.lastWritten_ = at;
        agent.wroteTransform_ = true;
    }
    // The destination is looked up afresh, because a polygon reference from before may not exist
    // in a rebuilt mesh. targetRef_ remembers the polygon asked for, so that StepAgentsAfter can
    // tell whether the path really ends there.
    if (keepDestination && agent.hasDestination_) {
        Vector3 target;
        const dtPolyRef ref = NearestPoly(agent.destination_, filter, 1e30f, 1e30f, target);
        if (ref && crowd->requestMoveTarget(idx, ref, Ptr(target))) {
            agent.targetRef_ = ref;
            agent.awaitingPath_ = true;
        } else {
            agent.hasDestination_ = false;
            agent.awaitingPath_ = false;
        }
    } else {
        agent.hasDestination_ = false;
        agent.awaitingPath_ = false;
    }
    return true;
}

void NavMeshWorld::Impl::RemoveAgent(NavMeshAgent& agent) {
    const int idx = agent.crowdIndex_;
    agent.crowdIndex_ = -1;
    if (idx < 0 || !crowd) return;
    crowd->removeAgent(idx);
    if (static_cast<std::size_t>(idx) < slotAgent.size()) slotAgent[static_cast<std::size_t>(idx)] = nullptr;
}

const dtCrowdAgent* NavMeshWorld::Impl::CrowdAgent(const NavMeshAgent& agent) const {
    if (!crowd || agent.crowdIndex_ < 0) return nullptr;
    const dtCrowdAgent* ag = crowd->getAgent(agent.crowdIndex_);
    return ag && ag->active ? ag : nullptr;
}

// ---- obstacles ----

void NavMeshWorld::Impl::AddObstacleSlots(NavObstacleRecord& record, int count) {
    RemoveObstacleSlots(record);
    if (!crowd) return;
    dtCrowdAgentParams p{};
    p.radius = 0.5f;
    p.height = 2.0f;
    p.maxAcceleration = 1e4f;  // an obstacle's circle never drifts: its velocity is set, then cancelled
    p.maxSpeed = 0.0f;
    p.collisionQueryRange = 1.0f;
    p.pathOptimizationRange = 1.0f;
    p.updateFlags = 0;
    const Vector3 at = record.obstacle->transform().position();
    for (int i = 0; i < count; ++i) {
        const int idx = AddSlot(Ptr(at), p);
        // Stopping early leaves fewer slots than asked for. StepObstacles compares the count on
        // each step and so tries again, as it does after a growing crowd emptied the list.
        if (idx < 0) break;
        if (static_cast<std::size_t>(idx) >= slotAgent.size())
            slotAgent.resize(static_cast<std::size_t>(idx) + 1, nullptr);
        record.slots.push_back(idx);
    }
}

void NavMeshWorld::Impl::RemoveObstacleSlots(NavObstacleRecord& record) {
    if (crowd)
        for (int idx : record.slots) crowd->removeAgent(idx);
    record.slots.clear();
}

// Measures each obstacle's velocity, covers its footprint with crowd circles, then decides on its
// hole in the mesh. Step calls it before RebuildDirtyTiles, so tiles marked here are handled
// before the agents move.
void NavMeshWorld::Impl::StepObstacles(float dt) {
    for (auto& rp : obstacles) {
        NavObstacleRecord& r = *rp;
        NavMeshObstacle& o = *r.obstacle;
        const Transform& t = o.transform();
        const Vector3 pos = t.position();
        // The first step has no earlier position and gives zero instead of a jump. Later, 0.1 m in
        // 0.02 s gives 5 m/s.
        o.velocity_ = (r.hasLast && dt > 0.0f) ? (pos - r.lastPosition) * (1.0f / dt) : Vector3::zero();
        r.lastPosition = pos;
        r.hasLast = true;

        // Footprint: the shape's centre, its half sizes along its own (yaw-turned) x and z axes, its heights.
        const Vector3 scale = t.lossyScale();
        const Vector3 centre = t.TransformPoint(o.center);
        // Only the turn about y shapes the footprint, not tilt. At yaw 90 the x axis becomes
        // (0,0,-1) and the z axis (1,0,0).
        const float yaw = t.eulerAngles().y * 0.017453293f;
        const Vector3 ax(std::cos(yaw), 0, -std::sin(yaw)), az(std::sin(yaw), 0, std::cos(yaw));
        float hx, hz, hy;
        if (o.shape == NavMeshObstacleShape::Box) {
            hx = std::fabs(o.size.x * scale.x) * 0.5f;
            hz = std::fabs(o.size.z * scale.z) * 0.5f;
            hy = std::fabs(o.size.y * scale.y) * 0.5f;
        } else {
            hx = hz = std::fabs(o.radius) * std::max(std::fabs(scale.x), std::fabs(scale.z));
            hy = std::fabs(o.height * scale.y) * 0.5f;
        }
        // A NaN or infinity in any term carries into the sum. Such an obstacle keeps its circles
        // and hole as they were.
        if (!std::isfinite(hx + hz + hy + centre.x + centre.y + centre.z)) continue;
        const float bottom = centre.y - hy;

        // Circles for the crowd's avoidance.
        const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * hx / kObstacleCell)));
        const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * hz / kObstacleCell)));
        const int count = o.shape == NavMeshObstacleShape::Box ? nx * nz : 1;
        if (static_cast<int>(r.slots.size()) != count) AddObstacleSlots(r, count);
        if (crowd) {
            const float cx = hx / nx, cz = hz / nz;
            // Half the cell's diagonal, so the circle reaches the corners. Cells at most 2.5 wide
            // give at most 1.77, below kMaxAgentRadius; only a round obstacle can meet that cap.
            const float circle = o.shape == NavMeshObstacleShape::Box ? std::sqrt(cx * cx + cz * cz) : hx;
            for (int k = 0; k < static_cast<int>(r.slots.size()); ++k) {
                dtCrowdAgent* ag = crowd->getEditableAgent(r.slots[static_cast<std::size_t>(k)]);
                if (!ag || !ag->active) continue;
                Vector3 at = centre;
                if (o.shape == NavMeshObstacleShape::Box) {
                    // k runs along x first. For the box 6 by 2, cx is 1 and the centres lie at -2,
                    // 0 and 2 along ax.
                    const int i = k % nx, j = k / nx;
                    at = centre + ax * (-hx + cx * (2 * i + 1)) + az * (-hz + cz * (2 * j + 1));
                }
                at.y = bottom;
                if (ag->params.radius != std::min(circle, kMaxAgentRadius) ||
                    ag->params.height != 2.0f * hy) {
                    dtCrowdAgentParams p = ag->params;
                    p.radius = std::min(circle, kMaxAgentRadius);
                    p.height = std::max(0.1f, 2.0f * hy);
                    crowd->updateAgentParameters(r.slots[static_cast<std::size_t>(k)], &p);
                }
                // The update lets other agents steer by this velocity, then brakes the circle
                // towards its top speed of zero. With acceleration 1e4 and dt 0.016 it can shed
                // 160 m/s in one step, so it stays where it was put.
                std::memcpy(ag->npos, Ptr(at), sizeof(float) * 3);
                std::memcpy(ag->vel, Ptr(o.velocity_), sizeof(float) * 3);
            }
        }

        // Carving.
        if (Vector3::Distance(pos, r.restPosition) > o.carvingMoveThreshold) {
            // Movement is measured from the last resting place, not from the previous step, so
            // slow creeping adds up: with a threshold of 0.1, steps of 0.04 count as a move on the
            // third, at 0.12.
            r.restPosition = pos;
            r.restTime = 0.0f;
            if (r.carved && o.carveOnlyStationary) {
                MarkTilesDirty(r.carve.boundsMin, r.carve.boundsMax);
                r.carved = false;
            }
        } else {
            r.restTime += dt;
        }
        const bool want = o.carving && (!o.carveOnlyStationary || r.restTime >= o.carvingTimeToStationary);
        if (want && !r.carved) {
            NavCarveVolume v;
            const float grow = settings.agentRadius;
            // Reaches below the shape to catch floor slightly lower than its underside: climb 0.4
            // and voxels 0.125 high give max(0.4, 0.25) = 0.4.
            v.bottom = bottom - std::max(settings.agentClimb, settings.voxelHeight * 2.0f);
            v.top = centre.y + hy;
            if (o.shape == NavMeshObstacleShape::Box) {
                float quad[12];
                const Vector3 corners[4] = {centre - ax * hx - az * hz, centre + ax * hx - az * hz,
                                            centre + ax * hx + az * hz, centre - ax * hx + az * hz};
                for (int i = 0; i < 4; ++i) {
                    quad[i * 3] = corners[i].x;
                    quad[i * 3 + 1] = bottom;
                    quad[i * 3 + 2] = corners[i].z;
                }
                // The outline grows by the agent radius because the mesh keeps that distance from
                // walls. A sharp corner may become two points, hence the room for more than four.
                // A result of 0 means failure, and the outline is then used as it is.
                v.vertexCount = rcOffsetPoly(quad, 4, grow, v.verts, 16);
                if (v.vertexCount == 0) {
                    std::memcpy(v.verts, quad, sizeof quad);
                    v.vertexCount = 4;
                }
                v.boundsMin = v.boundsMax = Vector3(v.verts[0], v.bottom, v.verts[2]);
                for (int i = 1; i < v.vertexCount; ++i) {
                    v.boundsMin =
                        Vector3::Min(v.boundsMin, Vector3(v.verts[i * 3], v.bottom, v.verts[i * 3 + 2]));
                    v.boundsMax =
                        Vector3::Max(v.boundsMax, Vector3(v.verts[i * 3], v.top, v.verts[i * 3 + 2]));
                }
                v.boundsMax.y = v.top;
            } else {
                v.cylinder = true;
                v.base = Vector3(centre.x, v.bottom, centre.z);
                v.radius = hx + grow;
                v.boundsMin = Vector3(centre.x - v.radius, v.bottom, centre.z - v.radius);
                v.boundsMax = Vector3(centre.x + v.radius, v.top, centre.z + v.radius);
            }
            // Stored so that the same tiles can be marked when the hole is filled, wherever the
            // obstacle is by then.
            r.carve = v;
            r.carved = true;
            MarkTilesDirty(v.boundsMin, v.boundsMax);
        } else if (!want && r.carved) {
            MarkTilesDirty(r.carve.boundsMin, r.carve.boundsMax);
            r.carved = false;
        }
        o.carved_ = r.carved;
    }
}

// ---- the step ----

void NavMeshWorld::Impl::StepAgentsBefore(float dt) {
    (void)dt;
    // By index: placing an agent again (below) may rebuild the crowd but never changes the agent list.
    for (std::size_t i = 0; i < agents.size(); ++i) {
        NavMeshAgent* a = agents[i];
        if (a->crowdIndex_ < 0) continue;
        // Game code moved the transform: the agent goes there, keeping its destination.
        if (a->updatePosition && a->wroteTransform_ &&
            (a->transform().position() - a->lastWritten_).sqrMagnitude() >
                kTeleportDistance * kTeleportDistance) {
            // On failure the agent is already out of the crowd and its index is -1, so the rest of
            // the loop body must be skipped.
            if (!PlaceAgent(*a, a->transform().position() - Vector3(0, a->baseOffset, 0), true)) {
                Debug::LogWarning("NavMeshAgent: '" + a->gameObject().name +
                                  "' was moved away from the NavMesh and left it");
                continue;
            }
        }
        const dtCrowdAgent* ag = crowd->getAgent(a->crowdIndex_);
        // Arrival is judged only when the path is ready and its corners reach the end, since
        // CornerDistance is an estimate before that. With stoppingDistance 2 and 1.8 left the top
        // speed becomes zero; the destination stays set.
        bool halted = a->isStopped_;
        if (!halted && a->hasDestination_ && !a->awaitingPath_ && a->stoppingDistance > 0.0f &&
            ag->targetState == DT_CROWDAGENT_TARGET_VALID && EndsAtTarget(*ag) &&
            CornerDistance(*ag) <= a->stoppingDistance)
            halted = true;
        const dtCrowdAgentParams p = ParamsOf(*a, halted);
        if (!SameParams(p, ag->params)) crowd->updateAgentParameters(a->crowdIndex_, &p);
    }
}

void NavMeshWorld::Impl::AimAtNearestReachable(NavMeshAgent& agent, const dtCrowdAgent& ag) {
    // The crowd's partial path ends where its search happened to stop; the reachable point nearest to the
    // destination is where the agent should go instead.
    dtQueryFilter filter;
    SetUpFilter(filter, agent.areaMask);
    std::vector<dtPolyRef> polys;
    Vector3 end;
    bool reached = false;
    const int n = FindPolyPath(ag.corridor.getFirstPoly(), FromDt(ag.npos), agent.targetRef_,
                               agent.destination_, agent.destination_, filter, polys, end, reached);
    // Nothing to gain if the crowd's path already ends on that polygon. The caller has cleared
    // awaitingPath_ and it stays cleared, so the answer to this second request does not start
    // another search.
    if (n == 0 || polys.back() == ag.corridor.getLastPoly()) return;
    crowd->requestMoveTarget(agent.crowdIndex_, polys.back(), Ptr(end));
}

void NavMeshWorld::Impl::StepAgentsAfter(float dt) {
    for (NavMeshAgent* a : agents) {
        const dtCrowdAgent* ag = CrowdAgent(*a);
        if (!ag) continue;
        if (a->awaitingPath_ && (ag->targetState == DT_CROWDAGENT_TARGET_VALID ||
                                 ag->targetState == DT_CROWDAGENT_TARGET_FAILED ||
                                 ag->targetState == DT_CROWDAGENT_TARGET_NONE)) {
            a->awaitingPath_ = false;
            // A valid path that ends on another polygon than the one requested is a partial one.
            if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->corridor.getLastPoly() != a->targetRef_)
                AimAtNearestReachable(*a, *ag);
        }
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) a->hasDestination_ = false;
        const Vector3 pos = FromDt(ag->npos);
        a->nextPositionCache_ = pos;
        Transform& t = a->transform();
        const bool move = a->updatePosition;
        const Vector3 at = pos + Vector3(0, a->baseOffset, 0);
        // Compared with the last write, so an agent standing still leaves its transform untouched.
        const bool moved = move && (!a->wroteTransform_ || (at - a->lastWritten_).sqrMagnitude() > 0.0f);
        bool turned = false;
        Quaternion rotation;
        if (a->updateRotation && a->angularSpeed > 0.0f && dt > 0.0f) {
            const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
            // This is a squared speed: at 0.1 m/s or less the agent keeps its heading instead of
            // turning after tiny movements.
            if (flat.sqrMagnitude() > 0.01f) {
                const Quaternion current = t.rotation();
                const Quaternion want = Quaternion::LookRotation(flat);
                // The absolute value is needed because a quaternion and its negative are the same
                // rotation.
                if (std::fabs(Quaternion::Dot(current, want)) < 0.9999999f) {
                    rotation = Quaternion::RotateTowards(current, want, a->angularSpeed * dt);
                    turned = true;
                }
            }
        }
        // One transform change per agent and frame.
        if (moved && turned)
            t.SetPositionAndRotation(at, rotation);
        else if (moved)
            t.SetPosition(at);
        else if (turned)
            t.SetRotation(rotation);
        if (move) {
            a->lastWritten_ = at;
            a->wroteTransform_ = true;
        }
    }
}

// Advances the whole crowd by one frame. Filters, obstacles and tiles come first so that agents
// plan on the current mesh; transforms moved by game code are read before the update, and the
// results are written after it. The test !(dt > 0) also refuses NaN.
void NavMeshWorld::Step(float dt) {
    Impl& m = *impl_;
    if (!m.crowd || !(dt > 0.0f) || !std::isfinite(dt)) return;
    m.RefreshFilters();
    m.StepObstacles(dt);
    const bool rebuilt = !m.dirtyTiles.empty();
    m.RebuildDirtyTiles();
    if (rebuilt) {
        // Agents that may not plan again drop a path that runs over a rebuilt (now invalid) polygon.
        for (NavMeshAgent* a : m.agents) {
            if (a->autoRepath || !a->hasDestination_ || a->crowdIndex_ < 0) continue;
            dtCrowdAgent* ag = m.crowd->getEditableAgent(a->crowdIndex_);
            dtQueryFilter filter;
            m.SetUpFilter(filter, a->areaMask);
            // The whole corridor is checked, not just the polygons ahead. Agents with autoRepath
            // are left to the crowd's own replanning.
            if (!ag->corridor.isValid(ag->corridor.getPathCount(), m.query, &filter)) {
                m.crowd->resetMoveTarget(a->crowdIndex_);
                a->hasDestination_ = false;
                a->awaitingPath_ = false;
            }
        }
    }
    m.StepAgentsBefore(dt);
    // Placing a moved agent can rebuild the crowd, and a failed rebuild leaves none.
    if (!m.crowd) return;
    m.crowd->update(dt, nullptr);
    m.StepAgentsAfter(dt);
}

}  // namespace engine
