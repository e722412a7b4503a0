/*
 * Builds the game's short-lived particle looks by adding a ParticleSystem to an object and setting
 * its fields. The one-shot effects share two helpers: Host creates an object placed on a surface,
 * and Burst gives an object a system that emits its particles at once. The public methods then
 * adjust the system that Burst returns. The muzzle flash and the smoke plume attach to an object
 * the caller already has, while impacts and explosions create their own objects in the scene.
 */
#include "gameplay/models/Effects.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/ParticleSystem.h"

namespace MetroSandbox {

using engine::Color;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Emits `count` particles at time 0 and nothing after, because the continuous rate is 0 and the
// system does not loop. Colour over lifetime is already enabled here, so a caller that wants a
// different fade only sets its `end`. World space leaves particles where they were emitted when
// the host moves on.
ParticleSystem* Burst(engine::GameObject& host, int count, float lifetime, float speed, float size,
                      const Color& color, bool additive, float gravity, float coneAngle) {
    auto* ps = host.AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.startColor = color;
    ps->main.gravityModifier = gravity;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, count}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = coneAngle;
    ps->shape.radius = 0.02f;
    ps->renderer.blendMode =
        additive ? engine::ParticleBlendMode::Additive : engine::ParticleBlendMode::Alpha;
    ps->colorOverLifetime.enabled = true;
    return ps;
}

engine::GameObject* Host(engine::Scene& scene, const char* name, const Vector3& point,
                         const Vector3& normal) {
    engine::GameObject* host = scene.CreateGameObject(name);
    // A normal shorter than about 0.0001 (squared length 1e-8) has no usable direction, so up
    // stands in for it.
    const Vector3 n = normal.sqrMagnitude() > 1e-8f ? normal.normalized() : Vector3::up();
    // The 2 cm offset lifts the effect off the surface. LookRotation needs an up hint that is not
    // parallel to the view direction, so a floor hit with normal (0, 1, 0) takes forward as its
    // hint and a wall takes up.
    host->transform().SetPositionAndRotation(
        point + n * 0.02f,
        Quaternion::LookRotation(n, std::abs(n.y) > 0.9f ? Vector3::forward() : Vector3::up()));
    return host;
}

}  // namespace

ParticleSystem* Effects::AddMuzzleFlash(engine::Transform& muzzle) {
    auto* ps =
        Burst(muzzle.gameObject(), 7, 0.07f, 2.5f, 0.16f, Color(1.0f, 0.85f, 0.45f, 1.0f), true, 0.0f, 18.0f);
    ps->main.playOnAwake = false;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1.4f;
    ps->sizeOverLifetime.end = 0.3f;
    ps->colorOverLifetime.end = Color(1.0f, 0.5f, 0.2f, 0.0f);
    return ps;
}

engine::GameObject* Effects::SpawnImpact(engine::Scene& scene, const Vector3& point, const Vector3& normal) {
    engine::GameObject* host = Host(scene, "Impact", point, normal);
    auto* sparks = Burst(*host, 10, 0.25f, 5.0f, 0.05f, Color(1.0f, 0.8f, 0.4f, 1.0f), true, 1.0f, 55.0f);
    sparks->colorOverLifetime.end = Color(1.0f, 0.4f, 0.1f, 0.0f);
    sparks->main.stopAction = engine::ParticleSystemStopAction::Destroy;
    // Dust gets an object of its own because each system destroys its host when it stops: sparks
    // last 0.25 s and dust 0.6 s, so on a shared object the sparks would take the dust with them.
    engine::GameObject* dustObject = Host(scene, "ImpactDust", point, normal);
    auto* dust =
        Burst(*dustObject, 6, 0.6f, 0.8f, 0.25f, Color(0.55f, 0.52f, 0.48f, 0.7f), false, -0.05f, 40.0f);
    dust->sizeOverLifetime.enabled = true;
    dust->sizeOverLifetime.start = 0.6f;
    dust->sizeOverLifetime.end = 2.0f;
    dust->main.stopAction = engine::ParticleSystemStopAction::Destroy;
    return host;
}

engine::GameObject* Effects::SpawnExplosion(engine::Scene& scene, const Vector3& point, float radius) {
    engine::GameObject* host = Host(scene, "Explosion", point, Vector3::up());
    // Speed and size scale with the radius, floored at 0.1 so that zero or negative input still
    // shows something. A radius of 3 gives fire a speed of 12 and a size of 2.7.
    const float r = radius > 0.1f ? radius : 0.1f;
    auto* fire =
        Burst(*host, 40, 0.5f, 4.0f * r, 0.9f * r, Color(1.0f, 0.65f, 0.2f, 1.0f), true, -0.2f, 80.0f);
    fire->sizeOverLifetime.enabled = true;
    fire->sizeOverLifetime.start = 0.5f;
    fire->sizeOverLifetime.end = 1.6f;
    fire->colorOverLifetime.end = Color(0.9f, 0.2f, 0.05f, 0.0f);
    fire->main.stopAction = engine::ParticleSystemStopAction::Destroy;
    engine::GameObject* smokeObject = scene.CreateGameObject("ExplosionSmoke");
    // Copies the fire's pose, which already includes Host's 2 cm lift.
    smokeObject->transform().SetPositionAndRotation(host->transform().position(),
                                                    host->transform().rotation());
    auto* smoke = Burst(*smokeObject, 25, 2.2f, 1.5f * r, 1.2f * r, Color(0.25f, 0.24f, 0.23f, 0.8f), false,
                        -0.1f, 70.0f);
    smoke->sizeOverLifetime.enabled = true;
    smoke->sizeOverLifetime.start = 0.6f;
    smoke->sizeOverLifetime.end = 2.5f;
    smoke->main.stopAction = engine::ParticleSystemStopAction::Destroy;
    return host;
}

// Sets its system up without Burst, since it loops and emits steadily. Particles live 2 s, so a
// rate of 10 keeps about 20 alive.
ParticleSystem* Effects::AddSmoke(engine::Transform& at, float rate, float size) {
    auto* ps = at.gameObject().AddComponent<ParticleSystem>();
    ps->main.loop = true;
    ps->main.startLifetime = 2.0f;
    ps->main.startSpeed = 0.8f;
    ps->main.startSize = size;
    ps->main.startColor = Color(0.3f, 0.3f, 0.3f, 0.55f);
    ps->main.gravityModifier = -0.05f;
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps->emission.rateOverTime = rate;
    ps->shape.angle = 15.0f;
    ps->shape.radius = size * 0.3f;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 0.5f;
    ps->sizeOverLifetime.end = 2.5f;
    ps->colorOverLifetime.enabled = true;
    return ps;
}

}  // namespace MetroSandbox
