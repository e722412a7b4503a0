// Input actions against the device models: binding paths, press and release edges across frames, direct
// polling, and the 2D composite combined with a stick.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/ScopedLogCapture.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/input/InputAction.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/ScriptedInputDevice.h"
#include "engine/input/Touchscreen.h"

namespace {

using engine::GamepadButton;
using engine::InputAction;
using engine::InputActionType;
using engine::InputSystem;
using engine::Key;
using engine::KeyCode;
using engine::MouseButton;
using engine::ScriptedInputDevice;
using engine::Vector2;

// Devices start released; each Frame() is one frame start (scripted steps, then the latch).
class InputTest : public ::testing::Test {
protected:
    // Device state is static and shared by the tests, so it is reset on both sides of each one.
    // The constructor body runs after the members are built, and the destructor body runs before
    // they are torn down, so the log capture and the scripted player exist during both resets.
    InputTest() { InputSystem::ResetAll(); }
    ~InputTest() override { InputSystem::ResetAll(); }
    // Edges such as "pressed this frame" are relative to the last latch, so scripted input becomes
    // visible to a test only after a call to this.
    static void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) InputSystem::LatchDevices();
    }
    ruzo::test::ScopedLogCapture log_;
    ScriptedInputDevice player_;
};

// A binding built as the game builds its key actions, "<Keyboard>/" + the key code's name, fires only when
// that name is a keyboard control name; explicit paths are matched without regard to case.
struct BindingCase {
    std::string path;
    std::function<void(ScriptedInputDevice&)> press;
    // The one flag predicts several things: whether the path resolves, whether a warning is
    // missing from the log, and whether the press and release are seen.
    bool fires;
};

std::string KeyboardPath(KeyCode code) {
    return "<Keyboard>/" + std::string(engine::KeyCodeName(code));
}

// The code is captured by value because the returned function is stored in the table and called
// long after this parameter is gone.
std::function<void(ScriptedInputDevice&)> PressCode(KeyCode code) {
    return [code](ScriptedInputDevice& d) { d.Press(code); };
}

TEST_F(InputTest, BindingPathsResolveByControlName) {
    // The same physical key can appear on both sides: "<Keyboard>/1" resolves, whereas the path
    // built from Alpha1 does not, because it is the control name that counts and not the key
    // code's name.
    const std::vector<BindingCase> cases = {
        {KeyboardPath(KeyCode::E), PressCode(KeyCode::E), true},
        {KeyboardPath(KeyCode::Space), PressCode(KeyCode::Space), true},
        {KeyboardPath(KeyCode::LeftShift), PressCode(KeyCode::LeftShift), true},
        {KeyboardPath(KeyCode::F), PressCode(KeyCode::F), true},
        {KeyboardPath(KeyCode::Tab), PressCode(KeyCode::Tab), true},
        {"<Keyboard>/escape", PressCode(KeyCode::Escape), true},
        {"<Keyboard>/1", PressCode(KeyCode::Alpha1), true},
        {"<keyboard>/W", PressCode(KeyCode::W), true},
        {"<Mouse>/leftButton", PressCode(KeyCode::Mouse0), true},
        {"<Mouse>/RightButton", PressCode(KeyCode::Mouse1), true},
        {"<Gamepad>/buttonSouth", [](ScriptedInputDevice& d) { d.PressGamepad(GamepadButton::South); }, true},
        // Key codes whose names are no keyboard control: the action never fires.
        {KeyboardPath(KeyCode::Mouse0), PressCode(KeyCode::Mouse0), false},
        {KeyboardPath(KeyCode::Alpha1), PressCode(KeyCode::Alpha1), false},
        {KeyboardPath(KeyCode::Return), PressCode(KeyCode::Return), false},
        // Malformed or unknown paths.
        {"<Keyboard>/", PressCode(KeyCode::E), false},
        {"Keyboard/e", PressCode(KeyCode::E), false},
        {"<Joystick>/trigger", PressCode(KeyCode::E), false},
        {"<Mouse>/leftButton/x", PressCode(KeyCode::Mouse0), false},
    };
    for (const BindingCase& c : cases) {
        SCOPED_TRACE(c.path);
        // Resetting the devices and clearing the log keeps one row's key state or warning from
        // deciding the next row. Both happen before the action is built, so a warning raised while
        // building or enabling it is caught.
        InputSystem::ResetAll();
        log_->Clear();
        InputAction action(InputActionType::Button, c.path);
        action.Enable();
        // A path that does not resolve still leaves its binding in the list, marked as unresolved.
        EXPECT_EQ(action.bindings().at(0).resolved, c.fires);
        EXPECT_EQ(log_->Contains("unknown control path"), !c.fires);
        // The input is really pressed for the failing rows too, so a false result comes from the
        // binding and not from a lack of input.
        c.press(player_);
        Frame();
        EXPECT_EQ(action.WasPressedThisFrame(), c.fires);
        EXPECT_EQ(action.IsPressed(), c.fires);
        player_.ReleaseEverything();
        Frame();
        EXPECT_EQ(action.WasReleasedThisFrame(), c.fires);
        EXPECT_FALSE(action.IsPressed());
    }
}

