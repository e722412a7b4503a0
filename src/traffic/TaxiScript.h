#pragma once
// TaxiScript: on a taxi car, the route it follows through the checkpoints. ComputeRoute() searches the
// shortest route (fewest checkpoints) from `startCheckpoint` to `endCheckpoint` (CheckpointRoute, spread over
// frames on long graphs) into `bestRoute`; the car (its CarAIController in `taxiMode`) then drives there,
// along the route, and stops at its last checkpoint (CheckpointScript does the handing over). An end that
// cannot be reached leaves `bestRoute` empty, with a warning.
//
// On its first frame the taxi finds its CarAIController and says what is missing for the car to follow a
// route. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "traffic/CheckpointRoute.h"

namespace engine {
class Transform;
}

class CarAIController;

class TaxiScript : public engine::Component {
public:
    // Checkpoints visited per frame by a search.
    static constexpr int kCheckpointsPerFrame = 2000;

    engine::Ref<engine::Transform> startCheckpoint, endCheckpoint;
    std::vector<engine::Ref<engine::Transform>> bestRoute;  // empty until found
    int runningSearches = 0;                                // 1 while a search runs
    engine::Ref<CarAIController> controller;

    void Start() override;
    void OnDisable() override;

    // Starts the search (a search still running is replaced). Main paths: the route is in bestRoute when
    // runningSearches is back to 0.
    void ComputeRoute();
    bool searching() const { return runningSearches > 0; }

private:
    engine::Routine Search();
    CheckpointRoute search_;
    engine::Coroutine routine_;
};
