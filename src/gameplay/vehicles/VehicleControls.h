#pragma once
// VehicleControls: what the player's controls ask of a car or bike this frame, under the active control
// scheme, in one place for every vehicle the player drives (the car-physics car, the simple car, the
// simple bike).
//
//   keyboard and mouse   `move` from the move action (W/S/A/D and the gamepad's left stick), `handbrake`
//                        while the jump action is held (Space, the gamepad's south button)
//   mobile               the on-screen joystick while it is shown and touched; otherwise the HUD's buttons
//                        of the vehicle's control group: accelerate +1 and brake -1 on `move.y`, right +1
//                        and left -1 on `move.x`, and the handbrake button
//
// `move.x` steers (-1 left .. 1 right), `move.y` is the throttle (-1 back .. 1 forwards); both are clamped.
// Main thread only.

#include "engine/math/Vector2.h"

namespace MetroSandbox {

class VehicleControls {
public:
    enum class Group { Car, Bike };

    struct Reading {
        engine::Vector2 move;
        bool handbrake = false;
        bool fromStick = false;  // mobile: the joystick gave the values
    };

    static Reading Read(Group group);
};

}  // namespace MetroSandbox
