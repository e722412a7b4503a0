/*
 * Switches camera, map, HUD controls and current player together when the player changes between
 * driving, riding and walking. Each switch handles the camera and the map through shared helpers,
 * then shows one control group and hides the other two. ShowDriving and ShowRiding still aim the
 * camera and the map without a HUD, while ShowOnFoot needs one.
 */
#include "gameplay/vehicles/VehicleHud.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "platform/car_physics/VehicleCamera.h"

namespace MetroSandbox {

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// A null object clears CurrentPlayer but leaves the path starting where it did.
void SetCurrentPlayer(GameCanvas_Controller& hud, engine::GameObject* object) {
    hud.CurrentPlayer = object;
    ObjectiveManager* objectives = ObjectiveManager::instance.get();
    if (objectives && objectives->pathdraw && object) objectives->pathdraw->startPoint = &object->transform();
}

// A null argument keeps the map's present value, so either half can be set alone.
void SetActor(engine::Transform* actor, engine::Transform* camera) {
    MapAndRadarManager* map = MapAndRadarManager::Instance.get();
    if (!map) return;
    if (actor) map->Actor = actor;
    if (camera) map->ActorCamera = camera;
}

void FollowWithThirdPersonCamera(engine::GameObject& vehicle) {
    AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get();
    if (!camera) return;
    camera->DisableAimMode();
    camera->viewTarget = &vehicle.transform();
    camera->distance = VehicleHud::kRideDistance;
    camera->height = VehicleHud::kRideHeight;
}

// Prefers the HUD's camera object and falls back to the camera's own instance.
engine::Transform* ThirdPersonCamera(GameCanvas_Controller* hud) {
    if (hud && hud->TPSCamera) return &hud->TPSCamera->transform();
    if (AdvancedTPSCamera* camera = AdvancedTPSCamera::Instance.get()) return &camera->transform();
    return nullptr;
}

}  // namespace

void VehicleHud::ShowDriving(engine::GameObject& car) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    engine::GameObject* carCamera = hud ? hud->CarCamera.get() : nullptr;
    auto* follow = carCamera ? carCamera->GetComponent<CarPhysics::VehicleCamera>() : nullptr;
    // The car camera counts only when it carries the follow component; without it the third-person
    // camera takes the job.
    if (follow) {
        follow->target = &car.transform();
        SetActor(&car.transform(), &carCamera->transform());
    } else {
        FollowWithThirdPersonCamera(car);
        SetActor(&car.transform(), ThirdPersonCamera(hud));
    }
    if (!hud) return;
    SetShown(hud->HumanControls, false);
    SetShown(hud->BikeControls, false);
    SetShown(hud->CarControls, true);
    // The third-person camera goes off only when the car camera can replace it, or no camera would
    // be left following the car.
    if (follow) {
        SetShown(hud->CarCamera, true);
        SetShown(hud->TPSCamera, false);
    }
    SetCurrentPlayer(*hud, &car);
}

void VehicleHud::ShowRiding(engine::GameObject& bike) {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    FollowWithThirdPersonCamera(bike);
    SetActor(&bike.transform(), ThirdPersonCamera(hud));
    if (!hud) return;
    SetShown(hud->HumanControls, false);
    SetShown(hud->CarControls, false);
    SetShown(hud->BikeControls, true);
    SetCurrentPlayer(*hud, &bike);
}

void VehicleHud::ShowOnFoot() {
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!hud) return;
    if (engine::GameObject* carCamera = hud->CarCamera.get()) {
        // Let go of the target before switching off, so the camera does not keep pointing at a car
        // the player has left.
        if (auto* follow = carCamera->GetComponent<CarPhysics::VehicleCamera>()) follow->target.reset();
        carCamera->SetActive(false);
    }
    SetShown(hud->HumanControls, true);
    SetShown(hud->BikeControls, false);
    SetShown(hud->CarControls, false);
    SetShown(hud->TPSCamera, true);
    engine::GameObject* player = hud->HeroControllerObj.get();
    // With no player object the map keeps its last actor, while its camera still changes if one is
    // found.
    SetActor(player ? &player->transform() : nullptr, ThirdPersonCamera(hud));
    SetCurrentPlayer(*hud, player);
}

}  // namespace MetroSandbox