TEST_F(InputTest, EdgesFollowFramesForActionsAndDirectPolling) {
    InputAction jump(InputActionType::Button, "<Keyboard>/space");
    InputAction fire(InputActionType::Button, "<Mouse>/leftButton");
    jump.Enable();
    fire.Enable();
    // The arguments are the number of frames and the first frame. Space is held for 3 frames from
    // frame 1, so its release edge falls in frame 4; the mouse button is held for 2, so its edge
    // falls in frame 3.
    player_.HoldKey(Key::Space, 3, 1);    // down during frames 1..3
    player_.Hold(KeyCode::Mouse0, 2, 1);  // mouse left during frames 1..2

    struct Expect {
        bool pressed, held, released;
    };
    // One row per frame, starting with an idle frame 0. Pressed is true in the first held frame
    // alone, held covers the full span, and released comes in the frame after it, when held is
    // already false.
    const std::vector<Expect> space = {{false, false, false}, {true, true, false},  {false, true, false},
                                       {false, true, false},  {false, false, true}, {false, false, false}};
    const std::vector<Expect> mouse = {{false, false, false}, {true, true, false},   {false, true, false},
                                       {false, false, true},  {false, false, false}, {false, false, false}};
    for (std::size_t frame = 0; frame < space.size(); ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Frame();
        EXPECT_EQ(jump.WasPressedThisFrame(), space[frame].pressed);
        EXPECT_EQ(jump.IsPressed(), space[frame].held);
        EXPECT_EQ(jump.WasReleasedThisFrame(), space[frame].released);
        // Direct polling is checked against the same rows as the action, so the two ways of
        // reading a key cannot drift apart by a frame.
        EXPECT_EQ(engine::Input::GetKeyDown(KeyCode::Space), space[frame].pressed);
        EXPECT_EQ(engine::Input::GetKey(KeyCode::Space), space[frame].held);
        EXPECT_EQ(engine::Input::GetKeyUp(KeyCode::Space), space[frame].released);
        EXPECT_EQ(fire.WasPressedThisFrame(), mouse[frame].pressed);
        EXPECT_EQ(engine::Input::GetKey(KeyCode::Mouse0), mouse[frame].held);
        EXPECT_EQ(engine::Input::GetMouseButtonUp(0), mouse[frame].released);
    }
}

TEST_F(InputTest, TapBetweenTwoFramesIsPressedAndReleasedInOneFrame) {
    InputAction interact(InputActionType::Button, "<Keyboard>/e");
    interact.Enable();
    // The callback runs at the next frame start, before the latch, so the key goes down and up
    // between two latches. Comparing the latched states would show up both times and miss the tap;
    // the transitions themselves have to be remembered.
    player_.At(0, [] {
        engine::Keyboard::current().SetKey(Key::E, true);
        engine::Keyboard::current().SetKey(Key::E, false);
    });
    Frame();
    EXPECT_TRUE(interact.WasPressedThisFrame());
    EXPECT_TRUE(interact.WasReleasedThisFrame());
    EXPECT_FALSE(interact.IsPressed());
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::E));
    // The edges last for one frame and must be cleared by the next latch, even though no new input
    // arrives.
    Frame();
    EXPECT_FALSE(interact.WasPressedThisFrame());
    EXPECT_FALSE(interact.WasReleasedThisFrame());
}

