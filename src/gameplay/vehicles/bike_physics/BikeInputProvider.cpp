/*
 * Turns keys, gamepad and on-screen buttons into six values of 0 or 1 and hands them to the bike
 * once per frame. The control scheme is looked up again on each update, so a change of scheme
 * takes effect on the next frame. The buttons arrive separately, from a routine started on
 * enabling.
 */
#include "gameplay/vehicles/bike_physics/BikeInputProvider.h"

#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/vehicles/BikeButtonsAssign.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MotoDyn {

using MetroSandbox::BikeButtonsAssign;

void BikeInputProvider::OnEnable() {
    StartCoroutine(AssignButtonsLater());
}

engine::Routine BikeInputProvider::AssignButtonsLater() {
    co_await engine::WaitForSeconds(1.0f);
    AssignButtons();
}

void BikeInputProvider::AssignButtons() {
    // A HUD without bike controls leaves the buttons empty: the bike rides on keys and the gamepad.
    BikeButtonsAssign* assign = BikeButtonsAssign::Instance.get();
    // Returning here keeps whatever buttons were already set; with a HUD present, all six are
    // overwritten.
    if (!assign) return;
    AccelerateButton = assign->Accelerator;
    ReverseButton = assign->Break;
    HandBrakeButton = assign->HandBreak;
    SteeringLeftButton = assign->Left;
    SteeringRightButton = assign->Right;
    WheelieButton = assign->Wheelie;
}

void BikeInputProvider::Update() {
    MetroSandbox::GameManager* manager = MetroSandbox::GameManager::Instance.get();
    const bool keys = !manager || manager->controllerType == MetroSandbox::ControllerType::KeyboardMouse;
    const bool buttons = !manager || manager->controllerType == MetroSandbox::ControllerType::Mobile;
    // The gamepad is looked up only under the keyboard scheme, so under the mobile scheme every
    // pad test below fails.
    const engine::Gamepad* pad = keys ? engine::Gamepad::current() : nullptr;
    auto read = [&](engine::KeyCode key, bool padHeld, const engine::Ref<UiButton_MotoDyn>& button) {
        if (keys && (engine::Input::GetKey(key) || padHeld)) return 1.0f;
        return buttons && BikeButtonsAssign::Held(button) ? 1.0f : 0.0f;
    };
    // A zero stick stands in for a missing pad, so the steering reads need no pad check of their
    // own.
    const engine::Vector2 stick = pad ? pad->leftStick() : engine::Vector2::zero();
    using engine::GamepadButton;
    accelerate_ =
        read(AccelerateKey, pad && (pad->rightTrigger() > 0.3f || stick.y > 0.5f), AccelerateButton);
    reverse_ = read(ReverseKey, pad && (pad->leftTrigger() > 0.3f || stick.y < -0.5f), ReverseButton);
    handBrake_ = read(HandBrakeKey, pad && pad->button(GamepadButton::South).isPressed(), HandBrakeButton);
    // Left and right are read independently: with both keys held both are 1, and both go to the
    // bike unresolved.
    steerLeft_ = read(SteeringLeftKey, stick.x < -0.5f, SteeringLeftButton);
    steerRight_ = read(SteeringRightKey, stick.x > 0.5f, SteeringRightButton);
    wheelie_ = read(WheelieKey,
                    pad && (pad->button(GamepadButton::West).isPressed() ||
                            pad->button(GamepadButton::RightShoulder).isPressed()),
                    WheelieButton);
    // A set reference wins over the controller on this object. The six values are refreshed even
    // when neither exists.
    MotoDynController* bike = motoDynController ? motoDynController.get() : GetComponent<MotoDynController>();
    if (bike) bike->provideInput(accelerate_, reverse_, handBrake_, steerLeft_, steerRight_, wheelie_);
}

}  // namespace MotoDyn
