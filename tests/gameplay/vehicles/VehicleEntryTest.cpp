// Entering and leaving vehicles: every vehicle that may cost a rewarded video boards only once one completed
// (then its flag clears and its marker hides), asks again after a video that never completed, and ignores a
// completion that arrives after it was destroyed; getting off any vehicle leaves the player beside nothing,
// so the interact key far away does not board again; the two missile guns keep their firing interval.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/player/PlayerFixture.h"
#include "gameplay/vehicles/AirplaneController.h"
#include "gameplay/vehicles/AirplaneGunController.h"
#include "gameplay/vehicles/BoatController.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/CarPlayerInput.h"
#include "gameplay/vehicles/HelicopterController.h"
#include "gameplay/vehicles/HelicopterGunController.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "platform/car_physics/VehicleController.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using MetroSandbox::ItemType;

// Checks boarding and leaving for five kinds of vehicle, the camera during a ride, and the firing
// interval of two missile guns. VehicleWorld::Make builds one parked vehicle of a given kind and
// stores two closures, getOn and flag, which let the tests treat the kinds alike although their
// classes and flag names differ. A boarding that needs a video ends up as a request in VideoDesk,
// and the test completes it by calling the stored callback. Tests that are not about videos pass
// videoFirst as false and board with the interact key.
struct VideoRequest {
    std::string subPlacement;
    std::function<void()> completed;
};

// Rewarded videos answered by the test: every request is kept, and the test decides which completes.
class VideoDesk {
public:
    // The handler captures `this`, so the desk must stay at one address for as long as the handler
    // is set.
    VideoDesk() {
        MetroSandbox::SetRewardedVideoHandler([this](const std::string& sub, std::function<void()> done) {
            requests.push_back({sub, std::move(done)});
        });
    }
    // Removes the handler before the request list goes away; a later request would otherwise write
    // into a destroyed desk.
    ~VideoDesk() { MetroSandbox::SetRewardedVideoHandler(nullptr); }
    std::vector<VideoRequest> requests;
};

enum class Kind { Car, Bike, Boat, Helicopter, Airplane };

// A vehicle kind with its object tag, which also names the test, and the sub-placement its video
// request must carry. Suites that show no video leave the last one empty.
struct EntryCase {
    Kind kind;
    const char* tag;
    const char* subPlacement;
};

// Prints the tag in failure messages in place of the struct's raw bytes; GoogleTest finds it
// through the namespace of EntryCase.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.tag;
}