TEST_F(InputTest, DisabledActionReadsNothing) {
    InputAction jump(InputActionType::Button, "<Keyboard>/space");
    player_.PressKey(Key::Space);
    Frame();
    EXPECT_FALSE(jump.WasPressedThisFrame());
    EXPECT_FALSE(jump.IsPressed());
    // Enabling picks up a key that is already down at once, without another frame.
    jump.Enable();
    EXPECT_TRUE(jump.IsPressed());
    // Space is still held here, so the 0 comes from the action being disabled.
    jump.Disable();
    EXPECT_FLOAT_EQ(jump.ReadValue<float>(), 0.0f);
}

// The movement action as the game builds it: a stick binding first, then the WASD composite. The value is the
// binding pushed furthest; a tie goes to the stick, which was bound first.
TEST_F(InputTest, CompositeAgainstStick) {
    struct Case {
        Vector2 stick;
        std::vector<Key> keys;
        Vector2 expected;
    };
    const float d = 0.70710678f;
    // Between the dead zone limits the stick is rescaled to the range 0 to 1, so an input of 0.5
    // reads as its distance from the lower limit divided by the width of the range.
    const float halfStick = (0.5f - engine::Gamepad::kStickDeadZoneMin) /
                            (engine::Gamepad::kStickDeadZoneMax - engine::Gamepad::kStickDeadZoneMin);
    // Two neighbouring keys give a diagonal of length 1, that is 0.7071 per axis, and opposite
    // keys cancel out. A half-pushed stick loses to W, whose length is 1. A full stick ties with a
    // key and wins, so {1, 0} with W stays {1, 0}.
    const std::vector<Case> cases = {
        {{0, 0}, {Key::W}, {0, 1}},           {{0, 0}, {Key::W, Key::D}, {d, d}},
        {{0, 0}, {Key::A, Key::S}, {-d, -d}}, {{0, 0}, {Key::W, Key::S}, {0, 0}},
        {{0.5f, 0}, {}, {halfStick, 0}},      {{0.5f, 0}, {Key::W}, {0, 1}},
        {{1, 0}, {Key::W}, {1, 0}},           {{0, -1}, {Key::A}, {0, -1}},
        {{0.05f, 0.05f}, {}, {0, 0}},  // inside the stick's dead zone
    };
    // Binding order matters: the stick has to come before the composite for the ties in the table
    // to go its way.
    InputAction move("move", InputActionType::Value, "<Gamepad>/leftStick");
    move.AddCompositeBinding("2DVector")
        .With("Up", "<Keyboard>/w")
        .With("Down", "<Keyboard>/s")
        .With("Left", "<Keyboard>/a")
        .With("Right", "<Keyboard>/d");
    move.Enable();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stick) + " with " + std::to_string(c.keys.size()) + " keys");
        player_.SetLeftStick(c.stick);
        for (Key k : c.keys) player_.PressKey(k);
        Frame();
        const Vector2 v = move.ReadValue<Vector2>();
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(v.y, c.expected.y, 1e-5f);
        // A 2D value counts as pressed by its length, compared with the action's press point, and
        // not by either axis alone.
        EXPECT_EQ(move.IsPressed(), c.expected.magnitude() >= move.pressPoint);
        // Keys held over from one row would add to the next, so everything is released and latched
        // before moving on.
        player_.ReleaseEverything();
        Frame();
    }
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2::zero());
}

TEST_F(InputTest, CompositePartsRejectUnknownNamesAndPaths) {
    InputAction move;
    // Two different mistakes in one composite: a part name that 2DVector does not have, and a
    // valid part whose path leads nowhere. Each must be reported by name in the log.
    move.AddCompositeBinding("2DVector").With("Upward", "<Keyboard>/w").With("Left", "<Keyboard>/nope");
    move.AddCompositeBinding("Circle").With("Up", "<Keyboard>/w");
    move.Enable();
    EXPECT_TRUE(log_->Contains("has no part 'Upward'"));
    EXPECT_TRUE(log_->Contains("'<Keyboard>/nope'"));
    EXPECT_TRUE(log_->Contains("unknown composite 'Circle'"));
    // W was named twice, once under a wrong part and once under an unknown composite. Neither may
    // take effect, so the value stays zero.
    player_.PressKey(Key::W);
    Frame();
    EXPECT_EQ(move.ReadValue<Vector2>(), Vector2::zero());
    // A rejected entry is not dropped: at(1) throws if the list has fewer than two bindings, and
    // the second one must be marked unresolved.
    EXPECT_FALSE(move.bindings().at(1).resolved);
}

