#include "traffic/CheckpointRoute.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "traffic/CheckpointScript.h"

void CheckpointRoute::Begin(engine::Transform* start, engine::Transform* end) {
    end_ = end;
    frontier_.clear();
    parent_.clear();
    route_.clear();
    done_ = !start || !end;
    if (done_) return;
    parent_.emplace(start, nullptr);
    if (start == end) {
        Finish(start);
        return;
    }
    frontier_.push_back(start);
}

bool CheckpointRoute::Step(std::size_t budget, bool checkAlive) {
    while (!done_ && budget-- > 0) {
        if (frontier_.empty()) {
            done_ = true;  // every reachable checkpoint seen: no route
            break;
        }
        engine::Transform* x = frontier_.front();
        frontier_.pop_front();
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
    for (engine::Transform* at = last; at; at = parent_[at]) route_.push_back(at);
    std::reverse(route_.begin(), route_.end());
    frontier_.clear();
    done_ = true;
}

std::vector<engine::Transform*> CheckpointRoute::Find(engine::Transform* start, engine::Transform* end) {
    CheckpointRoute search;
    search.Begin(start, end);
    while (!search.Step(1u << 20)) {
    }
    return search.route();
}
