#include "gameplay/vehicles/ParkedVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/log/Debug.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/vehicles/RewardedBoarding.h"

namespace MetroSandbox {

void ParkedVehicle::GetOn() {
    if (!DrivableTemplate().valid()) {
        engine::Debug::LogWarning(std::string(className_) + ": '" + gameObject().name + "' has no " +
                                  templateName_ + " template");
        return;
    }
    BoardAfterRewardedVideo(*this, &ParkedVehicle::isAd, subPlacement_, &ParkedVehicle::Enter);
}

void ParkedVehicle::HandOverToDrivableCopy() {
    if (HeroController* hero = HeroController::instance.get()) hero->GetOnVehicle(&transform(), true);
    if (ObjectiveManager::instance)
        if (ObjectiveChecker* checker = GetComponent<ObjectiveChecker>()) checker->Collected();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        hud->InteractedVehicle = &gameObject();
    gameObject().SetActive(false);
}

}  // namespace MetroSandbox
