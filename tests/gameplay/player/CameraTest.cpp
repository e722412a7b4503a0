// The third-person camera on its own (a bare view target, no player): look input per control scheme and
// sensitivity, angle wrapping and clamps, wheel zoom limits, the fixed per-frame smoothing, obstacle
// placement and shake decay. Aiming needs the player and is tested with the whole rig below.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PlayerFixture.h"
#include "common/gameplay/GameplayWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/PlayerRig.h"
#include "gameplay/player/Touchpad.h"

namespace ruzo::test {
namespace {

using engine::Vector2;
using engine::Vector3;
using MetroSandbox::AdvancedTPSCamera;
using MetroSandbox::ControllerType;

// A power of two, so the frame time is exact in binary and 64 frames add up to exactly one second.
// The shake tests below build their expected values on it.
constexpr double kFrame = 1.0 / 64.0;

// Names each parameterised case after its name field. The template accepts any case struct that
// has one. GoogleTest needs these names to be unique and made of letters, digits or underscores.
struct ByName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& p) const {
        return p.param.name;
    }
};

// The smallest scene the camera runs in: a manager that holds the control scheme, a touchpad, an
// empty object to look at and the camera itself. Tests change fields directly between frames and
// read the result after Step.
class CameraWorld {
public:
    explicit CameraWorld(ControllerType scheme = ControllerType::KeyboardMouse) : gw(kFrame) {
        // The scope spans the whole constructor, so it also covers the fields that are set after
        // their component has been added.
        engine::Engine::ConstructionScope batch;
        engine::GameObject* managers = gw.world.Create("GameManager");
        managers->AddComponent<MetroSandbox::GameManager>()->controllerType = scheme;
        engine::GameObject* pad = gw.world.Create("Touchpad");
        touchpad = pad->AddComponent<MetroSandbox::Touchpad>();
        touchpad->PreserveInertia = false;  // values stay as set while no finger is down
        target = gw.world.Create("Target");
        camera = gw.world.Create("Main Camera")->AddComponent<AdvancedTPSCamera>();
        camera->viewTarget = &target->transform();
    }
    // Runs the first frame, so that later readings start from a camera that has already updated
    // once.
    void Start() { gw.world.Step(1); }

    // Owns the scene. The pointers below refer to objects inside it and are valid only as long as
    // it lives.
    GameplayWorld gw;
    engine::GameObject* target = nullptr;
    AdvancedTPSCamera* camera = nullptr;
    MetroSandbox::Touchpad* touchpad = nullptr;
};

struct LookCase {
    const char* name;
    ControllerType scheme;
    float sensitivity;
    Vector2 mouse;     // mouse motion this frame
    Vector2 touchpad;  // touchpad values this frame
    // Positive vertical input lowers the pitch, so dv has the opposite sign to the input.
    float dh, dv;      // expected change of yaw and pitch
};
// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const LookCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(CameraLook, TurnsByInputTimesSpeedTimesSensitivity) {
    const LookCase& c = GetParam();
    CameraWorld w(c.scheme);
    // The key must be spelled exactly like this to reach the setting, and it is written before the
    // camera's first frame.
    engine::PlayerPrefs::SetFloat("MouseSensivity", c.sensitivity);
    w.Start();
    // Comparing with the angles after the first frame keeps the test independent of where the
    // camera starts.
    const float h0 = w.camera->h, v0 = w.camera->v;
    // Both devices are fed in every case, and the control scheme alone decides which one counts.
    w.gw.device.MoveMouseBy(c.mouse);
    w.touchpad->HorizontalValue = c.touchpad.x;
    w.touchpad->VerticalValue = c.touchpad.y;
    w.gw.world.Step(1);
    // In "mouse", 50 pixels give 0.2 look units and 0.2 x 250 x 0.5 = 25 of yaw. In "touchpad",
    // 0.05 x 2 x 250 gives the same 25.
    EXPECT_NEAR(w.camera->h - h0, c.dh, 1e-3f);
    EXPECT_NEAR(w.camera->v - v0, c.dv, 1e-3f);
}

