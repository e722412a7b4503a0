/*
 * Fires the airplane's gun while the left mouse button is held under the keyboard-and-mouse
 * scheme; Update polls the action that Awake enables, and Fire_Missile limits the rate.
 */
#include "gameplay/vehicles/AirplaneGunController.h"

#include "engine/core/Time.h"
#include "gameplay/player/GameManager.h"

namespace MetroSandbox {

void AirplaneGunController::Awake() {
    mouseAction = engine::InputAction("AirplaneFire", engine::InputActionType::Button, "<Mouse>/leftButton");
    mouseAction.Enable();
}

void AirplaneGunController::Update() {
    if (GameManager::UsesKeyboardMouse() && mouseAction.IsPressed()) Fire_Missile();
}

void AirplaneGunController::Fire_Missile() {
    const float now = static_cast<float>(engine::Time::time);
    // A held button gets here every frame, so only a call later than the last shot plus
    // Missile_Firing_Interval passes.
    if (!(now > LastTime_Missile_Fire + Missile_Firing_Interval)) return;
    LastTime_Missile_Fire = now;
    ++Missile_Firing_Point_Index;
    ++shots_;
}

}  // namespace MetroSandbox
