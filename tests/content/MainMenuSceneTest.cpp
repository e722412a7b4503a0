// The built main menu: it opens the SDK facade on its start, PLAY and the keyboard walk the panels, START
// loads the gameplay scene once however often it is pressed, and every screen of it is legible and on the
// screen from 640 x 360 to 2560 x 1440.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "content/MainMenuKitScene.h"
#include "content/MainMenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "frontend/FakeMenuSdk.h"
#include "frontend/MenuKeyboard.h"
#include "frontend/PanelManager.h"
#include "frontend/PlayerSave.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

struct Box {
    float x0, y0, x1, y1;
};

Box ScreenBox(const engine::RectTransform& rect) {
    const auto c = rect.GetWorldCorners();
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const auto& p : c) {
        b.x0 = std::min(b.x0, p.x);
        b.y0 = std::min(b.y0, p.y);
        b.x1 = std::max(b.x1, p.x);
        b.y1 = std::max(b.y1, p.y);
    }
    return b;
}

bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 - 0.5f && b.x0 < a.x1 - 0.5f && a.y0 < b.y1 - 0.5f && b.y0 < a.y1 - 0.5f;
}

class MainMenu : public ::testing::Test {
protected:
    MainMenu() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::DeleteAll();
        engine::Screen::Reset();
        engine::SceneManager::Register("MainMenu", 1,
                                       [](engine::Scene& s) { content::MainMenuScene::Build(s); });
        engine::SceneManager::Register("Playground", 3, [this](engine::Scene&) { ++gameplayLoads; });
        engine::SceneManager::LoadScene("MainMenu");
        world.Step(3);
    }
    ~MainMenu() override {
        engine::Screen::Reset();
        PlayerPrefs::DeleteAll();
    }
    GameObject* Find(const char* name) { return GameObject::Find(name); }
    void Click(const char* name) {
        GameObject* o = Find(name);
        ASSERT_NE(o, nullptr) << name;
        o->GetComponent<engine::Button>()->onClick.Invoke();
        world.Step();
    }
    void Tap(engine::KeyCode key) {
        keys.Tap(key);
        world.Step(2);
    }

    FakeMenuSdk sdk;
    TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    engine::ScriptedInputDevice keys;
    int gameplayLoads = 0;
};

TEST_F(MainMenu, OpensTheFacadeAndTheDailyRewardOnItsStart) {
    EXPECT_EQ(sdk.opened, 1);
    EXPECT_TRUE(Find("DailyRewardPanel") != nullptr);
    EXPECT_TRUE(Find("Panel_Home") != nullptr);
    EXPECT_EQ(Find("Panel_Characters"), nullptr) << "hidden until PLAY";
}

// From the home screen to the game with the keyboard alone: Enter on the focused PLAY, Escape back, and on.
TEST_F(MainMenu, TheKeyboardWalksThePanels) {
    Tap(engine::KeyCode::Escape);  // closes the calendar; the profile opens by itself the first time
    ASSERT_NE(Find("ProfilePanel"), nullptr);
    Tap(engine::KeyCode::Escape);
    ASSERT_EQ(Find("ProfilePanel"), nullptr);
    auto* keyboard = engine::FindObjectOfType<MenuKeyboard>();
    ASSERT_NE(keyboard, nullptr);
    ASSERT_NE(keyboard->focused(), nullptr);
    EXPECT_EQ(keyboard->focused()->gameObject().name, "Button_Play");
    Tap(engine::KeyCode::Return);
    world.StepSeconds(2.5);  // the loading bar between the panels
    ASSERT_NE(Find("Panel_Characters"), nullptr);
    Tap(engine::KeyCode::Escape);
    EXPECT_NE(Find("Panel_Home"), nullptr);
    EXPECT_EQ(Find("Panel_Characters"), nullptr);
    // Leaving each panel asked for its interstitial with that panel's placement.
    ASSERT_EQ(sdk.interstitials.size(), 2u);
    EXPECT_EQ(sdk.interstitials[0].placement, Placeholders::Menu);
    EXPECT_EQ(sdk.interstitials[0].subPlacement, "Home_Play");
    EXPECT_EQ(sdk.interstitials[1].placement, Placeholders::Selection);
    EXPECT_EQ(sdk.interstitials[1].subPlacement, "Character_Selected");
}

