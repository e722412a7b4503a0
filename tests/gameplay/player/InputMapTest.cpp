// GameManager: the input map built from the scene's key codes, and the control scheme and time scale applied
// on the first frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/gameplay/GameplayWorld.h"
#include "engine/core/Time.h"
#include "engine/input/Cursor.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"

namespace ruzo::test {
namespace {

using engine::Key;
using engine::KeyCode;
using MetroSandbox::ControllerType;
using MetroSandbox::GameManager;

// Checks that the game manager turns key codes into enabled input actions, applies the control
// scheme and sets the clock running again. Paths lists the binding paths of an action in order, so
// a single comparison catches a wrong, missing or extra binding. The first suite takes the default
// codes, the second replaces one code before the manager awakes, and the third builds a whole
// player rig because it looks at HUD objects and the cursor.
std::vector<std::string> Paths(const engine::InputAction& action) {
    std::vector<std::string> out;
    for (const auto& b : action.bindings()) out.push_back(b.path);
    return out;
}

TEST(InputMap, EveryActionHasItsBindingAndIsEnabled) {
    GameplayWorld gw;
    GameManager* gm = gw.world.Create("GameManager")->AddComponent<GameManager>();
    struct Row {
        // Has to be a reference: the type check below compares addresses, and a copy of moveAction
        // would be taken for a button.
        const engine::InputAction& action;
        std::vector<std::string> paths;
    };
    // Movement is the one action with two bindings, and its 2DVector composite counts as a single
    // entry.
    const Row rows[] = {
        {gm->interactAction, {"<Keyboard>/E"}},
        {gm->weapondrawAction, {"<Keyboard>/Q"}},
        {gm->sprintAction, {"<Keyboard>/LeftShift"}},
        {gm->jumpAction, {"<Keyboard>/Space"}},
        {gm->inventoryAction, {"<Keyboard>/I"}},
        {gm->hornAction, {"<Keyboard>/H"}},
        {gm->mapAction, {"<Keyboard>/M"}},
        {gm->escapeAction, {"<Keyboard>/escape"}},
        {gm->weapon1Action, {"<Keyboard>/1"}},
        {gm->weapon2Action, {"<Keyboard>/2"}},
        {gm->weapon3Action, {"<Keyboard>/3"}},
        {gm->moveAction, {"<Gamepad>/leftStick", "2DVector"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Paths(row.action), row.paths) << row.action.name();
        EXPECT_TRUE(row.action.enabled()) << row.action.name();
        EXPECT_EQ(row.action.type(), &row.action == &gm->moveAction ? engine::InputActionType::Value
                                                                    : engine::InputActionType::Button);
    }
    EXPECT_EQ(GameManager::Instance.get(), gm);
}

struct KeyCase {
    KeyCode code;
    const char* path;
    bool fires;  // false: the enumeration name is no keyboard control, so the action never fires
};

class KeyCodeBinding : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyCodeBinding, TheBindingIsTheKeyCodesNameAndFiresOnlyForKeyboardNames) {
    const KeyCase c = GetParam();
    GameplayWorld gw;
    GameManager* gm = nullptr;
    {
        engine::Engine::ConstructionScope batch;  // the scene value is set before the manager awakes
        gm = gw.world.Create("GameManager")->AddComponent<GameManager>();
        gm->Keycode_Interact = c.code;
    }
    // The path is built from the name even when no such key exists, so Mouse0 still yields a
    // binding; it merely never fires.
    ASSERT_EQ(Paths(gm->interactAction), std::vector<std::string>{c.path});
    gw.device.Press(c.code, 0);
    // The action picks up the pressed key during a frame, not at the press.
    gw.world.Step();
    EXPECT_EQ(gm->interactAction.IsPressed(), c.fires);
}

// Alpha1 shows the trap: the digit's control is called 1, as in the weapon1 binding above, so the
// enumeration name matches nothing.
INSTANTIATE_TEST_SUITE_P(Keys, KeyCodeBinding,
                         ::testing::Values(KeyCase{KeyCode::E, "<Keyboard>/E", true},
                                           KeyCase{KeyCode::Space, "<Keyboard>/Space", true},
                                           KeyCase{KeyCode::LeftShift, "<Keyboard>/LeftShift", true},
                                           KeyCase{KeyCode::F, "<Keyboard>/F", true},
                                           KeyCase{KeyCode::Mouse0, "<Keyboard>/Mouse0", false},
                                           KeyCase{KeyCode::Alpha1, "<Keyboard>/Alpha1", false}));

struct SchemeCase {
    ControllerType scheme;
    bool touchControlsShown;
    bool cursorVisible;
    engine::CursorLockMode lock;
};

class ControlScheme : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ControlScheme, TheFirstFrameAppliesTheSchemeAndResumesTime) {
    const SchemeCase c = GetParam();
    GameplayWorld gw;
    MetroSandbox::PlayerRigOptions options;
    // The scheme has to be in the options before the rig is built, since the first frame already
    // applies it.
    options.controllerType = c.scheme;
    gw.Ground();
    MetroSandbox::PlayerRig rig = gw.BuildPlayer(options);
    engine::Time::timeScale = 0.0f;  // left paused by the previous scene
    gw.world.Step(2);
    // The time scale is global and outlives a scene, so a new scene has to set it back itself.
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_EQ(rig.hud->Joystick->activeSelf(), c.touchControlsShown);
    EXPECT_EQ(rig.hud->Touchpad->activeSelf(), c.touchControlsShown);
    EXPECT_EQ(rig.hud->Button_Jump->activeSelf(), c.touchControlsShown);
    EXPECT_EQ(engine::Cursor::visible, c.cursorVisible);
    EXPECT_EQ(engine::Cursor::lockState, c.lock);
    // The keyboard actions stay enabled under both schemes.
    EXPECT_TRUE(rig.manager->jumpAction.enabled());
}

// The two rows differ in every column, so a manager that ignored the scheme would fail one of
// them.
INSTANTIATE_TEST_SUITE_P(
    Schemes, ControlScheme,
    ::testing::Values(SchemeCase{ControllerType::KeyboardMouse, false, false, engine::CursorLockMode::Locked},
                      SchemeCase{ControllerType::Mobile, true, true, engine::CursorLockMode::Confined}));

}  // namespace
}  // namespace ruzo::test
