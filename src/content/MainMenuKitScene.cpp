/*
 * Assembles a small start menu in code: a camera with a plain background, and one canvas that
 * holds a main panel, a settings window and a loading panel. The widgets are made first and handed
 * to MainMenuCanvas through its fields; presses travel back to it through callbacks that check it
 * still exists. The volume sliders bypass it: they start from the stored preferences and talk to
 * the music player directly. The keyboard layers come last, because they need the finished panels
 * and the control each one focuses first.
 */
#include "content/MainMenuKitScene.h"

#include "content/MainMenuWidgets.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/MainMenuCanvas.h"
#include "frontend/MenuCanvasFit.h"
#include "frontend/MenuKeyboard.h"
#include "frontend/MusicManager.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using W = MainMenuWidgets;

void MainMenuKitScene::Build(engine::Scene& scene) {
    // Held by name until Build returns, so everything below is created inside this one scope; an
    // unnamed temporary would end on this very line.
    engine::Engine::ConstructionScope batch;
    MusicManager::Create(scene);
    GameObject* camera = scene.CreateGameObject("Main Camera");
    camera->tag = "MainCamera";
    auto* view = camera->AddComponent<engine::Camera>();
    view->clearFlags = engine::CameraClearFlags::SolidColor;
    view->backgroundColor = Color(0.07f, 0.09f, 0.13f, 1.0f);

    GameObject* root = scene.CreateGameObject("KitMenuCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1024.0f, 576.0f};
    root->AddComponent<MenuCanvasFit>();
    root->AddComponent<engine::EventSystem>();
    auto* menu = root->AddComponent<MetroSandbox::MainMenuCanvas>();
    menu->SceneName_GamePlay = "RuzoGameplay";
    engine::Ref<MetroSandbox::MainMenuCanvas> ref(menu);
    // Turns a member function of the menu into a button callback. The closure carries a Ref
    // instead of the raw pointer, so a press that arrives after the menu is gone does nothing.
    auto call = [ref](void (MetroSandbox::MainMenuCanvas::*f)()) {
        return [ref, f] {
            if (MetroSandbox::MainMenuCanvas* m = ref.get()) (m->*f)();
        };
    };
    const Vector2 centre(0.5f, 0.5f);

    GameObject* main = W::Stretch(scene, *root, "Panel_MainMenu");
    W::Caption(scene, *main, "Kit_Title", {0.5f, 1.0f}, {0.0f, -60.0f}, {700.0f, 80.0f}, "RUZO", 64,
               TextAnchor::MiddleCenter, W::kGold);
    // The four buttons step down by 76 units (70, -6, -82, -158); at 64 high that leaves gaps of
    // 12. A new button has to keep the step, or the ones below it must move.
    engine::Button* start =
        W::MakeButton(scene, *main, "ButtonNewGame", centre, {0.0f, 70.0f}, {320.0f, 64.0f}, "NEW GAME",
                      W::kPlay, 30, call(&MetroSandbox::MainMenuCanvas::Click_PlayGame));
    engine::Button* resume =
        W::MakeButton(scene, *main, "ButtonContinue", centre, {0.0f, -6.0f}, {320.0f, 64.0f}, "CONTINUE",
                      W::kGood, 30, call(&MetroSandbox::MainMenuCanvas::Click_Continue));
    W::MakeButton(scene, *main, "ButtonSettings", centre, {0.0f, -82.0f}, {320.0f, 64.0f}, "SETTINGS",
                  W::kPlain, 28, call(&MetroSandbox::MainMenuCanvas::Click_Settings));
    W::MakeButton(scene, *main, "ButtonExit", centre, {0.0f, -158.0f}, {320.0f, 64.0f}, "EXIT", W::kPlain, 28,
                  call(&MetroSandbox::MainMenuCanvas::Click_Exit));
    menu->Panel_MainMenu = main;
    menu->ButtonContinue = &resume->gameObject();

    GameObject* box = nullptr;
    // The returned object is the whole window, used below as the panel and as the keyboard layer's
    // root; box is filled in by the call and becomes the parent of the sliders and of BACK.
    GameObject* settings =
        W::Window(scene, *root, "Panel_Settings", {0.0f, 0.0f}, {560.0f, 300.0f}, &box, "SETTINGS");
    const char* keys[] = {"MusicVolume", "SFXVolume"};
    const char* labels[] = {"MUSIC", "SOUND"};
    engine::Slider* firstSlider = nullptr;
    // Both arrays are read with the same r, and row 0 must stay the music row because the listener
    // decides by r == 0. The captions land at y = -90 and -154, each slider 6 units lower.
    for (int r = 0; r < 2; ++r) {
        const float y = -90.0f - 64.0f * static_cast<float>(r);
        W::Caption(scene, *box, std::string(labels[r]) + "_Label", {0.0f, 1.0f}, {40.0f, y}, {140.0f, 40.0f},
                   labels[r], 22, TextAnchor::MiddleLeft);
        engine::Slider* slider = W::MakeSlider(scene, *box, std::string(labels[r]) + "_Slider", {0.0f, 1.0f},
                                               {180.0f, y - 6.0f}, {330.0f, 28.0f}, W::kGood);
        // Showing the stored value must not count as a change by the player, hence the silent
        // setter. A volume that was never stored starts at 1.0.
        slider->SetValueWithoutNotify(engine::PlayerPrefs::GetFloat(keys[r], 1.0f));
        const bool music = r == 0;
        // The row is captured as a bool by value, since r is gone when the slider moves. The
        // player is looked up on each change, so a missing one is simply skipped.
        slider->onValueChanged.AddListener([music](float v) {
            if (MusicManager* player = MusicManager::Instance.get()) {
                if (music)
                    player->SetMusicVolume(v);
                else
                    player->SetSFXVolume(v);
            }
        });
        if (r == 0) firstSlider = slider;
    }
    W::MakeButton(scene, *box, "ButtonCloseSettings", {0.5f, 0.0f}, {0.0f, 24.0f}, {200.0f, 54.0f}, "BACK",
                  W::kGood, 24, call(&MetroSandbox::MainMenuCanvas::Click_Close_Settings));
    menu->Panel_Settings = settings;

    GameObject* loading = W::Stretch(scene, *root, "Panel_Loading", 0.0f, false);
    // Opaque (alpha 1), so the panels built before it do not show through while loading.
    W::Fill(*loading, Color(0.06f, 0.08f, 0.12f, 1.0f));
    W::Caption(scene, *loading, "Loading_Title", centre, {0.0f, 90.0f}, {600.0f, 70.0f}, "RUZO", 56,
               TextAnchor::MiddleCenter, W::kGold);
    menu->image_Progress =
        W::MakeBar(scene, *loading, "ProgressBar", centre, {0.0f, 10.0f}, {620.0f, 26.0f}, W::kPlay);
    GameObject* progress =
        W::Rect(scene, *loading, "ProgressDisplay", centre, {0.0f, -40.0f}, {300.0f, 40.0f});
    menu->text_Progress = W::Caption(scene, *progress, "text_Progress", centre, {0.0f, 0.0f}, {300.0f, 40.0f},
                                     "%0", 26, TextAnchor::MiddleCenter, W::kDimText);
    engine::Button* enter =
        W::MakeButton(scene, *loading, "ButtonStart", centre, {0.0f, -60.0f}, {300.0f, 64.0f}, "START",
                      W::kPlay, 30, call(&MetroSandbox::MainMenuCanvas::Click_Start));
    // START lies 20 units from the percentage text and overlaps it, so it begins switched off and
    // is handed to the menu as an object to switch on.
    enter->gameObject().SetActive(false);
    menu->ButtonStart = &enter->gameObject();
    menu->Panel_Loading = loading;

    auto* keyboard = root->AddComponent<MenuKeyboard>();
    MenuKeyboard::Layer mainLayer;
    mainLayer.root = main;
    mainLayer.first = start;
    keyboard->layers.push_back(mainLayer);
    MenuKeyboard::Layer settingsLayer;
    settingsLayer.root = settings;
    settingsLayer.first = firstSlider;
    // Escape takes the same path as the BACK button. The main and loading layers set no onEscape,
    // so neither has an action for that key.
    settingsLayer.onEscape = call(&MetroSandbox::MainMenuCanvas::Click_Close_Settings);
    keyboard->layers.push_back(settingsLayer);
    MenuKeyboard::Layer loadingLayer;
    loadingLayer.root = loading;
    loadingLayer.first = enter;
    keyboard->layers.push_back(loadingLayer);
    keyboard->focusFrame = W::FocusFrame(scene, *root);
}

}  // namespace content
