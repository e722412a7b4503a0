// The mobile scheme's on-screen joystick and touchpad, driven by touches through the engine's event system:
// axis lock, range clamp or base drag, finger snapping, reset on release; touchpad drag values, axis lock,
// the resting-finger cut-off and inertia decay.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "common/gameplay/GameplayWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerRig.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/player/Touchpad.h"

namespace ruzo::test {
namespace {

using engine::Vector2;
using MetroSandbox::ControlMovementDirection;
using MetroSandbox::SimpleJoystick;
using MetroSandbox::Touchpad;

// These tests drive the on-screen joystick and touchpad with scheduled touches and read back the
// values the controls publish. A test first queues a press and its moves, each move with a frame
// offset, then steps the world so the event system delivers them, and only then looks at the
// result. ControlsWorld supplies a bare canvas for testing one control alone, while MobileRig
// builds the whole player to show that the same touches reach the hero and the camera. Both reset
// the static screen state before and after use, so tests do not depend on their order.
constexpr double kFrame = 1.0 / 64.0;

// An overlay canvas with an event system; zones are 200 x 200 squares with their lower-left corner at `at`.
class ControlsWorld {
public:
    // The members are built before this body runs, so the UI system already exists when the canvas
    // and the event system are created. It is declared after the world and is therefore destroyed
    // before it; keep that order when adding members.
    ControlsWorld() : gw(kFrame) {
        engine::Screen::Reset();
        canvas = gw.world.Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        gw.world.Create("EventSystem")->AddComponent<engine::EventSystem>();
    }
    ~ControlsWorld() { engine::Screen::Reset(); }

    engine::GameObject* Zone(const std::string& name, Vector2 at) {
        engine::GameObject* zone = gw.world.Create(name);
        zone->transform().SetParent(&canvas->transform(), false);
        auto* rect = zone->AddComponent<engine::RectTransform>();
        // Anchors and pivot all sit at the lower-left corner, so the anchored position is the
        // zone's own corner in canvas units. A zone at (100, 100) covers 100 to 300 on both axes
        // and has its centre at (200, 200), which is where the tests touch.
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({200, 200});
        rect->SetAnchoredPosition(at);
        zone->AddComponent<engine::Image>()->color = engine::Color(1, 1, 1, 0.2f);
        return zone;
    }

