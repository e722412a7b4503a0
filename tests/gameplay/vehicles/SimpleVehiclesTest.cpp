// The game's own car and bike under both control schemes: get on, accelerate, steer, stop and get off with
// the keys or the HUD's vehicle buttons; the bike's engine braking and lean; running people over; and either
// vehicle destroyed with the player on it gives the player back on free ground.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "VehicleFixture.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collision.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/player/Human.h"
#include "gameplay/vehicles/ExitSpot.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::KeyCode;
using engine::Vector3;
using MetroSandbox::BikeController;
using MetroSandbox::CarController;
using MetroSandbox::ControllerType;
using MetroSandbox::ItemType;

// Drives the game's own car and bike through whole rides and through single rules. The Ride suite
// runs one journey for each pairing of vehicle and control scheme, with Hold and GetOff turning
// the same intentions into key presses or touches on HUD buttons. The other tests board a vehicle
// and then check one thing: the bike's brake torque, the speed at which a hit kills, or the
// player's return when the vehicle is destroyed. In each of them the vehicle must first settle and
// be boarded, since the later checks mean nothing on foot.
enum class Kind { Car, Bike };

// One pairing of vehicle and control scheme; the name becomes the suffix of the test's name, so it
// must be unique and hold letters, digits or underscores.
struct RideCase {
    Kind kind;
    ControllerType scheme;
    const char* name;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RideCase; without it a failure would print the parameter as raw bytes.
void PrintTo(const RideCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds the options in one expression, because the fixture needs them in its initializer list,
// before its own body runs.
MetroSandbox::PlayerRigOptions Scheme(ControllerType type) {
    MetroSandbox::PlayerRigOptions options;
    options.controllerType = type;
    return options;
}

class Ride : public VehicleTest, public ::testing::WithParamInterface<RideCase> {
protected:
    // GetParam is static, so it may be called here although the WithParamInterface base is
    // constructed after VehicleTest. The screen state is shared between tests, so it is reset on
    // both sides to keep one ride from affecting the next.
    Ride() : VehicleTest(Scheme(GetParam().scheme)) { engine::Screen::Reset(); }
    ~Ride() override { engine::Screen::Reset(); }

    bool mobile() const { return GetParam().scheme == ControllerType::Mobile; }
    bool car() const { return GetParam().kind == Kind::Car; }

    // Gives the middle of a HUD element as the mean of two opposite corners: with x at 100 and 180
    // the touch lands at 140. A missing element is reported with EXPECT and an early return, since
    // ASSERT cannot be used in a function that returns a value.
    engine::Vector2 Centre(const char* name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name << " is not shown";
        if (!object) return {};
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Holds the controls for `seconds`: throttle +1/-1/0 and steering +1/-1/0, with the keys or the HUD's
    // buttons of the vehicle's group.
    void Hold(int throttle, int steer, double seconds) {
        // Both inputs last the same number of frames, and the releases are scheduled up front, so
        // throttle and steering overlap for the whole hold.
        const int frames = Frames(seconds);
        if (!mobile()) {
            if (throttle) gw.device.Hold(throttle > 0 ? KeyCode::W : KeyCode::S, frames);
            if (steer) gw.device.Hold(steer > 0 ? KeyCode::D : KeyCode::A, frames);
        } else {
            // The two button groups name their buttons differently, so the names are chosen by
            // vehicle; a wrong one makes Centre report that it is not shown.
            const char* gas = car() ? "Button_Accelerate" : "Accelerator";
            const char* brake = car() ? "Button_Brake" : "Break";
            const char* left = car() ? "Button_Left" : "Left";
            const char* right = car() ? "Button_Right" : "Right";
            if (throttle) {
                gw.device.BeginTouch(6, Centre(throttle > 0 ? gas : brake));
                gw.device.EndTouch(6, frames);
            }
            if (steer) {
                // A finger id other than the throttle's 6, so that both buttons can be held at the
                // same time.
                gw.device.BeginTouch(7, Centre(steer > 0 ? right : left));
                gw.device.EndTouch(7, frames);
            }
        }
        // One step more than the hold, so that the scheduled release falls within this call
        // instead of leaking into the next phase.
        gw.world.Step(frames + 1);
    }
    void GetOff() {
        if (mobile()) {
            gw.device.BeginTouch(8, Centre(car() ? "Button_CarOut" : "Button_BikeOut"));
            gw.device.EndTouch(8, 1);
        } else {
            gw.device.Tap(KeyCode::E);
        }
        Run(0.5);
    }
    // Signed speed along the vehicle's nose in m/s: moving at 6 m/s the way it faces gives 6,
    // rolling backwards at 6 gives -6, and pure sideways sliding gives 0.
    float Forward(GameObject& v) {
        return Vector3::Dot(v.GetComponent<engine::Rigidbody>()->velocity(), v.transform().forward());
    }
    float Yaw(GameObject& v) { return v.transform().eulerAngles().y; }

    // Being a member of the derived class, it is constructed after the world and the rig and
    // destroyed before them.
    engine::UISystem ui;
};

TEST_P(Ride, GetOnAccelerateSteerStopAndGetOff) {
    // Both positions put the interaction volume over the origin: the car's spans x from -0.5 to
    // 4.5, the bike's from -0.3 to 2.7. The vehicle can therefore become the touched item without
    // any walking.
    GameObject* vehicle = car() ? &SimpleCar("SimpleCar", {2.0f, 0.0f, 0.0f})->gameObject()
                                : &SimpleBike("SimpleBike", {1.2f, 0.0f, 0.0f})->gameObject();
    // Reads the flag afresh at each call, so the same lambda serves both the check after boarding
    // and the one after getting off.
    auto driving = [&] {
        return car() ? vehicle->GetComponent<CarController>()->isPlayerDriving
                     : vehicle->GetComponent<BikeController>()->isPlayerDriving;
    };
    Run(0.5);
    ASSERT_EQ(hero().InteractedItem.get(), vehicle);
    if (mobile())
        rig.hud->Click_Interact_Button();
    else
        gw.device.Tap(KeyCode::E);
    Run(0.3);
    ASSERT_TRUE(driving());
    EXPECT_TRUE((car() ? rig.hud->CarControls : rig.hud->BikeControls)->activeSelf());
    EXPECT_FALSE(rig.hud->HumanControls->activeSelf());
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), vehicle);
    EXPECT_EQ(rig.map->Actor.get(), &vehicle->transform());
    // The two vehicles treat the player differently: the car hides the player object and hands the
    // view to its own camera, while the bike keeps the rider visible at the seat and points the
    // follow camera at the bike.
    if (car()) {
        EXPECT_FALSE(player().gameObject().activeSelf());
        EXPECT_TRUE(rig.hud->CarCamera->activeSelf()) << "the car camera follows it";
    } else {
        EXPECT_TRUE(player().gameObject().activeSelf()) << "the rider stays visible";
        auto* bike = vehicle->GetComponent<BikeController>();
        EXPECT_LT(Vector3::Distance(player().position(), bike->playerGetInPoint->position()), 0.05f);
        EXPECT_EQ(rig.camera->viewTarget.get(), &vehicle->transform());
    }

    const Vector3 start = vehicle->transform().position();
    Hold(1, 0, 3.0);
    const float speed = Forward(*vehicle);
    EXPECT_GT(speed, car() ? 5.0f : 4.0f);
    EXPECT_GT(vehicle->transform().position().z - start.z, 6.0f) << "it went forwards";

    // Yaw wraps at 360, so the turn is taken with DeltaAngle: from 350 to 20 degrees counts as
    // +30, not -330. A positive result is a turn to the right.
    const float yaw = Yaw(*vehicle);
    Hold(1, 1, 1.5);
    const float turned = engine::Mathf::DeltaAngle(yaw, Yaw(*vehicle));
    EXPECT_GT(turned, 15.0f) << "it turned right";
    if (!car()) {
        // Euler angles may read 345 for a lean of 15 degrees; DeltaAngle from 0 turns that into
        // -15, which lies between the limits of -40 and -1.
        const float roll = vehicle->GetComponent<BikeController>()->bodyVisual->localEulerAngles().z;
        EXPECT_GT(engine::Mathf::DeltaAngle(0.0f, roll), -40.0f);
        EXPECT_LT(engine::Mathf::DeltaAngle(0.0f, roll), -1.0f) << "it leans into the right turn";
    }

    // Stop: the brake key for the car, nothing at all for the bike (engine braking) and for any phone
    // vehicle (no button held brakes).
    if (car() && !mobile()) gw.device.Hold(KeyCode::Space, Frames(4.0));
    Run(4.0);
    EXPECT_LT(std::fabs(Forward(*vehicle)), 0.3f);

    GetOff();
    EXPECT_FALSE(driving());
    EXPECT_TRUE(OnFoot());
    EXPECT_TRUE(rig.hud->HumanControls->activeSelf());
    EXPECT_FALSE(rig.hud->CarControls->activeSelf());
    EXPECT_FALSE(rig.hud->BikeControls->activeSelf());
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), &player().gameObject());
    EXPECT_EQ(rig.camera->viewTarget.get(), hero().playerCameraRoot.get());
    // Leaving the vehicle is not enough: the spot must also be clear of obstacles, and the
    // player's own object is passed along with the position.
    EXPECT_TRUE(MetroSandbox::ExitSpot::IsFree(player().position(), nullptr, &player().gameObject()));
    const Vector3 parkedAt = vehicle->transform().position();
    Run(2.0);
    EXPECT_LT(Vector3::Distance(vehicle->transform().position(), parkedAt), 0.1f) << "left where it stands";
}

