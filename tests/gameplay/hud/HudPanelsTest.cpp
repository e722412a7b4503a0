// The HUD's screens as a player reaches them, with the keys under keyboard and mouse and with taps under the
// mobile scheme: after each step the time scale, which panel is up, the pause flag and the pointer. And the
// game over: once per scene whoever starts it, with no inventory (and no time) behind its panel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/HudBuilder.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::KeyCode;
using MetroSandbox::ControllerType;

MetroSandbox::PlayerRigOptions Scheme(ControllerType type) {
    MetroSandbox::PlayerRigOptions options;
    options.controllerType = type;
    return options;
}

// A player's input on the HUD: a key, or a click (the mouse, or a finger under the mobile scheme) on the
// shown UI object of that name.
struct Input {
    KeyCode key = KeyCode::None;
    const char* click = nullptr;
};
Input Key(KeyCode key) {
    return {key, nullptr};
}
Input Click(const char* name) {
    return {KeyCode::None, name};
}

struct Transition {
    const char* what;
    Input input;
    float timeScale;
    const char* panel;  // "" for none
    bool paused;
};

class HudScreens : public HudTest {
protected:
    explicit HudScreens(ControllerType type) : HudTest(Scheme(type)), mobile(type == ControllerType::Mobile) {
        engine::Screen::Reset();
        engine::SceneManager::Register("MainMenu", 1,
                                       [](engine::Scene& scene) { scene.CreateGameObject("Menu"); });
    }
    ~HudScreens() override { engine::Screen::Reset(); }

    MetroSandbox::GameCanvas_Controller& hud() { return *rig.hud; }

    void Do(const Input& input) {
        if (input.key != KeyCode::None) {
            gw.device.Tap(input.key);
        } else {
            GameObject* target = GameObject::Find(input.click);
            ASSERT_NE(target, nullptr) << input.click << " is not shown";
            const auto corners = target->GetComponent<engine::RectTransform>()->GetWorldCorners();
            const engine::Vector2 centre((corners[0].x + corners[2].x) * 0.5f,
                                         (corners[0].y + corners[2].y) * 0.5f);
            if (mobile) {
                gw.device.BeginTouch(2, centre);
                gw.device.EndTouch(2, 1);
            } else {
                gw.device.Click(engine::MouseButton::Left, centre);
            }
        }
        gw.world.Step(4);
    }

    // The one panel that stops play and is up, or "" for none.
    std::string PanelUp() {
        std::vector<std::string> up;
        for (const auto* panel :
             {&hud().Panel_Pause, &hud().Panel_Settings, &hud().Panel_Inventory, &hud().Panel_GameOver})
            if (*panel && (*panel)->activeSelf()) up.push_back((*panel)->name);
        if (up.size() > 1) return "several";
        return up.empty() ? "" : up.front();
    }

    void CheckTransitions(const std::vector<Transition>& table) {
        for (const Transition& step : table) {
            SCOPED_TRACE(step.what);
            Do(step.input);
            EXPECT_FLOAT_EQ(engine::Time::timeScale, step.timeScale);
            EXPECT_EQ(PanelUp(), step.panel);
            EXPECT_EQ(hud().isPaused, step.paused);
            // Keyboard and mouse: the pointer is captured in play and free on a panel; the phone's stays
            // free.
            const bool free = mobile || std::string(step.panel) != "";
            EXPECT_EQ(engine::Cursor::lockState,
                      free ? engine::CursorLockMode::Confined : engine::CursorLockMode::Locked);
            EXPECT_EQ(engine::Cursor::visible, free);
        }
    }

    const bool mobile;
    engine::UISystem ui;
};

class DesktopScreens : public HudScreens {
protected:
    DesktopScreens() : HudScreens(ControllerType::KeyboardMouse) {}
};

