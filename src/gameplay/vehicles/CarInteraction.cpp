/*
 * Spawns the drivable car for a parked one and marks it as boarded after the hand-over, and finds
 * the interaction or spawned car behind an object the player touches.
 */
#include "gameplay/vehicles/CarInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/vehicles/AICarInteraction.h"
#include "gameplay/vehicles/CarComponents.h"

namespace MetroSandbox {

CarInteraction* CarInteraction::Of(engine::GameObject* touched) {
    if (!touched) return nullptr;
    if (auto* own = touched->GetComponent<CarInteraction>()) return own;
    return touched->GetComponentInParent<CarInteraction>(true);
}

engine::GameObject* CarInteraction::DrivableCarOf(engine::GameObject* touched) {
    if (CarInteraction* interaction = Of(touched)) return interaction->InstCar.get();
    if (auto* ai = touched ? touched->GetComponent<AICarInteraction>() : nullptr) return ai->InstCar.get();
    return nullptr;
}

void CarInteraction::Enter() {
    InstCar = engine::Instantiate(Car, transform().position(), transform().rotation());
    // With no copy spawned the hand-over is skipped, so the player stays on foot.
    if (!InstCar) return;
    HandOverToDrivableCopy();
}

void CarInteraction::AfterHandOver() {
    if (!InstCar) return;
    InstCar->SetActive(true);
    // Boarded replaces CarComponents::Instance even while an older car holds it, which Awake on
    // the new car would not do.
    if (auto* components = InstCar->GetComponent<CarComponents>()) components->Boarded();
}

}  // namespace MetroSandbox
