/*
 * Sends each taxi along its route and back again, endlessly. Start and Update both go through
 * Send, and `waited_` holds one standing time per entry of `taxis`, matched by index.
 */
#include "content/city/CityTaxiDispatch.h"

#include <utility>

#include "engine/core/Time.h"
#include "traffic/CarAIController.h"
#include "traffic/TaxiScript.h"

namespace content {

void CityTaxiDispatch::Start() {
    // Sized once, so taxis must be listed before Start; Update passes over later additions.
    waited_.assign(taxis.size(), 0.0f);
    for (const auto& taxi : taxis)
        if (taxi) Send(*taxi);
}

void CityTaxiDispatch::Send(TaxiScript& taxi) {
    taxi.ComputeRoute();
    CarAIController* car = taxi.GetComponent<CarAIController>();
    if (!car) return;
    car->speedLimit = cruiseLimit;
    // The taxi stands in its route's first checkpoint already: it drives to the second one.
    if (taxi.bestRoute.size() > 1) car->nextCheckpoint = taxi.bestRoute[1];
}

void CityTaxiDispatch::Update() {
    for (std::size_t i = 0; i < taxis.size() && i < waited_.size(); ++i) {
        TaxiScript* taxi = taxis[i].get();
        CarAIController* car = taxi ? taxi->GetComponent<CarAIController>() : nullptr;
        if (!car || taxi->searching() || taxi->bestRoute.empty()) continue;
        // Standing still is not enough: the car must also be heading for the route's last
        // checkpoint, so a stop at a red light does not count.
        const bool arrived = car->speedLimit == 0 && car->kmh == 0 &&
                             car->nextCheckpoint.get() == taxi->bestRoute.back().get();
        // Moving again restarts the count: 10 s, a short move, then 10 s does not reach a pause of
        // 15.
        waited_[i] = arrived ? waited_[i] + engine::Time::deltaTime : 0.0f;
        if (waited_[i] < pause) continue;
        waited_[i] = 0.0f;
        // Swapped before Send, which computes the new route from these two ends.
        std::swap(taxi->startCheckpoint, taxi->endCheckpoint);
        Send(*taxi);
    }
}

}  // namespace content
