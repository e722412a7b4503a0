#include "gameplay/vehicles/AirplaneController.h"

#include "engine/core/GameObject.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/AirplaneGunController.h"

namespace MetroSandbox {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void AirplaneController::GetOn() {
    if (isInUse) {
        if (HeroController* hero = HeroController::instance.get())
            hero->GetOutVehicle(playerGetOutPoint.get(), true);
        Leave();
        return;
    }
    if (isAD) {
        engine::Ref<AirplaneController> self(this);
        RequestRewardedVideo("Get_On_AirPlane", [self] {
            if (!self) return;
            self->isAD = false;
            SetShown(self->AdIcon, false);
            self->Board();
        });
        return;
    }
    Board();
}

void AirplaneController::Board() {
    HeroController* hero = HeroController::instance.get();
    if (hero) hero->GetOnVehicle(&transform(), false);
    if (hero) hero->currentAirplaneController = this;
    if (airplaneGunController && canFire) airplaneGunController->SetEnabled(true);
    if (gameObject().activeInHierarchy()) StartCoroutine(StartToUse(true));
}

void AirplaneController::Leave() {
    if (!isInUse) return;
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), false);
    if (airplaneGunController) airplaneGunController->SetEnabled(false);
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (hud) {
        hud->CurrentPlayer = hud->HeroControllerObj;
        ObjectiveManager* objectives = ObjectiveManager::instance.get();
        if (objectives && objectives->pathdraw && hud->CurrentPlayer)
            objectives->pathdraw->startPoint = &hud->CurrentPlayer->transform();
    }
    if (gameObject().activeInHierarchy()) StartCoroutine(StartToUse(false));
    if (hud) {
        SetShown(hud->Button_Hit, true);
        SetShown(hud->Button_Roar, true);
    }
}

engine::Routine AirplaneController::StartToUse(bool use) {
    if (use && canFire && !GameManager::UsesKeyboardMouse()) {
        if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
            SetShown(hud->Button_Hit, false);
            SetShown(hud->Button_Roar, false);
        }
    }
    co_await engine::WaitForSeconds(0.1f);
    isInUse = use;
}

}  // namespace MetroSandbox