class VehicleWorld : public PlayerTest {
protected:
    // A parked vehicle of `kind` beside the player that asks for a video first, with its ad marker.
    GameObject* Make(Kind kind, const char* tag, bool videoFirst = true) {
        // The volume covers x from -0.5 to 2.5 and z from -1.5 to 1.5, so it includes the origin
        // and the vehicle can be touched without walking.
        GameObject* vehicle = gw.Box(std::string(tag) + "Vehicle", {1.0f, 1.0f, 0.0f}, {3, 2, 3}, tag, true);
        GameObject* marker = gw.world.Create("AdIcon");
        marker->transform().SetParent(&vehicle->transform(), false);
        // Each branch fills getOn and flag for its own class. A new kind needs both, because an
        // empty std::function throws when called.
        switch (kind) {
            case Kind::Car: {
                auto* car = vehicle->AddComponent<MetroSandbox::CarInteraction>();
                car->isAd = true;
                car->AdIcon = marker;
                // The parked car is a stand for another object: boarding builds the car to be
                // driven from this prefab, which holds just the components the ride needs and no
                // model.
                car->Car = engine::Prefab("Car", [](GameObject& root) {
                    root.AddComponent<CarPhysics::VehicleController>();
                    root.AddComponent<MetroSandbox::CarPlayerInput>();
                    root.AddComponent<MetroSandbox::CarComponents>();
                });
                getOn = [car] { car->GetOn(); };
                flag = [car] { return car->isAd; };
                break;
            }
            case Kind::Bike: {
                auto* bike = vehicle->AddComponent<MetroSandbox::InteractionObject>();
                bike->AdIcon = marker;  // a parked bike asks for a video unless told otherwise
                // As with the car, the bike that is ridden is built from a prefab, here with an
                // exit point of its own since its controller holds one.
                bike->Bike = engine::Prefab("Bike", [](GameObject& root) {
                    auto* moto = root.AddComponent<MotoDyn::MotoDynController>();
                    GameObject* out = root.scene()->CreateGameObject("GetOutPoint");
                    out->transform().SetParent(&root.transform(), false);
                    out->transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
                    moto->playerGetOutPoint = &out->transform();
                });
                getOn = [bike] { bike->GetOn(); };
                flag = [bike] { return bike->isAd; };
                break;
            }
            case Kind::Boat: {
                auto* boat = vehicle->AddComponent<MetroSandbox::BoatController>();
                boat->isAd = true;
                boat->AdIcon = marker;
                getOn = [boat] { boat->GetOn(); };
                flag = [boat] { return boat->isAd; };
                break;
            }
            case Kind::Helicopter: {
                auto* heli = vehicle->AddComponent<MetroSandbox::HelicopterController>();
                heli->isAD = true;
                heli->AdIcon = marker;
                getOn = [heli] { heli->GetOn(); };
                flag = [heli] { return heli->isAD; };
                break;
            }
            case Kind::Airplane: {
                auto* plane = vehicle->AddComponent<MetroSandbox::AirplaneController>();
                plane->isAD = true;
                plane->AdIcon = marker;
                getOn = [plane] { plane->GetOn(); };
                flag = [plane] { return plane->isAD; };
                break;
            }
        }
        icon = marker;
        GameObject* out = gw.world.Create("GetOutPoint");  // beside the vehicle's volume
        out->transform().SetParent(&vehicle->transform(), false);
        out->transform().SetLocalPosition({-3.0f, -1.0f, 0.0f});
        // Looks the component up by its base type, so kinds that are not a RiddenVehicle yield
        // null and keep the exit they set up themselves.
        if (auto* ridden = vehicle->GetComponent<MetroSandbox::RiddenVehicle>())
            ridden->playerGetOutPoint = &out->transform();
        // The lookups that do not fit this vehicle return null and are skipped, so the same block
        // serves all five kinds. It has to run before the first GetOn, which reads the flag.
        if (!videoFirst) {
            if (auto* parked = vehicle->GetComponent<MetroSandbox::ParkedVehicle>()) parked->isAd = false;
            if (auto* boat = vehicle->GetComponent<MetroSandbox::BoatController>()) boat->isAd = false;
            if (auto* heli = vehicle->GetComponent<MetroSandbox::HelicopterController>()) heli->isAD = false;
            if (auto* plane = vehicle->GetComponent<MetroSandbox::AirplaneController>()) plane->isAD = false;
        }
        return vehicle;
    }
    // Two states count as being on board, because some vehicles hide the player object while
    // others keep it visible and parent it to themselves.
    bool OnBoard() { return !player().gameObject().activeSelf() || hero().isRidingParented(); }
    void PressInteract() {
        gw.device.Tap(rig.manager->Keycode_Interact);
        Run(0.5);
    }

    VideoDesk desk;
    // Both closures hold a raw pointer to the vehicle's component, so neither may be called once
    // the vehicle is destroyed.
    std::function<void()> getOn;
    std::function<bool()> flag;
    engine::Ref<GameObject> icon;
};

class VehicleEntry : public VehicleWorld, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(VehicleEntry, BoardsOnlyAfterACompletedVideo) {
    const EntryCase c = GetParam();
    GameObject* vehicle = Make(c.kind, c.tag);
    gw.world.Step(3);
    ASSERT_EQ(hero().InteractedItem.get(), vehicle);

    // The first request is left unanswered, and the second call must neither board nor be
    // swallowed: two calls give two requests.
    getOn();
    getOn();
    ASSERT_EQ(desk.requests.size(), 2u) << "a video that has not completed asks again";
    EXPECT_EQ(desk.requests[0].subPlacement, c.subPlacement);
    gw.world.Step(3);
    EXPECT_FALSE(OnBoard());
    EXPECT_TRUE(flag());
    EXPECT_TRUE(icon->activeSelf());

