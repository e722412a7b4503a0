#pragma once
// StopScript: a stop line, a trigger volume across a lane before a junction. While it is red (`stop`) it
// holds every traffic car inside that does not already see an obstacle: target speed 0 and no checkpoint
// driving. While it is green it sends such cars on at their speed limit. A car leaving the volume drives on.
// `priority` counts the traffic car colliders that were inside during the last physics step (an
// intersection keeps a line green while cars still pass through it). Intersections (IntersectionScript) and
// checkers (CheckerScript) switch `stop`. Main thread only.

#include "engine/core/Component.h"

class CarAIController;

class StopScript : public engine::Component {
public:
    bool stop = true;  // red
    int priority = 0;  // traffic car colliders inside during the last physics step

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    void Hold(engine::Collider& other);
};