TEST_F(MainMenu, StartLoadsTheGameOnceHoweverOftenItIsPressed) {
    auto* panels = engine::FindObjectOfType<PanelManager>();
    ASSERT_NE(panels, nullptr);
    panels->LoadGameplay();
    panels->LoadGameplay();
    world.StepSeconds(2.0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Playground");
    EXPECT_EQ(gameplayLoads, 1);
}

// Every window and panel, shown in turn on screens from 640 x 360 to 2560 x 1440: its texts are at least 9
// pixels high and inside the screen, its widgets inside the screen and not on top of each other.
TEST_F(MainMenu, EveryScreenIsLegibleAndOnTheScreenFromSmallToLarge) {
    auto* keyboard = engine::FindObjectOfType<MenuKeyboard>();
    ASSERT_NE(keyboard, nullptr);
    std::vector<engine::Ref<GameObject>> roots;
    for (const auto& layer : keyboard->layers) roots.push_back(layer.root);
    auto* header = Find("Button_Profile");
    ASSERT_NE(header, nullptr);
    const struct { int w, h; } screens[] = {{640, 360}, {1280, 720}, {1920, 1080}, {2560, 1440}, {1024, 768}};
    std::size_t textsChecked = 0;
    for (const auto& screen : screens) {
        engine::Screen::SetResolution(screen.w, screen.h, false);
        for (const auto& rootRef : roots) {
            GameObject* root = rootRef.get();
            ASSERT_NE(root, nullptr);
            const bool was = root->activeSelf();
            // A window inside another one (the congratulations) is shown with its parent.
            std::vector<GameObject*> opened;
            for (engine::Transform* t = &root->transform(); t != nullptr; t = t->parent()) {
                if (!t->gameObject().activeSelf()) {
                    t->gameObject().SetActive(true);
                    opened.push_back(&t->gameObject());
                }
            }
            world.StepSeconds(0.6);  // laid out, and the curved list's intro over
            const std::string where =
                root->name + " at " + std::to_string(screen.w) + "x" + std::to_string(screen.h);
            for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
                auto* rect = text->rectTransform();
                const float local = rect->rect().height;
                const Box box = ScreenBox(*rect);
                const float pixels = static_cast<float>(text->fontSize) * (box.y1 - box.y0) / local;
                ++textsChecked;
                EXPECT_GE(pixels, 9.0f)
                    << where << ": " << text->gameObject().name << " \"" << text->text << "\"";
                if (text->text.empty()) continue;
                EXPECT_GE(box.x0, -1.0f) << where << ": " << text->gameObject().name;
                EXPECT_LE(box.x1, screen.w + 1.0f) << where << ": " << text->gameObject().name;
                EXPECT_GE(box.y0, -1.0f) << where << ": " << text->gameObject().name;
                EXPECT_LE(box.y1, screen.h + 1.0f) << where << ": " << text->gameObject().name;
            }
            std::vector<std::pair<std::string, Box>> widgets;
            for (engine::Selectable* widget : root->GetComponentsInChildren<engine::Selectable>()) {
                const Box box = ScreenBox(*widget->rectTransform());
                EXPECT_GE(box.x0, -1.0f) << where << ": " << widget->gameObject().name;
                EXPECT_LE(box.x1, screen.w + 1.0f) << where << ": " << widget->gameObject().name;
                EXPECT_GE(box.y0, -1.0f) << where << ": " << widget->gameObject().name;
                EXPECT_LE(box.y1, screen.h + 1.0f) << where << ": " << widget->gameObject().name;
                for (const auto& [other, otherBox] : widgets)
                    EXPECT_FALSE(Overlap(box, otherBox))
                        << where << ": " << widget->gameObject().name << " on " << other;
                widgets.emplace_back(widget->gameObject().name, box);
            }
            // The panels of the sequence lie below the header.
            if (root->name.rfind("Panel_", 0) == 0) {
                const Box top = ScreenBox(*header->GetComponent<engine::RectTransform>());
                for (const auto& [name, box] : widgets)
                    EXPECT_FALSE(Overlap(box, top)) << where << ": " << name << " under the header";
            }
            for (GameObject* o : opened) o->SetActive(false);
            root->SetActive(was);
        }
    }
    EXPECT_GT(textsChecked, 300u) << "every screen's texts were looked at";
}

// The kit's start menu as a scene, with the keyboard alone: NEW GAME, the count to 100, START.
TEST(MainMenuKit, NewGameCountsUpAndStartEntersTheGame) {
    PlayerPrefs::UseMemory();
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("GameCash", 900);
    TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    engine::ScriptedInputDevice keys;
    int entered = 0;
    engine::SceneManager::Register("MainMenuKit", 4,
                                   [](engine::Scene& s) { content::MainMenuKitScene::Build(s); });
    engine::SceneManager::Register("RuzoGameplay", 2, [&entered](engine::Scene&) { ++entered; });
    engine::SceneManager::LoadScene("MainMenuKit");
    world.Step(3);
    EXPECT_EQ(GameObject::Find("ButtonContinue"), nullptr) << "no saved location: no continue";
    keys.Tap(engine::KeyCode::Return);  // NEW GAME has the focus
    world.Step(3);
    EXPECT_FALSE(PlayerPrefs::HasKey("GameCash"));
    world.StepSeconds(3.0);
    ASSERT_NE(GameObject::Find("ButtonStart"), nullptr);
    EXPECT_EQ(entered, 0);
    keys.Tap(engine::KeyCode::Return);
    world.Step(4);
    EXPECT_EQ(entered, 1);
    PlayerPrefs::DeleteAll();
}

}  // namespace
}  // namespace ruzo::test
