#include "gameplay/vehicles/InteractionObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/bike_physics/MotoDynController.h"

namespace MetroSandbox {

void InteractionObject::GetOn() {
    if (!Bike.valid()) {
        engine::Debug::LogWarning("InteractionObject: '" + gameObject().name + "' has no bike template");
        return;
    }
    if (isAd) {
        engine::Ref<InteractionObject> self(this);
        RequestRewardedVideo("Get_On_Bike", [self] {
            if (self) self->Enter(true);
        });
        return;
    }
    Enter(false);
}

void InteractionObject::Enter(bool afterVideo) {
    // The template is a recipe: the spawned bike is told to start under player control right after it is
    // built, which is what setting the template's flag achieves.
    engine::GameObject* bike = engine::Instantiate(Bike, transform().position(), transform().rotation());
    InstBike = bike;
    if (!bike) return;
    if (auto* moto = bike->GetComponent<MotoDyn::MotoDynController>()) moto->isPlayerDriving = true;
    if (HeroController* hero = HeroController::instance.get()) hero->GetOnVehicle(&transform(), true);
    if (ObjectiveManager::instance)
        if (ObjectiveChecker* checker = GetComponent<ObjectiveChecker>()) checker->Collected();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        hud->InteractedVehicle = &gameObject();
    if (afterVideo) {
        if (AdIcon) AdIcon->SetActive(false);
        isAd = false;
    }
    gameObject().SetActive(false);
}

}  // namespace MetroSandbox
