/*
 * Reads the active control scheme and reduces it to one steering, throttle and handbrake reading.
 * The sources are tried in a fixed order and the first that applies gives the whole reading, so
 * values from two sources are never mixed. Only the car's buttons are cached between calls.
 */
#include "gameplay/vehicles/VehicleControls.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/HudHoldButton.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/vehicles/BikeButtonsAssign.h"

namespace MetroSandbox {

namespace {

// std::clamp would let NaN through, so non-finite input counts as no input.
float Clamp1(float v) {
    return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
}

struct Pedals {
    engine::Ref<HudHoldButton> gas, brake, left, right, handbrake;
};

HudHoldButton* Named(engine::GameObject& group, const char* name) {
    for (auto* button : group.GetComponentsInChildren<HudHoldButton>(true))
        if (button->gameObject().name == name) return button;
    return nullptr;
}

// The car group's buttons, looked up once per group.
const Pedals& CarPedals(engine::GameObject* group) {
    static engine::Ref<engine::GameObject> cachedGroup;
    static Pedals pedals;
    // The search by name runs only when the group changes. A null group leaves every pedal empty.
    if (cachedGroup.get() != group) {
        cachedGroup = group;
        pedals = {};
        if (group)
            pedals = {Named(*group, "Button_Accelerate"), Named(*group, "Button_Brake"),
                      Named(*group, "Button_Left"), Named(*group, "Button_Right"),
                      Named(*group, "Button_Handbrake")};
    }
    return pedals;
}

Pedals BikePedals() {
    BikeButtonsAssign* b = BikeButtonsAssign::Instance.get();
    if (!b) return {};
    return {b->Accelerator, b->Break, b->Left, b->Right, b->HandBreak};
}

float Held(const engine::Ref<HudHoldButton>& button) {
    return BikeButtonsAssign::Held(button) ? 1.0f : 0.0f;
}

}  // namespace

VehicleControls::Reading VehicleControls::Read(Group group) {
    Reading r;
    GameManager* manager = GameManager::Instance.get();
    if (GameManager::UsesKeyboardMouse()) {
        if (manager) {
            const engine::Vector2 move = manager->moveAction.ReadValue<engine::Vector2>();
            r.move = {Clamp1(move.x), Clamp1(move.y)};
            r.handbrake = manager->jumpAction.IsPressed();
        }
        // Without a manager this is the default reading; the touch controls are not tried under
        // this scheme.
        return r;
    }
    SimpleJoystick* stick = SimpleJoystick::Instance.get();
    // Both axes at exactly 0 count as untouched and fall through to the buttons. Any deflection
    // leaves the buttons unread, the handbrake included.
    if (stick && stick->gameObject().activeInHierarchy() &&
        (stick->HorizontalValue != 0.0f || stick->VerticalValue != 0.0f)) {
        r.move = {Clamp1(stick->HorizontalValue), Clamp1(stick->VerticalValue)};
        r.fromStick = true;
        return r;
    }
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    const Pedals pedals =
        group == Group::Car ? CarPedals(hud ? hud->CarControls.get() : nullptr) : BikePedals();
    // Opposite buttons cancel out: left and right together give 1 - 1 = 0.
    r.move = {Held(pedals.right) - Held(pedals.left), Held(pedals.gas) - Held(pedals.brake)};
    r.handbrake = Held(pedals.handbrake) > 0.0f;
    return r;
}

}  // namespace MetroSandbox