// Mouse (dx, dy in pixels, 0.004 look units each): h += dx' x 250 x 0.5 x s, v -= dy' x 150 x 0.5 x s.
// Touchpad: h += x x 2 x 250 x s, v -= y x 2 x 150 x s.
INSTANTIATE_TEST_SUITE_P(
    Schemes, CameraLook,
    ::testing::Values(
        LookCase{"mouse", ControllerType::KeyboardMouse, 1.0f, {50.0f, 25.0f}, {}, 25.0f, -7.5f},
        LookCase{
            "mouseHalfSensitivity", ControllerType::KeyboardMouse, 0.5f, {50.0f, 25.0f}, {}, 12.5f, -3.75f},
        LookCase{"mouseIgnoresTouchpad", ControllerType::KeyboardMouse, 1.0f, {}, {0.05f, 0.02f}, 0.0f, 0.0f},
        LookCase{"touchpad", ControllerType::Mobile, 1.0f, {}, {0.05f, 0.02f}, 25.0f, -6.0f},
        LookCase{
            "touchpadDoubleSensitivity", ControllerType::Mobile, 2.0f, {}, {0.05f, -0.02f}, 50.0f, 12.0f},
        LookCase{"touchpadIgnoresMouse", ControllerType::Mobile, 1.0f, {0.2f, 0.1f}, {}, 0.0f, 0.0f}),
    ByName());

struct AngleCase {
    const char* name;
    float h, v;                  // set before the frame
    float expectedH, expectedV;  // after one wrap step and the clamps
};
void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraAngles : public ::testing::TestWithParam<AngleCase> {};

// The order matters: a pitch of -400 must first wrap to -40, which is in range. Clamping first
// would leave it at -60.
TEST_P(CameraAngles, WrapOnceThenClamp) {
    const AngleCase& c = GetParam();
    CameraWorld w;
    w.Start();
    // Set after the first frame and with no input given, so the wrap and the clamps are all that
    // can change the angles.
    w.camera->h = c.h;
    w.camera->v = c.v;
    w.gw.world.Step(1);
    EXPECT_FLOAT_EQ(w.camera->h, c.expectedH);
    EXPECT_FLOAT_EQ(w.camera->v, c.expectedV);
}

// A wrap adds or subtracts 360 once per frame, not until the angle fits. A yaw of 1000 becomes 640
// and is then clamped to 360, where repeated wrapping would give 280. A pitch of -500 becomes -140
// and is clamped to -60. A pitch of 100 is too small to wrap and goes straight to the limit of 60.
INSTANTIATE_TEST_SUITE_P(Table, CameraAngles,
                         ::testing::Values(AngleCase{"inRange", 120.0f, 30.0f, 120.0f, 30.0f},
                                           AngleCase{"belowMinus360", -400.0f, 0.0f, -40.0f, 0.0f},
                                           AngleCase{"above360", 700.0f, 0.0f, 340.0f, 0.0f},
                                           AngleCase{"farAboveClampsAfterOneWrap", 1000.0f, 0.0f, 360.0f,
                                                     0.0f},
                                           AngleCase{"pitchAboveMax", 0.0f, 100.0f, 0.0f, 60.0f},
                                           AngleCase{"pitchWrapsIntoRange", 0.0f, -400.0f, 0.0f, -40.0f},
                                           AngleCase{"pitchWrapsThenClamps", 0.0f, -500.0f, 0.0f, -60.0f}),
                         ByName());

struct ZoomCase {
    const char* name;
    ControllerType scheme;
    float distance;  // set by another part
    float scroll;    // wheel notches this frame
    float expected;
};
void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraZoom : public ::testing::TestWithParam<ZoomCase> {};

// Under keyboard and mouse, one notch moves the camera by one unit, and scrolling up brings it
// closer.
TEST_P(CameraZoom, WheelZoomsWithinLimitsUnderKeyboardMouseOnly) {
    const ZoomCase& c = GetParam();
    CameraWorld w(c.scheme);
    w.Start();
    w.camera->distance = c.distance;
    w.gw.device.Scroll({0.0f, c.scroll});
    w.gw.world.Step(1);
    EXPECT_FLOAT_EQ(w.camera->distance, c.expected);
}

// The limits 4 and 12 apply in every keyboard and mouse frame, even without scrolling: a distance
// of 18 drops to 12 with the wheel at rest. Under the Mobile scheme neither wheel nor limits
// apply, so 18 survives a notch.
INSTANTIATE_TEST_SUITE_P(
    Table, CameraZoom,
    ::testing::Values(ZoomCase{"inRange", ControllerType::KeyboardMouse, 6.0f, 1.0f, 5.0f},
                      ZoomCase{"outwards", ControllerType::KeyboardMouse, 6.0f, -2.0f, 8.0f},
                      ZoomCase{"stopsAtMin", ControllerType::KeyboardMouse, 4.0f, 1.0f, 4.0f},
                      ZoomCase{"aircraftDistanceEndsAtMax", ControllerType::KeyboardMouse, 18.0f, 0.0f,
                               12.0f},
                      ZoomCase{"mobileKeepsAircraftDistance", ControllerType::Mobile, 18.0f, 1.0f, 18.0f}),
    ByName());

