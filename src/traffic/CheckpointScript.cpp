/*
 * Passes an arriving car on to its next target. A contact counts only when the car is driving to
 * this very checkpoint, so cars that merely cross the volume are left alone. The next target then
 * comes from the taxi's route or from the successor list, which is purged of destroyed entries
 * first.
 */
#include "traffic/CheckpointScript.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "traffic/CarAIController.h"
#include "traffic/TaxiScript.h"

void CheckpointScript::Awake() {
    DropEmptyEntries();
}

void CheckpointScript::DropEmptyEntries() {
    const auto before = nextCheckpoints.size();
    nextCheckpoints.erase(std::remove_if(nextCheckpoints.begin(), nextCheckpoints.end(),
                                         [](const engine::Ref<engine::Transform>& t) { return !t; }),
                          nextCheckpoints.end());
    if (nextCheckpoints.size() != before)
        engine::Debug::LogWarning("CheckpointScript: checkpoint '" + gameObject().name + "' listed " +
                                  std::to_string(before - nextCheckpoints.size()) +
                                  " empty next checkpoint(s); they are skipped");
}

void CheckpointScript::OnTriggerEnter(engine::Collider& other) {
    CarAIController* car = CarAIController::Of(other);
    if (!car || car->nextCheckpoint.get() != &transform()) return;
    // Set before the taxi branch, so a taxi gets the limit too, even while it has no route; at its
    // destination the 0 below overrides it.
    if (speedLimit != -1) car->speedLimit = speedLimit;

    if (car->taxiMode) {
        TaxiScript* taxi = car->GetComponent<TaxiScript>();
        if (!taxi || taxi->bestRoute.empty()) return;  // no route yet: the car keeps this checkpoint
        const auto& route = taxi->bestRoute;
        if (route.back().get() == &transform()) {
            car->speedLimit = 0;  // the destination: stop here
            return;
        }
        const auto here =
            std::find_if(route.begin(), route.end(),
                         [this](const engine::Ref<engine::Transform>& t) { return t.get() == &transform(); });
        // A checkpoint that is not on the route sends the taxi to the route's first entry. `here +
        // 1` stays inside the list, because a match in last place has already returned above.
        car->nextCheckpoint = here == route.end() ? route.front() : *(here + 1);
        return;
    }

    DropEmptyEntries();  // a successor destroyed since creation reads as empty now
    if (nextCheckpoints.empty()) return;
    // The upper bound is the last valid index: 0 and 2 for three entries. An entry listed twice
    // has two indices to be drawn by.
    const int pick = engine::Random::Range(0, static_cast<int>(nextCheckpoints.size()) - 1);
    car->nextCheckpoint = nextCheckpoints[static_cast<std::size_t>(pick)];
}
