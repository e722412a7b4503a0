// The motorbike through the player's vehicle seam, under both control schemes: a parked bike
// (InteractionObject) turns into the motorbike with the player on it, the HUD's bike controls (or the keys)
// ride it, and getting off puts the player back on foot beside the parked bike, where the motorbike was.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/player/PlayerFixture.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/bike_physics/MotoDynBikePrefab.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using MetroSandbox::ControllerType;

// Turns the test's parameter into rig options, because the control scheme has to be known when the
// player rig is built.
MetroSandbox::PlayerRigOptions Scheme(ControllerType type) {
    MetroSandbox::PlayerRigOptions options;
    options.controllerType = type;
    return options;
}

class Boarding : public PlayerTest, public ::testing::WithParamInterface<ControllerType> {
protected:
    // GetParam is static, so it can be used here before the parameter base is constructed. The
    // screen is global state and the touches below depend on where buttons sit on it, so it is
    // reset before and after each test.
    Boarding() : PlayerTest(Scheme(GetParam())) { engine::Screen::Reset(); }
    ~Boarding() override { engine::Screen::Reset(); }
    bool mobile() const { return GetParam() == ControllerType::Mobile; }
    // Screen point to touch for a named HUD button. Corners 0 and 2 are diagonal, so their mean is
    // the middle: (100, 50) and (200, 90) give (150, 70). A button that is not found records a
    // failure and returns a default point, so the null is not dereferenced.
    engine::Vector2 Centre(const char* name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name << " is not shown";
        if (!object) return {};
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    engine::UISystem ui;
};

TEST_P(Boarding, ThePlayerRidesTheMotorbikeAndGetsOffBesideIt) {
    GameObject* parked = gw.Box("ParkedBike", {0.9f, 1.0f, 0.0f}, {1.6f, 2.0f, 2.6f}, "Bike", true);
    parked->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    auto* interaction = parked->AddComponent<MetroSandbox::InteractionObject>();
    interaction->isAd = false;
    interaction->Bike = MotoDyn::MotoDynBikePrefab::Make(engine::Color(0.1f, 0.25f, 0.7f));
    // Gives the hero time to find the bike beside it by itself; the target is not set by hand
    // here.
    Run(0.5);
    ASSERT_EQ(hero().InteractedItem.get(), parked);
    if (mobile())
        rig.hud->Click_Interact_Button();
    else
        gw.device.Tap(engine::KeyCode::E);
    Run(1.5);  // the input provider takes the HUD's buttons after a second
    MotoDyn::MotoDynController* bike = MotoDyn::MotoDynController::Instance.get();
    ASSERT_NE(bike, nullptr);
    EXPECT_TRUE(bike->isPlayerDriving);
    EXPECT_FALSE(player().gameObject().activeSelf());
    EXPECT_TRUE(rig.hud->BikeControls->activeSelf());
    EXPECT_EQ(rig.hud->CurrentPlayer.get(), &bike->gameObject());
    // The parked bike is switched off, not destroyed, since getting off brings the same object
    // back.
    EXPECT_FALSE(parked->activeSelf());

    const Vector3 start = bike->transform().position();
    // Touches and held keys are timed in frames. Two seconds' worth matches the Run below, so the
    // throttle is down for the whole stretch.
    const int frames = Frames(2.0);
    if (mobile()) {
        gw.device.BeginTouch(6, Centre("Accelerator"));
        gw.device.EndTouch(6, frames);
    } else {
        gw.device.Hold(engine::KeyCode::W, frames);
    }
    Run(2.0);
    EXPECT_GT(bike->localBikeVelocity().z, 4.0f);
    EXPECT_GT(bike->transform().position().z - start.z, 4.0f);
    // The brake to a stop.
    if (mobile()) {
        gw.device.BeginTouch(6, Centre("Break"));
        // The brake is released after 0.9 s and the remaining 1.1 s run without input, so the bike
        // must also stay at rest. The full speed is checked, which catches sideways sliding and
        // sinking too.
        gw.device.EndTouch(6, Frames(0.9));
    } else {
        gw.device.Hold(engine::KeyCode::S, Frames(0.9));
    }
    Run(2.0);
    EXPECT_LT(bike->localBikeVelocity().magnitude(), 0.1f);

    // Copied now because the motorbike no longer exists after the exit, and both distance checks
    // need the place it stood.
    const Vector3 at = bike->transform().position();
    if (mobile()) {
        gw.device.BeginTouch(8, Centre("Button_BikeOut"));
        gw.device.EndTouch(8, 1);
    } else {
        gw.device.Tap(engine::KeyCode::E);
    }
    Run(0.5);
    EXPECT_EQ(MotoDyn::MotoDynController::Instance.get(), nullptr) << "the motorbike stayed";
    EXPECT_TRUE(player().gameObject().activeSelf());
    EXPECT_TRUE(rig.hud->HumanControls->activeSelf());
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_LT(Vector3::Distance(parked->transform().position(), at), 0.01f)
        << "parked where it was ridden to";
    EXPECT_LT(Vector3::Distance(player().position(), at), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(Schemes, Boarding,
                         ::testing::Values(ControllerType::KeyboardMouse, ControllerType::Mobile),
                         [](const auto& tp) {
                             // Readable suffixes instead of /0 and /1. They must be plain letters,
                             // digits or underscores to be valid test names.
                             return std::string(tp.param == ControllerType::Mobile ? "Mobile"
                                                                                   : "KeyboardMouse");
                         });

}  // namespace
}  // namespace ruzo::test
