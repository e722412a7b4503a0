// HeroController: the player character and the hub of the gameplay scene. One class over several files,
// along its seams:
//
//   HeroController.cpp    this index; creation, start, switching on and off, the per-frame step (input,
//                         swimming sound, falls), walking speeds, health and cash
//   HeroInteraction.cpp   trigger contacts, the prompt, the interact dispatch by ItemType
//   HeroCombat.cpp        weapons (draw, holster, switch, pick up), bat swings, pistol shots, damage taken
//   HeroVehicles.cpp      GetOnVehicle / GetOutVehicle
//   HeroPersistence.cpp   collected keys and the saved location
//   HeroCharacters.cpp    character selection, growth, the per-character scale and camera
//
// HeroControllerParts.h holds the few helpers the files share.
#include "gameplay/player/HeroController.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Cursor.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/ThirdPersonController.h"

namespace MetroSandbox {

using engine::Vector3;

engine::Ref<HeroController> HeroController::instance;

// ---- lifecycle

void HeroController::Awake() {
    instance = this;
    TotalHealth = static_cast<float>(Health);
    InitPlayer();
    mouseAction = engine::InputAction("PlayerFire", engine::InputActionType::Button, "<Mouse>/leftButton");
    mouseAction.Enable();
    // Raised by the swing animations at the moment the bat connects.
    RegisterMessage("DamageByBaseBall", std::function<void()>([this] { DamageByBaseBall(); }));
}

void HeroController::InitPlayer() {
    animator = GetComponent<engine::Animator>();
    cold = GetComponent<engine::Collider>();
    Coin = PlayerSave::Load().GameCash;
}

void HeroController::Start() {
    SelectCharacter();
    if (PlayerSave save = LoadSave(); !save.FirstSession) {
        save.FirstSession = 1;
        save.Save();
    }
    LoadScaleAndCamera();
    RefreshProperties();
    characterController = GetComponent<engine::CharacterController>();
    if (auto* motor = GetComponent<ThirdPersonController>()) thirdPersonController = motor;
    SetWalkSpeeds(Speed, SprintSpeed);
    LoadGrabbedKey();
    GrabWeapon(WeaponType::BaseballBat);
}

void HeroController::OnDisable() {
    // Switching the object off (getting into a car or onto a bike) stops this component's routines: end what
    // they would have ended, so the player is not left swinging, stunned or growing for good.
    if (!gameObject().activeInHierarchy()) EndCutRoutines();
}

void HeroController::OnEnable() {
    if (isHitting && !cutSpeedRoutine_.running()) {
        isHitting = false;
        RestoreSpeeds();
    }
    if (gettingHit && !hitStunRoutine_.running()) {
        gettingHit = false;
        RestoreSpeeds();
    }
}

void HeroController::EndCutRoutines() {
    StopCoroutine(cutSpeedRoutine_);
    StopCoroutine(hitStunRoutine_);
    const bool frozen = isHitting || gettingHit;
    isHitting = false;
    gettingHit = false;
    // A growth cut short ends at its target, the size already saved.
    if (isScaling && bodyVisual) bodyVisual->transform().SetLocalScale(targetScale);
    isScaling = false;
    if (frozen) RestoreSpeeds();
}

void HeroController::Update() {
    if (Health <= 0 || gettingHit) return;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!InteractedItem && hud) hud->HideInteractionText(false);

    GameManager* manager = GameManager::Instance.get();
    if (manager && manager->controllerType == ControllerType::KeyboardMouse) {
        // While a HUD panel is up (pause, settings, inventory, game over) the keys and the mouse are the
        // panel's; the mouse button hits only while the pointer is captured for play (not over the map).
        const bool panelUp = hud && hud->panelUp();
        if (!panelUp && manager->interactAction.WasReleasedThisFrame()) CheckInteractionInputs();
        if (!panelUp) CheckWeaponSwitchInputs();
        if (mouseAction.IsPressed() && !panelUp &&
            engine::Cursor::lockState == engine::CursorLockMode::Locked)
            CheckWeaponHitInputs();
    }

    ThirdPersonController* motor = thirdPersonController.get();
    const bool swimming = motor && motor->isSwimming;
    if (audioSourceSwim) {
        if (swimming && !audioSourceSwim->isPlaying())
            audioSourceSwim->Play();
        else if (!swimming && audioSourceSwim->isPlaying())
            audioSourceSwim->Stop();
    }

    engine::CharacterController* capsule = characterController.get();
    if (!capsule || !capsule->enabled()) {
        // Riding or dead: no fall is measured while the capsule does not move the player.
        isFalling = false;
        previousVelocity = Vector3::zero();
        return;
    }
    if (swimming) {
        // Water ends a fall: leaving the water is no landing.
        isFalling = false;
    } else if (!capsule->isGrounded()) {
        isFalling = true;
    } else if (isFalling) {
        // The fall speed decides: a sprint off a ledge lands no harder than a walk off it.
        if (-previousVelocity.y > kDeadlyLandingSpeed) GetDamagePlayer(Health);
        isFalling = false;
    }
    previousVelocity = capsule->velocity();
}

// ---- damage, health, cash

void HeroController::SetWalkSpeeds(float walk, float sprint) {
    if (ThirdPersonController* motor = thirdPersonController.get()) {
        motor->MoveSpeed = walk;
        motor->SprintSpeed = sprint;
    }
}

void HeroController::RestoreSpeeds() {
    SetWalkSpeeds(Speed, SprintSpeed);
}

void HeroController::UpdateCoin(int amount) {
    // Saturating: cash never wraps around and never goes below 0 (a price above the balance empties it).
    const long long sum = static_cast<long long>(Coin) + amount;
    Coin = static_cast<int>(std::clamp<long long>(sum, 0, std::numeric_limits<int>::max()));
    PlayerSave save = LoadSave();
    save.GameCash = Coin;
    save.Save();
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Coin();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Text_Coin();
}

void HeroController::AddHealth(int adding) {
    Health = std::min(Health + adding, static_cast<int>(TotalHealth));
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Health_Bar();
}

void HeroController::Heal() {
    Health = static_cast<int>(TotalHealth);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Health_Bar();
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Healing();
}

void HeroController::RefreshProperties() {
    Health = 100;
    TotalHealth = 100.0f;
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->Update_Health_Bar();
}

}  // namespace MetroSandbox
