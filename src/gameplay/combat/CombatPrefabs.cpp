/*
 * Builds prefab templates, each wrapping a function that assembles components on the root object
 * it is given. Sound clips are looked up while a template is being made and captured by value, so
 * the assembling code no longer needs the sound table. The two bullets share BulletBody, and
 * Impact and Explosion share Burst for their particles. Missile makes its Explosion template first
 * and hands it to its MissileScript. The tags written into the bullets have to match the pool tags
 * that CombatSetup registers.
 */
#include "gameplay/combat/CombatPrefabs.h"

#include <string>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/storage/Resources.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/DestroyYourSelf.h"
#include "gameplay/combat/ExplosionScript.h"
#include "gameplay/combat/MissileScript.h"
#include "gameplay/models/ModelKit.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A null table gives a null clip, so the templates can be built without any sounds loaded.
std::shared_ptr<const engine::AudioClip> Clip(const CombatPrefabs::Sounds& sounds, const char* name) {
    return sounds ? sounds->Find(name) : nullptr;
}

// Adds a one-shot particle system to `host` and returns it, so that the caller can refine it with
// size or end colour. It can be called twice on one object, as Impact does, to layer two systems
// there.
ParticleSystem* Burst(GameObject& host, int count, float lifetime, float speed, float size,
                      const Color& color, bool additive, float gravity, float coneAngle) {
    auto* ps = host.AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.1f;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.startColor = color;
    ps->main.gravityModifier = gravity;
    // Leaves room for two whole bursts: 12 sparks give a limit of 24, so a replay that begins
    // while the last particles are still alive can emit in full.
    ps->main.maxParticles = count * 2;
    // In world space, particles already emitted stay where they were when the host object moves.
    ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
    // No steady emission: the whole `count` comes out in the single burst at time 0.
    ps->emission.rateOverTime = 0.0f;
    ps->emission.bursts = {{0.0f, count}};
    ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    ps->shape.angle = coneAngle;
    ps->shape.radius = 0.02f;
    ps->renderer.blendMode =
        additive ? engine::ParticleBlendMode::Additive : engine::ParticleBlendMode::Alpha;
    // Callers that want a particular fade set colorOverLifetime.end afterwards; the dust puff and
    // the explosion's smoke keep the default.
    ps->colorOverLifetime.enabled = true;
    return ps;
}

// A bullet flying along its +Z: a bright slug (the root's own mesh, scaled) and a streak behind it, in the
// bullet's own space so it follows without being touched per frame. One object without children: moving it
// every physics step is then cheap, and allocates nothing.
void BulletBody(GameObject& root, const Color& color, int layer) {
    constexpr float kLength = 0.22f, kWidth = 0.05f, kStreak = 0.9f;  // metres
    root.layer = layer;
    root.transform().SetLocalScale({kWidth, kWidth, kLength});
    root.AddComponent<engine::MeshFilter>()->SetSharedMesh(
        engine::PrimitiveMesh::Shared(engine::PrimitiveType::Cube));
    engine::Material& material = root.AddComponent<engine::MeshRenderer>()->material();
    material.SetColor(color);
    material.SetSurface(engine::SurfaceKind::Emissive);
    auto* streak = root.AddComponent<engine::LineRenderer>();
    streak->useWorldSpace = false;
    // Local positions are multiplied by the root's scale, so the streak's length is divided by the
    // slug's: -0.9 / 0.22 is about -4.09 local units, which the Z scale of 0.22 turns back into
    // 0.9 m. Changing kLength therefore leaves the streak's length alone.
    streak->SetPositions({Vector3::zero(), Vector3(0.0f, 0.0f, -kStreak / kLength)});
    streak->startWidth = 0.035f;
    streak->endWidth = 0.005f;
    // The streak keeps the slug's colour and fades by alpha alone, from 0.9 at the slug to 0 at
    // its tail.
    streak->startColor = Color(color.r, color.g, color.b, 0.9f);
    streak->endColor = Color(color.r, color.g, color.b, 0.0f);
    streak->shadowCastingMode = engine::ShadowCastingMode::Off;
    root.GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::Off;
}

}  // namespace

