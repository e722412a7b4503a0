#include "gameplay/vehicles/MissileGunController.h"

#include "engine/core/Time.h"
#include "gameplay/player/GameManager.h"

namespace MetroSandbox {

void MissileGunController::Awake() {
    mouseAction = engine::InputAction(fireActionName_, engine::InputActionType::Button, "<Mouse>/leftButton");
    mouseAction.Enable();
}

void MissileGunController::Update() {
    if (GameManager::UsesKeyboardMouse() && mouseAction.IsPressed()) Fire_Missile();
}

void MissileGunController::Fire_Missile() {
    const float now = static_cast<float>(engine::Time::time);
    if (!(now > LastTime_Missile_Fire + Missile_Firing_Interval)) return;
    LastTime_Missile_Fire = now;
    ++Missile_Firing_Point_Index;
    ++shots_;
}

}  // namespace MetroSandbox
