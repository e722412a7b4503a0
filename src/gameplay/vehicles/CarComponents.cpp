#include "gameplay/vehicles/CarComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/NavmeshPathDraw.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/ExitSpot.h"
#include "platform/car_physics/VehicleController.h"
#include "traffic/CarAIController.h"

namespace MetroSandbox {

engine::Ref<CarComponents> CarComponents::Instance;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Upright at `rotation`'s heading: a parked car never stands on its side or roof.
engine::Quaternion Heading(const engine::Quaternion& rotation) {
    return engine::Quaternion::Euler(0.0f, rotation.eulerAngles().y, 0.0f);
}

}  // namespace

void CarComponents::Awake() {
    if (!Instance) Instance = this;
}

void CarComponents::Boarded() {
    boarded_ = true;
    Instance = this;
}

void CarComponents::LeaveCar() {
    if (!inUse() || !gameObject().activeInHierarchy()) return;
    leaving_ = true;
    engine::Debug::Log("CarComponents: the player gets out of '" + gameObject().name + "'");
    StartCoroutine(LeaveCarRoutine(true));
}

engine::Routine CarComponents::LeaveCarRoutine(bool isMotor) {
    GiveBack(isMotor);
    co_await engine::WaitForSeconds(0.5f);
    ShowParkedAgain();
    engine::Object::Destroy(&gameObject());
}

void CarComponents::GiveBack(bool isMotor) {
    // The car stops being driven: no throttle, brakes held, no longer the car the car camera follows.
    if (auto* car = GetComponent<CarPhysics::VehicleController>()) car->canControl = false;
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (hud) {
        SetShown(hud->HumanControls, true);
        SetShown(hud->BikeControls, false);
        SetShown(hud->CarControls, false);
        SetShown(hud->CarCamera, false);
        SetShown(hud->HeroControllerObj, true);
        SetShown(hud->TPSCamera, true);
    }
    if (HeroController* hero = HeroController::instance.get()) {
        // The HUD normally shows the player again; without one (or without its reference) do it here.
        if (!hero->gameObject().activeSelf()) hero->gameObject().SetActive(true);
        engine::Transform& player = hero->transform();
        const engine::Transform& self = transform();
        const engine::Vector3 wanted =
            gettingOutPoint ? gettingOutPoint->position() : self.position() - self.right() * 2.0f;
        const engine::Quaternion facing =
            Heading(gettingOutPoint ? gettingOutPoint->rotation() : self.rotation());
        player.SetPositionAndRotation(ExitSpot::Find(wanted, &gameObject(), &hero->gameObject()), facing);
        hero->BackOnFoot(isMotor, true);
    }
    parked_ = hud ? hud->InteractedVehicle : engine::Ref<engine::GameObject>();
    if (engine::GameObject* parked = parked_.get()) {
        parked->transform().SetPositionAndRotation(transform().position(), Heading(transform().rotation()));
        if (auto* traffic = parked->GetComponent<CarAIController>()) {
            traffic->aiPausedByPlayer = false;
            traffic->objectDetected = false;
            traffic->isCarControlledByAI = true;
            traffic->SetEnabled(true);
        }
    }
}

void CarComponents::ShowParkedAgain() {
    if (restored_) return;
    restored_ = true;
    if (engine::GameObject* parked = parked_.get()) parked->SetActive(true);
    GameCanvas_Controller* hud = GameCanvas_Controller::instance.get();
    if (!hud) return;
    // The player may have got into another vehicle within the exit's half second: that one owns the HUD.
    engine::GameObject* current = hud->CurrentPlayer.get();
    if (current && current != &gameObject() && current != hud->HeroControllerObj.get()) return;
    if (MapAndRadarManager* map = MapAndRadarManager::Instance.get()) {
        if (hud->HeroControllerObj) map->Actor = &hud->HeroControllerObj->transform();
        if (hud->TPSCamera) map->ActorCamera = &hud->TPSCamera->transform();
    }
    hud->CurrentPlayer = hud->HeroControllerObj;
    ObjectiveManager* objectives = ObjectiveManager::instance.get();
    if (objectives && objectives->pathdraw && hud->CurrentPlayer)
        objectives->pathdraw->startPoint = &hud->CurrentPlayer->transform();
}

void CarComponents::OnDestroy() {
    // Destroyed with the player inside (a crash, water, an explosion): the player gets out here and now.
    if (inUse()) {
        leaving_ = true;
        GiveBack(true);
    }
    if (leaving_) ShowParkedAgain();
}

}  // namespace MetroSandbox