INSTANTIATE_TEST_SUITE_P(KindsAndSchemes, Ride,
                         ::testing::Values(RideCase{Kind::Car, ControllerType::KeyboardMouse, "CarKeyboard"},
                                           RideCase{Kind::Car, ControllerType::Mobile, "CarPhone"},
                                           RideCase{Kind::Bike, ControllerType::KeyboardMouse,
                                                    "BikeKeyboard"},
                                           RideCase{Kind::Bike, ControllerType::Mobile, "BikePhone"}),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The bike's brake torque: engine braking with the throttle released or half back, the brake on top, and
// nothing under throttle or hard back. `engine` is the engine braking's share at the stick's reading.
struct BrakeCase {
    // The stick's vertical value; the bike's own reading of it may differ slightly, which is why
    // the test works from verticalInput.
    float stick;
    bool brake;
    bool engine;
    // What the brake adds on top of the engine's share, not the total expected on the wheel.
    float brakeTorque;
};

TEST_F(VehicleTest, TheBikeBrakesWithItsEngine) {
    BikeController* bike = SimpleBike("Bike", {1.2f, 0.0f, 0.0f});
    Run(0.5);
    bike->GetOn();
    Run(0.3);
    ASSERT_TRUE(bike->isPlayerDriving);
    // Under full throttle the brake key gives no torque at all, so that row expects 0 even with
    // the brake pressed.
    const BrakeCase cases[] = {{0.0f, false, true, 0.0f},  {0.0f, true, true, 1200.0f},
                               {-0.5f, false, true, 0.0f}, {-0.5f, true, true, 1200.0f},
                               {1.0f, true, false, 0.0f},  {-0.95f, false, false, 0.0f}};
    for (const BrakeCase& c : cases) {
        // Clears the previous row's stick and brake key; otherwise a held Space would carry its
        // 1200 into the next row.
        gw.device.ReleaseEverything();
        gw.device.SetLeftStick({0.0f, c.stick});
        if (c.brake) gw.device.Press(KeyCode::Space);
        gw.world.Step(2);
        const float throttle = bike->verticalInput;
        EXPECT_NEAR(throttle, c.stick, 0.1f);
        // The engine's share fades as the throttle moves away from rest. At a reading of -0.5 it
        // is 200 * (1 - 0.5) = 100, and with the brake pressed the wheel gets 100 + 1200 = 1300.
        const float expected = (c.engine ? 200.0f * (1.0f - std::fabs(throttle)) : 0.0f) + c.brakeTorque;
        EXPECT_FLOAT_EQ(bike->rearWheelCollider->brakeTorque, expected)
            << "stick " << c.stick << (c.brake ? " with the brake" : "");
        // Front and rear receive the same torque; the formula is not split between the wheels.
        EXPECT_FLOAT_EQ(bike->frontWheelCollider->brakeTorque, expected);
    }
    gw.device.ReleaseEverything();
    gw.device.SetLeftStick({0.0f, 0.0f});
    gw.world.Step(2);
    EXPECT_FLOAT_EQ(bike->rearWheelCollider->brakeTorque, 200.0f) << "released: the engine's 200 alone";
    gw.device.ReleaseEverything();
}

// A person hit faster than 10 m/s dies; at exactly 10 nothing happens.
TEST_F(VehicleTest, RunningPeopleOverNeedsMoreThanTenMetresASecond) {
    CarController* car = SimpleCar("Car", {2.0f, 0.0f, 0.0f});
    Run(0.5);
    car->GetOn();
    Run(0.3);
    ASSERT_TRUE(car->isPlayerDriving);
    for (const float speed : {10.0f, 10.5f}) {
        // Stands well away from the car, so the sole hit is the one handed over below.
        GameObject* person = gw.Box("Person", {20.0f, 1.0f, 0.0f}, {0.6f, 1.8f, 0.6f}, "Character");
        auto* human = person->AddComponent<MetroSandbox::Human>();
        human->Health = 70;
        // The collision is filled in by hand and passed straight to the handler, because a
        // simulated crash could not be relied on to give exactly 10 m/s, the value that tells
        // "more than" from "at least".
        engine::Collision hit;
        hit.gameObject = person;
        hit.relativeVelocity = {0.0f, 0.0f, speed};
        car->OnCollisionEnter(hit);
        EXPECT_EQ(human->Health, speed > 10.0f ? 0 : 70) << speed;
    }
}

// Destroyed with the player on it: the player is given back at once, on foot on free ground.
class DestroyedUnderThePlayer : public VehicleTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(DestroyedUnderThePlayer, GivesThePlayerBack) {
    GameObject* vehicle = GetParam() == Kind::Car ? &SimpleCar("Car", {2.0f, 0.0f, 0.0f})->gameObject()
                                                  : &SimpleBike("Bike", {1.2f, 0.0f, 0.0f})->gameObject();
    Run(0.5);
    PressInteract(0.5);
    // Without this the checks below would also pass for a player who never boarded.
    ASSERT_FALSE(OnFoot());
    engine::Object::Destroy(vehicle);
    // The destruction is carried out as the world steps; `vehicle` must not be used from here on.
    gw.world.Step();
    EXPECT_TRUE(OnFoot());
    // A rider still parented to the vehicle would be destroyed along with it, so the player has to
    // be released first.
    EXPECT_FALSE(player().gameObject().isDestroyed());
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), &player().gameObject());
    EXPECT_TRUE(rig.hud->HumanControls->activeSelf());
    EXPECT_TRUE(MetroSandbox::ExitSpot::IsFree(player().position(), nullptr, &player().gameObject()));
    // Both static accessors are checked whichever vehicle was used, as a leftover pointer would
    // refer to a destroyed object.
    EXPECT_EQ(CarController::Driven(), nullptr);
    EXPECT_EQ(BikeController::Ridden(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DestroyedUnderThePlayer, ::testing::Values(Kind::Car, Kind::Bike),
                         [](const auto& tp) { return std::string(tp.param == Kind::Car ? "Car" : "Bike"); });

}  // namespace
}  // namespace ruzo::test
