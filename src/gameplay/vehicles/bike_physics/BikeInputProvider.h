#pragma once
// BikeInputProvider: feeds a MotoDynController its six inputs each frame, each 1 while its key is held (or
// its gamepad control, or its on-screen button is pressed), else 0. Keys and the gamepad count under the
// keyboard-and-mouse scheme, the on-screen buttons under the mobile scheme (both when there is no game
// manager).
//
//   input       key (default)   gamepad                         on-screen button (BikeButtonsAssign)
//   accelerate  W               right trigger, left stick up    Accelerator
//   reverse     S               left trigger, left stick down   Break
//   hand brake  Space           south button                    HandBreak
//   left        A               left stick left                 Left
//   right       D               left stick right                Right
//   wheelie     Left Shift      west button, right shoulder     Wheelie
//
// One second after it is enabled it takes the six buttons from BikeButtonsAssign.Instance (the HUD's bike
// controls); without one the bike rides on keys and gamepad alone. Main thread only.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/input/KeyCode.h"
#include "gameplay/vehicles/bike_physics/UiButton_MotoDyn.h"

namespace MotoDyn {

class MotoDynController;

class BikeInputProvider : public engine::Component {
public:
    engine::Ref<MotoDynController> motoDynController;
    engine::KeyCode AccelerateKey = engine::KeyCode::W;
    engine::KeyCode ReverseKey = engine::KeyCode::S;
    engine::KeyCode HandBrakeKey = engine::KeyCode::Space;
    engine::KeyCode SteeringLeftKey = engine::KeyCode::A;
    engine::KeyCode SteeringRightKey = engine::KeyCode::D;
    engine::KeyCode WheelieKey = engine::KeyCode::LeftShift;
    engine::Ref<UiButton_MotoDyn> AccelerateButton, ReverseButton, HandBrakeButton, SteeringLeftButton,
        SteeringRightButton, WheelieButton;

    float accelerate() const { return accelerate_; }
    float reverse() const { return reverse_; }
    float handBrake() const { return handBrake_; }
    float steerLeft() const { return steerLeft_; }
    float steerRight() const { return steerRight_; }
    float wheelie() const { return wheelie_; }

    // Takes the buttons of BikeButtonsAssign.Instance now (what the enable routine does after its second).
    void AssignButtons();

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine AssignButtonsLater();

    float accelerate_ = 0.0f, reverse_ = 0.0f, handBrake_ = 0.0f, steerLeft_ = 0.0f, steerRight_ = 0.0f,
          wheelie_ = 0.0f;
};

}  // namespace MotoDyn
