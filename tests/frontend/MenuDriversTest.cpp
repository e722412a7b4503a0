// Driving the menu through the input devices: the keyboard (arrows, Enter, Escape, a text field that takes
// the keys while edited) and the menu autopilot (a script that clicks widgets by name with the mouse, types
// and presses keys), and the autopilot's refusal of bad scripts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeMenuSdk.h"
#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "frontend/MainMenuManager.h"
#include "frontend/MenuAutopilot.h"
#include "frontend/MenuKeyboard.h"

namespace ruzo::test {
namespace {

using engine::KeyCode;

// A 1280 x 720 overlay canvas with a 2 x 2 grid of buttons on a base layer, a slider and a text field under
// it, and a window layer with one button that can be opened.
class MenuScreen : public ::testing::Test {
protected:
    // Builds the scene bottom layer first, then the window, then the keyboard that walks both. It
    // ends with two frames, so a test starts with the focus already on TopLeft without having
    // pressed a key.
    MenuScreen() {
        engine::Screen::Reset();
        canvas = world.Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::EventSystem>();
        base = Child(*canvas, "Base", {640, 360}, {1280, 720});
        const char* names[] = {"TopLeft", "TopRight", "BottomLeft", "BottomRight"};
        const engine::Vector2 at[] = {{440, 500}, {840, 500}, {440, 360}, {840, 360}};
        // The loop index ties three things together: the name, the slot in buttons and the number
        // a press adds to clicks. 0 is TopLeft, 1 TopRight, 2 BottomLeft, 3 BottomRight.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* b = Child(*base, names[i], at[i], {200, 80});
            b->AddComponent<engine::Image>();
            auto* button = b->AddComponent<engine::Button>();
            button->onClick.AddListener([this, i] { clicks.push_back(i); });
            buttons.push_back(button);
        }
        slider = Child(*base, "Volume", {640, 240}, {400, 30})->AddComponent<engine::Slider>();
        // The middle value leaves room to move the slider either way without reaching an end.
        slider->SetValue(0.5f);
        engine::GameObject* fieldObject = Child(*base, "Field", {640, 140}, {400, 50});
        fieldObject->AddComponent<engine::Image>();
        field = fieldObject->AddComponent<engine::InputField>();
        window = Child(*canvas, "Window", {640, 360}, {1280, 720});
        window->AddComponent<engine::Image>();
        engine::GameObject* ok = Child(*window, "Ok", {640, 360}, {200, 80});
        ok->AddComponent<engine::Image>();
        // Closing through Ok leaves escapes alone, so that counter tells an Escape apart from a
        // press of the button.
        ok->AddComponent<engine::Button>()->onClick.AddListener([this] { window->SetActive(false); });
        window->SetActive(false);

        keyboard = canvas->AddComponent<MenuKeyboard>();
        MenuKeyboard::Layer baseLayer;
        baseLayer.root = base;
        // The focus starts here and comes back here when the focused widget can no longer be used.
        // The window layer below sets no first widget, and its focus still lands on Ok.
        baseLayer.first = buttons[0];
        keyboard->layers.push_back(baseLayer);
        MenuKeyboard::Layer windowLayer;
        windowLayer.root = window;
        // Only the window layer gets an escape action. The base layer has none, so Escape there
        // changes nothing.
        windowLayer.onEscape = [this] {
            ++escapes;
            window->SetActive(false);
        };
        // The order of layers is their stacking: the window comes after the base, so it takes the
        // keys while it is active.
        keyboard->layers.push_back(windowLayer);
        world.Step(2);
    }
    // The screen state is static and outlives the fixture, so it is reset at both ends to keep one
    // test from affecting the next.
    ~MenuScreen() override { engine::Screen::Reset(); }

    // Places a child by its centre. Base and Window are centred at (640, 360) and 1280 x 720 in
    // size, so their lower-left corner is 640 - 1280 / 2 = 0 and 360 - 720 / 2 = 0. That is why
    // positions inside them equal screen pixels, and why a test can click a widget at the numbers
    // used here.
    engine::GameObject* Child(engine::GameObject& parent, const std::string& name, engine::Vector2 centre,
                              engine::Vector2 size) {
        engine::GameObject* o = world.Create(name);
        o->transform().SetParent(&parent.transform(), false);
        auto* rect = o->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(centre);  // from the lower-left corner: screen pixels on these layers
        return o;
    }
    // Steps the world after the key, so the caller can check the outcome on the next line.
    void Tap(KeyCode key) {
        keys.Tap(key);
        world.Step(2);
    }
    // Gives an empty string when nothing has the focus, so a comparison by name fails cleanly
    // instead of reading through null.
    std::string Focused() const {
        return keyboard->focused() != nullptr ? keyboard->focused()->gameObject().name : "";
    }

