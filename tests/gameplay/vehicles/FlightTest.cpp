// Flying: the helicopter settles where its lift meets its weight, climbs and descends with the throttle
// buttons and tilts its model with the stick; the airplane flies along its nose only above its fly speed,
// takes off when pulled up, never sinks below the height it was boarded at and stalls when slowed. The
// crash rules of both say who is hurt and what explodes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "gameplay/player/SimpleJoystick.h"
#include "gameplay/vehicles/AirFixture.h"
#include "gameplay/vehicles/HeliRotorController.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using MetroSandbox::ItemType;

// Signed angle in -180..180 of an Euler reading 0..360.
float Signed(float degrees) {
    return engine::Mathf::DeltaAngle(0.0f, degrees);
}

class Flight : public AirTest {};

TEST_F(Flight, TheHelicopterHoversWhereItsLiftMeetsItsWeight) {
    struct Case {
        float throttle;
        float height;  // EffectiveHeight x (1 - 9.81 / throttle), EffectiveHeight = clamp(throttle, 50, 300)
    };
    const Case cases[] = {
        {30.0f, 50.0f * (1.0f - 9.81f / 30.0f)}, {60.0f, 60.0f - 9.81f}, {120.0f, 120.0f - 9.81f}};
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.throttle);
        MetroSandbox::HelicopterController* heli = Helicopter({x += 20.0f, 0.0f, 20.0f});
        Board(*heli, ItemType::Helicopter);
        ASSERT_TRUE(heli->isInUse);
        heli->currentThrottle = c.throttle;
        Run(40.0);
        const engine::Rigidbody& body = *heli->HelicopterModel;
        EXPECT_NEAR(body.position().y, c.height, 0.3f);
        EXPECT_NEAR(body.velocity().y, 0.0f, 0.1f);
        EXPECT_NEAR(heli->EffectiveHeight, engine::Mathf::Clamp(c.throttle, 50.0f, 300.0f), 1e-4f);
        heli->Leave();
        Run(0.2);
        engine::Object::Destroy(&heli->gameObject());
        Run(0.1);
    }
    // Below its weight the lift cannot raise it.
    MetroSandbox::HelicopterController* heavy = Helicopter({x + 20.0f, 0.0f, 20.0f});
    Board(*heavy, ItemType::Helicopter);
    heavy->currentThrottle = 9.0f;
    Run(5.0);
    EXPECT_LT(heavy->HelicopterModel->position().y, 0.2f);
}

TEST_F(Flight, TheThrottleButtonsClimbAndDescendAndALandingIsNoCrash) {
    MetroSandbox::HelicopterController* heli = Helicopter({20.0f, 0.0f, 20.0f});
    Board(*heli, ItemType::Helicopter);
    EXPECT_TRUE(rig.hud->HeliControls->activeSelf());
    const engine::Rigidbody& body = *heli->HelicopterModel;

    gw.device.Press(engine::KeyCode::Space);  // the keyboard's UP
    Run(5.0);
    EXPECT_GT(body.velocity().y, 1.0f) << "climbing";
    Run(5.1);
    EXPECT_FLOAT_EQ(heli->currentThrottle, 200.0f) << "capped after 10 s";
    EXPECT_FLOAT_EQ(heli->EffectiveHeight, 200.0f);
    EXPECT_FLOAT_EQ(heli->MainRotorController->RotarSpeed(), 3000.0f);
    EXPECT_FLOAT_EQ(heli->SubRotorController->RotarSpeed(), 3000.0f);
    gw.device.Release(engine::KeyCode::Space);
    const float high = body.position().y;
    EXPECT_GT(high, 40.0f);

    // Shift on the keyboard is the DOWN button: the throttle falls and the helicopter comes down.
    gw.device.Press(engine::KeyCode::LeftShift);
    Run(6.0);
    gw.device.Release(engine::KeyCode::LeftShift);
    EXPECT_NEAR(heli->currentThrottle, 200.0f - 20.0f * 6.0f, 0.5f);
    Run(4.0);
    EXPECT_LT(body.velocity().y, -0.5f) << "descending towards the new balance";
    gw.device.Press(engine::KeyCode::LeftShift);
    Run(25.0);
    EXPECT_FLOAT_EQ(heli->currentThrottle, 0.0f);
    EXPECT_LT(body.position().y, 0.3f) << "down on the ground";
    EXPECT_FALSE(heli->exploded()) << "coming down on an idle rotor is no crash";
    EXPECT_TRUE(heli->IsOnGround);
}

