#include "gameplay/vehicles/BoatController.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void BoatController::GetOn() {
    if (isInUse) {
        Leave();
        return;
    }
    if (isAd) {
        engine::Ref<BoatController> self(this);
        RequestRewardedVideo("Get_On_Boat", [self] {
            if (!self) return;
            self->isAd = false;
            if (self->AdIcon) self->AdIcon->SetActive(false);
            self->Board();
        });
        return;
    }
    Board();
}

void BoatController::Board() {
    if (HeroController* hero = HeroController::instance.get()) hero->GetOnVehicle(&transform(), false);
    if (engineSound) engineSound->Play();
    if (gameObject().activeInHierarchy()) StartCoroutine(StartToUse(true));
}

void BoatController::Leave() {
    if (!isInUse) return;
    if (HeroController* hero = HeroController::instance.get())
        hero->GetOutVehicle(playerGetOutPoint.get(), false);
    if (engineSound) {
        engineSound->SetPitch(0.0f);
        engineSound->Stop();
    }
    if (gameObject().activeInHierarchy()) StartCoroutine(StartToUse(false));
}

engine::Routine BoatController::StartToUse(bool use) {
    co_await engine::WaitForSeconds(0.1f);
    isInUse = use;
}

}  // namespace MetroSandbox
