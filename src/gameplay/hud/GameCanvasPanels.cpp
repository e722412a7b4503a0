// GameCanvas_Controller: the keyboard shortcuts, the pause and settings panels, the inventory, the scene
// changes and the game over.

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Slider.h"
#include "frontend/MusicManager.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/InventoryManager.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/GameManager.h"
#include "sdk/analytics/AnalyticsEnums.h"
#include "sdk/core/Yieldra.h"

namespace MetroSandbox {

namespace {

constexpr const char* kMenuScene = "MainMenu";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void RemoveObjectiveTarget() {
    if (ObjectiveManager* objectives = ObjectiveManager::instance.get()) objectives->RemoveTarget();
}

bool MapShown() {
    MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    return map && map->Panel_Map && map->Panel_Map->activeSelf();
}

}  // namespace

// Every frame under keyboard and mouse. Escape closes what is open, innermost first (the inventory, the
// settings back to the pause), else continues or pauses; the inventory key toggles the inventory while no
// pause and no world map is up.
void GameCanvas_Controller::HandleKeyboardShortcuts() {
    GameManager* manager = GameManager::Instance.get();
    if (!manager) return;
    if (manager->escapeAction.WasPressedThisFrame()) {
        if (inventoryShown())
            Click_CloseInventory();
        else if (settingsShown())
            Click_Close_Settings();
        else if (isPaused)
            Click_Continue();
        else
            Click_Pause();
    } else if (!isPaused && !MapShown() && manager->inventoryAction.WasPressedThisFrame()) {
        if (!inventoryShown())
            Show_Inventory();
        else
            Click_CloseInventory();
    }
    FlyWithKeys();
    // The keyboard's ways to what the phone taps: Enter closes the tutorial hint, R roars (a dinosaur on
    // foot).
    if (FightTutorial && FightTutorial->activeSelf() && engine::Input::GetKeyDown(engine::KeyCode::Return))
        TutorialEnd();
    const bool onFoot = HeroControllerObj && HeroControllerObj->activeInHierarchy();
    if (onFoot && !panelUp() && !MapShown() && engine::Input::GetKeyDown(engine::KeyCode::R) &&
        SelectedCharacterRoars())
        Click_Roar_Button();
}

void GameCanvas_Controller::Click_ButtonPause() {
    if (isPaused)
        Click_Continue();
    else
        Click_Pause();
}

void GameCanvas_Controller::Click_Pause() {
    if (gameOverShown()) return;
    ButtonClick();
    RemoveObjectiveTarget();
    RequestInterstitial("Game_Pause");
    FreeCursor();
    engine::Time::timeScale = 0.0f;
    isPaused = true;
    SetShown(Panel_Pause, true);
}

void GameCanvas_Controller::Click_Continue() {
    ButtonClick();
    LockCursorForPlay();
    engine::Time::timeScale = 1.0f;
    isPaused = false;
    // The objective pointer comes back with the objectives' own target (it has no component of its own yet).
    SetShown(Panel_Settings, false);
    SetShown(Panel_Pause, false);
}

void GameCanvas_Controller::Click_Settings() {
    SetShown(Panel_Pause, false);
    SetShown(Panel_Settings, true);
}

void GameCanvas_Controller::Click_Close_Settings() {
    RemoveObjectiveTarget();
    SetShown(Panel_Settings, false);
    SetShown(Panel_Pause, true);
}

// Opening is refused once the game over has begun: the inventory's close would give time back behind the
// game-over panel.
void GameCanvas_Controller::Show_Inventory() {
    if (gameOverStarted_) return;
    ButtonClick();
    RemoveObjectiveTarget();
    FreeCursor();
    engine::Time::timeScale = 0.0f;
    SetShown(Panel_Inventory, true);
    if (InventoryManager* inventory = InventoryManager::Instance.get()) inventory->RefreshTheItems();
}

void GameCanvas_Controller::Click_CloseInventory() {
    SetShown(Panel_Inventory, false);
    if (gameOverShown()) return;  // time and the pointer belong to the game-over panel
    LockCursorForPlay();
    engine::Time::timeScale = 1.0f;
}

void GameCanvas_Controller::SetMusicVolumePause() {
    MusicManager* player = MusicManager::Instance.get();
    if (!player || !MusicSlider) return;
    if (player->musicSource) player->musicSource->SetVolume(MusicSlider->value());
    engine::PlayerPrefs::SetFloat("MusicVolume", MusicSlider->value());
}

void GameCanvas_Controller::SetSoundVolumePause() {
    MusicManager* player = MusicManager::Instance.get();
    if (!player || !SoundSlider) return;
    if (player->sfxSource) player->sfxSource->SetVolume(SoundSlider->value());
    engine::PlayerPrefs::SetFloat("SFXVolume", SoundSlider->value());
}

void GameCanvas_Controller::Click_Restart() {
    engine::Time::timeScale = 1.0f;
    ButtonClick();
    const engine::Scene& active = engine::SceneManager::GetActiveScene();
    if (active.buildIndex >= 0) {
        engine::SceneManager::LoadScene(active.buildIndex);
    } else if (engine::SceneManager::IsRegistered(active.name)) {
        engine::SceneManager::LoadScene(active.name);
    } else {
        engine::Debug::LogWarning("GameCanvas_Controller: the scene \"" + active.name +
                                  "\" is not registered; nothing to restart");
    }
}

// Time stays as it is (0 after the pause or the game over) until the menu starts and sets it.
void GameCanvas_Controller::Click_BacktoMenu() {
    ButtonClick();
    if (!engine::SceneManager::IsRegistered(kMenuScene)) {
        engine::Debug::LogWarning("GameCanvas_Controller: no scene \"MainMenu\" to go back to");
        return;
    }
    engine::SceneManager::LoadScene(kMenuScene);
}

void GameCanvas_Controller::Show_GameOver() {
    if (gameObject().activeInHierarchy()) StartCoroutine(ShowGameOverPanel());
}

engine::Routine GameCanvas_Controller::ShowGameOverPanel() {
    if (gameOverStarted_) co_return;  // once per scene, whoever starts it
    gameOverStarted_ = true;
    co_await engine::WaitForSeconds(kGameOverDelay);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->FailedSFX, 1.0f);
    engine::Time::timeScale = 0.0f;
    RemoveObjectiveTarget();
    RequestInterstitial("Died");
    if (Yieldra* sdk = Yieldra::Instance()) {
        const ObjectiveManager* objectives = ObjectiveManager::instance.get();
        const int level = (objectives ? objectives->CurrentObjectiveIndex : 0) + 1;
        sdk->logLevelProgression(static_cast<int>(LevelStatus::LevelFailed),
                                 static_cast<int>(LevelType::Classic), level,
                                 static_cast<int>(LevelFailReason::OutOfHealth));
    }
    SetShown(Panel_GameOver, true);
    if (!GameManager::UsesKeyboardMouse()) co_return;
    FreeCursor();
}

}  // namespace MetroSandbox