// The fraction is the share of the remaining gap closed in one frame. At speed 0 it is still 1/81,
// about 0.012, so the camera keeps creeping towards its goal, and at 1000 it is 1, which closes
// the gap at once.
TEST(CameraSmoothing, FractionCurve) {
    const struct {
        float speed, expected;
    } table[] = {{150.0f, 0.2007f}, {100.0f / 0.75f, 0.1525f}, {0.0f, 1.0f / 81.0f}, {1000.0f, 1.0f}};
    for (const auto& row : table)
        EXPECT_NEAR(AdvancedTPSCamera::SmoothingFraction(row.speed), row.expected, 5e-4f) << row.speed;
}

TEST(CameraSmoothing, NewDistanceAndTargetAreReachedGradually) {
    CameraWorld w;
    w.Start();
    const float f = AdvancedTPSCamera::SmoothingFraction(150.0f);
    w.camera->distance = 8.0f;
    w.gw.world.Step(1);
    // The smoothed distance starts at 4, so one frame covers about 0.2007 of the gap of 4 and
    // reaches about 4.80.
    EXPECT_NEAR(w.camera->smoothDistance, 4.0f + 4.0f * f, 1e-4f);

    // A new view target: the camera glides over several frames (the position follows the target at once,
    // the smoothed distance does not).
    engine::GameObject* vehicle = w.gw.world.Create("Vehicle");
    vehicle->transform().SetPosition({30.0f, 0.0f, 0.0f});
    w.camera->viewTarget = &vehicle->transform();
    w.camera->distance = 10.0f;
    w.gw.world.Step(3);
    // Three frames shrink the gap of about 5.2 by 0.7993 each, which leaves about 2.65. After 60
    // more frames practically nothing remains.
    EXPECT_GT(std::fabs(w.camera->smoothDistance - 10.0f), 1.0f);
    w.gw.world.Step(60);
    EXPECT_NEAR(w.camera->smoothDistance, 10.0f, 1e-3f);
    // The limit leaves room for the camera's height on top of the distance of 10. A camera still
    // standing at the old target would be some 30 units away.
    EXPECT_LT(Vector3::Distance(w.camera->transform().position(), vehicle->transform().position()), 12.0f);
}

TEST(CameraObstacles, StopsInFrontOfAWallAlongItsNormal) {
    // The run without the wall is the control: it shows that the wall, and not some other limit,
    // holds the camera back.
    for (bool wall : {true, false}) {
        CameraWorld w;  // one world at a time
        w.camera->distance = 6.0f;
        // A thickness of 0.2 around z = -3.1 puts the face nearest the target at -3, well inside
        // the wanted distance of 6.
        if (wall) w.gw.Box("Wall", {0.0f, 0.0f, -3.1f}, {20.0f, 20.0f, 0.2f});  // front face at z = -3
        w.Start();
        // Nearly two seconds, so the smoothing has settled before the position is read.
        w.gw.world.Step(120);
        const float z = w.camera->transform().position().z;
        // Behind the target (yaw 0): the sphere cast meets the wall's front face and the camera stands
        // collisionOffset in front of it; in the open it keeps its distance.
        if (wall)
            EXPECT_NEAR(z, -3.0f + w.camera->collisionOffset, 0.05f);
        else
            EXPECT_LT(z, -5.0f);
    }
}

TEST(CameraShake, DecaysByFourTimesFrameTimeAndStopsBelowOneHundredth) {
    CameraWorld w;
    w.Start();
    w.camera->fCamShakeImpulse = 0.25f;
    w.gw.world.Step(1);
    // One frame multiplies the impulse by 1 - 4/64 = 0.9375, giving 0.2344.
    EXPECT_NEAR(w.camera->fCamShakeImpulse, 0.25f * (1.0f - 4.0f * static_cast<float>(kFrame)), 1e-6f);
    // 0.25 x 0.9375^n falls below 0.01 at n = 50.
    w.gw.world.Step(48);
    // After 1 + 48 = 49 frames the impulse is about 0.0106. The next frame would make it 0.0099,
    // which is below the limit, so it becomes exactly zero.
    EXPECT_GT(w.camera->fCamShakeImpulse, 0.01f);
    w.gw.world.Step(1);
    EXPECT_FLOAT_EQ(w.camera->fCamShakeImpulse, 0.0f);
}

