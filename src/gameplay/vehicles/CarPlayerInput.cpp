/*
 * Feeds the player's controls to the physics car each frame while its CarComponents reports it in
 * use, and otherwise holds the inputs at zero.
 */
#include "gameplay/vehicles/CarPlayerInput.h"

#include "engine/core/GameObject.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/VehicleControls.h"
#include "platform/car_physics/VehicleController.h"

namespace MetroSandbox {

void CarPlayerInput::Awake() {
    if (auto* car = GetComponent<CarPhysics::VehicleController>()) car->readKeyboard = false;
}

void CarPlayerInput::Clear() {
    auto* car = GetComponent<CarPhysics::VehicleController>();
    if (!car) return;
    car->driveInput = 0.0f;
    car->steerInput = 0.0f;
    car->brakeInput = 0.0f;
    car->handbrakeInput = 0.0f;
}

// Update no longer runs once disabled, so the last throttle or steering would stay on the
// controller without this.
void CarPlayerInput::OnDisable() {
    Clear();
}

void CarPlayerInput::Update() {
    auto* car = GetComponent<CarPhysics::VehicleController>();
    auto* components = GetComponent<CarComponents>();
    if (!car) return;
    if (!components || !components->inUse()) {
        Clear();
        return;
    }
    GameManager* manager = GameManager::Instance.get();
    if (manager && GameManager::UsesKeyboardMouse() && manager->interactAction.WasReleasedThisFrame()) {
        // Zeroed before leaving because the return below skips the normal writes, and this frame
        // would otherwise keep the previous inputs.
        Clear();
        components->LeaveCar();
        return;
    }
    const VehicleControls::Reading controls = VehicleControls::Read(VehicleControls::Group::Car);
    car->readKeyboard = false;
    car->driveInput = controls.move.y;
    car->steerInput = controls.move.x;
    // The player's braking goes through a negative driveInput or the handbrake, so this input
    // stays at zero.
    car->brakeInput = 0.0f;
    car->handbrakeInput = controls.handbrake ? 1.0f : 0.0f;
}

}  // namespace MetroSandbox
