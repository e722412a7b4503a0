#include "gameplay/vehicles/CarComponents.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/AdvancedTPSCamera.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"

namespace MetroSandbox {

engine::Ref<CarComponents> CarComponents::Instance;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}
}  // namespace

void CarComponents::Awake() {
    if (!Instance) Instance = this;
}

void CarComponents::LeaveCar() {
    if (leaving_ || !gameObject().activeInHierarchy()) return;
    leaving_ = true;
    StartCoroutine(LeaveCarRoutine(true));
}

engine::Routine CarComponents::LeaveCarRoutine(bool isMotor) {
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
        if (gettingOutPoint) {
            player.SetPositionAndRotation(gettingOutPoint->position(), gettingOutPoint->rotation());
        } else {
            player.SetPosition(transform().position() + transform().right() * -2.0f);
        }
        hero->BackOnFoot(isMotor, true);
    }
    engine::Ref<engine::GameObject> parked = hud ? hud->InteractedVehicle : engine::Ref<engine::GameObject>();
    if (parked) parked->transform().SetPositionAndRotation(transform().position(), transform().rotation());

    co_await engine::WaitForSeconds(0.5f);

    hud = GameCanvas_Controller::instance.get();
    if (parked) parked->SetActive(true);
    if (hud) {
        if (MapAndRadarManager* map = MapAndRadarManager::Instance.get()) {
            if (hud->HeroControllerObj) map->Actor = &hud->HeroControllerObj->transform();
            if (hud->TPSCamera) map->ActorCamera = &hud->TPSCamera->transform();
        }
        hud->CurrentPlayer = hud->HeroControllerObj;
        ObjectiveManager* objectives = ObjectiveManager::instance.get();
        if (objectives && objectives->pathdraw && hud->CurrentPlayer)
            objectives->pathdraw->startPoint = &hud->CurrentPlayer->transform();
    }
    engine::Object::Destroy(&gameObject());
}

}  // namespace MetroSandbox
