/*
 * Watches a fire script's shot count and draws one short-lived line when it rises. Start takes the
 * count as a baseline, Update compares against it and calls Show, and Show casts the ray, records
 * the landing point and starts the countdown that Update runs down to hide the line. The line
 * object is made on the first shot and then reused.
 */
#include "gameplay/models/ShotTracer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "gameplay/combat/FireScript.h"
#include "gameplay/models/Effects.h"

namespace MetroSandbox {

using engine::Vector3;

void ShotTracer::Start() {
    if (!weapon) weapon = GetComponent<FireScript>();
    // Shots fired before this point are counted as seen, so they draw nothing.
    if (FireScript* fire = weapon.get()) seen_ = fire->shotsFired();
    if (layerMask == kAllButOwnLayer) {
        // An object on layer 8 clears bit 8 of the mask; one on layer 0 clears nothing.
        const int own = gameObject().layer;
        // Left out: the shooter's own layer (the player's, an enemy's), not the default layer everything is
        // on.
        layerMask = engine::Physics::DefaultRaycastLayers & ~(own > 0 && own < 32 ? (1 << own) : 0);
    }
}

void ShotTracer::Update() {
    if (FireScript* fire = weapon.get()) {
        // Two shots within one frame give a single tracer, because the count is caught up in one
        // step.
        if (fire->shotsFired() > seen_) {
            seen_ = fire->shotsFired();
            Show();
        }
    }
    // This also runs in the frame that drew the tracer: 0.06 s at 0.025 s a frame leaves 0.035,
    // then 0.01, and the third update hides it.
    if (tracerLeft_ > 0.0f) {
        tracerLeft_ -= engine::Time::deltaTime;
        if (tracerLeft_ <= 0.0f)
            if (engine::LineRenderer* line = tracer_.get()) line->SetEnabled(false);
    }
}

void ShotTracer::Show() {
    engine::Transform* from = muzzle.get();
    if (from == nullptr) return;
    ++shown_;
    const Vector3 start = from->position();
    // The aim: the camera's centre line from the depth of the muzzle on, else the barrel's direction.
    Vector3 origin = start;
    Vector3 direction = from->forward();
    if (engine::Camera* camera = engine::Camera::main()) {
        direction = camera->forward();
        const Vector3 eye = camera->position();
        // The dot product is the muzzle's depth along the view. With the muzzle 3 m ahead of the
        // eye, the ray starts 3 m out, so nothing between camera and shooter can stop it.
        origin = eye + direction * Vector3::Dot(start - eye, direction);
    }
    engine::RaycastHit hit;
    lastHit_ = engine::Physics::Raycast(origin, direction, hit, range, layerMask,
                                        engine::QueryTriggerInteraction::Ignore);
    // A miss still needs an end for the line, so it runs the full range.
    lastImpact_ = lastHit_ ? hit.point : origin + direction * range;

    engine::LineRenderer* line = tracer_.get();
    if (line == nullptr) {
        engine::GameObject* holder = engine::GameObject::Create("Tracer", gameObject().scene());
        line = holder->AddComponent<engine::LineRenderer>();
        line->startWidth = 0.025f;
        line->endWidth = 0.01f;
        line->startColor = engine::Color(1.0f, 0.9f, 0.6f, 0.9f);
        line->endColor = engine::Color(1.0f, 0.8f, 0.4f, 0.2f);
        line->shadowCastingMode = engine::ShadowCastingMode::Off;
        tracer_ = line;
    }
    line->SetPositions({start, lastImpact_});
    line->SetEnabled(true);
    tracerLeft_ = tracerSeconds;
    if (lastHit_ && showImpacts)
        if (engine::Scene* scene = gameObject().scene()) Effects::SpawnImpact(*scene, hit.point, hit.normal);
}

}  // namespace MetroSandbox