    // Members are built in this order and destroyed in reverse, so the world and the input and UI
    // systems exist before the constructor body creates objects, and the world goes last. The raw
    // pointers below refer to things made through the world; the fixture does not delete them.
    TestWorld world;
    engine::InputSystem input;
    engine::UISystem ui;
    engine::ScriptedInputDevice keys;
    engine::GameObject* canvas = nullptr;
    engine::GameObject* base = nullptr;
    engine::GameObject* window = nullptr;
    std::vector<engine::Button*> buttons;
    engine::Slider* slider = nullptr;
    engine::InputField* field = nullptr;
    MenuKeyboard* keyboard = nullptr;
    std::vector<int> clicks;
    int escapes = 0;
};

TEST_F(MenuScreen, ArrowsMoveTheFocusToTheNearestWidgetAndEnterPressesIt) {
    EXPECT_EQ(Focused(), "TopLeft");
    // Each row continues from the focus the row before it left. The last step is a tie: Volume at
    // x = 640 is 200 away from both BottomLeft (440) and BottomRight (840), and BottomLeft is
    // expected.
    const struct {
        KeyCode key;
        const char* focused;
    } path[] = {{KeyCode::RightArrow, "TopRight"},   {KeyCode::RightArrow, "TopRight"},  // nothing further
                {KeyCode::DownArrow, "BottomRight"}, {KeyCode::LeftArrow, "BottomLeft"},
                {KeyCode::DownArrow, "Volume"},      {KeyCode::UpArrow, "BottomLeft"}};
    for (const auto& step : path) {
        Tap(step.key);
        EXPECT_EQ(Focused(), step.focused) << engine::KeyCodeName(step.key);
    }
    // The walk ended on BottomLeft, index 2, so Return and the keypad's Enter each add a 2.
    Tap(KeyCode::Return);
    Tap(KeyCode::KeypadEnter);
    EXPECT_EQ(clicks, (std::vector<int>{2, 2}));
    buttons[2]->interactable = false;  // a widget that cannot be pressed gives the focus back to the first
    world.Step();
    EXPECT_EQ(Focused(), "TopLeft");
}

TEST_F(MenuScreen, LeftAndRightChangeAFocusedSlider) {
    keyboard->Focus(slider);
    Tap(KeyCode::LeftArrow);
    // One key press moves the slider by 0.05: 0.5 goes down to 0.45, then two presses to the right
    // give 0.55. The focus stays on the slider throughout, because these arrows are spent on its
    // value.
    EXPECT_NEAR(slider->value(), 0.45f, 1e-5f);
    Tap(KeyCode::RightArrow);
    Tap(KeyCode::RightArrow);
    EXPECT_NEAR(slider->value(), 0.55f, 1e-5f);
    EXPECT_EQ(Focused(), "Volume");
}

TEST_F(MenuScreen, TheTopWindowTakesTheKeysAndEscapeLeavesIt) {
    window->SetActive(true);
    world.Step();
    EXPECT_EQ(Focused(), "Ok");
    Tap(KeyCode::DownArrow);  // nothing else on this layer
    EXPECT_EQ(Focused(), "Ok");
    Tap(KeyCode::Escape);
    EXPECT_EQ(escapes, 1);
    EXPECT_FALSE(window->activeSelf());
    world.Step();
    EXPECT_EQ(Focused(), "TopLeft") << "back on the base layer, at its first widget";
    Tap(KeyCode::Escape);  // the base layer has no way out
    EXPECT_EQ(escapes, 1);
}

TEST_F(MenuScreen, ATextFieldBeingEditedKeepsTheKeys) {
    // Focusing the field does not start an edit; that takes the Return that follows.
    keyboard->Focus(field);
    Tap(KeyCode::Return);  // starts the edit
    ASSERT_TRUE(field->isFocused());
    keys.TypeText("Ada");
    world.Step(2);
    Tap(KeyCode::UpArrow);  // the field's, not the menu's
    EXPECT_EQ(Focused(), "Field");
    Tap(KeyCode::Return);  // ends the edit, presses nothing
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text(), "Ada");
    // Return both ends the edit and presses buttons, so this checks that one key press did not do
    // both.
    EXPECT_TRUE(clicks.empty());
    // With the edit over, the arrows steer the menu again: up from y = 140 to the slider at y =
    // 240.
    Tap(KeyCode::UpArrow);
    EXPECT_EQ(Focused(), "Volume");
}

