#include "gameplay/combat/FireScript.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/hud/AudioManager.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void FireScript::OnEnable() {
    Reloading = false;
}

void FireScript::Fire() {
    const float now = static_cast<float>(engine::Time::time);
    if (!(now > LastShootingTime + FiringRate) || Reloading) return;
    LastShootingTime = now;
    if (CurrentAmmoAmount < 1) {
        if (gameObject().activeInHierarchy()) StartCoroutine(Reload());
        return;
    }
    --CurrentAmmoAmount;
    ++shots_;
    if (muzzle) muzzle->Play();
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(firingSoundEffect, 0.5f);
}

engine::Routine FireScript::Reload() {
    Reloading = true;
    if (HeroController* hero = HeroController::instance.get())
        if (hero->animator) hero->animator->SetTrigger("Reload");
    co_await engine::WaitForSeconds(2.0f);
    if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(reloadSoundEffect, 1.0f);
    co_await engine::WaitForSeconds(1.5f);
    Reloading = false;
    CurrentAmmoAmount = Capacity;
}

}  // namespace MetroSandbox
