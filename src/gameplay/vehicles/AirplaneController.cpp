#include "gameplay/vehicles/AirplaneController.h"

#include "engine/core/GameObject.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/AirplaneGunController.h"

namespace MetroSandbox {

void AirplaneController::LeaveFromGetOn() {
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), true);
    Leave();
}

void AirplaneController::Board() {
    HeroController* hero = HeroController::instance.get();
    if (hero) hero->GetOnVehicle(&transform(), false);
    if (hero) hero->currentAirplaneController = this;
    if (airplaneGunController && canFire) airplaneGunController->SetEnabled(true);
    StartToUse(true);
}

void AirplaneController::Leave() {
    if (!isInUse) return;
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), false);
    if (airplaneGunController) airplaneGunController->SetEnabled(false);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        hud->CurrentPlayer = hud->HeroControllerObj;
        ObjectiveManager* objectives = ObjectiveManager::instance.get();
        if (objectives && objectives->pathdraw && hud->CurrentPlayer)
            objectives->pathdraw->startPoint = &hud->CurrentPlayer->transform();
    }
    StartToUse(false);
    SetPhoneCombatButtons(true);
}

void AirplaneController::OnStartToUse(bool use) {
    if (use && canFire) SetPhoneCombatButtons(false);
}

}  // namespace MetroSandbox