// The library is returned even when the resource is missing, so callers get a non-null table and
// their lookups need no special case.
CombatPrefabs::Sounds CombatPrefabs::LoadSounds() {
    auto library = std::make_shared<engine::AudioClipLibrary>();
    if (auto text = engine::Resources::LoadText("combat/CombatSounds"))
        library->Load(*text, "CombatSounds");
    else
        engine::Debug::LogWarning(
            "Combat: the sound table \"combat/CombatSounds\" is missing; weapons are silent");
    return library;
}

engine::Prefab CombatPrefabs::Bullet(const Sounds& sounds) {
    auto impact = Clip(sounds, "bullet_impact");
    return engine::Prefab("Bullet", [impact](GameObject& root) {
        BulletBody(root, Color(1.0f, 0.85f, 0.35f), BulletScript::kPlayerBulletLayer);
        auto* bullet = root.AddComponent<BulletScript>();
        // This is the tag BuildPool registers the template under; rename both together.
        bullet->poolTag = "Bullet";
        bullet->impactParticlePoolTag = "FireImpact";
        bullet->ImpactSFX = impact;
    });
}

// The damage is copied into the template, so changing the weapon table later does not affect a
// template already made.
engine::Prefab CombatPrefabs::EnemyBullet(const Sounds& sounds, int enemyDamage) {
    auto impact = Clip(sounds, "bullet_impact");
    return engine::Prefab("EnemyBullet", [impact, enemyDamage](GameObject& root) {
        BulletBody(root, Color(1.0f, 0.3f, 0.2f), BulletScript::kEnemyBulletLayer);
        auto* bullet = root.AddComponent<BulletScript>();
        bullet->poolTag = "EnemyBullet";
        bullet->impactParticlePoolTag = "ImpactParticle";
        bullet->enemydamagepower = enemyDamage;
        bullet->ImpactSFX = impact;
        bullet->mass = 0.8f;  // an impulse of 40 sends it at 50 m/s
    });
}

engine::Prefab CombatPrefabs::Impact(const Color& sparksColor) {
    return engine::Prefab("Impact", [sparksColor](GameObject& root) {
        // Both systems play whenever the pooled copy is switched on again. They share the one object (no
        // children), so placing the copy at a hit is cheap and allocates nothing.
        auto* sparks = Burst(root, 12, 0.3f, 5.5f, 0.06f, sparksColor, true, 1.0f, 55.0f);
        // Sparks cool towards red as they fade: the green is halved and the blue set to 0.1, so a
        // start of (1.0, 0.8, 0.4) ends at (1.0, 0.4, 0.1) with alpha 0.
        sparks->colorOverLifetime.end = Color(sparksColor.r, sparksColor.g * 0.5f, 0.1f, 0.0f);
        // The slightly negative gravity makes the dust drift upwards while the sparks fall.
        auto* puff =
            Burst(root, 6, 0.7f, 0.8f, 0.28f, Color(0.55f, 0.52f, 0.48f, 0.7f), false, -0.05f, 40.0f);
        puff->sizeOverLifetime.enabled = true;
        puff->sizeOverLifetime.start = 0.6f;
        puff->sizeOverLifetime.end = 2.2f;
    });
}