    GameplayWorld gw;
    engine::UISystem ui;
    engine::GameObject* canvas = nullptr;
};

// One drag and its expected outcome. The expected axis values are fractions of the 50 unit range
// the test gives the stick, so a finger 25 units from the base reads 0.5.
struct StickCase {
    const char* name;
    ControlMovementDirection axis;
    bool moveBase, snapsToFinger;
    Vector2 press;  // from the zone's centre
    Vector2 to;     // where the finger ends, from the zone's centre
    float horizontal, vertical;
    Vector2 baseShift;  // of the base from its rest position while the finger is down
};
// GoogleTest finds this overload by argument lookup and prints the row's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const StickCase& c, std::ostream* os) {
    *os << c.name;
}

class Joystick : public ::testing::TestWithParam<StickCase> {};

// Presses, drags in eight equal steps, checks the held state, then lifts the finger and checks
// that nothing of the drag remains.
TEST_P(Joystick, DragThenRelease) {
    const StickCase& c = GetParam();
    ControlsWorld w;
    engine::GameObject* zone = w.Zone("Joystick", {100, 100});
    SimpleJoystick* stick = nullptr;
    {
        // The scope closes at the end of this block, so the options are set while it is still open
        // and before the first frame runs.
        engine::Engine::ConstructionScope batch;
        stick = SimpleJoystick::AddTo(*zone, 50.0f);
        stick->JoystickMoveAxis = c.axis;
        stick->MoveBase = c.moveBase;
        stick->SnapsToFinger = c.snapsToFinger;
    }
    ASSERT_EQ(SimpleJoystick::Instance.get(), stick);
    auto* base = stick->JoystickBase->GetComponent<engine::RectTransform>();
    auto* knob = stick->Stick->GetComponent<engine::RectTransform>();
    w.gw.world.Step(1);
    // Rest positions are read after one frame, so any placement done at startup is not mistaken
    // for a shift caused by the finger.
    const Vector2 baseRest = base->anchoredPosition(), knobRest = knob->anchoredPosition();

    const Vector2 centre(200, 200);
    w.gw.device.BeginTouch(0, centre + c.press);
    // The last argument is the frame offset, giving one move per frame. For a drag from 0 to 25
    // each move adds 3.125 units, and the last one falls on offset 8, inside the ten frames
    // stepped below.
    for (int i = 1; i <= 8; ++i)
        w.gw.device.MoveTouch(0, centre + c.press + (c.to - c.press) * (i / 8.0f), i);
    w.gw.world.Step(10);
    EXPECT_NEAR(stick->HorizontalValue, c.horizontal, 1e-3f);
    EXPECT_NEAR(stick->VerticalValue, c.vertical, 1e-3f);
    // The base is measured while the finger is still down. In the row baseDraggedAlong the finger
    // ends 100 away with a range of 50, so the base has to follow by the remaining 50.
    EXPECT_NEAR(base->anchoredPosition().x - baseRest.x, c.baseShift.x, 1e-3f);
    EXPECT_NEAR(base->anchoredPosition().y - baseRest.y, c.baseShift.y, 1e-3f);

    w.gw.device.EndTouch(0);
    w.gw.world.Step(2);
    EXPECT_EQ(stick->HorizontalValue, 0.0f);
    EXPECT_EQ(stick->VerticalValue, 0.0f);
    // Knob, base and the intermediate position must all return to rest. A leftover in any of them
    // would offset the next drag, even though the axis values already read zero.
    EXPECT_NEAR((base->anchoredPosition() - baseRest).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((knob->anchoredPosition() - knobRest).magnitude(), 0.0f, 1e-4f);
    EXPECT_NEAR((stick->intermediateStickPosition() - knobRest).magnitude(), 0.0f, 1e-4f);
}

constexpr auto kBoth = ControlMovementDirection::Both;
// Locked axes drop their part: (30, -20) with the vertical lock gives 0 and -20 / 50 = -0.4. The
// clamp is a circle, not a square, so (80, 80) is cut to length 50 and reads 0.7071 on each axis.
// With snapping, a press at 30 moves the base there and a finger at 55 is 25 away, hence 0.5;
// without it the base stays and the press alone reads 30 / 50 = 0.6.
INSTANTIATE_TEST_SUITE_P(
    Table, Joystick,
    ::testing::Values(
        StickCase{"halfRight", kBoth, false, false, {0, 0}, {25, 0}, 0.5f, 0.0f, {0, 0}},
        StickCase{"horizontalOnlyIgnoresUp",
                  ControlMovementDirection::Horizontal,
                  false,
                  false,
                  {0, 0},
                  {0, 60},
                  0.0f,
                  0.0f,
                  {0, 0}},
        StickCase{"verticalOnlyKeepsDown",
                  ControlMovementDirection::Vertical,
                  false,
                  false,
                  {0, 0},
                  {30, -20},
                  0.0f,
                  -0.4f,
                  {0, 0}},
        StickCase{"clampedAtRange", kBoth, false, true, {0, 0}, {100, 0}, 1.0f, 0.0f, {0, 0}},
        StickCase{"diagonalClampedToCircle", kBoth, false, false, {0, 0}, {80, 80}, 0.7071f, 0.7071f, {0, 0}},
        StickCase{"baseDraggedAlong", kBoth, true, true, {0, 0}, {100, 0}, 1.0f, 0.0f, {50, 0}},
        StickCase{"moveBaseNeedsSnapping", kBoth, true, false, {0, 0}, {100, 0}, 1.0f, 0.0f, {0, 0}},
        StickCase{"snapsToTheTouch", kBoth, false, true, {30, 0}, {55, 0}, 0.5f, 0.0f, {30, 0}},
        StickCase{"withoutSnapATouchIsADrag", kBoth, false, false, {30, 0}, {30, 0}, 0.6f, 0.0f, {0, 0}}),
    [](const ::testing::TestParamInfo<StickCase>& p) { return std::string(p.param.name); });

// The first check comes before any touch, so the option has to hide the stick at startup and not
// just after a release.
TEST(JoystickImages, HideOnReleaseShowsThemOnlyWhileAFingerIsDown) {
    ControlsWorld w;
    engine::GameObject* zone = w.Zone("Joystick", {100, 100});
    SimpleJoystick* stick = nullptr;
    {
        engine::Engine::ConstructionScope batch;
        stick = SimpleJoystick::AddTo(*zone, 50.0f);
        stick->HideOnRelease = true;
    }
    w.gw.world.Step(1);
    EXPECT_FALSE(stick->Stick->enabled());
    w.gw.device.BeginTouch(0, {200, 200});
    w.gw.world.Step(1);
    EXPECT_TRUE(stick->Stick->enabled());
    EXPECT_TRUE(stick->JoystickBase->enabled());
    w.gw.device.EndTouch(0);
    w.gw.world.Step(1);
    EXPECT_FALSE(stick->Stick->enabled());
}

// The component is added directly instead of through AddTo, so it has no images. A real drag must
// then leave the value at zero and put a message in the log.
TEST(JoystickImages, WithoutImagesItReportsZeroAndSaysSo) {
    ControlsWorld w;
    engine::GameObject* zone = w.Zone("Joystick", {100, 100});
    auto* stick = zone->AddComponent<SimpleJoystick>();
    w.gw.world.Step(1);
    w.gw.device.BeginTouch(0, {200, 200});
    w.gw.device.MoveTouch(0, {240, 200}, 1);
    w.gw.world.Step(3);
    EXPECT_EQ(stick->HorizontalValue, 0.0f);
    EXPECT_TRUE(w.gw.world.log().Contains("no stick or base image"));
}

class TouchpadTest : public ::testing::Test {
protected:
    // One frame runs before a test changes the pad's options, so the pad has to honour options set
    // after it has started.
    TouchpadTest() {
        pad = Touchpad::AddTo(*w.Zone("Touchpad", {600, 100}));
        w.gw.world.Step(1);
    }
    // A finger down at the pad's centre, then moved by `step` on each of `frames` frames.
    void Stroke(Vector2 step, int frames) {
        const Vector2 centre(700, 200);
        w.gw.device.BeginTouch(0, centre);
        // Positions are computed from the centre, not accumulated. The press takes one frame and
        // each move another, so stepping frames + 1 stops right on the last move, before the
        // finger has rested for even one frame.
        for (int i = 1; i <= frames; ++i) w.gw.device.MoveTouch(0, centre + step * static_cast<float>(i), i);
        w.gw.world.Step(frames + 1);
    }
    ControlsWorld w;
    Touchpad* pad = nullptr;
};

TEST_F(TouchpadTest, DragReportsMotionTimesFrameTimeOnItsAxes) {
    pad->ControlMoveAxis = ControlMovementDirection::Both;
    Stroke({16, -8}, 4);
    EXPECT_TRUE(pad->isCurrentlyTweaking());
    // The value is units moved in the frame times the frame time: 16 / 64 = 0.25 across and -8 /
    // 64 = -0.125 down. The total length of the stroke does not enter into it.
    EXPECT_NEAR(pad->HorizontalValue, 16 * kFrame, 1e-5);
    EXPECT_NEAR(pad->VerticalValue, -8 * kFrame, 1e-5);
}

TEST_F(TouchpadTest, AxisLockKeepsTheOtherValueAtZero) {
    pad->ControlMoveAxis = ControlMovementDirection::Horizontal;
    Stroke({16, 24}, 4);
    EXPECT_NEAR(pad->HorizontalValue, 16 * kFrame, 1e-5);
    EXPECT_EQ(pad->VerticalValue, 0.0f);
}

// A finger that stops keeps its last value unchanged for two frames and reads exactly zero on the
// third. The assertion on the moving value keeps the test from passing on a pad that reports
// nothing.
TEST_F(TouchpadTest, ARestingFingerReportsZeroFromTheThirdFrame) {
    Stroke({16, 0}, 4);
    const float moving = pad->HorizontalValue;
    ASSERT_GT(moving, 0.0f);
    w.gw.world.Step(2);
    EXPECT_EQ(pad->HorizontalValue, moving);
    w.gw.world.Step(1);
    EXPECT_EQ(pad->HorizontalValue, 0.0f);
}

TEST_F(TouchpadTest, ReleaseDropsToZeroOrFadesWithInertia) {
    const struct {
        bool inertia;
        float friction;
    } table[] = {{false, 3.0f}, {true, 3.0f}, {true, 100.0f}};
    // The rows share one pad and one finger id, so each must end with the finger up and the value
    // faded out before the next begins.
    for (const auto& row : table) {
        pad->PreserveInertia = row.inertia;
        pad->Friction = row.friction;
        Stroke({16, 0}, 2);
        const float last = pad->HorizontalValue;
        w.gw.device.EndTouch(0);
        w.gw.world.Step(1);
        // Inertia removes this share of the value per frame. Friction 3 gives 3 / 64 = 0.046875,
        // so 0.25 falls to about 0.238 after one frame. Friction 100 would give 1.5625, and the
        // cap at 1 makes the value stop at zero instead of swinging to the opposite sign.
        const float k = std::min(1.0f, row.friction * static_cast<float>(kFrame));
        EXPECT_NEAR(pad->HorizontalValue, row.inertia ? last * (1.0f - k) : 0.0f, 1e-6f) << row.friction;
        w.gw.world.Step(400);
        EXPECT_NEAR(pad->HorizontalValue, 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace ruzo::test

namespace ruzo::test {
namespace {

// The whole rig under the mobile scheme: a finger on the on-screen joystick walks the player, a finger
// dragging over the touchpad turns the camera.
class MobileRig : public ::testing::Test {
protected:
    MobileRig() : gw(kFrame) {
        engine::Screen::Reset();
        gw.Ground();
        MetroSandbox::PlayerRigOptions options;
        options.controllerType = MetroSandbox::ControllerType::Mobile;
        rig = gw.BuildPlayer(options);
        gw.world.Step(2);
    }
    ~MobileRig() override { engine::Screen::Reset(); }
    // The screen point at the centre of a UI object's rectangle.
    static Vector2 CentreOf(engine::GameObject& object) {
        // Corners 0 and 2 lie diagonally opposite each other, so their midpoint is the centre of
        // the rectangle.
        const auto corners = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    GameplayWorld gw;
    engine::UISystem ui;
    MetroSandbox::PlayerRig rig;
};

TEST_F(MobileRig, JoystickWalksThePlayerAndTouchpadTurnsTheCamera) {
    const Vector2 stick = CentreOf(*rig.hud->Joystick);
    const Vector2 pad = CentreOf(*rig.hud->Touchpad);
    // Both centres must lie on the screen, or the touches below would miss the controls and the
    // later failures would be misleading.
    for (const Vector2 p : {stick, pad}) {
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, static_cast<float>(engine::Screen::width()));
        EXPECT_GT(p.y, 0.0f);
        EXPECT_LT(p.y, static_cast<float>(engine::Screen::height()));
    }

    const engine::Vector3 start = rig.hero->transform().position();
    gw.device.BeginTouch(0, stick);
    // The finger ends 60 units above the centre and stays there. The full deflection is then held
    // for the rest of the 64 frames, one second of walking.
    for (int i = 1; i <= 5; ++i) gw.device.MoveTouch(0, stick + Vector2(0, 12.0f * i), i);
    gw.world.Step(64);
    EXPECT_NEAR(rig.joystick->VerticalValue, 1.0f, 1e-3f);
    EXPECT_GT(engine::Vector3::Distance(rig.hero->transform().position(), start), 1.0f);

    const float yaw = rig.camera->h;
    // A second finger id is used while the first still holds the joystick, so the two controls
    // have to track their own fingers at the same time.
    gw.device.BeginTouch(1, pad);
    for (int i = 1; i <= 4; ++i) gw.device.MoveTouch(1, pad + Vector2(8.0f * i, 0), i);
    gw.world.Step(5);
    EXPECT_GT(rig.camera->h, yaw);
    gw.device.EndTouch(0);
    gw.device.EndTouch(1);
    gw.world.Step(2);
    EXPECT_EQ(rig.joystick->VerticalValue, 0.0f);
}

}  // namespace
}  // namespace ruzo::test
