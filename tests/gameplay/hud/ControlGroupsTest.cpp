// The control groups and the roar: on foot and in each vehicle the vehicle code shows its group and hides the
// others, and inside the group the scheme decides: the phone's buttons under the mobile scheme, a line of
// keys under keyboard and mouse. The buttons and keys act: OUT gets off, the helicopter's climb and descent
// follow a held finger or the jump and sprint keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "HudFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/CharacterRoster.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/CarPlayerInput.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "platform/car_physics/VehicleController.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using MetroSandbox::ControllerType;
using MetroSandbox::GameCanvas_Controller;

// Selects the group, the vehicle and the button for getting off in the helpers and tests below.
enum class Kind { Car, Bike, Helicopter };

// One vehicle under one control scheme; the name becomes the suffix of the test's name.
struct GroupCase {
    Kind kind;
    ControllerType scheme;
    const char* name;
};

// Default rig options with only the control scheme replaced. It is used in the constructors'
// initializer lists, since the HUD needs the scheme when the rig is built.
MetroSandbox::PlayerRigOptions Scheme(ControllerType type) {
    MetroSandbox::PlayerRigOptions options;
    options.controllerType = type;
    return options;
}

class ControlGroups : public HudTest, public ::testing::WithParamInterface<GroupCase> {
protected:
    // The screen's state is shared by the whole process. It is reset before and after each test so
    // that a size left by another one cannot move the buttons that are tapped by position.
    ControlGroups() : HudTest(Scheme(GetParam().scheme)) { engine::Screen::Reset(); }
    ~ControlGroups() override { engine::Screen::Reset(); }

