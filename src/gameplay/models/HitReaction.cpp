/*
 * Watches a Human's Health once per frame and turns a drop into a flinch or a fall. Start looks up
 * the human and animator and notes which triggers the controller has; LateUpdate then either fires
 * a trigger or tilts `body` itself.
 */
#include "gameplay/models/HitReaction.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "gameplay/player/Human.h"

namespace MetroSandbox {

void HitReaction::Start() {
    if (!human) human = GetComponent<Human>();
    animator_ = GetComponentInChildren<engine::Animator>();
    if (engine::Animator* a = animator_.get()) {
        if (const auto& c = a->runtimeAnimatorController()) {
            hasGetHit_ = c->FindParameter("GetHit") >= 0;
            hasDie_ = c->FindParameter("Die") >= 0;
        }
    }
    if (Human* h = human.get()) lastHealth_ = h->Health;
}

void HitReaction::LateUpdate() {
    Human* h = human.get();
    if (h == nullptr) return;
    engine::Animator* a = animator_.get();
    // Only the change since the last frame is seen, so several hits in one frame count as one
    // flinch. Nothing more is counted after the fall.
    if (h->Health < lastHealth_ && !fallen_) {
        ++flinches_;
        if (h->Health <= 0) {
            fallen_ = true;
            if (a && hasDie_) a->SetTrigger("Die");
        } else if (a && hasGetHit_) {
            a->SetTrigger("GetHit");
        } else {
            flinchLeft_ = flinchSeconds;
        }
    }
    lastHealth_ = h->Health;

    // The procedural reaction, for bodies without animated ones.
    engine::Transform* model = body.get();
    // Chosen separately for each state: a controller with "GetHit" but no "Die" still gets the
    // procedural fall.
    if (model == nullptr || (a && (fallen_ ? hasDie_ : hasGetHit_))) return;
    const float dt = engine::Time::deltaTime;
    float tilt = 0.0f;
    if (fallen_) {
        // Over backwards about the feet, easing in and out, to lie on the ground.
        fall_ = std::min(1.0f, fall_ + dt * 1.8f);
        // Smoothstep easing: halfway through, 0.5 stays 0.5 and the tilt is -44 degrees. At 1.8
        // per second the fall takes about 0.56 s.
        const float eased = fall_ * fall_ * (3.0f - 2.0f * fall_);
        tilt = -88.0f * eased;
    } else if (flinchLeft_ > 0.0f) {
        flinchLeft_ = std::max(0.0f, flinchLeft_ - dt);
        const float t = 1.0f - flinchLeft_ / std::max(1e-3f, flinchSeconds);
        // Half a sine wave, so the tilt starts and ends at zero. Halfway, with the default angle,
        // it is 22 * 0.8 = 17.6 degrees back.
        tilt = -flinchAngle * std::sin(t * 3.14159265f) * (1.0f - 0.4f * t);
    }
    // Also runs when idle, with a tilt of 0, so any other local rotation on `body` is overwritten
    // each frame.
    model->SetLocalRotation(engine::Quaternion::Euler(tilt, 0, 0));
}

}  // namespace MetroSandbox
