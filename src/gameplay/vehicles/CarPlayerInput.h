#pragma once
// CarPlayerInput: on the drivable car, next to the car-physics package's VehicleController and the car's
// CarComponents; it turns the player's controls into the controller's inputs while the player drives the
// car (CarComponents::inUse), and zeroes them otherwise.
//
//   keyboard and mouse   the move action (W/S/A/D and the gamepad's left stick): forwards and backwards
//                        to driveInput, left and right to steerInput; the jump action (Space, the
//                        gamepad's south button) to handbrakeInput; the interact action's release leaves
//                        the car (CarComponents::LeaveCar)
//   mobile               the HUD's car buttons (CarButtons: accelerate, brake, left, right, handbrake),
//                        and the on-screen joystick while it is shown; the HUD's exit button leaves
//
// The package's own keyboard reading is switched off on creation. Main thread only.

#include "engine/core/Component.h"

namespace MetroSandbox {

class CarPlayerInput : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Clear();
};

}  // namespace MetroSandbox
