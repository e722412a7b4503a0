/*
 * Keeps a duplicate-free list of colliders, so the count is just its size after a prune. Enter and
 * Exit turn away colliders without a traffic controller, Add feeds a car's solid boxes through
 * Enter, and Occupied and Count both drop dead entries before they answer.
 */
#include "traffic/CarOccupancy.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/WheelCollider.h"
#include "traffic/CarAIController.h"

bool CarOccupancy::Enter(engine::Collider& collider) {
    if (!CarAIController::Of(collider)) return false;
    // Add may have listed this collider before its contact arrives; a second entry would raise
    // Count.
    for (const auto& c : inside_)
        if (c.get() == &collider) return true;
    inside_.emplace_back(&collider);
    return true;
}

bool CarOccupancy::Exit(engine::Collider& collider) {
    if (!CarAIController::Of(collider)) return false;
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [&collider](const engine::Ref<engine::Collider>& c) {
                                     // Entries whose collider is gone leave in the same pass.
                                     return c.get() == &collider || !c;
                                 }),
                  inside_.end());
    return true;
}

void CarOccupancy::Add(CarAIController& car) {
    // Only the solid boxes: wheels and triggers never raise the exit that would let the car out again.
    for (engine::Collider* c : car.gameObject().GetComponentsInChildren<engine::Collider>()) {
        if (c->isTrigger() || dynamic_cast<engine::WheelCollider*>(c)) continue;
        // Skips a child collider that resolves to another controller.
        if (CarAIController::Of(*c) == &car) Enter(*c);
    }
}

void CarOccupancy::Prune() {
    inside_.erase(
        std::remove_if(inside_.begin(), inside_.end(),
                       [](const engine::Ref<engine::Collider>& c) { return !c || !c->isActiveAndEnabled(); }),
        inside_.end());
}

bool CarOccupancy::Occupied() {
    return Count() > 0;
}

int CarOccupancy::Count() {
    Prune();
    return static_cast<int>(inside_.size());
}