    // Completing one of the two requests is enough, and the player is on board as soon as the
    // callback returns, with no step in between.
    desk.requests[0].completed();
    EXPECT_TRUE(OnBoard());
    EXPECT_FALSE(flag()) << "a completed video clears the flag for the vehicle's lifetime";
    EXPECT_FALSE(icon->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Kinds, VehicleEntry,
                         ::testing::Values(EntryCase{Kind::Car, "Car", "Get_On_Car"},
                                           EntryCase{Kind::Bike, "Bike", "Get_On_Bike"},
                                           EntryCase{Kind::Boat, "Boat", "Get_On_Boat"},
                                           EntryCase{Kind::Helicopter, "Helicopter", "Get_On_Helicopter"},
                                           EntryCase{Kind::Airplane, "Airplane", "Get_On_AirPlane"}),
                         [](const auto& tp) { return std::string(tp.param.tag); });

// Reuses EntryCase for its kind and tag; no video is requested here, so the sub-placement stays
// unread.
class GettingOff : public VehicleWorld, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(GettingOff, LeavesThePlayerBesideNothingSoInteractFarAwayStaysOnFoot) {
    const EntryCase c = GetParam();
    Make(c.kind, c.tag, false);
    gw.world.Step(3);
    PressInteract();
    ASSERT_TRUE(OnBoard());
    PressInteract();  // the vehicle's own exit (car, bike) or a second GetOn through the player (the others)
    ASSERT_FALSE(OnBoard());
    // The touched item must be cleared on leaving. If it still named the vehicle, the interact
    // press after the 10 m move below would board from a distance.
    EXPECT_EQ(hero().InteractedItem.get(), nullptr);
    EXPECT_EQ(hero().InteractedItemType, ItemType::None);

