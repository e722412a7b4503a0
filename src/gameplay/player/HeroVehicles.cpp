// HeroController, vehicles: handing the player to a vehicle and taking it back (GetOnVehicle, GetOutVehicle).
#include "gameplay/player/HeroController.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/CharacterController.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroControllerParts.h"
#include "gameplay/player/ThirdPersonController.h"
#include "gameplay/vehicles/BikeController.h"
#include "gameplay/vehicles/CarController.h"
#include "gameplay/vehicles/CarInteraction.h"
#include "gameplay/vehicles/ExitSpot.h"
#include "gameplay/vehicles/InteractionObject.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"
#include "platform/car_physics/VehicleController.h"

namespace MetroSandbox {

using engine::GameObject;
using engine::Vector3;
using hero_parts::SetShown;

// ---- vehicles

void HeroController::SetObjectivePathStart(GameObject* object) {
    // A missing manager, path drawer or object leaves the earlier start point in place.
    ObjectiveManager* objectives = ObjectiveManager::instance.get();
    if (objectives && objectives->pathdraw && object) objectives->pathdraw->startPoint = &object->transform();
}

// The player is handed over in one of three ways. Boats and aircraft take the player as a child of
// the vehicle; a car or bike with its own physics object replaces the player, whose object is
// switched off; a simple CarController or BikeController does its own seating in TakePlayer. A
// break before taken is set means that nothing was found, and the shared steps after the switch
// are then left out. InteractedItem and InteractedItemType must be set before the call.
void HeroController::GetOnVehicle(engine::Transform* vehicle, bool isMotor) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
    MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    bool taken = false;
    switch (InteractedItemType) {
        case ItemType::Boat:
        case ItemType::Helicopter:
        case ItemType::Airplane: {
            if (!vehicle) break;
            if (camera) {
                camera->DisableAimMode();
                camera->viewTarget = vehicle;
                camera->height = 1.75f;
            }
            if (isMotor) {
                // A "GoOut" left from a car's exit (the player was never riding then) would end the ride at
                // once.
                if (animator) animator->ResetTrigger("GoOut");
                if (animator) animator->SetTrigger("Ride");
                if (camera) camera->distance = 8.0f;
            } else {
                // The body hidden here is shown again by BackOnFoot only when isMotor is false
                // there too, so boarding and leaving must pass the same value.
                SetShown(bodyVisual, false);
                if (camera) camera->distance = 18.0f;
            }
            if (hud) {
                // The HUD's current player becomes the touched item, which need not be the
                // transform the player is parented to.
                hud->CurrentPlayer = InteractedItem;
                SetObjectivePathStart(hud->CurrentPlayer.get());
            }
            transform().SetParent(vehicle);
            ridingParented_ = true;
            taken = true;
            break;
        }
        case ItemType::Car: {
            GameObject* car = CarInteraction::DrivableCarOf(InteractedItem.get());
            // The drivable car counts only when it carries a VehicleController. Failing that, the
            // CarController on the touched item is tried, and with neither the player stays on
            // foot.
            if (!car || !car->GetComponent<CarPhysics::VehicleController>()) {
                // The game's own car is driven where it stands (no drivable copy).
                auto* simple = InteractedItem ? InteractedItem->GetComponent<CarController>() : nullptr;
                if (!simple) break;
                simple->TakePlayer(*this);
                taken = true;
                break;
            }
            // Decides three things together: which camera the map follows, which camera object is
            // shown, and whether the follow camera must be moved over to the car below.
            const bool ownCamera = hud && hud->CarCamera;
            if (map) {
                map->Actor = &car->transform();
                if (ownCamera)
                    map->ActorCamera = &hud->CarCamera->transform();
                else if (camera)
                    map->ActorCamera = &camera->transform();
            }
            if (hud) {
                SetShown(hud->HumanControls, false);
                SetShown(hud->BikeControls, false);
                SetShown(hud->CarControls, true);
                if (ownCamera) {
                    SetShown(hud->CarCamera, true);
                    SetShown(hud->TPSCamera, false);
                }
            }
            if (!ownCamera) KeepFollowCamera(car->transform(), warnedNoCarCamera_, "car");
            car->SetActive(true);
            if (hud) {
                hud->CurrentPlayer = car;
                SetObjectivePathStart(car);
            }
            // From here the car stands for the player. The shared steps after the switch still run
            // and disable the motor and the character controller, which stay disabled until
            // BackOnFoot.
            gameObject().SetActive(false);
            taken = true;
            break;
        }
        case ItemType::Bike: {
            auto* parked = InteractedItem ? InteractedItem->GetComponent<InteractionObject>() : nullptr;
            // Each link of the chain from touched item to InteractionObject to InstBike to
            // controller may be missing; null is passed down it, so the one test of moto covers
            // them all.
            GameObject* bike = parked ? parked->InstBike.get() : nullptr;
            auto* moto = bike ? bike->GetComponent<MotoDyn::MotoDynController>() : nullptr;
            if (!moto) {
                // The game's own bike is ridden where it stands, its rider seated and visible.
                auto* simple = InteractedItem ? InteractedItem->GetComponent<BikeController>() : nullptr;
                if (!simple) break;
                if (isMotor && animator) {
                    animator->ResetTrigger("GoOut");
                    animator->SetTrigger("Ride");
                }
                simple->TakePlayer(*this);
                ridingParented_ = true;
                taken = true;
                break;
            }
            // The bike's camera hangs on its own controller, while the car's is held by the HUD.
            // Without one the TPS camera stays shown and KeepFollowCamera points it at the bike.
            const bool ownCamera = static_cast<bool>(moto->bikecamera);
            if (map) {
                map->Actor = &bike->transform();
                if (ownCamera)
                    map->ActorCamera = moto->bikecamera;
                else if (camera)
                    map->ActorCamera = &camera->transform();
            }
            if (hud) {
                SetShown(hud->HumanControls, false);
                SetShown(hud->BikeControls, true);
                if (ownCamera) SetShown(hud->TPSCamera, false);
                hud->CurrentPlayer = bike;
                SetObjectivePathStart(bike);
            }
            if (!ownCamera) KeepFollowCamera(bike->transform(), warnedNoBikeCamera_, "bike");
            gameObject().SetActive(false);
            taken = true;
            break;
        }
        default:
            break;
    }
    if (!taken) {
        // Nothing took the player (no vehicle of that kind was made): stay on foot as before.
        engine::Debug::LogWarning(
            fmt::format("HeroController: GetOnVehicle found no {} to take the player; staying on foot",
                        ItemTypeName(InteractedItemType)));
        return;
    }
    // Swimming is ended here in the motor, its particle and the animator together, since the motor
    // is switched off and a player who boards from the water would otherwise keep the swimming
    // state for the ride.
    if (ThirdPersonController* motor = thirdPersonController.get()) {
        motor->SetEnabled(false);
        motor->isSwimming = false;
        if (motor->SwimmingParticle) motor->SwimmingParticle->SetActive(false);
    }
    if (animator) animator->SetBool("Swim", false);
    if (characterController) characterController->SetEnabled(false);
    // A parented player sits at the vehicle's origin; one that is not stays put for its vehicle to seat.
    if (transform().parent()) transform().SetLocalPosition(Vector3::zero());
}