TEST(CameraShake, JitterStaysWithinAQuarterOfTheImpulse) {
    CameraWorld w;
    w.Start();
    // The smoothing has to finish first, or its own movement would be mistaken for jitter.
    w.gw.world.Step(200);  // settled
    const Vector3 rest = w.camera->transform().position();
    w.camera->fCamShakeImpulse = 0.4f;
    w.gw.world.Step(1);
    const Vector3 moved = w.camera->transform().position() - rest;
    EXPECT_GT(moved.magnitude(), 0.0f);
    // The bound of 0.4 x 0.25 = 0.1 holds for each axis separately, so the whole offset may be
    // longer than that. The small tolerance absorbs rounding.
    for (float axis : {moved.x, moved.y, moved.z}) EXPECT_LE(std::fabs(axis), 0.4f * 0.25f + 1e-4f);
}

// Aiming with the whole rig: a pistol in the hand, the player standing on the ground.
class CameraAiming : public PlayerTest {
protected:
    // Equips the pistol, takes it in hand and waits until the player stands, since aiming is
    // refused in the air. The function returns void because ASSERT_TRUE leaves it with a plain
    // return.
    void DrawPistol() {
        hero().EquipWeapon(MetroSandbox::WeaponType::Pistol1);
        hero().HoldTheWeapon(MetroSandbox::WeaponType::Pistol1);
        Run(0.5);
        ASSERT_TRUE(motor().Grounded);
    }
    AdvancedTPSCamera& camera() { return *rig.camera; }
    // Sideways offset of the point the camera follows: 0 when centred, 0.4 when aiming over the
    // shoulder.
    float TargetLocalX() { return camera().viewTarget->localPosition().x; }
    // Layer 2 of the player's animation controller is the aiming layer, with weight 0 when off and
    // 1 when on.
    float AimLayer() { return animator().GetLayerWeight(2); }
};

TEST_F(CameraAiming, RightButtonEntersAndReleaseLeaves) {
    DrawPistol();
    // Remembered rather than written as numbers, because leaving aim must bring back whatever
    // distance and height were in force before.
    const float before = camera().distance, heightBefore = camera().height;
    gw.device.PressMouse(engine::MouseButton::Right);
    gw.world.Step(2);
    EXPECT_TRUE(camera().aimingMode);
    EXPECT_FLOAT_EQ(camera().distance, 1.5f);
    EXPECT_FLOAT_EQ(camera().height, 0.2f);
    EXPECT_FLOAT_EQ(TargetLocalX(), 0.4f);
    EXPECT_FLOAT_EQ(camera().viewTarget->localPosition().y, MetroSandbox::PlayerRig::kAimingRootHeight)
        << "over the shoulder";
    EXPECT_FLOAT_EQ(AimLayer(), 1.0f);

    gw.device.ReleaseMouse(engine::MouseButton::Right);
    gw.world.Step(2);
    EXPECT_FALSE(camera().aimingMode);
    EXPECT_FLOAT_EQ(camera().distance, before);
    EXPECT_FLOAT_EQ(camera().height, heightBefore) << "the camera's own height comes back";
    EXPECT_FLOAT_EQ(TargetLocalX(), 0.0f);
    EXPECT_FLOAT_EQ(AimLayer(), 0.0f);
}

// With the bat in hand, neither the press nor the release may touch the camera. The release
// matters too: if it restored a remembered distance without any aiming before it, it would
// overwrite the 6 set here.
TEST_F(CameraAiming, RightButtonWithTheBatNeitherAimsNorMovesTheCamera) {
    hero().EquipWeapon(MetroSandbox::WeaponType::BaseballBat);
    hero().HoldTheWeapon(MetroSandbox::WeaponType::BaseballBat);
    Run(0.5);
    camera().distance = 6.0f;  // set by another part (growth) since the camera started
    gw.device.PressMouse(engine::MouseButton::Right);
    gw.world.Step(2);
    EXPECT_FALSE(camera().aimingMode);
    gw.device.ReleaseMouse(engine::MouseButton::Right);
    gw.world.Step(2);
    EXPECT_FLOAT_EQ(camera().distance, 6.0f);
    EXPECT_FLOAT_EQ(camera().height, 1.5f);
}