TEST_F(Flight, TheModelTiltsWithTheStickAndPullingBackGivesNoThrust) {
    struct Case {
        Vector2 stick;
        float pitch;  // the model's, degrees (nose down positive)
        float roll;   // the model's z angle
        bool movesForward;
    };
    const Case cases[] = {
        {{0.0f, 1.0f}, 20.0f, 0.0f, true},
        {{0.0f, -1.0f}, -20.0f, 0.0f, false},
        {{1.0f, 0.0f}, 0.0f, -30.0f, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stick.x << "," << c.stick.y);
        MetroSandbox::HelicopterController* heli = Helicopter({x -= 25.0f, 0.0f, -20.0f});
        Board(*heli, ItemType::Helicopter);
        heli->currentThrottle = 60.0f;
        Run(20.0);  // hovering, off the ground
        ASSERT_FALSE(heli->IsOnGround);
        const float yaw = heli->transform().eulerAngles().y;
        gw.device.SetLeftStick(c.stick);
        Run(6.0);
        const Vector3 tilt = heli->ModelTransform->localEulerAngles();
        EXPECT_NEAR(Signed(tilt.x), c.pitch, 0.5f);
        EXPECT_NEAR(Signed(tilt.z), c.roll, 0.5f);
        const engine::Rigidbody& body = *heli->HelicopterModel;
        const float ahead = Vector3::Dot(body.velocity(), heli->transform().forward());
        if (c.movesForward) {
            EXPECT_GT(ahead, 15.0f);
        } else {
            EXPECT_NEAR(ahead, 0.0f, 0.05f) << "neither pushed forwards nor backwards";
        }
        EXPECT_NEAR(heli->transform().eulerAngles().x, 0.0f, 1e-3f) << "the body stays level";
        if (c.stick.x > 0.0f) {
            EXPECT_GT(Signed(heli->transform().eulerAngles().y - yaw), 30.0f) << "turns right";
        }
        gw.device.SetLeftStick(Vector2::zero());
        heli->Leave();
        Run(0.2);
        engine::Object::Destroy(&heli->gameObject());
        Run(0.1);
    }
}

MetroSandbox::PlayerRigOptions Phone() {
    MetroSandbox::PlayerRigOptions options;
    options.controllerType = MetroSandbox::ControllerType::Mobile;
    return options;
}

class PhoneFlight : public AirTest {
protected:
    PhoneFlight() : AirTest(Phone()) {}
    void Stick(float x, float y) {
        MetroSandbox::SimpleJoystick::Instance->HorizontalValue = x;
        MetroSandbox::SimpleJoystick::Instance->VerticalValue = y;
    }
};

TEST_F(PhoneFlight, TheHudButtonsClimbAndTheJoystickTurnsLessAtFullForwardInput) {
    MetroSandbox::HelicopterController* heli = Helicopter({20.0f, 0.0f, -20.0f});
    Board(*heli, ItemType::Helicopter);
    ASSERT_TRUE(heli->isInUse);
    rig.hud->Helicopter_Up_Down();  // UP held on the screen
    Run(3.0);
    rig.hud->Helicopter_Up_Up();
    EXPECT_NEAR(heli->currentThrottle, 60.0f, 0.5f);
    Run(15.0);
    EXPECT_GT(heli->HelicopterModel->position().y, 30.0f);
    ASSERT_FALSE(heli->IsOnGround);

    Stick(1.0f, 0.0f);
    Run(3.0);
    EXPECT_NEAR(heli->hTurn, 3.0f, 0.01f);
    Stick(1.0f, 1.0f);
    Run(3.0);
    EXPECT_NEAR(heli->hTurn, 3.0f * 0.5f, 0.01f) << "TurnForce x x x (1.5 - 1)";
    Stick(1.0f, -1.0f);
    Run(3.0);
    EXPECT_NEAR(heli->hTurn, 3.0f, 0.01f) << "backward input turns as none does";
    Stick(0.0f, 0.0f);

    rig.hud->Helicopter_Down_Down();
    Run(4.0);
    rig.hud->Helicopter_Down_Up();
    EXPECT_FLOAT_EQ(heli->currentThrottle, 0.0f) << "DOWN held empties the throttle";
}