TEST_F(DesktopScreens, KeysAndClicksOpenAndCloseEveryPanel) {
    CheckTransitions({
        {"Escape pauses", Key(KeyCode::Escape), 0.0f, "Panel_Pause", true},
        {"SETTINGS", Click("Button_Settings"), 0.0f, "Panel_Settings", true},
        {"Escape goes back to the pause", Key(KeyCode::Escape), 0.0f, "Panel_Pause", true},
        {"SETTINGS again", Click("Button_Settings"), 0.0f, "Panel_Settings", true},
        {"BACK", Click("Button_Back"), 0.0f, "Panel_Pause", true},
        {"RESUME", Click("Button_Resume"), 1.0f, "", false},
        {"I opens the inventory", Key(KeyCode::I), 0.0f, "Panel_Inventory", false},
        {"Escape closes it and does not pause", Key(KeyCode::Escape), 1.0f, "", false},
        {"I again", Key(KeyCode::I), 0.0f, "Panel_Inventory", false},
        {"I closes it", Key(KeyCode::I), 1.0f, "", false},
        {"I again", Key(KeyCode::I), 0.0f, "Panel_Inventory", false},
        {"CLOSE", Click("Button_Close"), 1.0f, "", false},
        {"Escape pauses", Key(KeyCode::Escape), 0.0f, "Panel_Pause", true},
        {"I does nothing while paused", Key(KeyCode::I), 0.0f, "Panel_Pause", true},
        {"Escape resumes", Key(KeyCode::Escape), 1.0f, "", false},
    });
    Do(Key(KeyCode::Escape));
    Do(Click("Button_MainMenu"));
    gw.world.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "MainMenu");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f) << "the menu sets the time scale when it starts";
}

TEST_F(DesktopScreens, TheMapKeyTogglesTheMapAndTheInventoryKeyWaitsForIt) {
    MetroSandbox::MapAndRadarManager& map = *rig.map;
    Do(Key(KeyCode::M));
    ASSERT_TRUE(map.mapShown());
    EXPECT_TRUE(map.TopDownCameraForMap->activeSelf());
    EXPECT_EQ(engine::Cursor::lockState, engine::CursorLockMode::Confined);
    EXPECT_FLOAT_EQ(hud().playLayer->alpha, 0.0f) << "the map is seen whole";
    Do(Key(KeyCode::I));
    EXPECT_EQ(PanelUp(), "") << "no inventory over the map";
    Do(Key(KeyCode::M));
    EXPECT_FALSE(map.mapShown());
    EXPECT_FALSE(map.TopDownCameraForMap->activeSelf());
    EXPECT_EQ(engine::Cursor::lockState, engine::CursorLockMode::Locked);
    EXPECT_FLOAT_EQ(hud().playLayer->alpha, 1.0f);
    Do(Key(KeyCode::Escape));
    Do(Key(KeyCode::M));
    EXPECT_FALSE(map.mapShown()) << "no map over the pause panel";
}

class PhoneScreens : public HudScreens {
protected:
    PhoneScreens() : HudScreens(ControllerType::Mobile) {}
};

TEST_F(PhoneScreens, TheOnScreenButtonsOpenAndCloseEveryPanel) {
    CheckTransitions({
        {"II pauses", Click("Button_Pause"), 0.0f, "Panel_Pause", true},
        {"SETTINGS", Click("Button_Settings"), 0.0f, "Panel_Settings", true},
        {"BACK", Click("Button_Back"), 0.0f, "Panel_Pause", true},
        {"RESUME", Click("Button_Resume"), 1.0f, "", false},
        {"II pauses", Click("Button_Pause"), 0.0f, "Panel_Pause", true},
        {"II on the panel's backdrop does nothing", Click("Button_Pause"), 0.0f, "Panel_Pause", true},
        {"RESUME", Click("Button_Resume"), 1.0f, "", false},
        {"BAG opens the inventory", Click("Button_Inventory"), 0.0f, "Panel_Inventory", false},
        {"CLOSE", Click("Button_Close"), 1.0f, "", false},
        {"II pauses", Click("Button_Pause"), 0.0f, "Panel_Pause", true},
    });
    Do(Click("Button_Restart"));
    gw.world.Step(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f) << "restart gives time back";
}

