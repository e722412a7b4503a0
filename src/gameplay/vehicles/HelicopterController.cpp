#include "gameplay/vehicles/HelicopterController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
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
    StartToUse(true);
}

void HelicopterController::Leave() {
    if (!isInUse) return;
    SetShown(Particle, true);
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), false);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        SetShown(hud->HeliControls, false);
        if (!GameManager::UsesKeyboardMouse()) SetShown(hud->Button_Jump, true);  // a phone control
    }
    if (audioSource) {
        audioSource->SetPitch(0.0f);
        audioSource->Stop();
    }
    StartToUse(false);
    SetPhoneCombatButtons(true);
}

void HelicopterController::OnStartToUse(bool use) {
    if (!canFire) return;
    if (helicopterGunController) helicopterGunController->SetEnabled(use);
    SetPhoneCombatButtons(false);
}

}  // namespace MetroSandbox