// On the phone the engine-power slider sets the target speed and the joystick, its vertical inverted, pitches
// the airplane: pushing the stick up lifts the nose (the keyboard's S).
TEST_F(PhoneFlight, TheSliderSpeedsTheAirplaneUpAndTheInvertedStickLiftsItsNose) {
    MetroSandbox::AirplaneController* plane = Airplane({0.0f, 0.0f, -60.0f});
    Run(0.5);
    Board(*plane, ItemType::Airplane);
    ASSERT_TRUE(plane->isInUse);
    EXPECT_FALSE(rig.hud->Button_Hit->activeSelf()) << "the gun's own button fires while flown";
    rig.hud->Slider_EnginePower->SetValue(35.0f);  // the finger's drag on the slider
    EXPECT_FLOAT_EQ(plane->CacheTopSpeed, 35.0f);
    Run(4.0);
    EXPECT_GT(plane->Speed, 30.0f);
    EXPECT_NEAR(plane->body->velocity().magnitude(), plane->Speed, 0.5f) << "along the nose";
    const float rolling = plane->transform().position().y;
    Stick(0.0f, 1.0f);
    Run(2.0);
    Stick(0.0f, 0.0f);
    EXPECT_LT(plane->tiltAroundX, -20.0f) << "nose up";
    EXPECT_GT(plane->transform().position().y, rolling + 10.0f) << "climbing";
}

// And the joystick drives the boat: up is throttle, sideways steers once it moves.
TEST_F(PhoneFlight, TheJoystickDrivesAndSteersTheBoat) {
    Pool();
    MetroSandbox::BoatController* boat = Boat({kPoolX, 0.0f, -10.0f});
    Run(0.5);
    Board(*boat, ItemType::Boat);
    ASSERT_TRUE(boat->isInUse);
    const Vector3 start = boat->transform().position();
    Stick(0.0f, 1.0f);
    Run(2.0);
    EXPECT_GT(boat->transform().position().z, start.z + 8.0f) << "along its bow";
    const float yaw = boat->transform().eulerAngles().y;
    Stick(1.0f, 1.0f);
    Run(1.0);
    Stick(0.0f, 0.0f);
    EXPECT_GT(engine::Mathf::DeltaAngle(yaw, boat->transform().eulerAngles().y), 30.0f) << "turned right";
}

class AirplaneFlight : public AirTest {
protected:
    MetroSandbox::AirplaneController* BoardPlane(const Vector3& at) {
        MetroSandbox::AirplaneController* plane = Airplane(at);
        Run(0.5);  // settled on its wheels
        Board(*plane, ItemType::Airplane);
        return plane;
    }
    void Power(float value) { rig.hud->Slider_EnginePower->SetValue(value); }
};

TEST_F(AirplaneFlight, GravityFollowsTheSpeedAndTheTarget) {
    MetroSandbox::AirplaneController* plane = BoardPlane({0.0f, 0.0f, 40.0f});
    ASSERT_TRUE(plane->isInUse);
    ASSERT_TRUE(rig.hud->Slider_EnginePower->gameObject().activeSelf());
    struct Case {
        float target, speed;
        bool gravityBefore, gravityAfter;
    };
    const Case cases[] = {
        {20.0f, 5.0f, false, false},   // still accelerating: as it was
        {20.0f, 5.0f, true, true},     //
        {10.0f, 10.0f, false, false},  // exactly 10 on both: as it was
        {10.0f, 10.0f, true, true},    //
        {0.0f, 20.0f, true, false},    // flying: its own gravity off
        {0.0f, 5.0f, false, true},     // slow: the engine's gravity back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.target << " / " << c.speed << " / " << c.gravityBefore);
        plane->body->SetUseGravity(c.gravityBefore);
        plane->CacheTopSpeed = c.target;
        plane->Speed = c.speed;
        plane->FixedUpdate();
        EXPECT_EQ(plane->body->useGravity(), c.gravityAfter);
    }
}

