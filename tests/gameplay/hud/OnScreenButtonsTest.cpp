// The phone controls of the HUD: under keyboard and mouse none of them shows (also after a flight, which
// hides and shows the hit, roar and jump buttons); under the mobile scheme the JUMP, HIT and USE buttons act
// when a finger taps them.

#include <gtest/gtest.h>

#include <string>

#include "HudFixture.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/KeyScript.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector2;
using MetroSandbox::ControllerType;

// Runs a full player rig under a chosen control scheme and checks the HUD from outside, through
// button visibility and the hero's state. The scheme must go into the options handed to the
// HudTest constructor, because the rig is already built when a test body starts. One fixture runs
// the same visibility checks once per scheme; the other fixes the mobile scheme and sends touches
// through the simulated device. Input and state changes are followed by world steps before their
// effects are checked.
MetroSandbox::PlayerRigOptions Scheme(ControllerType type) {
    MetroSandbox::PlayerRigOptions options;
    options.controllerType = type;
    return options;
}

class PhoneControls : public HudTest, public ::testing::WithParamInterface<ControllerType> {
protected:
    PhoneControls() : HudTest(Scheme(GetParam())) {}
    // A null reference counts as hidden, so a control that was never built and one that is
    // inactive both pass the keyboard case.
    bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
};

TEST_P(PhoneControls, ShowOnlyUnderTheMobileScheme) {
    const bool mobile = GetParam() == ControllerType::Mobile;
    MetroSandbox::GameCanvas_Controller& hud = *rig.hud;
    for (const auto* object : {&hud.Joystick, &hud.Touchpad, &hud.Button_Jump})
        EXPECT_EQ(Shown(*object), mobile) << (*object)->name;
    for (const auto* object : {&hud.Button_Hit, &hud.Button_Roar})
        EXPECT_EQ(Shown(*object), mobile) << (*object)->name;
    EXPECT_FALSE(Shown(hud.Button_Interact)) << "nothing to use";

    GameObject* heli = gw.Box("Helicopter", {0.0f, 1.0f, 0.0f}, {3, 3, 3}, "Helicopter", true);
    auto* controller = heli->AddComponent<MetroSandbox::HelicopterController>();
    gw.world.Step(3);
    // GetOn is a toggle: this call boards, and the same call further down leaves.
    controller->GetOn();
    gw.world.Step(12);
    ASSERT_TRUE(controller->isInUse);
    EXPECT_FALSE(Shown(hud.Button_Hit)) << "no hit button while flying";
    EXPECT_FALSE(Shown(hud.Button_Roar));
    controller->GetOn();  // leaves
    gw.world.Step(12);
    ASSERT_FALSE(controller->isInUse);
    // Compared with the scheme, not with true: leaving the helicopter must bring the buttons back
    // on mobile yet must not switch them on under keyboard and mouse.
    EXPECT_EQ(Shown(hud.Button_Hit), mobile);
    EXPECT_EQ(Shown(hud.Button_Roar), mobile);
    EXPECT_EQ(Shown(hud.Button_Jump), mobile);
}

INSTANTIATE_TEST_SUITE_P(Schemes, PhoneControls,
                         ::testing::Values(ControllerType::KeyboardMouse, ControllerType::Mobile),
                         [](const auto& tp) {
                             // Gives names such as
                             // Schemes/PhoneControls.ShowOnlyUnderTheMobileScheme/Mobile;
                             // GoogleTest needs each suffix unique and limited to letters, digits
                             // and underscores.
                             return std::string(tp.param == ControllerType::Mobile ? "Mobile"
                                                                                   : "KeyboardMouse");
                         });

class MobileButtons : public HudTest {
protected:
    MobileButtons() : HudTest(Scheme(ControllerType::Mobile)) { engine::Screen::Reset(); }
    ~MobileButtons() override { engine::Screen::Reset(); }
    // A finger taps the centre of the button.
    void Tap(const engine::Ref<GameObject>& button) {
        // A failed ASSERT returns from Tap only, so the calling test carries on with its next
        // line.
        ASSERT_TRUE(button && button->activeInHierarchy()) << "the button is not shown";
        const auto corners = button->GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre: (100, 40) and
        // (200, 100) give (150, 70).
        const Vector2 centre((corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f);
        gw.device.BeginTouch(3, centre);
        gw.device.EndTouch(3, 1);
        gw.world.Step(2);
    }
    engine::UISystem ui;
};

TEST_F(MobileButtons, JumpHitAndUseActOnATap) {
    MetroSandbox::HeroController& hero = *rig.hero;
    gw.world.Step(40);  // past the jump timeout
    ASSERT_TRUE(rig.motor->Grounded);
    Tap(rig.hud->Button_Jump);
    gw.world.Step(4);
    EXPECT_FALSE(rig.motor->Grounded) << "JUMP jumps";
    gw.world.Step(90);

    ASSERT_TRUE(hero.WeaponsonHands) << "the bat is drawn at the start";
    Tap(rig.hud->Button_Hit);
    EXPECT_TRUE(hero.isHitting) << "HIT swings the bat";
    gw.world.Step(64);

    // Placed around the hero's own position, so the key is in reach without any walking.
    GameObject* key =
        gw.Box("Key", hero.transform().position() + engine::Vector3(0, 1, 0), {2, 2, 2}, "Item", true);
    key->AddComponent<MetroSandbox::KeyScript>()->Key_ID = 5;
    gw.world.Step(3);
    ASSERT_TRUE(rig.hud->Button_Interact->activeInHierarchy()) << "USE shows beside something to use";
    Tap(rig.hud->Button_Interact);
    // Compares the whole list, so taking the key twice, {5, 5}, would fail too.
    EXPECT_EQ(hero.Keys_Grabbed, std::vector<int>{5}) << "USE takes the key";
}

}  // namespace
}  // namespace ruzo::test
