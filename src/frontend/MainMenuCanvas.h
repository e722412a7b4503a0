#pragma once
// MainMenuCanvas: the gameplay kit's simple start menu: a new-game and a continue button (continue only
// when a saved location exists), a settings panel, an exit button, and a loading panel whose progress
// display runs a fixed one-second animation ("%0" to "%100" in 101 steps) while `SceneName_GamePlay` loads
// in the background with activation held; once it is full the start button appears and activates the
// scene.
//
// A new game first deletes the stored progress of a playthrough, the keys the game writes for it: cash
// ("GameCash"), the weapons owned ("BaseballBat", "Pistol1".."Pistol6") and their spare ammunition
// ("<weapon>AmmoAmount"), the saved location ("LastLocation"), the keys collected ("Keys"), the medkits
// ("MedkitAmount") and the objective progress ("Objective", "CarMission"); unlocked characters, the
// profile, the settings and the daily calendar stay. Continue keeps everything. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncOperation;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace MetroSandbox {

class MainMenuCanvas : public engine::Component {
public:
    std::string SceneName_GamePlay;
    engine::Ref<engine::GameObject> Panel_MainMenu;
    engine::Ref<engine::GameObject> Panel_Settings;
    engine::Ref<engine::GameObject> Panel_Loading;
    engine::Ref<engine::Image> image_Progress;
    engine::Ref<engine::Text> text_Progress;
    engine::Ref<engine::GameObject> ButtonStart;
    engine::Ref<engine::GameObject> ButtonContinue;
    float progress = 0.0f;
    std::shared_ptr<engine::AsyncOperation> asyncLoad;

    void Start() override;

    void Click_PlayGame();
    void Click_Continue();
    void Click_Start();
    void Click_Settings();
    void Click_Close_Settings();
    void Click_Exit();

    // The keys a new game deletes.
    static std::vector<std::string> NewGameKeys();

private:
    engine::Routine LoadRoutine(int kind);
    bool loading_ = false;
};

}  // namespace MetroSandbox