TEST_F(AirplaneFlight, ItRollsAlongItsNoseOnlyAboveTheFlySpeedAndTakesOffWhenPulledUp) {
    MetroSandbox::AirplaneController* plane = BoardPlane({0.0f, 0.0f, 40.0f});
    EXPECT_FLOAT_EQ(plane->minYPos, plane->transform().position().y);
    // A target of 8: the speed stays below 10, nothing carries it, pulled up or not.
    Power(8.4f);
    EXPECT_FLOAT_EQ(plane->CacheTopSpeed, 8.0f) << "the slider rounds";
    gw.device.Press(engine::KeyCode::S);
    Run(4.0);
    EXPECT_LT(plane->Speed, 10.0f);
    EXPECT_LT(plane->body->velocity().magnitude(), 0.5f);
    EXPECT_LT(plane->transform().position().y, 3.0f) << "nose up on its tail, still on the ground";
    // A current speed of exactly 10 does not force the velocity either.
    plane->Speed = 10.0f;
    plane->CacheTopSpeed = 10.0f;
    Run(0.1);
    EXPECT_LT(plane->body->velocity().magnitude(), 0.5f);

    // Above 10 the nose carries it: pulled up, it leaves the ground.
    Power(35.0f);
    Run(4.0);
    gw.device.Release(engine::KeyCode::S);
    EXPECT_GT(plane->Speed, 30.0f);
    EXPECT_GT(plane->transform().position().y, 15.0f) << "airborne";
    EXPECT_FALSE(plane->exploded());
    EXPECT_NEAR(plane->body->velocity().magnitude(), plane->Speed, 1.0f) << "the velocity is along the nose";
}

TEST_F(AirplaneFlight, ItNeverSinksBelowTheHeightItWasBoardedAtAndStallsWhenSlowed) {
    // Boarded on a tall deck: the floor is the deck's height, in the open air beyond its edge.
    gw.Box("Deck", {0.0f, 29.5f, 60.0f}, {30.0f, 1.0f, 30.0f}, "Ground");
    MetroSandbox::AirplaneController* plane = BoardPlane({0.0f, 30.0f, 50.0f});
    const float floor = plane->minYPos;
    EXPECT_NEAR(floor, 30.0f, 0.1f);
    Power(30.0f);
    Run(4.0);  // off the deck's far edge, level
    ASSERT_GT(plane->transform().position().z, 80.0f);
    gw.device.Press(engine::KeyCode::W);  // nose down
    float lowest = 1e9f;
    for (int i = 0; i < 200; ++i) {
        Run(1.0 / 64.0);
        lowest = std::min(lowest, plane->transform().position().y);
    }
    gw.device.Release(engine::KeyCode::W);
    EXPECT_GE(lowest, floor - 0.2f) << "held at the boarding height";
    EXPECT_FALSE(plane->exploded());

    // Climb, then cut the power: below 10 the nose no longer carries it and it comes down.
    gw.device.Press(engine::KeyCode::S);
    Run(2.0);
    gw.device.Release(engine::KeyCode::S);
    Run(1.0);
    const float high = plane->transform().position().y;
    ASSERT_GT(high, floor + 20.0f);
    Power(0.0f);
    Run(2.5);
    EXPECT_LT(plane->Speed, 10.0f);
    EXPECT_TRUE(plane->body->useGravity());
    EXPECT_LT(plane->body->velocity().y, -5.0f) << "falling";
    EXPECT_LT(plane->transform().position().y, high - 5.0f);
}