// Stands in for a vehicle camera by aiming the follow camera at the vehicle. The caller passes its
// own flag by reference, so the car and the bike each warn once, while the camera is set up on
// every call.
void HeroController::KeepFollowCamera(engine::Transform& vehicle, bool& warned, const char* kind) {
    if (!warned) {
        engine::Debug::LogWarning(fmt::format(
            "HeroController: the {} has no camera of its own; the follow camera stays on it", kind));
        warned = true;
    }
    AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
    if (!camera) return;
    camera->DisableAimMode();
    camera->viewTarget = &vehicle;
    camera->distance = kVehicleFollowDistance;
    camera->height = kVehicleFollowHeight;
}

// Chooses the way out by InteractedItemType, which must still hold the value it had at boarding.
// BackOnFoot sets it to None at the end, so a second call takes the default branch: it places
// nothing and only repeats the shared steps below.
void HeroController::GetOutVehicle(engine::Transform* gettingOutPoint, bool isMotor) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    switch (InteractedItemType) {
        case ItemType::Helicopter:
        case ItemType::Airplane:
        case ItemType::Boat:
            // The exit is searched for while InteractedItem is still set, because the vehicle and
            // the player object are both passed to the search and BackOnFoot forgets the item
            // later.
            if (gettingOutPoint)
                transform().SetPosition(
                    ExitSpot::Find(gettingOutPoint->position(), InteractedItem.get(), &gameObject()));
            if (hud) {
                hud->CurrentPlayer = hud->HeroControllerObj;
                SetObjectivePathStart(hud->CurrentPlayer.get());
            }
            break;
        case ItemType::Car:
            if (auto* simple = InteractedItem ? InteractedItem->GetComponent<CarController>() : nullptr)
                simple->GivePlayerBack(*this, gettingOutPoint);
            break;
        case ItemType::Bike:
            if (auto* simple = InteractedItem ? InteractedItem->GetComponent<BikeController>() : nullptr) {
                // GivePlayerBack does the placing for a simple bike, so this break leaves the
                // switch before the steps for a bike whose rider was switched off.
                simple->GivePlayerBack(*this, gettingOutPoint);
                break;
            }
            // The point's local position places a player that shares the bike's parent space; a player
            // without a parent (the usual case: riding switches it off, it is not parented) takes the point's
            // world position, or it would land near the world's origin.
            if (gettingOutPoint) {
                if (transform().parent())
                    transform().SetLocalPosition(gettingOutPoint->localPosition());
                else
                    transform().SetPosition(
                        ExitSpot::Find(gettingOutPoint->position(), InteractedItem.get(), &gameObject()));
            }
            // Undoes the SetActive(false) of GetOnVehicle, and comes before BackOnFoot so that the
            // components and the animator are worked on an active object.
            gameObject().SetActive(true);
            if (hud) {
                hud->CurrentPlayer = hud->HeroControllerObj;
                SetObjectivePathStart(hud->CurrentPlayer.get());
            }
            break;
        default:
            break;
    }
    // Shared by all vehicle types: the player leaves the vehicle's hierarchy first and is then
    // turned to the identity rotation, so neither the tilt nor the heading of the vehicle is kept.
    transform().SetParent(nullptr);
    ridingParented_ = false;
    transform().SetRotation(engine::Quaternion::identity());
    BackOnFoot(isMotor, false);
}

