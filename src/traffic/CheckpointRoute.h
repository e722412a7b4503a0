#pragma once
// CheckpointRoute: the shortest route (fewest checkpoints) from one checkpoint to another over the road
// graph, where a checkpoint's successors are its CheckpointScript's `nextCheckpoints`. A breadth-first
// search: each checkpoint is visited once and each successor link looked at once, so a search costs
// O(checkpoints + links) and the route is found whatever the shape of the graph (chains, forks, loops).
// Among routes of equal length the one through earlier successors wins. A transform without a
// CheckpointScript is a dead end.
//
// It runs in slices (Step) so that a caller can spread a search over frames; Find runs it to the end.
// Main thread only; the graph must not change while a search runs.

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {
class Transform;
}

class CheckpointRoute {
public:
    // Starts a search from `start` to `end` (either null: done at once, no route). `expected` is the number
    // of checkpoints the search may visit, to size its tables at once (a guess is fine).
    void Begin(engine::Transform* start, engine::Transform* end, std::size_t expected = 0);
    // Visits up to `budget` checkpoints; true once the search is over (found or not). A search spread over
    // frames passes `checkAlive`: checkpoints destroyed since an earlier slice are then skipped instead of
    // being read.
    bool Step(std::size_t budget, bool checkAlive = false);
    bool done() const { return done_; }
    bool found() const { return !route_.empty(); }
    // The route, start and end included (empty when there is none).
    const std::vector<engine::Transform*>& route() const { return route_; }
    // Checkpoints visited so far.
    std::size_t visited() const { return parent_.size(); }

    // The whole search at once.
    static std::vector<engine::Transform*> Find(engine::Transform* start, engine::Transform* end,
                                                std::size_t expected = 0);

private:
    void Finish(engine::Transform* last);
    engine::Transform* end_ = nullptr;
    std::vector<engine::Transform*> frontier_;  // visited in order from frontierHead_
    std::size_t frontierHead_ = 0;
    std::unordered_map<engine::Transform*, engine::Transform*> parent_;  // visited, with the way back
    std::vector<engine::Transform*> route_;
    bool done_ = true;
};
