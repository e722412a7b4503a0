#include "gameplay/vehicles/CarInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void CarInteraction::GetOn() {
    if (!Car.valid()) {
        engine::Debug::LogWarning("CarInteraction: '" + gameObject().name + "' has no drivable car template");
        return;
    }
    if (isAd) {
        engine::Ref<CarInteraction> self(this);
        RequestRewardedVideo("Get_On_Car", [self] {
            if (self) self->Enter(true);
        });
        return;
    }
    Enter(false);
}

void CarInteraction::Enter(bool afterVideo) {
    engine::GameObject* car = engine::Instantiate(Car, transform().position(), transform().rotation());
    InstCar = car;
    if (!car) return;
    if (HeroController* hero = HeroController::instance.get()) hero->GetOnVehicle(&transform(), true);
    if (ObjectiveManager::instance)
        if (ObjectiveChecker* checker = GetComponent<ObjectiveChecker>()) checker->Collected();
    if (InstCar) InstCar->SetActive(true);
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        hud->InteractedVehicle = &gameObject();
    if (afterVideo) {
        if (AdIcon) AdIcon->SetActive(false);
        isAd = false;
    }
    gameObject().SetActive(false);
}

}  // namespace MetroSandbox
