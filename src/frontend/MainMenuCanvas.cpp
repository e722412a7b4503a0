/*
 * Runs the start menu and its way into gameplay. Either play button hides the main panel and
 * starts LoadRoutine, whose argument decides only whether stored progress is deleted first. The
 * routine requests the scene with activation held and keeps the operation in asyncLoad, which
 * Click_Start later releases. The loading_ flag is set by the first click and not cleared here, so
 * one menu instance starts a single load.
 */
#include "frontend/MainMenuCanvas.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frontend/PlayerSave.h"

namespace MetroSandbox {

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (engine::GameObject* o = object.get()) o->SetActive(on);
}
}  // namespace

std::vector<std::string> MainMenuCanvas::NewGameKeys() {
    std::vector<std::string> keys = {PlayerSave::kGameCash, PlayerSave::kLastLocation,
                                     PlayerSave::kKeys,     "MedkitAmount",
                                     "Objective",           "CarMission"};
    // Each weapon gives two keys: "Pistol1" also adds "Pistol1AmmoAmount".
    for (const char* weapon : PlayerSave::kWeaponKeys) {
        keys.emplace_back(weapon);
        keys.push_back(std::string(weapon) + "AmmoAmount");
    }
    return keys;
}

void MainMenuCanvas::Start() {
    engine::Time::timeScale = 1.0f;
    Show(ButtonContinue, engine::PlayerPrefs::HasKey(PlayerSave::kLastLocation));
}

void MainMenuCanvas::Click_PlayGame() {
    if (loading_) return;
    loading_ = true;
    Show(Panel_MainMenu, false);
    StartCoroutine(LoadRoutine(0));
}

void MainMenuCanvas::Click_Continue() {
    if (loading_) return;
    loading_ = true;
    Show(Panel_MainMenu, false);
    StartCoroutine(LoadRoutine(1));
}

engine::Routine MainMenuCanvas::LoadRoutine(int kind) {
    if (kind == 0) {
        for (const std::string& key : NewGameKeys()) engine::PlayerPrefs::DeleteKey(key);
        // Saved before the wait and the load, so quitting during the loading screen does not bring
        // the old progress back.
        engine::PlayerPrefs::Save();
    }
    Show(Panel_Loading, true);
    co_await engine::WaitForSeconds(1.0f);
    asyncLoad = engine::SceneManager::LoadSceneAsync(SceneName_GamePlay);
    // Without the hold the scene could switch as soon as it is loaded, before the start button
    // appears.
    if (asyncLoad) asyncLoad->allowSceneActivation = false;
    // The display is a fixed animation of 101 steps; it does not follow the load.
    for (int step = 0; step <= 100; ++step) {
        progress = static_cast<float>(step) / 100.0f;
        if (image_Progress) image_Progress->SetFillAmount(progress);
        // Step 37 gives 0.37 and "%37"; rounding absorbs a product that lands just below the whole
        // number.
        if (text_Progress)
            text_Progress->text = "%" + std::to_string(engine::Mathf::RoundToInt(progress * 100.0f));
        co_await engine::WaitForSeconds(0.01f);
    }
    progress = 1.01f;
    Show(ButtonStart, true);
    if (text_Progress) {
        // Hides the text's parent object, and the text with it.
        if (engine::Transform* parent = text_Progress->transform().parent())
            parent->gameObject().SetActive(false);
    }
}

void MainMenuCanvas::Click_Start() {
    if (asyncLoad) asyncLoad->allowSceneActivation = true;
}

void MainMenuCanvas::Click_Settings() {
    Show(Panel_Settings, true);
    Show(Panel_MainMenu, false);
}

void MainMenuCanvas::Click_Close_Settings() {
    Show(Panel_Settings, false);
    Show(Panel_MainMenu, true);
}

void MainMenuCanvas::Click_Exit() {
    engine::Application::Quit();
}

}  // namespace MetroSandbox
