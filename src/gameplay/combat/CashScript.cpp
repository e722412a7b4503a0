#include "gameplay/combat/CashScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void CashScript::Update() {
    transform().Rotate(0.0f, rotationSpeed * engine::Time::deltaTime, 0.0f, engine::Space::World);
}

void CashScript::Get() {
    if (isGainable) {
        Grant();
        return;
    }
    engine::Ref<CashScript> self(this);
    RequestRewardedVideo("Cash_Env_RV", [self] {
        if (self) self->Grant();
    });
}

void CashScript::Grant() {
    if (HeroController* hero = HeroController::instance.get()) hero->UpdateCoin(CashAmount);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Coin();
    engine::Object::Destroy(&gameObject());
}

}  // namespace MetroSandbox
