#include "gameplay/hud/GameCanvas_Controller.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/PlayerSave.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"
#include "sdk/core/Yieldra.h"

namespace MetroSandbox {

engine::Ref<GameCanvas_Controller> GameCanvas_Controller::instance;

namespace {

constexpr float kWarningSeconds = 1.5f;
// Analytics values of the level-failed progression event: status LevelFailed, type Classic, reason
// OutOfHealth.
constexpr int kLevelFailed = 1;
constexpr int kLevelTypeClassic = 0;
constexpr int kFailOutOfHealth = 4;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Mobile() {
    return !GameManager::UsesKeyboardMouse();
}

}  // namespace

void GameCanvas_Controller::Awake() {
    instance = this;
}

void GameCanvas_Controller::ShowInteractionText(const std::string& text) {
    if (Mobile()) {
        SetShown(Button_Interact, true);
        return;
    }
    if (InteractionText) {
        InteractionText->text = text;
        InteractionText->gameObject().SetActive(true);
    }
}

void GameCanvas_Controller::HideInteractionText(bool forRiding) {
    if (Mobile()) {
        if (!forRiding) SetShown(Button_Interact, false);
        return;
    }
    if (InteractionText) {
        InteractionText->text.clear();
        InteractionText->gameObject().SetActive(false);
    }
}

void GameCanvas_Controller::Update_Health_Bar() {
    HeroController* hero = HeroController::instance.get();
    if (!hero || !Image_Health) return;
    Image_Health->SetFillAmount(
        hero->TotalHealth > 0.0f ? static_cast<float>(hero->Health) / hero->TotalHealth : 0.0f);
}

void GameCanvas_Controller::Update_Text_Coin() {
    if (Text_Coin) Text_Coin->text = std::to_string(PlayerSave::Load().GameCash);
}

void GameCanvas_Controller::Show_Damage_Effect() {
    if (Image_Damage) Image_Damage->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) camera->fCamShakeImpulse = 0.25f;
    if (Image_Damage) Image_Damage->color = Damage_Effect_Color;
    if (gameObject().activeInHierarchy()) StartCoroutine(DamageFlashEnd());
}

engine::Routine GameCanvas_Controller::DamageFlashEnd() {
    co_await engine::WaitForSeconds(0.5f);
    if (Image_Damage) Image_Damage->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
}

void GameCanvas_Controller::Show_Button_Hit() {
    if (Mobile()) SetShown(Button_Hit, true);
}

void GameCanvas_Controller::Hide_Button_Hit() {
    SetShown(Button_Hit, false);
}

void GameCanvas_Controller::Show_GameOver() {
    if (gameObject().activeInHierarchy()) StartCoroutine(ShowGameOverPanel());
}

engine::Routine GameCanvas_Controller::ShowGameOverPanel() {
    gameOverStarted_ = true;
    co_await engine::WaitForSeconds(2.0f);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->FailedSFX, 1.0f);
    engine::Time::timeScale = 0.0f;
    ObjectiveManager* objectives = ObjectiveManager::instance.get();
    if (objectives) objectives->RemoveTarget();
    RequestInterstitial("Died");
    if (Yieldra* sdk = Yieldra::Instance()) {
        const int level = (objectives ? objectives->CurrentObjectiveIndex : 0) + 1;
        sdk->logLevelProgression(kLevelFailed, kLevelTypeClassic, level, kFailOutOfHealth);
    }
    SetShown(Panel_GameOver, true);
    if (!Mobile()) {
        engine::Cursor::lockState = engine::CursorLockMode::Confined;
        engine::Cursor::visible = true;
    }
}

engine::Routine GameCanvas_Controller::HidePanelLater(engine::Ref<engine::GameObject> panel, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    SetShown(panel, false);
}

void GameCanvas_Controller::Show_Warning(const std::string& text) {
    if (!Panel_Objective_Warning) return;
    Panel_Objective_Warning->SetActive(true);
    if (engine::Transform* first = Panel_Objective_Warning->transform().childCount() > 0
                                       ? Panel_Objective_Warning->transform().GetChild(0)
                                       : nullptr)
        if (auto* label = first->gameObject().GetComponent<engine::Text>()) label->text = text;
    StopCoroutine(warningHide_);
    if (gameObject().activeInHierarchy())
        warningHide_ = StartCoroutine(HidePanelLater(Panel_Objective_Warning, kWarningSeconds));
}

void GameCanvas_Controller::Show_Locked_Warning() {
    if (!Panel_Warning) return;
    Panel_Warning->SetActive(true);
    StopCoroutine(lockedHide_);
    if (gameObject().activeInHierarchy())
        lockedHide_ = StartCoroutine(HidePanelLater(Panel_Warning, kWarningSeconds));
}

void GameCanvas_Controller::Configure_For_Mobile() {
    SetShown(Joystick, true);
    SetShown(Touchpad, true);
    SetShown(Button_Jump, true);
}

void GameCanvas_Controller::Configure_For_PCConsole() {
    SetShown(Joystick, false);
    SetShown(Touchpad, false);
    SetShown(Button_Jump, false);
    SetShown(Button_Interact, false);
    SetShown(Button_Hit, false);
    SetShown(Button_Shield, false);
    SetShown(Button_Roar, false);  // a phone control like the others: the keyboard has no roar
}

void GameCanvas_Controller::Click_Interact_Button() {
    if (HeroController* hero = HeroController::instance.get()) hero->CheckInteractionInputs();
}

void GameCanvas_Controller::Click_Hit_Button() {
    if (HeroController* hero = HeroController::instance.get()) hero->CheckWeaponHitInputs();
}

void GameCanvas_Controller::Click_Button_WeaponInOut() {
    if (HeroController* hero = HeroController::instance.get()) hero->GetActionOnWeapon();
}

void GameCanvas_Controller::Click_Button_Jump() {
    HeroController* hero = HeroController::instance.get();
    if (hero && hero->thirdPersonController) hero->thirdPersonController->JumpNow();
}

void GameCanvas_Controller::Click_Roar_Button() {
    if (isRoaring) return;
    isRoaring = true;
    if (HeroController* hero = HeroController::instance.get())
        if (hero->animator) hero->animator->Play(roarAnimationName, 0, 0.0f);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->roarsfx, 0.5f);
    if (gameObject().activeInHierarchy())
        StartCoroutine(RoarEnd());
    else
        isRoaring = false;
}

engine::Routine GameCanvas_Controller::RoarEnd() {
    co_await engine::WaitForSeconds(2.5f);
    isRoaring = false;
}

void GameCanvas_Controller::Click_GetWeapon(int i) {
    if (HeroController* hero = HeroController::instance.get())
        hero->HoldTheWeapon(static_cast<WeaponType>(i));
}

}  // namespace MetroSandbox
