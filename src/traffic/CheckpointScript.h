#pragma once
// CheckpointScript: a node of the road graph, a trigger volume in a lane. A traffic car arriving here while
// it drives to this checkpoint gets the checkpoint's `speedLimit` (unless it is -1) and its next checkpoint:
// an entry drawn from `nextCheckpoints` or, for a taxi (`taxiMode`), the entry after this one on its
// TaxiScript's route (a speed limit of 0 at the route's last checkpoint, so that the taxi stops there).
// Empty entries of `nextCheckpoints` are dropped on creation, with a warning. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class CheckpointScript : public engine::Component {
public:
    int speedLimit = -1;  // km/h given to arriving cars; -1 leaves their limit as it is
    std::vector<engine::Ref<engine::Transform>> nextCheckpoints;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The successors that still exist (no empty entries), as the route search sees them.
    const std::vector<engine::Ref<engine::Transform>>& successors() const { return nextCheckpoints; }
    // Drops empty entries (Awake does it; call again after editing the list at run time).
    void DropEmptyEntries();
};
