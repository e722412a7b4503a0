#pragma once
// CheckerScript: a trigger volume that closes a set of stop lines while a traffic car is inside it (a side
// road held while the main road's crossing is busy). The lines turn red (`stop`) when the first car enters
// and open again once the last car inside has left, been destroyed or switched off. With no stop lines it
// only counts: an intersection's crossing uses one to know when it is clear (IntersectionScript). Empty
// entries of `stopScripts` are skipped. Main thread only.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "traffic/CarOccupancy.h"

class StopScript;

class CheckerScript : public engine::Component {
public:
    std::vector<engine::Ref<StopScript>> stopScripts;  // the lines it closes

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Whether a traffic car is inside (cars destroyed or switched off inside no longer count).
    bool occupied() { return occupants_.Occupied(); }

private:
    void SetLines(bool stop);
    CarOccupancy occupants_;
    bool closed_ = false;
};
