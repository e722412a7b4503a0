#include "gameplay/vehicles/BoatController.h"

#include "engine/audio/AudioSource.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void BoatController::Board() {
    if (HeroController* hero = HeroController::instance.get()) hero->GetOnVehicle(&transform(), false);
    if (engineSound) engineSound->Play();
    StartToUse(true);
}

void BoatController::Leave() {
    if (!isInUse) return;
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), false);
    if (engineSound) {
        engineSound->SetPitch(0.0f);
        engineSound->Stop();
    }
    StartToUse(false);
}

}  // namespace MetroSandbox
