/*
 * Turns a held left mouse button into paced missile shots. Awake builds and enables the button
 * action, and Update polls it and calls Fire_Missile. The interval check lives in Fire_Missile,
 * not in Update, so a direct call is held to the same pace.
 */
#include "gameplay/vehicles/MissileGunController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "frontend/MusicManager.h"
#include "gameplay/player/GameManager.h"

namespace MetroSandbox {

void MissileGunController::Awake() {
    mouseAction = engine::InputAction(fireActionName_, engine::InputActionType::Button, "<Mouse>/leftButton");
    mouseAction.Enable();
}

void MissileGunController::Update() {
    if (GameManager::UsesKeyboardMouse() && mouseAction.IsPressed()) Fire_Missile();
}

void MissileGunController::Fire_Missile() {
    const float now = static_cast<float>(engine::Time::time);
    if (!(now > LastTime_Missile_Fire + Missile_Firing_Interval)) return;
    LastTime_Missile_Fire = now;
    // Counted up before use: from 0, the first shot has index 1 and turn 1, the second launch
    // point; the next has index 2 and turn 0, the first.
    ++Missile_Firing_Point_Index;
    ++shots_;
    if (MusicManager* music = MusicManager::Instance.get())
        if (AudioClip_Missile_Fire && music->sfxSource) music->PlaySFX(AudioClip_Missile_Fire, 1.0f);
    const std::size_t turn = static_cast<std::size_t>(Missile_Firing_Point_Index % 2);
    engine::Transform* point =
        turn < FiringPoints_Missiles.size() ? FiringPoints_Missiles[turn].get() : nullptr;
    if (!point || !Bullet_Missile.valid()) return;
    engine::GameObject* missile = engine::Instantiate(Bullet_Missile, point->position(), point->rotation());
    // Stored before the null check, so a failed creation leaves this empty instead of pointing at
    // the previous shot's missile.
    lastMissile_ = missile;
    if (!missile) return;
    if (auto* body = missile->GetComponentInChildren<engine::Rigidbody>(true))
        body->AddForce(point->forward() * kLaunchImpulse, engine::ForceMode::Impulse);
}

}  // namespace MetroSandbox
