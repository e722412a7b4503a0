#include "gameplay/vehicles/bike_physics/MotoDynController.h"

#include "engine/core/GameObject.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GameManager.h"
#include "gameplay/player/HeroController.h"

namespace MotoDyn {

engine::Ref<MotoDynController> MotoDynController::Instance;

void MotoDynController::Update() {
    MetroSandbox::GameManager* manager = MetroSandbox::GameManager::Instance.get();
    if (!isPlayerDriving || !manager ||
        manager->controllerType != MetroSandbox::ControllerType::KeyboardMouse)
        return;
    if (manager->interactAction.WasReleasedThisFrame()) Leave();
}

void MotoDynController::Leave() {
    using MetroSandbox::GameCanvas_Controller;
    using MetroSandbox::HeroController;
    HeroController* hero = HeroController::instance.get();
    if (hero) hero->GetOutVehicle(playerGetOutPoint.get(), true);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get()) {
        if (hud->HumanControls) hud->HumanControls->SetActive(true);
        if (hud->BikeControls) hud->BikeControls->SetActive(false);
        if (hud->TPSCamera) hud->TPSCamera->SetActive(true);
        if (hud->InteractedVehicle) {
            hud->InteractedVehicle->transform().SetPosition(transform().position());
            hud->InteractedVehicle->SetActive(true);
        }
    }
    isPlayerDriving = false;
    engine::Object::Destroy(&gameObject());
}

}  // namespace MotoDyn