// The crash rules: what explodes and who is hurt.
enum class Craft { Helicopter, Airplane };
enum class Aboard { This, Other, Nobody };

struct CrashCase {
    const char* name;
    Craft craft;
    Aboard aboard;
    float speed;      // relative, m/s
    const char* tag;  // of what it hits
    bool onGround;    // the airplane already touching the ground
    bool explodes;
    bool playerDies;
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

class CrashRules : public AirTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashRules, SayWhatExplodesAndWhoIsHurt) {
    const CrashCase& c = GetParam();
    MetroSandbox::HelicopterController* heli = Helicopter({20.0f, 0.0f, 20.0f}, "Heli");
    MetroSandbox::HelicopterController* otherHeli = Helicopter({-20.0f, 0.0f, 20.0f}, "OtherHeli");
    MetroSandbox::AirplaneController* plane = Airplane({20.0f, 0.0f, -30.0f}, "Plane");
    Run(0.5);
    GameObject& crashing = c.craft == Craft::Helicopter ? heli->gameObject() : plane->gameObject();
    if (c.aboard == Aboard::This && c.craft == Craft::Helicopter) Board(*heli, ItemType::Helicopter);
    if (c.aboard == Aboard::This && c.craft == Craft::Airplane) Board(*plane, ItemType::Airplane);
    if (c.aboard == Aboard::Other) Board(*otherHeli, ItemType::Helicopter);
    plane->IsOnGround = c.onGround;
    heli->IsOnGround = false;

    GameObject* what = gw.Box("Obstacle", {0.0f, 50.0f, 0.0f}, {1, 1, 1}, c.tag);
    engine::Collision hit;
    hit.collider = what->GetComponent<engine::BoxCollider>();
    hit.gameObject = what;
    hit.relativeVelocity = Vector3(0.0f, -c.speed, 0.0f);
    const engine::Ref<GameObject> crashed(&crashing);
    if (c.craft == Craft::Helicopter)
        heli->OnCollisionEnter(hit);
    else
        plane->OnCollisionEnter(hit);
    Run(0.3);

    EXPECT_EQ(crashed.get() == nullptr, c.explodes) << "destroyed 0.1 s after exploding";
    EXPECT_EQ(GameObject::Find("Explosion(Clone)") != nullptr, c.explodes) << "the explosion's effect";
    EXPECT_EQ(hero().Health <= 0, c.playerDies);
    if (c.playerDies) {
        EXPECT_EQ(player().parent(), nullptr) << "taken out at the wreck, not destroyed with it";
    }
    if (c.aboard == Aboard::Other) {
        EXPECT_TRUE(Aboard(otherHeli->gameObject())) << "still flying the other helicopter";
        EXPECT_EQ(hero().currentHelicopterController.get(), otherHeli);
    }
    if (std::string(c.tag) == "Ground" && !c.explodes) {
        EXPECT_TRUE(plane->IsOnGround) << "the ground is seen after the crash check";
    }
}