// Without a pistol the toggle changes the flag and leaves the followed point centred. With one it
// also moves that point and switches on the aiming layer.
TEST_F(CameraAiming, ToggleAimsWithAPistolAndOnlyFlipsTheFlagWithout) {
    const float before = camera().distance;
    camera().toggleAimMode();  // nothing drawn
    EXPECT_TRUE(camera().aimingMode);
    EXPECT_FLOAT_EQ(TargetLocalX(), 0.0f);
    camera().toggleAimMode();
    EXPECT_FALSE(camera().aimingMode);

    DrawPistol();
    camera().toggleAimMode();
    EXPECT_TRUE(camera().aimingMode);
    // Checked without a frame in between: the shoulder offset and the layer weight change within
    // the call itself.
    EXPECT_FLOAT_EQ(TargetLocalX(), 0.4f);
    EXPECT_FLOAT_EQ(AimLayer(), 1.0f);
    // The aiming distance is checked only after the world has run for a moment, whereas leaving
    // aim below restores distance and height within the call.
    Run(0.1);
    EXPECT_FLOAT_EQ(camera().distance, 1.5f);
    camera().toggleAimMode();
    EXPECT_FALSE(camera().aimingMode);
    EXPECT_FLOAT_EQ(camera().distance, before);
    EXPECT_FLOAT_EQ(camera().height, 1.5f);
    EXPECT_FLOAT_EQ(AimLayer(), 0.0f);
}

// Unlike a second toggle, DisableAimMode resets the flag, the shoulder offset and the layer but
// keeps the aiming distance of 1.5. A caller that wants the old distance back has to set it
// itself.
TEST_F(CameraAiming, DisableAimModeLeavesWithoutTouchingDistance) {
    DrawPistol();
    camera().toggleAimMode();
    Run(0.1);
    camera().DisableAimMode();
    EXPECT_FALSE(camera().aimingMode);
    EXPECT_FLOAT_EQ(TargetLocalX(), 0.0f);
    EXPECT_FLOAT_EQ(AimLayer(), 0.0f);
    EXPECT_FLOAT_EQ(camera().distance, 1.5f);
}

// The aim state follows the right button once the player stands on the ground, whenever the press or the
// release happened; out of aim the camera is back at the character's own distance and height, and holstering
// works again.
struct AimFollowCase {
    const char* name;
    // When false, the button is pressed on the ground and the player jumps while already aiming.
    bool pressInTheAir;
    bool releaseInTheAir;  // otherwise the button is still held when the player lands
    // True in exactly the cases where the button is still down at the landing.
    bool aimingOnLanding;
};
void PrintTo(const AimFollowCase& c, std::ostream* os) {
    *os << c.name;
}

// Uses WithParamInterface because the fixture already derives from GoogleTest's Test class.
// TestWithParam would bring in that base a second time.
class AimFollowsTheButton : public CameraAiming, public ::testing::WithParamInterface<AimFollowCase> {
protected:
    // Steps until the player has left the ground, since the tap need not take effect in the same
    // frame. The bound of 20 frames turns a jump that never happens into a failure instead of an
    // endless loop.
    void Jump() {
        gw.device.Tap(rig.manager->Keycode_Jump);
        for (int i = 0; i < 20 && motor().Grounded; ++i) gw.world.Step();
        ASSERT_FALSE(motor().Grounded);
    }
    void Land() {
        for (int i = 0; i < 200 && !motor().Grounded; ++i) gw.world.Step();
        ASSERT_TRUE(motor().Grounded);
        // A few frames on the ground let the aim state catch up with the button before the test
        // reads it.
        gw.world.Step(3);
    }
};

