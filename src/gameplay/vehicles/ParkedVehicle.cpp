/*
 * Boards the player by swapping a parked vehicle for a drivable copy. GetOn checks the conditions
 * and passes Board to BoardAfterRewardedVideo, which runs it at once or after the video. Board
 * checks again and calls the derived class's Enter, which ends in HandOverToDrivableCopy when a
 * copy was made.
 */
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

bool ParkedVehicle::PlayerAboard() {
    HeroController* hero = HeroController::instance.get();
    // Without a hero this is false, so a missing hero does not block boarding.
    return hero && (!hero->gameObject().activeSelf() || hero->isRidingParented());
}

bool ParkedVehicle::CanBoard(bool log) const {
    const char* why = nullptr;
    if (DrivableCopy())
        why = "its drivable copy is still in use";
    else if (PlayerAboard())
        why = "the player is in another vehicle";
    if (!why) return true;
    if (log)
        engine::Debug::LogWarning(std::string(className_) + ": '" + gameObject().name +
                                  "' stays parked: " + why);
    return false;
}

void ParkedVehicle::GetOn() {
    // A disabled interaction is a traffic car the player is not standing beside (AICarTrigger).
    if (!enabled()) return;
    if (!DrivableTemplate().valid()) {
        engine::Debug::LogWarning(std::string(className_) + ": '" + gameObject().name + "' has no " +
                                  templateName_ + " template");
        return;
    }
    // Checked before BoardAfterRewardedVideo, so no video is requested for a vehicle that cannot
    // be entered now.
    if (!CanBoard(true)) return;
    BoardAfterRewardedVideo(*this, &ParkedVehicle::isAd, subPlacement_, &ParkedVehicle::Board);
}

void ParkedVehicle::Board() {
    if (CanBoard(true)) Enter();
}

void ParkedVehicle::HandOverToDrivableCopy() {
    engine::Debug::Log(std::string(className_) + ": '" + gameObject().name + "' entered");
    if (HeroController* hero = HeroController::instance.get()) hero->GetOnVehicle(&transform(), true);
    if (ObjectiveManager::instance)
        if (ObjectiveChecker* checker = GetComponent<ObjectiveChecker>()) checker->Collected();
    AfterHandOver();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        hud->InteractedVehicle = &gameObject();
    // Switched off last: the steps above still use this object's transform and its
    // ObjectiveChecker.
    gameObject().SetActive(false);
}

}  // namespace MetroSandbox