TEST_F(MenuScreen, AMousePressMovesTheFocusToTheWidgetPressed) {
    // The point is the centre of BottomRight, hence index 3 in clicks.
    keys.Click(engine::MouseButton::Left, {840, 360});
    world.Step(3);
    EXPECT_EQ(Focused(), "BottomRight");
    EXPECT_EQ(clicks, std::vector<int>{3});
}

// The autopilot clicks widgets where they are on the screen, with the mouse, once the menu is up.
TEST_F(MenuScreen, TheAutopilotPlaysItsScriptThroughTheMouseAndKeyboard) {
    // Created before the manager, so the fake is already installed when the menu comes up.
    FakeMenuSdk sdk;
    world.Create("Menu")->AddComponent<MainMenuManager>();
    auto* pilot = world.Create("Pilot")->AddComponent<MenuAutopilot>();
    std::vector<std::string> pictures;
    MenuAutopilot::SetScreenshotHook([&pictures](const std::string& n) { pictures.push_back(n); });
    // The first click adds 3 and moves the focus to BottomRight. Ok is hidden, so its step times
    // out and the script carries on. Window is hidden too, so UpArrow runs and reaches TopRight,
    // where Return adds 1. The later Return with "ifShown" is skipped, and the last step times out
    // because no such scene comes.
    ASSERT_TRUE(pilot->LoadScript(R"({"menu": true, "steps": [
        {"do": "click", "target": "BottomRight"},
        {"do": "click", "target": "Ok", "timeout": 0.2},
        {"do": "key", "key": "UpArrow", "ifHidden": "Window"},
        {"do": "key", "key": "Return"},
        {"do": "click", "target": "Field"},
        {"do": "type", "text": "Bo"},
        {"do": "key", "key": "Return", "ifShown": "Window"},
        {"do": "screenshot", "name": "end"},
        {"do": "waitScene", "scene": "Nowhere", "timeout": 0.1}]})"));
    // The frame limit turns a script that never ends into a failed assertion instead of a hang.
    for (int frame = 0; frame < 200 && !pilot->finished(); ++frame) world.Step();
    // The hook is static and refers to the local vector, so it is removed before the assertion
    // below, which can leave the test early.
    MenuAutopilot::SetScreenshotHook(nullptr);
    ASSERT_TRUE(pilot->finished());
    EXPECT_EQ(clicks,
              (std::vector<int>{3, 1}));  // BottomRight by the mouse, then the one above it by the keys
    EXPECT_EQ(field->text(), "Bo");
    EXPECT_EQ(pictures, std::vector<std::string>{"end"});
    // The timeline holds a record for each step in script order, timed out and skipped ones
    // included, so nine steps give nine outcomes.
    std::vector<std::string> outcomes;
    for (const auto& r : pilot->timeline()) outcomes.push_back(r.outcome);
    EXPECT_EQ(outcomes, (std::vector<std::string>{"done", "timeout", "done", "done", "done", "done",
                                                  "skipped", "done", "timeout"}));
}

TEST(MenuAutopilotScripts, BadScriptsAreRefusedNamingTheStep) {
    TestWorld world;
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"[1]", "the top level must be an object"},
        {R"({"steps": 3})", "\"steps\" must be a list"},
        {R"({"steps": [{"do": "dance"}]})", "step 1: unknown action \"dance\""},
        {R"({"steps": [{"do": "wait"}, {"do": "click"}]})", "step 2 needs a \"target\""},
        {R"({"steps": [{"do": "key", "key": "NoSuchKey"}]})", "unknown key \"NoSuchKey\""},
        {R"({"steps": [{"do": "wait", "seconds": -1}]})", "times must be positive"},
        {R"({"steps": [{"do": "waitScene"}]})", "needs a \"scene\""},
        {R"({"steps": [{"do": "click", "target": "A", "ifShown": 3}]})", "\"ifShown\" must be a string"},
        {"{", "malformed JSON"},
    };
    for (const auto& c : cases) {
        // A fresh pilot for each case keeps a refused script from influencing the next one.
        MenuAutopilot pilot;
        std::string error;
        EXPECT_FALSE(pilot.LoadScript(c.text, &error)) << c.text;
        // Only a part of the message is compared, so the wording around it may change. Steps are
        // counted from 1: in the fourth case the faulty click is the second entry and is reported
        // as step 2.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // The "menu" flag is what marks a menu script. Text that cannot be parsed simply gives false
    // here, with no error to handle.
    EXPECT_TRUE(MenuAutopilot::IsMenuScript(R"({"menu": true, "steps": []})"));
    EXPECT_FALSE(MenuAutopilot::IsMenuScript(R"({"steps": []})"));
    EXPECT_FALSE(MenuAutopilot::IsMenuScript("not json"));
}

}  // namespace
}  // namespace ruzo::test
