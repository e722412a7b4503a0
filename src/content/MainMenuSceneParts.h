#pragma once
// What the parts of the main-menu builder share while the scene is built (MainMenuScene*.cpp only).

#include <memory>
#include <vector>

#include "content/MainMenuScene.h"
#include "engine/audio/AudioClipLibrary.h"
#include "frontend/MenuContent.h"
#include "frontend/ShowcaseRoster.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

class MainMenuManager;
class MenuKeyboard;
class PanelManager;

namespace content {

struct MainMenuScene::Parts {
    // The height of the top band left to the SDK's banner, of the header below it, and where the panels of
    // the sequence begin (canvas units from the top).
    static constexpr float kBannerBand = 124.0f;
    static constexpr float kHeaderHeight = 52.0f;
    static constexpr float kPanelTop = kBannerBand + kHeaderHeight + 20.0f;

    engine::Scene& scene;
    MenuContent content;
    ShowcaseRoster roster;
    engine::AudioClipLibrary sounds;

    engine::GameObject* canvas = nullptr;
    MainMenuManager* menu = nullptr;
    PanelManager* panels = nullptr;
    MenuKeyboard* keyboard = nullptr;

    // The panels of the sequence, in order, and the windows above them.
    engine::GameObject* home = nullptr;
    engine::GameObject* characters = nullptr;
    engine::GameObject* offers = nullptr;
    engine::GameObject* start = nullptr;
    engine::GameObject* showcase = nullptr;
    engine::GameObject* profile = nullptr;
    engine::GameObject* settings = nullptr;
    engine::GameObject* dailyReward = nullptr;
    engine::GameObject* congratulations = nullptr;
    engine::GameObject* notEnoughCash = nullptr;
    engine::GameObject* unlocked = nullptr;
    engine::GameObject* loading = nullptr;
    // The first widget the keyboard focuses on each of them.
    engine::GameObject* homeFirst = nullptr;
    engine::GameObject* charactersFirst = nullptr;
    engine::GameObject* startFirst = nullptr;
    engine::GameObject* profileFirst = nullptr;
    engine::GameObject* settingsFirst = nullptr;

    explicit Parts(engine::Scene& s) : scene(s) {}
};

}  // namespace content
