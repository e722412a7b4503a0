/*
 * Switches an animator off and on by its distance from the viewer, at timed checks. Start fills in
 * a missing animator and draws the time of the first check; Update then touches the animator only
 * when the answer differs from the last one, held in culled_.
 */
#include "gameplay/combat/NpcAnimationCulling.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "gameplay/player/HeroController.h"

namespace MetroSandbox {

void NpcAnimationCulling::Start() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (engine::Animator* a = anim.get()) a->keepAnimatorStateOnDisable = true;
    nextCheck_ = static_cast<float>(engine::Time::time) + engine::Random::Range(0.0f, kCheckPeriod);
}

void NpcAnimationCulling::Update() {
    const float now = static_cast<float>(engine::Time::time);
    if (now < nextCheck_) return;
    nextCheck_ = now + kCheckPeriod;
    engine::Animator* a = anim.get();
    if (!a) return;
    const engine::Transform* eye = nullptr;
    if (engine::Camera* camera = engine::Camera::main())
        eye = &camera->transform();
    else if (HeroController* hero = HeroController::instance.get())
        eye = &hero->transform();
    if (!eye) return;
    // Comparing squares spares a square root: 150 m becomes 22500, and a person at exactly that
    // distance stays animated.
    const bool far = (transform().position() - eye->position()).sqrMagnitude() > distance * distance;
    if (far == culled_) return;
    culled_ = far;
    a->SetEnabled(!far);
}

}  // namespace MetroSandbox
