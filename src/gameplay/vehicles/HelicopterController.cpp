#include "gameplay/vehicles/HelicopterController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/HelicopterGunController.h"

namespace MetroSandbox {

engine::Ref<HelicopterController> HelicopterController::Instance;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void HelicopterController::Awake() {
    Instance = this;
}

void HelicopterController::GetOn() {
    if (isInUse) {
        Leave();
        return;
    }
    if (isAD) {
        engine::Ref<HelicopterController> self(this);
        RequestRewardedVideo("Get_On_Helicopter", [self] {
            if (!self) return;
            self->isAD = false;
            SetShown(self->AdIcon, false);
            self->Board();
        });
        return;
    }
    Board();
}

void HelicopterController::Board() {
    SetShown(Particle, false);
    HeroController* hero = HeroController::instance.get();
    if (hero) hero->GetOnVehicle(&transform(), false);
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) camera->viewTarget = &transform();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        SetShown(hud->HeliControls, true);
        SetShown(hud->Button_Jump, false);
    }
    if (audioSource) audioSource->Play();
    if (hero) hero->currentHelicopterController = this;
    if (gameObject().activeInHierarchy()) StartCoroutine(StartToUse(true));
}

void HelicopterController::Leave() {
    if (!isInUse) return;
    SetShown(Particle, true);
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), false);
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (hud) {
        SetShown(hud->HeliControls, false);
        SetShown(hud->Button_Jump, true);
    }
    if (audioSource) {
        audioSource->SetPitch(0.0f);
        audioSource->Stop();
    }
    if (gameObject().activeInHierarchy()) StartCoroutine(StartToUse(false));
    if (hud) {
        SetShown(hud->Button_Hit, true);
        SetShown(hud->Button_Roar, true);
    }
}

engine::Routine HelicopterController::StartToUse(bool use) {
    if (canFire) {
        if (helicopterGunController) helicopterGunController->SetEnabled(use);
        GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
        if (hud && !GameManager::UsesKeyboardMouse()) {
            SetShown(hud->Button_Hit, false);
            SetShown(hud->Button_Roar, false);
        }
    }
    co_await engine::WaitForSeconds(0.1f);
    isInUse = use;
}

}  // namespace MetroSandbox