TEST_F(InputTest, MouseDeltaAndScrollAreFrameQuantities) {
    InputAction look(InputActionType::Value, "<Mouse>/delta");
    InputAction zoom(InputActionType::Value, "<Mouse>/scroll/y");
    look.Enable();
    zoom.Enable();
    // The jump to the starting point gets a frame of its own, so it is not counted in the delta
    // measured next.
    player_.MoveMouseTo({100, 100});
    Frame();
    // Moves within one frame add up: (3, -2) and (1, 0) give a delta of (4, -2) and a position of
    // (104, 98).
    player_.MoveMouseBy({3, -2});
    player_.MoveMouseBy({1, 0});
    player_.Scroll({0, -1});
    Frame();
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2(4, -2));
    EXPECT_FLOAT_EQ(zoom.ReadValue<float>(), -1.0f);
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(104, 98, 0));
    // With no new input, delta and scroll fall back to zero instead of repeating the last frame's
    // values.
    Frame();
    EXPECT_EQ(look.ReadValue<Vector2>(), Vector2::zero());
    EXPECT_FLOAT_EQ(zoom.ReadValue<float>(), 0.0f);
}

TEST_F(InputTest, TouchShorterThanAFrameIsSeenBeganThenEnded) {
    // Both calls land before the same latch. The end is held back by one frame so that a reader
    // polling once per frame sees Began and then Ended.
    player_.At(0, [] {
        engine::Touchscreen::current().BeginTouch(7, {10, 20});
        engine::Touchscreen::current().EndTouch(7);
    });
    Frame();
    // This is an ASSERT because the lines below read touch 0, which would be meaningless if the
    // list were empty.
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, 7);
    Frame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    Frame();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    // Reading past the end returns a touch in the Canceled phase and logs the index, so the caller
    // gets a value it can ignore.
    EXPECT_EQ(engine::Input::GetTouch(0).phase, engine::TouchPhase::Canceled);
    EXPECT_TRUE(log_->Contains("GetTouch: index 0"));
}

TEST(KeyCodeNames, RoundTripAndMapToDevices) {
    const std::vector<std::pair<KeyCode, std::string>> names = {
        {KeyCode::E, "E"},           {KeyCode::Space, "Space"},         {KeyCode::Alpha1, "Alpha1"},
        {KeyCode::Mouse0, "Mouse0"}, {KeyCode::LeftShift, "LeftShift"}, {KeyCode::F12, "F12"},
        {KeyCode::Escape, "Escape"}};
    for (const auto& [code, name] : names) {
        EXPECT_EQ(engine::KeyCodeName(code), name);
        EXPECT_EQ(engine::ParseKeyCode(name), code);
    }
    // Parsing ignores case but needs the full name: "leftshift" matches, while "Shift" alone
    // matches neither side and yields an empty optional.
    EXPECT_EQ(engine::ParseKeyCode("leftshift"), KeyCode::LeftShift);
    EXPECT_FALSE(engine::ParseKeyCode("Shift").has_value());
    // The two enums name some keys differently, so Alpha1 becomes Digit1 and Return becomes Enter.
    // Mouse codes have no keyboard key; they give an empty optional here and map through
    // KeyCodeToMouseButton instead.
    EXPECT_EQ(engine::KeyCodeToKey(KeyCode::Alpha1), Key::Digit1);
    EXPECT_EQ(engine::KeyCodeToKey(KeyCode::Return), Key::Enter);
    EXPECT_FALSE(engine::KeyCodeToKey(KeyCode::Mouse0).has_value());
    EXPECT_EQ(engine::KeyCodeToMouseButton(KeyCode::Mouse1), MouseButton::Right);
}

}  // namespace
