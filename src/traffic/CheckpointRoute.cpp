/*
 * Finds a route with the fewest links between two checkpoints by breadth-first search, which can
 * be spread over several calls. Begin seeds the queue, Step expands it within a budget, and Finish
 * follows the parent links back into a route holding both ends. A finished search with an empty
 * route found none.
 */
#include "traffic/CheckpointRoute.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "traffic/CheckpointScript.h"

void CheckpointRoute::Begin(engine::Transform* start, engine::Transform* end, std::size_t expected) {
    end_ = end;
    frontier_.clear();
    frontierHead_ = 0;
    parent_.clear();
    if (expected > 0) {
        parent_.reserve(expected);
        frontier_.reserve(expected);
    }
    route_.clear();
    done_ = !start || !end;
    if (done_) return;
    // The null parent ends the walk in Finish, so this entry must exist before Finish runs.
    parent_.emplace(start, nullptr);
    if (start == end) {
        Finish(start);
        return;
    }
    frontier_.push_back(start);
}

// Each queue entry taken costs one of the budget, even if skipped. For a start without successors
// Step(1) returns false; the next call finds the queue empty and returns true.
bool CheckpointRoute::Step(std::size_t budget, bool checkAlive) {
    while (!done_ && budget-- > 0) {
        if (frontierHead_ >= frontier_.size()) {
            done_ = true;  // every reachable checkpoint seen: no route
            break;
        }
        engine::Transform* x = frontier_[frontierHead_++];
        if (checkAlive && !engine::Object::IsAlive(x)) continue;
        const auto* script = x->gameObject().GetComponent<CheckpointScript>();
        if (!script) continue;
        for (const auto& ref : script->successors()) {
            engine::Transform* n = ref.get();
            if (!n || !parent_.emplace(n, x).second)
                continue;  // empty, or reached already by a route no longer
            if (n == end_) {
                Finish(n);
                break;
            }
            frontier_.push_back(n);
        }
    }
    return done_;
}

void CheckpointRoute::Finish(engine::Transform* last) {
    // For A to B to C this pushes C, B, A, hence the reversal.
    for (engine::Transform* at = last; at; at = parent_[at]) route_.push_back(at);
    std::reverse(route_.begin(), route_.end());
    frontier_.clear();
    frontierHead_ = 0;
    done_ = true;
}

std::vector<engine::Transform*> CheckpointRoute::Find(engine::Transform* start, engine::Transform* end,
                                                      std::size_t expected) {
    CheckpointRoute search;
    search.Begin(start, end, expected);
    while (!search.Step(1u << 20)) {
    }
    return search.route();
}