// Reverses what boarding did to the camera, the two movement components and the body. isMotor
// picks the last step: a visible rider plays the "GoOut" animation, a hidden one is shown again.
void HeroController::BackOnFoot(bool isMotor, bool lockDecision) {
    AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
    if (camera) camera->viewTarget = playerCameraRoot;
    if (thirdPersonController) thirdPersonController->SetEnabled(true);
    const int index = SelectedCharacterIndex();
    // A negative index stands for no selected character; the camera then keeps the distance and
    // height of the ride, and the cast to an unsigned index is never reached.
    if (camera && index >= 0) {
        camera->distance = Characters[static_cast<std::size_t>(index)].CameraDistance;
        camera->height = Characters[static_cast<std::size_t>(index)].CameraHeight;
    }
    if (characterController) characterController->SetEnabled(true);
    Lock(lockDecision);
    currentAirplaneController.reset();
    currentHelicopterController.reset();
    // The trigger contact was off while riding, so leaving the vehicle's volume went unseen: the player is
    // on foot beside nothing until a volume is entered again.
    ClearInteraction();
    if (isMotor) {
        if (animator) animator->SetTrigger("GoOut");
    } else {
        SetShown(bodyVisual, true);
    }
}

// Item and type are cleared together, so that no later call to GetOnVehicle or GetOutVehicle pairs
// an old type with an empty item.
void HeroController::ClearInteraction() {
    InteractedItem.reset();
    InteractedItemType = ItemType::None;
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->HideInteractionText(false);
}

// The argument has no effect. With keyboard and mouse nothing happens; under the other control
// scheme the interaction text is hidden for true and false alike.
void HeroController::Lock(bool decision) {
    (void)decision;
    if (GameManager::UsesKeyboardMouse()) return;
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) hud->HideInteractionText(false);
}

}  // namespace MetroSandbox
