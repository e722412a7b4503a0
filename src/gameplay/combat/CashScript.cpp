/*
 * Turns the pickup and pays its cash through Grant(), reached straight from Get() or from the
 * rewarded video's callback.
 */
#include "gameplay/combat/CashScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/hud/AdRequests.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void CashScript::Update() {
    transform().Rotate(0.0f, rotationSpeed * engine::Time::deltaTime, 0.0f, engine::Space::World);
}

void CashScript::Get() {
    if (granted_) return;
    if (isGainable) {
        Grant();
        return;
    }
    // The callback may run after the pickup is destroyed, so it must not capture `this`.
    engine::Ref<CashScript> self(this);
    RequestRewardedVideo("Cash_Env_RV", [self] {
        if (CashScript* cash = self.get()) cash->Grant();
    });
}

void CashScript::Grant() {
    // Get() can ask for a second video before the first one pays, so the latch is tested here too.
    if (granted_) return;
    granted_ = true;
    ++CombatStats::Get().pickups;
    if (HeroController* hero = HeroController::instance.get()) hero->UpdateCoin(CashAmount);
    if (AudioManager* audio = AudioManager::instance.get()) audio->Play_Coin();
    engine::Object::Destroy(&gameObject());
}

}  // namespace MetroSandbox