engine::Prefab CombatPrefabs::Explosion(const Sounds& sounds) {
    auto blast = Clip(sounds, "explosion");
    return engine::Prefab("Explosion", [blast](GameObject& root) {
        // Scales speeds and particle sizes together: fire gets speed 12 and size 2.7, smoke gets
        // 4.5 and 3.6. Lifetimes and counts do not depend on it.
        const float r = 3.0f;
        auto* fire =
            Burst(root, 45, 0.6f, 4.0f * r, 0.9f * r, Color(1.0f, 0.65f, 0.2f, 1.0f), true, -0.2f, 80.0f);
        fire->sizeOverLifetime.enabled = true;
        fire->sizeOverLifetime.start = 0.5f;
        fire->sizeOverLifetime.end = 1.6f;
        fire->colorOverLifetime.end = Color(0.9f, 0.2f, 0.05f, 0.0f);
        fire->transform().SetRotation(Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        GameObject* smokeObject =
            ModelKit::Node(root.transform(), "Smoke", Vector3::zero(), Quaternion::Euler(-90.0f, 0.0f, 0.0f));
        auto* smoke = Burst(*smokeObject, 25, 2.2f, 1.5f * r, 1.2f * r, Color(0.25f, 0.24f, 0.23f, 0.8f),
                            false, -0.1f, 70.0f);
        smoke->sizeOverLifetime.enabled = true;
        smoke->sizeOverLifetime.start = 0.6f;
        smoke->sizeOverLifetime.end = 2.5f;
        auto* source = root.AddComponent<engine::AudioSource>();
        // ExplosionScript plays this source in its Start; playing on awake as well would start the
        // blast twice.
        source->playOnAwake = false;
        source->SetClip(blast);
        auto* explosion = root.AddComponent<ExplosionScript>();
        explosion->audioSource = source;
        // Must outlast the slowest particles: smoke lives 2.2 s, so 3 s lets it fade out before
        // the object goes. A longer smoke lifetime needs a longer DestroyTime.
        root.AddComponent<DestroyYourSelf>()->DestroyTime = 3.0f;
    });
}

engine::Prefab CombatPrefabs::Missile(const Sounds& sounds, int damage) {
    engine::Prefab explosion = Explosion(sounds);
    return engine::Prefab("Missile", [explosion, damage](GameObject& root) {
        ModelKit::Look body{Color(0.75f, 0.75f, 0.72f)};
        ModelKit::Look tip{Color(0.8f, 0.15f, 0.1f)};
        // A cylinder stands along Y, so it is turned 90 degrees about X to lie along the root's Z
        // axis, with the tip at its front end.
        ModelKit::Part(root.transform(), "Body", engine::PrimitiveType::Cylinder, Vector3::zero(),
                       {0.16f, 0.45f, 0.16f}, body, Quaternion::Euler(90.0f, 0.0f, 0.0f));
        ModelKit::Part(root.transform(), "Tip", engine::PrimitiveType::Sphere, {0.0f, 0.0f, 0.45f},
                       {0.16f, 0.16f, 0.22f}, tip);
        auto* collider = root.AddComponent<engine::CapsuleCollider>();
        collider->SetRadius(0.12f);
        collider->SetHeight(1.0f);
        // Direction 2 is the Z axis, which lays the capsule along the body instead of across it.
        collider->SetDirection(2);
        collider->SetEnabled(false);
        auto* rb = root.AddComponent<engine::Rigidbody>();
        rb->SetMass(1.0f);  // the gun's impulse of 90 sends it at 90 m/s
        // At 90 m/s a physics step of 0.02 s, for example, covers 1.8 m, more than the missile's
        // length, so checking end positions alone could miss a thin wall.
        rb->SetCollisionDetectionMode(engine::CollisionDetectionMode::ContinuousDynamic);
        // The trail sits on its own child behind the body, turned to face backwards, so
        // MissileScript can be given its transform separately from the root.
        GameObject* trail = ModelKit::Node(root.transform(), "Trail", {0.0f, 0.0f, -0.5f},
                                           Quaternion::Euler(0.0f, 180.0f, 0.0f));
        auto* smoke = trail->AddComponent<ParticleSystem>();
        smoke->main.loop = true;
        smoke->main.startLifetime = 1.2f;
        smoke->main.startSpeed = 1.0f;
        smoke->main.startSize = 0.35f;
        smoke->main.startColor = Color(0.85f, 0.85f, 0.85f, 0.6f);
        smoke->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
        // Unlike the bursts this emits steadily: 60 particles a second living 1.2 s keep about 72
        // alive.
        smoke->emission.rateOverTime = 60.0f;
        smoke->shape.angle = 8.0f;
        smoke->shape.radius = 0.05f;
        smoke->sizeOverLifetime.enabled = true;
        smoke->sizeOverLifetime.start = 0.6f;
        smoke->sizeOverLifetime.end = 2.5f;
        smoke->colorOverLifetime.enabled = true;
        auto* missile = root.AddComponent<MissileScript>();
        missile->explosionPrefab = explosion;
        missile->DamagePower = damage;
        missile->particle_following = &trail->transform();
        missile->missileCollider = collider;
        missile->rb = rb;
    });
}

}  // namespace MetroSandbox