const CrashCase kCrashCases[] = {
    {"heli flown hits a wall", Craft::Helicopter, Aboard::This, 16.0f, "Untagged", false, true, true},
    {"heli hits while the player flies another", Craft::Helicopter, Aboard::Other, 16.0f, "Untagged", false,
     true, false},
    {"heli parked hits", Craft::Helicopter, Aboard::Nobody, 30.0f, "Untagged", false, true, false},
    {"heli at exactly 15", Craft::Helicopter, Aboard::This, 15.0f, "Untagged", false, false, false},
    {"heli touches the player", Craft::Helicopter, Aboard::Nobody, 40.0f, "Player", false, false, false},
    {"plane flown hits a building", Craft::Airplane, Aboard::This, 21.0f, "Untagged", false, true, true},
    {"plane hits while the player flies a helicopter", Craft::Airplane, Aboard::Other, 25.0f, "Untagged",
     false, true, false},
    {"plane at exactly 20", Craft::Airplane, Aboard::This, 20.0f, "Untagged", false, false, false},
    {"plane on the ground bumps", Craft::Airplane, Aboard::This, 30.0f, "Untagged", true, false, false},
    {"plane touches the ground hard", Craft::Airplane, Aboard::This, 25.0f, "Ground", false, true, true},
    {"plane lands", Craft::Airplane, Aboard::This, 18.0f, "Ground", false, false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, CrashRules, ::testing::ValuesIn(kCrashCases));

// The autopilot's flyTo and land steps fly a helicopter as a player at the keyboard would: up to the height,
// over to the point and down onto the ground there, engine idle.
TEST_F(AirTest, TheAutopilotFliesTheHelicopterOverAndLandsIt) {
    MetroSandbox::HelicopterController* heli = Helicopter({0.0f, 0.0f, 20.0f});
    Run(0.5);
    Board(*heli, ItemType::Helicopter);
    auto* pilot = gw.world.Create("Pilot")->AddComponent<MetroSandbox::PlayerAutopilot>();
    ASSERT_TRUE(pilot->LoadScript(R"({"steps": [
        {"do": "flyTo", "x": 0, "z": 20, "height": 25, "within": 10, "timeout": 20},
        {"do": "flyTo", "x": 70, "z": -30, "height": 25, "within": 8, "timeout": 40},
        {"do": "land", "timeout": 40}]})"));
    float highest = 0.0f;
    for (int frame = 0; frame < 100 * 50 && !pilot->finished(); ++frame) {
        gw.world.Step();
        highest = std::max(highest, heli->transform().position().y);
    }
    ASSERT_TRUE(pilot->finished());
    for (const auto& record : pilot->timeline()) EXPECT_EQ(record.outcome, "done") << record.what;
    EXPECT_FALSE(heli->exploded());
    EXPECT_GT(highest, 18.0f) << "climbed to about the height first";
    const Vector3 at = heli->transform().position();
    EXPECT_LT(std::hypot(at.x - 70.0f, at.z + 30.0f), 15.0f) << "came down near the point";
    EXPECT_TRUE(heli->IsOnGround);
    EXPECT_EQ(heli->currentThrottle, 0.0f);
    EXPECT_TRUE(Aboard(heli->gameObject())) << "landing does not get the player out";
}

// An airplane rolling across two pieces of ground loses the contact for a moment: touching the next piece
// then is the same roll; touching ground after a while in the air is a landing, hard or not.
TEST_F(AirTest, AirplaneRollingFromOneGroundOntoTheNextDoesNotCrash) {
    MetroSandbox::AirplaneController* plane = Airplane({20.0f, 0.0f, -30.0f}, "Plane");
    Run(0.5);
    Board(*plane, ItemType::Airplane);
    const engine::Ref<GameObject> alive(&plane->gameObject());
    auto touch = [&](GameObject& what, float speed) {
        engine::Collision hit;
        hit.collider = what.GetComponent<engine::BoxCollider>();
        hit.gameObject = &what;
        hit.relativeVelocity = Vector3(speed, -0.5f, 0.0f);
        plane->OnCollisionEnter(hit);
        return hit;
    };
    GameObject* field = gw.Box("Field", {0.0f, 60.0f, 0.0f}, {1, 1, 1}, "Ground");
    GameObject* runway = gw.Box("Runway", {5.0f, 60.0f, 0.0f}, {1, 1, 1}, "Ground");
    engine::Collision onRunway = touch(*runway, 3.0f);
    ASSERT_TRUE(plane->IsOnGround);
    plane->OnCollisionExit(onRunway);
    ASSERT_FALSE(plane->IsOnGround);
    Run(0.1);
    engine::Collision onField = touch(*field, 25.0f);
    Run(0.3);
    ASSERT_TRUE(alive) << "the next piece of ground at rolling speed";
    EXPECT_TRUE(plane->IsOnGround);

    plane->OnCollisionExit(onField);
    Run(1.0);
    touch(*runway, 25.0f);
    Run(0.3);
    EXPECT_FALSE(alive) << "a hard touch-down after a second in the air";
}

}  // namespace
}  // namespace ruzo::test