    GameCanvas_Controller& hud() { return *rig.hud; }
    bool mobile() const { return GetParam().scheme == ControllerType::Mobile; }
    // Unlike activeSelf, this also demands that the parents are active, so a button inside a
    // hidden group counts as not shown.
    static bool Shown(const engine::Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    // A missing group or child counts as not shown. A check for false therefore also passes when
    // the child does not exist; it is the other scheme's check for true that proves it is built.
    static bool ChildShown(const engine::Ref<GameObject>& group, const char* child) {
        engine::Transform* t = group ? group->transform().Find(child) : nullptr;
        return t && t->gameObject().activeInHierarchy();
    }
    engine::Ref<GameObject> GroupOf(Kind kind) {
        switch (kind) {
            case Kind::Car:
                return hud().CarControls;
            case Kind::Bike:
                return hud().BikeControls;
            case Kind::Helicopter:
                return hud().HeliControls;
        }
        return {};
    }
    // A vehicle of `kind` beside the player, free to board; returns how to get on.
    std::function<void()> Park(Kind kind) {
        // The tag has to match the kind of vehicle. The last argument of the box helper is the
        // same as for the fail volume in the shop's tests, where the hero is moved inside the box.
        GameObject* vehicle = gw.Box("Vehicle", {1.0f, 1.0f, 0.0f}, {3, 2, 3},
                                     kind == Kind::Car    ? "Car"
                                     : kind == Kind::Bike ? "Bike"
                                                          : "Helicopter",
                                     true);
        // A child of the vehicle, so it moves along with it. Only the helicopter is handed this
        // point directly; the bike's prefab below makes one of its own.
        GameObject* out = gw.world.Create("GetOutPoint");
        out->transform().SetParent(&vehicle->transform(), false);
        out->transform().SetLocalPosition({-3.0f, -1.0f, 0.0f});
        switch (kind) {
            case Kind::Car: {
                auto* car = vehicle->AddComponent<MetroSandbox::CarInteraction>();
                car->isAd = false;
                // The recipe adds the parts to whatever root it is given, so a car made from the
                // prefab does not depend on the parked box.
                car->Car = engine::Prefab("Car", [](GameObject& root) {
                    root.AddComponent<CarPhysics::VehicleController>();
                    root.AddComponent<MetroSandbox::CarPlayerInput>();
                    root.AddComponent<MetroSandbox::CarComponents>();
                });
                return [car] { car->GetOn(); };
            }
            case Kind::Bike: {
                auto* bike = vehicle->AddComponent<MetroSandbox::InteractionObject>();
                bike->isAd = false;
                bike->Bike = engine::Prefab("Bike", [](GameObject& root) {
                    auto* moto = root.AddComponent<MotoDyn::MotoDynController>();
                    // Created in the root's own scene and then parented to it, so that the point
                    // belongs to the same bike that refers to it two lines below.
                    GameObject* point = root.scene()->CreateGameObject("GetOutPoint");
                    point->transform().SetParent(&root.transform(), false);
                    point->transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
                    moto->playerGetOutPoint = &point->transform();
                });
                // The closure holds a plain pointer to the component, so it may only be called
                // while the parked vehicle exists.
                return [bike] { bike->GetOn(); };
            }
            case Kind::Helicopter: {
                auto* heli = vehicle->AddComponent<MetroSandbox::HelicopterController>();
                heli->playerGetOutPoint = &out->transform();
                return [heli] { heli->GetOn(); };
            }
        }
        return {};
    }
    // Screen position at which to touch a control. Corners 0 and 2 lie opposite each other, so
    // their mean is the centre: (100, 40) and (180, 120) give (140, 80). A control that is not
    // found fails the test and yields a default point, because a function with a return value
    // cannot use ASSERT.
    engine::Vector2 Centre(const char* name) {
        GameObject* object = GameObject::Find(name);
        EXPECT_NE(object, nullptr) << name << " is not shown";
        if (!object) return {};
        const auto corners = object->GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    }
    // Both ends of the touch are given before the world steps; the four frames then let the button
    // see the press and the release.
    void Tap(const char* name) {
        gw.device.BeginTouch(4, Centre(name));
        gw.device.EndTouch(4, 1);
        gw.world.Step(4);
    }
    // A rider shows in one of two ways, a switched-off hero object or a hero parented to the
    // vehicle. Both must be absent for the player to be on foot.
    bool OnFoot() { return rig.hero->gameObject().activeSelf() && !rig.hero->isRidingParented(); }

    engine::UISystem ui;
};

// Follows one ride from start to end: the on-foot controls, the group that replaces or joins them,
// the helicopter's two held controls, and the return to the on-foot controls. It runs for each
// vehicle under each scheme, so the expectations are written in terms of mobile() and the kind.
TEST_P(ControlGroups, TheVehicleShowsItsGroupAndTheSchemeWhatIsInside) {
    const GroupCase c = GetParam();
    EXPECT_TRUE(Shown(hud().HumanControls));
    EXPECT_EQ(ChildShown(hud().HumanControls, "KeyHints"), !mobile());
    for (Kind other : {Kind::Car, Kind::Bike, Kind::Helicopter})
        ASSERT_TRUE(GroupOf(other) && !GroupOf(other)->activeSelf()) << "built, and hidden until a ride";

    std::function<void()> getOn = Park(c.kind);
    // A few frames for the parked vehicle to start up before it is boarded, and more after
    // boarding for the change to finish.
    gw.world.Step(3);
    getOn();
    gw.world.Step(12);
    // An ASSERT, because the rest of the test means nothing if the player never got on.
    ASSERT_FALSE(OnFoot());
    // Kept from here on so that the same group can be checked again after the ride, when it must
    // be hidden.
    const engine::Ref<GameObject> group = GroupOf(c.kind);
    EXPECT_TRUE(Shown(group));
    for (Kind other : {Kind::Car, Kind::Bike, Kind::Helicopter})
        if (other != c.kind) {
            EXPECT_FALSE(Shown(GroupOf(other)));
        }
    // The helicopter is steered with the on-foot stick; a car and a bike have their own buttons.
    EXPECT_EQ(Shown(hud().HumanControls), c.kind == Kind::Helicopter);
    EXPECT_EQ(ChildShown(group, "Buttons"), mobile());
    EXPECT_EQ(ChildShown(group, "KeyHints"), !mobile());
    // One line of keys at a time: the helicopter's replaces the on-foot one.
    if (c.kind == Kind::Helicopter) {
        EXPECT_FALSE(ChildShown(hud().HumanControls, "KeyHints"));
    }

    if (c.kind == Kind::Helicopter) {
        MetroSandbox::HelicopterController* heli = rig.hero->currentHelicopterController.get();
        ASSERT_NE(heli, nullptr);
        if (mobile()) {
            // The finger stays down until EndTouch. Climb and descent must last exactly as long as
            // the hold, so the flag is checked during it and again after the release.
            gw.device.BeginTouch(5, Centre("Button_Up"));
            gw.world.Step(3);
            EXPECT_TRUE(heli->isUpPressed);
            gw.device.EndTouch(5);
            gw.world.Step(3);
            EXPECT_FALSE(heli->isUpPressed);
            gw.device.BeginTouch(5, Centre("Button_Down"));
            gw.world.Step(3);
            EXPECT_TRUE(heli->isDownPressed);
            gw.device.EndTouch(5);
            gw.world.Step(3);
            EXPECT_FALSE(heli->isDownPressed);
        } else {
            // The key is held for 5 frames: after 3 it must still act, and after 3 + 5 = 8 it must
            // have been let go. Sprint follows the same count for the descent.
            gw.device.Hold(rig.manager->Keycode_Jump, 5);
            gw.world.Step(3);
            EXPECT_TRUE(heli->isUpPressed);
            gw.world.Step(5);
            EXPECT_FALSE(heli->isUpPressed);
            gw.device.Hold(rig.manager->Keycode_Sprint, 5);
            gw.world.Step(3);
            EXPECT_TRUE(heli->isDownPressed);
            gw.world.Step(5);
            EXPECT_FALSE(heli->isDownPressed);
        }
    }

    // Off again: OUT under the mobile scheme (USE for the helicopter), the interact key under the keyboard.
    if (!mobile()) {
        gw.device.Tap(rig.manager->Keycode_Interact);
    } else {
        // The helicopter has no OUT button among these; it is left with the button that belongs to
        // the on-foot controls, which stay visible during the flight.
        Tap(c.kind == Kind::Car    ? "Button_CarOut"
            : c.kind == Kind::Bike ? "Button_BikeOut"
                                   : "Button_Interact");
    }
    // Getting off takes longer than a button press, so the wait is generous.
    gw.world.Step(40);
    EXPECT_TRUE(OnFoot());
    EXPECT_FALSE(Shown(group));
    EXPECT_TRUE(Shown(hud().HumanControls));
    EXPECT_EQ(ChildShown(hud().HumanControls, "KeyHints"), !mobile());
}

// Three vehicles by two schemes, six cases in all.
INSTANTIATE_TEST_SUITE_P(
    KindsAndSchemes, ControlGroups,
    ::testing::Values(GroupCase{Kind::Car, ControllerType::KeyboardMouse, "CarKeyboard"},
                      GroupCase{Kind::Car, ControllerType::Mobile, "CarPhone"},
                      GroupCase{Kind::Bike, ControllerType::KeyboardMouse, "BikeKeyboard"},
                      GroupCase{Kind::Bike, ControllerType::Mobile, "BikePhone"},
                      GroupCase{Kind::Helicopter, ControllerType::KeyboardMouse, "HelicopterKeyboard"},
                      GroupCase{Kind::Helicopter, ControllerType::Mobile, "HelicopterPhone"}),
    [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace ruzo::test

namespace ruzo::test {
namespace {

// The roar belongs to the dinosaurs: their ROAR button (a tap under the mobile scheme, R under keyboard and
// mouse) roars for 2.5 s and ignores a second press meanwhile; a person has no roar.
class Roar : public HudTest, public ::testing::WithParamInterface<ControllerType> {
protected:
    // Starts from the same scheme options as the control groups and adds the roster, since the
    // test needs a character that can roar as well as a person.
    static MetroSandbox::PlayerRigOptions Options(ControllerType type) {
        MetroSandbox::PlayerRigOptions options = Scheme(type);
        options.roster = MetroSandbox::CharacterRoster::Load();
        return options;
    }
    Roar() : HudTest(Options(GetParam())) { engine::Screen::Reset(); }
    ~Roar() override { engine::Screen::Reset(); }
    // Under the mobile scheme a hidden button cannot be tapped, so nothing is sent then. The key
    // is sent in either case, which makes the keyboard run the one that shows a person ignoring
    // the press itself.
    void Press() {
        if (GetParam() == ControllerType::KeyboardMouse) {
            gw.device.Tap(engine::KeyCode::R);
        } else if (GameObject* face = rig.hud->roarFace.get(); face && face->activeInHierarchy()) {
            const auto corners = face->GetComponent<engine::RectTransform>()->GetWorldCorners();
            gw.device.BeginTouch(
                6, {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f});
            gw.device.EndTouch(6, 1);
        }
        gw.world.Step(3);
    }
    engine::UISystem ui;
};

TEST_P(Roar, OnlyTheDinosaursRoarAndOneRoarAtATime) {
    MetroSandbox::GameCanvas_Controller& hud = *rig.hud;
    const bool mobile = GetParam() == ControllerType::Mobile;
    // Index of the first character that has a roar. It stays -1 when there is none, and the check
    // for at least 1 rejects that as well as a roaring first character, which would spoil the test
    // of a person.
    int dinosaur = -1;
    for (std::size_t i = 0; i < hud.characterRoars.size(); ++i)
        if (hud.characterRoars[i] && dinosaur < 0) dinosaur = static_cast<int>(i);
    ASSERT_GE(dinosaur, 1) << "the roster's first character is a person, a later one a dinosaur";

    EXPECT_FALSE(hud.roarFace->activeInHierarchy()) << "a person has no roar";
    Press();
    EXPECT_FALSE(hud.isRoaring);

    rig.hero->SelectCharacterIndex(dinosaur);
    gw.world.Step(2);
    // Only the phone shows the button; under keyboard and mouse the key works without one.
    EXPECT_EQ(hud.roarFace->activeInHierarchy(), mobile);
    Press();
    EXPECT_TRUE(hud.isRoaring);
    // The flag alone would not show that the animation started, so the state playing on the first
    // layer is compared too.
    EXPECT_EQ(rig.hero->animator->GetCurrentAnimatorStateInfo(0).name, hud.roarAnimationName);
    gw.world.StepSeconds(1.0);
    Press();  // ignored: the roar still runs and keeps its own end
    // The first press is now a little over 1.0 + 1.6 = 2.6 s back, so a roar of 2.5 s has ended.
    // Had the second press restarted it, the end would come at about 3.5 s and the flag would
    // still be set.
    gw.world.StepSeconds(1.6);
    EXPECT_FALSE(hud.isRoaring) << "2.5 s after the first press, not after the second";
}

// Both schemes, because the press takes a different path in each: the key in one, a touch on the
// button in the other.
INSTANTIATE_TEST_SUITE_P(Schemes, Roar,
                         ::testing::Values(ControllerType::KeyboardMouse, ControllerType::Mobile),
                         [](const auto& tp) {
                             return std::string(tp.param == ControllerType::Mobile ? "Mobile"
                                                                                   : "KeyboardMouse");
                         });

}  // namespace
}  // namespace ruzo::test

namespace ruzo::test {
namespace {

// Under the phone's scheme every vehicle button stays clear of the radar, also when a banner at the top of
// the screen pushes the top row (and the radar in it) down.
class VehicleButtonsBesideTheRadar : public HudTest, public ::testing::WithParamInterface<float> {
protected:
    // The mobile scheme is fixed here; the parameter is the height kept free at the top of the
    // screen.
    VehicleButtonsBesideTheRadar() : HudTest(Scheme(ControllerType::Mobile)) { engine::Screen::Reset(); }
    ~VehicleButtonsBesideTheRadar() override { engine::Screen::Reset(); }

    struct Box {
        float x0, y0, x1, y1;
        // Two boxes meet when they overlap on both axes. The comparisons are strict, so a shared
        // edge is no overlap: x from 0 to 10 and x from 10 to 20 fail at 10 < 10.
        bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    static Box BoxOf(const GameObject& object) {
        const auto c = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
        // Sorting the two opposite corners guarantees x0 <= x1 and y0 <= y1, which the overlap
        // test relies on.
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                std::max(c[0].y, c[2].y)};
    }
};

TEST_P(VehicleButtonsBesideTheRadar, NoButtonOfAVehicleLiesUnderIt) {
    MetroSandbox::GameCanvas_Controller& hud = *rig.hud;
    // Must come before the radar is measured, because the inset moves the radar.
    hud.SetTopInset(GetParam());
    GameObject* radar = GameObject::Find("Panel_Radar");
    ASSERT_NE(radar, nullptr);
    // An inactive radar could sit at a position the player never sees, and the comparison would
    // prove nothing.
    ASSERT_TRUE(radar->activeInHierarchy());
    const Box disc = BoxOf(*radar);
    // The groups are switched on by hand, one at a time, so no vehicle has to be boarded to
    // measure its buttons.
    for (const engine::Ref<GameObject>& group : {hud.CarControls, hud.BikeControls, hud.HeliControls}) {
        ASSERT_TRUE(group);
        group->SetActive(true);
        engine::Transform* buttons = group->transform().Find("Buttons");
        ASSERT_NE(buttons, nullptr) << group->name;
        // The container may be hidden on its own, and the buttons in it would then be skipped
        // below as inactive.
        buttons->gameObject().SetActive(true);
        int seen = 0;
        for (std::size_t i = 0; i < buttons->childCount(); ++i) {
            GameObject& button = buttons->GetChild(i)->gameObject();
            // Hidden children and those without a rectangle take up no place on the screen. Just
            // the direct children are looked at.
            if (!button.activeInHierarchy() || !button.GetComponent<engine::RectTransform>()) continue;
            ++seen;
            EXPECT_FALSE(BoxOf(button).Meets(disc))
                << group->name << "/" << button.name << " under the radar";
        }
        // Without this count a group whose buttons were all skipped would pass without a single
        // comparison.
        EXPECT_GT(seen, 0) << group->name;
        // Hidden again so that the next group is measured without this one on the screen.
        group->SetActive(false);
    }
}

// Runs once with no inset and once with the height of a banner; the name is chosen by whether the
// inset is above 0.
INSTANTIATE_TEST_SUITE_P(TopInsets, VehicleButtonsBesideTheRadar,
                         ::testing::Values(0.0f, MetroSandbox::GameCanvas_Controller::kBannerBand),
                         [](const auto& tp) { return tp.param > 0.0f ? "UnderABanner" : "NoBanner"; });

}  // namespace
}  // namespace ruzo::test
