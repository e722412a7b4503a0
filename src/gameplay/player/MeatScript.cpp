/*
 * Spins the meat and feeds the player once, either straight from Get or from the callback of a
 * rewarded video. Both ways end in Eat, whose eaten_ flag decides which call counts.
 */
#include "gameplay/player/MeatScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/GrowthReport.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void MeatScript::Update() {
    transform().Rotate(0.0f, rotationSpeed * engine::Time::deltaTime, 0.0f, engine::Space::World);
}

void MeatScript::Get() {
    if (eaten_) return;
    if (isGainable) {
        Eat();
        return;
    }
    engine::Ref<MeatScript> self(this);
    RequestRewardedVideo("Meat_Env_RV", [self] {
        if (MeatScript* meat = self.get()) meat->Eat();
    });
}

void MeatScript::Eat() {
    if (eaten_) return;
    // Set before the effects, so that a touch or callback arriving while they run, or before the
    // object is gone, finds the meat already eaten.
    eaten_ = true;
    if (HeroController* hero = HeroController::instance.get()) {
        // The meal is recorded before the character grows.
        GrowthReport::RecordMeal(hero->SelectedCharacterIndex());
        hero->IncreaseScaleByMeat();
        hero->RefreshProperties();
    }
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Coin();
    if (GameCanvas_Controller* hud = GameCanvas_Controller::instance.get())
        if (hud->MeatParticle) hud->MeatParticle->SetActive(true);
    engine::Object::Destroy(&gameObject());
}

}  // namespace MetroSandbox
