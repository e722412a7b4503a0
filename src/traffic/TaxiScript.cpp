/*
 * Finds the taxi's route over several frames and publishes it in one piece. ComputeRoute resets
 * the state and starts the Search routine, which advances the search by one slice per frame and
 * fills `bestRoute` only with a complete route. Whoever stops the routine must also zero
 * `runningSearches`, since a stopped routine no longer does it.
 */
#include "traffic/TaxiScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "traffic/CarAIController.h"

// A missing controller ends the checks, as the others read it. Those only warn, independently of
// each other, and change no setting.
void TaxiScript::Start() {
    controller = GetComponent<CarAIController>();
    if (!controller) {
        engine::Debug::LogError("The game object " + gameObject().name +
                                " does not contain the CarAIController script.");
        return;
    }
    if (!controller->taxiMode)
        engine::Debug::LogWarning(
            "Make sure to turn on the taxi mode form CarAIController in order for the car to follow the "
            "path.");
    if (!controller->isCarControlledByAI)
        engine::Debug::LogWarning(
            "Make sure to turn on the isCarControlledByAI form CarAIController in order for the car to "
            "follow the "
            "path.");
    if (!controller->CheckPointSearch)
        engine::Debug::LogWarning(
            "Make sure to turn on the CheckPointSearch form CarAIController in order for the car to follow "
            "the "
            "path.");
}

void TaxiScript::OnDisable() {
    // Switching the object off ends the routine; switching only this script off leaves it: stop it either
    // way.
    StopCoroutine(routine_);
    runningSearches = 0;
}

void TaxiScript::ComputeRoute() {
    // Has to come before Begin: an old routine left running would step the same `search_` as the
    // new one.
    StopCoroutine(routine_);
    runningSearches = 0;
    if (!startCheckpoint || !endCheckpoint) {
        engine::Debug::LogWarning("TaxiScript: '" + gameObject().name +
                                  "' needs a start and an end checkpoint to find a route");
        return;
    }
    // Cleared only once both ends are known to exist, so a call turned down above keeps the
    // previous route, though a search under way has been stopped by then.
    bestRoute.clear();
    search_.Begin(startCheckpoint.get(), endCheckpoint.get());
    runningSearches = 1;
    routine_ = StartCoroutine(Search());
}

engine::Routine TaxiScript::Search() {
    while (!search_.Step(kCheckpointsPerFrame, true)) co_await engine::NextFrame();
    // Reset before the result is looked at, so each way out below leaves it at 0. Zero means that
    // the search is over, not that it found a route.
    runningSearches = 0;
    if (!search_.found()) {
        engine::Debug::LogWarning(
            "TaxiScript: '" + gameObject().name + "' finds no route from '" +
            (startCheckpoint ? startCheckpoint->gameObject().name : std::string("?")) + "' to '" +
            (endCheckpoint ? endCheckpoint->gameObject().name : std::string("?")) + "'");
        co_return;
    }
    // The search returns raw pointers, so each is checked before it becomes a Ref. The list is
    // built aside so that an early exit leaves `bestRoute` empty rather than half filled.
    std::vector<engine::Ref<engine::Transform>> route;
    for (engine::Transform* t : search_.route()) {
        if (!engine::Object::IsAlive(t)) co_return;  // the graph changed under a long search: no route
        route.emplace_back(t);
    }
    bestRoute = std::move(route);
}