// The game over, under either scheme.
class GameOver : public HudScreens {
protected:
    GameOver() : HudScreens(ControllerType::KeyboardMouse) {}
    std::size_t Requests(const std::string& subPlacement) {
        return gw.world.log().Count("interstitial \"" + subPlacement + "\"");
    }
    std::size_t FailedSounds() {
        std::size_t n = 0;
        for (const std::string& clip : rig.audio->recentlyPlayed()) n += clip == "FailedSFX";
        return n;
    }
};

TEST_F(GameOver, StartsOnceWhateverStartsItAndHowOften) {
    rig.hero->GetDamagePlayer(1000);  // the player's death
    hud().Show_GameOver();            // a fall-out trigger entered by the player...
    hud().Show_GameOver();            // ... and by the helicopter the player was in
    gw.world.StepSeconds(1.0);
    rig.hero->GetDamagePlayer(1000);  // another blow to the dead player
    hud().Show_GameOver();
    EXPECT_EQ(PanelUp(), "") << "the panel waits 2 s of game time";
    gw.world.StepSeconds(1.2);
    EXPECT_EQ(PanelUp(), "Panel_GameOver");
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    gw.world.StepSeconds(3.0);
    EXPECT_EQ(Requests("Died"), 1u) << "one interstitial for one game over";
    EXPECT_EQ(FailedSounds(), 1u);
    EXPECT_EQ(engine::Cursor::lockState, engine::CursorLockMode::Confined);
}

TEST_F(GameOver, KeepsTimeStoppedAndRefusesTheInventoryAndThePause) {
    Do(Key(KeyCode::I));
    Do(Key(KeyCode::I));
    rig.hero->GetDamagePlayer(1000);
    Do(Key(KeyCode::I));
    EXPECT_EQ(PanelUp(), "") << "no inventory once the game over has begun";
    gw.world.StepSeconds(2.2);
    ASSERT_EQ(PanelUp(), "Panel_GameOver");
    for (KeyCode key : {KeyCode::I, KeyCode::Escape, KeyCode::I}) {
        Do(Key(key));
        EXPECT_EQ(PanelUp(), "Panel_GameOver") << engine::KeyCodeName(key);
        EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f) << engine::KeyCodeName(key);
    }
    hud().Show_Inventory();  // the phone's BAG, or the inventory's own slot use
    hud().Click_CloseInventory();
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f) << "time must not resume behind the game-over panel";
    EXPECT_FALSE(hud().isPaused);
    Do(Click("Button_Restart"));
    gw.world.Step(2);
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

// The stored portrait index is checked against the HUD's own portraits.
class ProfilePortrait : public ::testing::TestWithParam<int> {};

TEST_P(ProfilePortrait, AnIndexOutsideThePortraitsShowsTheFirst) {
    GameplayWorld gw(1.0 / 64.0);
    engine::PlayerPrefs::SetInt("Profile", GetParam());
    engine::PlayerPrefs::SetString("Name", "Mia");
    gw.Ground();
    MetroSandbox::PlayerRig rig = gw.BuildPlayer();
    gw.world.Step(2);
    const auto portraits = MetroSandbox::HudBuilder::DefaultPortraits();
    const int expected = GetParam() >= 0 && GetParam() < static_cast<int>(portraits.size()) ? GetParam() : 0;
    EXPECT_EQ(rig.hud->ProfilePic->sprite, portraits[static_cast<std::size_t>(expected)].sprite);
    EXPECT_EQ(rig.hud->Image_Profile->sprite, portraits[static_cast<std::size_t>(expected)].sprite);
    EXPECT_EQ(rig.hud->Name->text, "Mia");
}

INSTANTIATE_TEST_SUITE_P(Stored, ProfilePortrait, ::testing::Values(-3, 0, 2, 3, 4, 1 << 30));

}  // namespace
}  // namespace ruzo::test
