/*
 * Walks a NavMeshAgent round a closed list of points: Start sends it to the first, then Update
 * waits for arrival, counts out the pause and sends it to the next, wrapping to the first.
 */
#include "content/navdemo/NavigationDemoPatrol.h"

#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"

namespace content {

void NavigationDemoPatrol::Start() {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (!agent || points.empty()) return;
    agent->SetDestination(points[next_]);
}

void NavigationDemoPatrol::Update() {
    auto* agent = GetComponent<engine::NavMeshAgent>();
    if (!agent || !agent->isOnNavMesh() || points.empty()) return;
    // The pause counts only within the stopping distance plus 0.2, so within 0.4 for a
    // stoppingDistance of 0.2; remainingDistance is not read while a path is pending.
    if (agent->pathPending() || agent->remainingDistance() > agent->stoppingDistance + 0.2f) return;
    waited_ += engine::Time::deltaTime;
    if (waited_ < pause) return;
    waited_ = 0.0f;
    next_ = (next_ + 1) % points.size();
    agent->SetDestination(points[next_]);
}

}  // namespace content
