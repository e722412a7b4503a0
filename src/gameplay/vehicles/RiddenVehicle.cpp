/*
 * Turns one interact call into boarding or leaving, depending on isInUse, and runs the delayed
 * routine through which StartToUse changes that flag.
 */
#include "gameplay/vehicles/RiddenVehicle.h"

#include "engine/core/GameObject.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/vehicles/RewardedBoarding.h"

namespace MetroSandbox {

void RiddenVehicle::GetOn() {
    if (isInUse) {
        LeaveFromGetOn();
        return;
    }
    BoardAfterRewardedVideo(*this, &RiddenVehicle::VideoFirst, subPlacement_, &RiddenVehicle::Board);
}

void RiddenVehicle::StartToUse(bool use) {
    // On an inactive object both isInUse and switchingTo_ keep their old values.
    if (!gameObject().activeInHierarchy()) return;
    // Set before the routine starts, so isLeaving() cannot pair the new routine with the old
    // direction.
    switchingTo_ = use;
    switching_ = StartCoroutine(StartToUseRoutine(use));
}

engine::Routine RiddenVehicle::StartToUseRoutine(bool use) {
    OnStartToUse(use);
    co_await engine::WaitForSeconds(0.1f);
    isInUse = use;
}

void RiddenVehicle::SetPhoneCombatButtons(bool shown) {
    if (GameManager::UsesKeyboardMouse()) return;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!hud) return;
    if (hud->Button_Hit) hud->Button_Hit->SetActive(shown);
    if (hud->Button_Roar) hud->Button_Roar->SetActive(shown);
}

}  // namespace MetroSandbox
