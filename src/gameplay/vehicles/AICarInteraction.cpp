/*
 * Swaps a traffic car for a drivable copy with the player in it. GetOn() spawns the copy, hands
 * over the player, then hides the body and this object; OnEnable() brings the body back when this
 * object is shown again. InstCar ties the two together: while it is set, there is no second spawn
 * and the body stays hidden.
 */
#include "gameplay/vehicles/AICarInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/CarComponents.h"
#include "gameplay/vehicles/ParkedVehicle.h"

namespace MetroSandbox {

void AICarInteraction::OnEnable() {
    // Shown again by the car's exit sequence: the body it hid comes back too.
    if (engine::GameObject* body = aiCarRoot.get(); body && !body->activeSelf() && !InstCar)
        body->SetActive(true);
}

void AICarInteraction::GetOn() {
    if (!Car.valid()) {
        engine::Debug::LogWarning("AICarInteraction: '" + gameObject().name +
                                  "' has no drivable car template");
        return;
    }
    if (InstCar || ParkedVehicle::PlayerAboard()) return;
    InstCar = engine::Instantiate(Car, transform().position() + engine::Vector3::up() * kSpawnHeight,
                                  transform().rotation());
    // A failed spawn ends here, before the player, the body or the HUD has been touched.
    if (!InstCar) return;
    if (HeroController* hero = HeroController::instance.get()) hero->GetOnVehicle(&transform(), true);
    if (aiCarRoot) aiCarRoot->SetActive(false);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        hud->InteractedVehicle = &gameObject();
    if (InstCar) {
        InstCar->SetActive(true);
        if (auto* components = InstCar->GetComponent<CarComponents>()) components->Boarded();
    }
    gameObject().SetActive(false);
}

}  // namespace MetroSandbox