    player().SetPosition(player().position() + Vector3(10.0f, 0.0f, 0.0f));
    Run(0.5);
    PressInteract();
    EXPECT_FALSE(OnBoard()) << "interact far from the vehicle boarded it again";
    // Being off the vehicle is not the whole of it: the motor and the character controller must
    // both be enabled again, or the player would stand there unable to walk.
    EXPECT_TRUE(motor().enabled());
    EXPECT_TRUE(hero().characterController->enabled());
    EXPECT_EQ(Prompt(), "");
}

INSTANTIATE_TEST_SUITE_P(Kinds, GettingOff,
                         ::testing::Values(EntryCase{Kind::Car, "Car", ""}, EntryCase{Kind::Bike, "Bike", ""},
                                           EntryCase{Kind::Boat, "Boat", ""},
                                           EntryCase{Kind::Helicopter, "Helicopter", ""},
                                           EntryCase{Kind::Airplane, "Airplane", ""}),
                         [](const auto& tp) { return std::string(tp.param.tag); });

// A car or bike that brings no camera of its own keeps the follow camera on it (and says so once); one that
// does switches the follow camera off for its own.
struct RideCameraCase {
    Kind kind;
    const char* tag;
    bool ownCamera;
};
void PrintTo(const RideCameraCase& c, std::ostream* os) {
    *os << c.tag << (c.ownCamera ? "/ownCamera" : "/noCamera");
}

class RideCamera : public VehicleWorld, public ::testing::WithParamInterface<RideCameraCase> {};

TEST_P(RideCamera, TheViewNeverGoesBlack) {
    const RideCameraCase c = GetParam();
    GameObject* vehicle = Make(c.kind, c.tag, false);
    // Created in every case but attached just when ownCamera is set, so the cases differ in
    // nothing but the wiring.
    GameObject* own = gw.world.Create("VehicleCamera");
    if (c.ownCamera && c.kind == Kind::Car) rig.hud->CarCamera = own;
    if (c.ownCamera && c.kind == Kind::Bike) {
        auto* parked = vehicle->GetComponent<MetroSandbox::InteractionObject>();
        // Copied before parked->Bike is replaced, so the new prefab can run the original build and
        // then add the camera. Reading parked->Bike inside the lambda instead would find the new
        // prefab and call itself without end.
        const engine::Prefab plain = parked->Bike;
        parked->Bike = engine::Prefab(
            "BikeWithCamera", [plain, ownRef = engine::Ref<GameObject>(own)](GameObject& root) {
                plain.build(root);
                root.GetComponent<MotoDyn::MotoDynController>()->bikecamera = &ownRef->transform();
            });
    }
    gw.world.Step(3);
    // Two rides, to show that the camera is handed back after the first and taken again on the
    // second, and that the warning is not repeated.
    for (int ride = 0; ride < 2; ++ride) {
        PressInteract();
        ASSERT_TRUE(OnBoard()) << ride;
        // The follow camera is on exactly when the vehicle has no camera of its own, so one of the
        // two is there to show the scene.
        EXPECT_EQ(rig.hud->TPSCamera->activeSelf(), !c.ownCamera);
        if (!c.ownCamera) {
            EXPECT_NE(rig.camera->viewTarget.get(), hero().playerCameraRoot.get())
                << "it follows the vehicle";
            // The map has to use the camera that is really showing the ride, which here is the
            // follow camera.
            EXPECT_EQ(rig.map->ActorCamera.get(), &rig.camera->transform());
        }
        PressInteract();
        ASSERT_FALSE(OnBoard());
        EXPECT_TRUE(rig.hud->TPSCamera->activeSelf());
        EXPECT_EQ(rig.camera->viewTarget.get(), hero().playerCameraRoot.get());
        // Getting off put the player outside, so the player is moved back and given time to touch
        // the vehicle again before the next ride.
        player().SetPosition({0.0f, 0.0f, 0.0f});  // back into the vehicle's volume
        Run(0.6);
    }
    // Counts over both rides: without a camera two boardings must give one warning, with a camera
    // none.
    int warnings = 0;
    for (const auto& line : gw.world.log().Messages(engine::LogLevel::Warning))
        if (line.find("has no camera of its own") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, c.ownCamera ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RideCamera,
    ::testing::Values(RideCameraCase{Kind::Car, "Car", false}, RideCameraCase{Kind::Car, "Car", true},
                      RideCameraCase{Kind::Bike, "Bike", false}, RideCameraCase{Kind::Bike, "Bike", true}),
    [](const auto& tp) {
        return std::string(tp.param.tag) + (tp.param.ownCamera ? "OwnCamera" : "NoCamera");
    });

TEST_F(VehicleWorld, AVideoThatCompletesAfterTheVehicleIsGoneDoesNothing) {
    GameObject* boat = Make(Kind::Boat, "Boat");
    gw.world.Step(3);
    // The callback is kept by the desk and so outlives the boat, which is what makes a late
    // completion possible.
    getOn();
    ASSERT_EQ(desk.requests.size(), 1u);
    engine::Object::Destroy(boat);
    gw.world.Step();
    // The callback must notice that its boat is gone and do nothing; the player stays on foot with
    // the motor enabled.
    desk.requests[0].completed();
    gw.world.Step(2);
    EXPECT_FALSE(OnBoard());
    EXPECT_TRUE(motor().enabled());
}

// Runs the same timing checks on either gun class; Gun needs Fire_Missile, shotsFired,
// Missile_Firing_Interval and Missile_Firing_Point_Index. The mouse button must be up on entry, or
// the first steps could fire a shot that is not counted on.
template <class Gun>
void FiresAtItsInterval(GameplayWorld& gw) {
    GameObject* object = gw.world.Create("Gun");
    auto* gun = object->AddComponent<Gun>();
    gw.world.Step(2);
    // Both calls come in the same step, so no time has passed for the second and it must be
    // dropped, not queued.
    gun->Fire_Missile();
    gun->Fire_Missile();
    EXPECT_EQ(gun->shotsFired(), 1) << "the interval holds the second shot";
    // Turns the interval into steps at 64 a second; the cast drops any fraction and the extra step
    // makes up for it. An interval of 0.5 s would give 32 + 1 = 33 steps.
    gw.world.Step(static_cast<int>(gun->Missile_Firing_Interval * 64.0f) + 1);
    gun->Fire_Missile();
    EXPECT_EQ(gun->shotsFired(), 2);
    // Two missiles have left and the index stands at 2: the dropped call must not have advanced
    // it.
    EXPECT_EQ(gun->Missile_Firing_Point_Index, 2);
    gw.device.PressMouse(engine::MouseButton::Left);
    gw.world.Step(80);  // 1.25 s: two more intervals
    EXPECT_EQ(gun->shotsFired(), 4) << "holding the left button fires at the interval";
    // The next gun is tested in the same world, and a button still held would make it fire before
    // its own first check.
    gw.device.ReleaseMouse(engine::MouseButton::Left);
}

// The first gun stays in the world while the second is tested and may fire along with it; the
// counts do not mix, since each gun keeps its own shotsFired.
TEST_F(PlayerTest, BothMissileGunsFireAtTheirInterval) {
    FiresAtItsInterval<MetroSandbox::HelicopterGunController>(gw);
    FiresAtItsInterval<MetroSandbox::AirplaneGunController>(gw);
}

}  // namespace
}  // namespace ruzo::test
