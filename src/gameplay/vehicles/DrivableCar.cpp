/*
 * Polls the release edge of the interact action, not its held state, so one key press asks
 * CarComponents for one LeaveCar() at most.
 */
#include "gameplay/vehicles/DrivableCar.h"

#include "gameplay/player/GameManager.h"
#include "gameplay/vehicles/CarComponents.h"

namespace MetroSandbox {

void DrivableCar::Update() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager || manager->controllerType != ControllerType::KeyboardMouse) return;
    if (!manager->interactAction.WasReleasedThisFrame()) return;
    if (CarComponents* car = GetComponent<CarComponents>()) car->LeaveCar();
}

}  // namespace MetroSandbox
