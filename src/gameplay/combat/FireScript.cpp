/*
 * Turns a trigger pull into either a pooled bullet or a reload. Fire checks the rate gate and the
 * reload flag, spends a round, alarms nearby civilians and then launches the bullet along
 * ShotDirection. Reload runs as a coroutine across frames and shares Reloading and
 * CurrentAmmoAmount with Fire, which refuses pulls while the flag is set.
 */
#include "gameplay/combat/FireScript.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Ray.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/combat/CombatSound.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/combat/GenericObjectPool.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/ThirdPersonController.h"

namespace MetroSandbox {

using engine::Vector3;

void FireScript::OnEnable() {
    // Fire refuses every pull while this is set, so a flag left over from an interrupted reload
    // would lock the pistol.
    Reloading = false;
}

void FireScript::Fire() {
    const float now = static_cast<float>(engine::Time::time);
    // The comparison is strict: with a rate of 0.25, a pull accepted at 10.0 s blocks another at
    // exactly 10.25 s.
    if (!(now > LastShootingTime + FiringRate) || Reloading) return;
    LastShootingTime = now;
    if (CurrentAmmoAmount < 1) {
        ++CombatStats::Get().emptyPulls;
        if (gameObject().activeInHierarchy()) StartCoroutine(Reload());
        return;
    }
    --CurrentAmmoAmount;
    ++shots_;
    ++CombatStats::Get().shots;

    engine::Transform* point = firingPoint ? firingPoint.get() : &transform();
    CivilianController::AlarmAround(point->position(), CivilianController::kGunfireAlarmRadius);
    GenericObjectPool* pool = GenericObjectPool::Get();
    engine::GameObject* bullet =
        pool ? pool->SpawnFromPool(bulletPoolTag, point->position(), point->rotation()) : nullptr;
    // Stored even when null, so lastBullet() is empty after a failed spawn, while lastDirection_
    // keeps the value of the earlier shot.
    lastBullet_ = bullet;
    if (bullet) {
        // The pool has reset the bullet; the shot's own values go on top.
        const Vector3 direction = ShotDirection();
        lastDirection_ = direction;
        if (auto* script = bullet->GetComponent<BulletScript>()) {
            script->damagePower = damagePower;
            script->SetPoolTag(bulletPoolTag);
            script->SetImpactParticlePoolTag(impactParticlePoolTag);
            script->SetBulletSpeed(bulletSpeed);
            if (HeroController* hero = HeroController::instance.get()) script->shooter = &hero->gameObject();
            // A zero vector defines no facing, so the bullet then keeps the firing point's
            // rotation.
            if (direction != Vector3::zero())
                bullet->transform().SetRotation(engine::Quaternion::LookRotation(direction));
            script->SetVelocity(direction * bulletSpeed);
        } else if (auto* body = bullet->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(direction * bulletSpeed);
            body->SetAngularVelocity(Vector3::zero());
        }
    }
    // The flash's own system, and those below it when it has any (no list to build for a flash alone).
    if (engine::ParticleSystem* flash = muzzle.get()) flash->Play(flash->transform().childCount() > 0);
    combat_sound::Play(firingSoundEffect, 0.5f);
}

// Towards the centre of the camera's view, unless the player strafes or walks backwards.
Vector3 FireScript::ShotDirection() const {
    engine::Transform* point = firingPoint ? firingPoint.get() : &transform();
    HeroController* hero = HeroController::instance.get();
    ThirdPersonController* motor = hero ? hero->thirdPersonController.get() : nullptr;
    engine::Camera* camera = engine::Camera::main();
    // Small sideways input still counts as straight: a move of (0.05, 1) aims by the camera, while
    // (0.5, 1) or (0, -0.5) uses the muzzle.
    if (motor && camera && std::fabs(motor->vectorMove.x) < 0.1f && motor->vectorMove.y > -0.1f)
        return camera->ViewportPointToRay(Vector3(0.5f, 0.5f, 0.0f)).direction();
    return point->forward().normalized();
}

engine::Routine FireScript::Reload() {
    Reloading = true;
    if (HeroController* hero = HeroController::instance.get())
        if (hero->animator) hero->animator->SetTrigger("Reload");
    co_await engine::WaitForSeconds(kReloadSoundAfter);
    combat_sound::Play(reloadSoundEffect, 1.0f);
    // Waits out the remainder, 3.5 - 2.0 = 1.5 s, so kReloadSeconds must not be less than
    // kReloadSoundAfter.
    co_await engine::WaitForSeconds(kReloadSeconds - kReloadSoundAfter);
    Reloading = false;
    // Filled after the last wait, so a reload cut short leaves the round count untouched.
    CurrentAmmoAmount = Capacity;
    ++CombatStats::Get().reloads;
}

}  // namespace MetroSandbox