TEST_P(AimFollowsTheButton, OnceThePlayerLands) {
    const AimFollowCase& c = GetParam();
    DrawPistol();
    // Taken before any aiming, so these are the character's own values, which every case must end
    // with.
    const float distance = camera().distance, height = camera().height;
    if (c.pressInTheAir) {
        Jump();
        gw.device.PressMouse(engine::MouseButton::Right);
        gw.world.Step(2);
        EXPECT_FALSE(camera().aimingMode) << "aiming is refused in the air";
    } else {
        gw.device.PressMouse(engine::MouseButton::Right);
        gw.world.Step(2);
        ASSERT_TRUE(camera().aimingMode);
        Jump();
    }
    if (c.releaseInTheAir) {
        gw.device.ReleaseMouse(engine::MouseButton::Right);
        // One frame while still in the air, so the release is processed before the landing.
        gw.world.Step();
    }
    Land();
    EXPECT_EQ(camera().aimingMode, c.aimingOnLanding);
    // In these cases the button is still down after the landing, so the ordinary release on the
    // ground is tested as well.
    if (!c.releaseInTheAir) {
        gw.device.ReleaseMouse(engine::MouseButton::Right);
        gw.world.Step(2);
        EXPECT_FALSE(camera().aimingMode);
    }
    EXPECT_FLOAT_EQ(camera().distance, distance);
    EXPECT_FLOAT_EQ(camera().height, height);
    EXPECT_FLOAT_EQ(TargetLocalX(), 0.0f);
    // The followed point must also return from the aiming height to its normal one, or the camera
    // would stay too low or too high.
    EXPECT_FLOAT_EQ(camera().viewTarget->localPosition().y, MetroSandbox::PlayerRig::kCameraRootHeight);
    gw.device.Tap(rig.manager->Keycode_WeaponDraw);
    gw.world.Step(3);
    EXPECT_FALSE(hero().WeaponsonHands) << "holstering works again";
}

// All four combinations of pressing and releasing on the ground or in the air.
INSTANTIATE_TEST_SUITE_P(Cases, AimFollowsTheButton,
                         ::testing::Values(AimFollowCase{"releasedInTheAir", false, true, false},
                                           AimFollowCase{"heldThroughTheLanding", false, false, true},
                                           AimFollowCase{"pressedInTheAirAndHeld", true, false, true},
                                           AimFollowCase{"pressedAndReleasedInTheAir", true, true, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// Framing: with the camera's own distance and height for each character of the roster, the standing
// character is whole in the view and its middle in the lower third, horizontally centred.
class Framing : public ::testing::TestWithParam<int> {};

TEST_P(Framing, TheCharacterStandsInTheLowerThird) {
    GameplayWorld gw(kFrame);
    // The root has to point at the shipped resources before the roster is loaded, so that the real
    // profiles are measured.
    engine::Resources::SetRoot(std::string(RUZO_SOURCE_DIR) + "/assets/resources");
    const MetroSandbox::CharacterRoster roster = MetroSandbox::CharacterRoster::Load();
    const int index = GetParam();
    // Stops before the index is used to pick a profile.
    ASSERT_LT(index, static_cast<int>(roster.characters.size()));
    // Selects the character through the stored preference, which must be written before the player
    // is built.
    engine::PlayerPrefs::SetInt("SelectedCharacter", index);
    gw.Ground();
    MetroSandbox::PlayerRigOptions options;
    options.roster = roster;
    MetroSandbox::PlayerRig rig = gw.BuildPlayer(options);
    gw.world.Step(3 * 64);  // the camera settles
    const MetroSandbox::CharacterProfile& c = roster.characters[static_cast<std::size_t>(index)];
    // Confirms that the camera uses the profile's own values, so a framing failure below points to
    // those values.
    EXPECT_FLOAT_EQ(rig.camera->distance, c.CameraDistance);
    EXPECT_FLOAT_EQ(rig.camera->height, c.CameraHeight);

    const engine::Camera& view = *rig.camera->GetComponent<engine::Camera>();
    const Vector3 feet = rig.hero->transform().position();
    // The height as seen in the world: a body of 2 at a scale of 1.5 stands 3 tall, with its
    // middle at 1.5.
    const float tall = c.body.height * c.defaultscale;
    // Viewport coordinates run from 0 at the bottom and left edges to 1 at the top and right ones,
    // whatever the window size.
    const Vector3 foot = view.WorldToViewportPoint(feet);
    const Vector3 middle = view.WorldToViewportPoint(feet + Vector3(0.0f, tall * 0.5f, 0.0f));
    const Vector3 head = view.WorldToViewportPoint(feet + Vector3(0.0f, tall, 0.0f));
    // Slightly more than 0, which leaves a thin strip of ground visible under the feet.
    EXPECT_GT(foot.y, 0.03f) << c.name << ": the feet are cut off";
    EXPECT_LT(head.y, 0.6f) << c.name;
    EXPECT_GT(middle.y, 0.0f) << c.name;
    EXPECT_LE(middle.y, 1.0f / 3.0f) << c.name << ": the middle is above the lower third";
    EXPECT_NEAR(middle.x, 0.5f, 0.02f) << c.name;
}

// Indices into the shipped roster, which holds three characters. A character added there needs its
// index here to be checked too.
INSTANTIATE_TEST_SUITE_P(Roster, Framing, ::testing::Values(0, 1, 2));

}  // namespace
}  // namespace ruzo::test
