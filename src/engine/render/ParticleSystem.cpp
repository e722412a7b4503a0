/*
 * Simulates particle effects. Each frame Update hands the frame time to Step, which ages and moves
 * the live particles, advances the emission cycle, has Spawn add the particles due and then
 * decides whether the system has finished. Play, Stop and Pause mainly set flags that Step reads,
 * while Simulate drives Step directly. Restart resets the cycle but leaves live particles and the
 * random stream alone, so a replay does not repeat the same random values.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {

// A static inside the function is built on first use, so it exists before any system registers. It
// holds plain pointers, which is why the destructor must take its own out.
std::vector<ParticleSystem*>& Registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

constexpr float kGravity = 9.81f;

}  // namespace

ParticleSystem::ParticleSystem() {
    Registry().push_back(this);
}

ParticleSystem::~ParticleSystem() {
    auto& r = Registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

// Gives a copy, so systems created or destroyed during a caller's loop do not disturb the loop; a
// pointer to one destroyed meanwhile is no longer valid.
std::vector<ParticleSystem*> ParticleSystem::All() {
    return Registry();
}

std::vector<ParticleSystem*> ParticleSystem::Targets(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject().GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Awake() {}

void ParticleSystem::Start() {
    hasStarted_ = true;
    // A system that was played and then paused before its start stays paused, because Play would
    // resume it.
    if (main.playOnAwake && !playing_) Play(false);
}

void ParticleSystem::OnEnable() {
    // Does nothing before Start has run, which leaves the first play to Start.
    if (hasStarted_ && main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    paused_ = false;
    particles_.clear();
    ranStopAction_ = true;  // switched off by the game: no stop action
}

void ParticleSystem::Restart() {
    delayLeft_ = std::max(0.0f, main.startDelay);
    cycleTime_ = 0.0f;
    emitCarry_ = 0.0f;
    emittingStopped_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    auto play = [](ParticleSystem* ps) {
        // Resuming returns before Restart, so the delay, cycle time and carried fraction go on
        // from where they stood.
        if (ps->paused_) {
            ps->paused_ = false;
            return;
        }
        if (ps->playing_) return;
        ps->Restart();
        ps->playing_ = true;
        ps->ranStopAction_ = false;
    };
    // The system alone (every enable plays so): no list to build, so a pooled effect that plays each time
    // it is handed out allocates nothing.
    if (!withChildren) {
        play(this);
        return;
    }
    for (ParticleSystem* ps : Targets(true)) play(ps);
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        ps->playing_ = false;
        ps->paused_ = false;
        // The stop action is not run here: after a play, ranStopAction_ is still false, and a
        // later Step runs the action once no particle is left.
        ps->emittingStopped_ = true;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->particles_.clear();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    // An idle system is not marked paused, otherwise the next Play would only lift the pause and
    // not start it.
    for (ParticleSystem* ps : Targets(withChildren))
        if (ps->playing_ || !ps->particles_.empty()) ps->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* ps : Targets(withChildren)) ps->particles_.clear();
}

bool ParticleSystem::isEmitting() const {
    return playing_ && !paused_ && !emittingStopped_ && emission.enabled && delayLeft_ <= 0.0f;
}

void ParticleSystem::Emit(int count) {
    Spawn(count);
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
    for (ParticleSystem* ps : Targets(withChildren)) {
        if (restart) {
            ps->particles_.clear();
            ps->Restart();
            ps->playing_ = true;
            ps->ranStopAction_ = false;
        }
        // Fixed small steps so that a long fast-forward moves particles as smoothly as play would.
        float left = std::max(0.0f, seconds);
        while (left > 0.0f) {
            // For example, 0.05 s runs as one step of 1/30 s and one of about 0.017 s.
            const float dt = std::min(left, 1.0f / 30.0f);
            ps->Step(dt);
            left -= dt;
        }
        // Keeps Update from moving the effect on from the point reached; Play lifts the pause.
        ps->paused_ = true;
    }
}

void ParticleSystem::Spawn(int count) {
    // Particles over the limit are dropped, not postponed: with 995 of 1000 alive, a request for
    // 10 adds 5. A negative limit counts as zero.
    const int room = std::max(0, main.maxParticles) - particleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    if (!seeded_) {
        // Seeded on the first emission, so a seed set after adding the component counts.
        random_.InitState(randomSeed ? randomSeed
                                     : static_cast<std::uint32_t>(GetInstanceID()) * 2654435761u + 1u);
        seeded_ = true;
    }
    // World particles take the object's pose once, here, and stay behind when it moves. Local ones
    // are stored without it and follow the object, since WorldPosition applies the transform when
    // asked.
    const bool world = main.simulationSpace == ParticleSystemSimulationSpace::World;
    const Quaternion rotation = world ? transform().rotation() : Quaternion::identity();
    const Vector3 origin = world ? transform().position() : Vector3::zero();
    for (int i = 0; i < count; ++i) {
        // These values stand when the shape is off: particles leave the origin straight along the
        // object's forward axis.
        Vector3 localPos = Vector3::zero();
        Vector3 dir = Vector3::forward();
        if (shape.enabled) {
            switch (shape.shapeType) {
                case ParticleSystemShapeType::Cone: {
                    const Vector2 disc = random_.insideUnitCircle();
                    localPos = Vector3(disc.x, disc.y, 0.0f) * shape.radius;
                    // The disc point sets both start and tilt, so central particles fly straight
                    // and those at the rim lean furthest. At 45 degrees the spread is 1, and rim
                    // point (1, 0) flies along (1, 0, 1). The limit of 89 keeps the tangent
                    // finite.
                    const float spread = std::tan(std::clamp(shape.angle, 0.0f, 89.0f) * Mathf::Deg2Rad);
                    dir = (Vector3::forward() + Vector3(disc.x, disc.y, 0.0f) * spread).normalized();
                    break;
                }
                case ParticleSystemShapeType::Sphere:
                    dir = random_.onUnitSphere();
                    localPos = dir * shape.radius;
                    break;
                case ParticleSystemShapeType::Point:
                    dir = random_.onUnitSphere();
                    break;
            }
        }
        Particle p;
        p.position = origin + rotation * localPos;
        p.velocity = rotation * dir * main.startSpeed;
        p.lifetime = std::max(1e-3f, main.startLifetime);
        p.size = main.startSize;
        p.color = main.startColor;
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    Step(main.useUnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void ParticleSystem::Step(float dt) {
    // Written as a negated test so that a NaN step is turned away along with zero and negative
    // ones.
    if (paused_ || !(dt > 0.0f)) return;
    // Age and move the live particles.
    const float fall = kGravity * main.gravityModifier * dt;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position: from rest, with gravityModifier 1 and a 0.1 s step,
        // the speed becomes 0.981 and the particle drops 0.0981 in that same step.
        p.velocity.y -= fall;
        p.position += p.velocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    // Emission follows ageing, so new particles end the step at age 0 where they were spawned.
    if (playing_ && !emittingStopped_) {
        float step = dt;
        if (delayLeft_ > 0.0f) {
            // Only the rest of the step enters the cycle: a delay of 0.02 s and a step of 0.05 s
            // leave 0.03 s for emission.
            const float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
        }
        const float duration = std::max(1e-3f, main.duration);
        while (step > 0.0f && !emittingStopped_) {
            const float before = cycleTime_;
            // Cuts the step at the cycle's end so that no burst is skipped. With a duration of 5,
            // a cycle time of 4.9 and a step of 0.3, a looping system runs 0.1 to the end and 0.2
            // in the next cycle.
            const float chunk = std::min(step, duration - before);
            const float after = before + chunk;
            if (emission.enabled) {
                emitCarry_ += std::max(0.0f, emission.rateOverTime) * chunk;
                // Carries the fraction over, so low rates still emit at high frame rates: 10 per
                // second with steps of 0.0625 s gives 0.625 and no particle, then 1.25, which
                // emits one and keeps 0.25.
                const int whole = static_cast<int>(emitCarry_);
                emitCarry_ -= static_cast<float>(whole);
                Spawn(whole);
                // Including the start but not the end of the chunk lets a burst at 0 fire, and
                // keeps one on the border of two chunks from firing twice.
                for (const auto& b : emission.bursts)
                    if (b.time >= before && b.time < after) Spawn(b.count);
                if (after >= duration)  // a burst placed exactly at the end of the cycle
                    for (const auto& b : emission.bursts)
                        if (b.time >= duration && before < duration) Spawn(b.count);
            }
            step -= chunk;
            cycleTime_ = after;
            if (cycleTime_ >= duration) {
                if (main.loop)
                    cycleTime_ = 0.0f;
                else
                    emittingStopped_ = true;
            }
            if (chunk <= 0.0f) break;
        }
    }

    // A finished system stops once its last particle is gone.
    if (playing_ && emittingStopped_ && particles_.empty()) playing_ = false;
    // ranStopAction_ starts out true, so a system that was never played takes no action. Setting
    // it before the switch limits the action to once per play.
    if (!playing_ && particles_.empty() && !ranStopAction_) {
        ranStopAction_ = true;
        switch (main.stopAction) {
            case ParticleSystemStopAction::None:
                break;
            case ParticleSystemStopAction::Disable:
                gameObject().SetActive(false);
                break;
            case ParticleSystemStopAction::Destroy:
                Object::Destroy(&gameObject());
                break;
        }
    }
}

namespace {

float LifeFraction(const Particle& p) {
    return p.lifetime > 0.0f ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

Color ParticleSystem::CurrentColor(const Particle& p) const {
    if (!colorOverLifetime.enabled) return p.color;
    // With the default white to clear tint, a particle aged 2.5 of 5 seconds has half its own
    // alpha.
    const Color tint = Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, LifeFraction(p));
    return Color(p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    if (!sizeOverLifetime.enabled) return p.size;
    const float t = LifeFraction(p);
    // Size 2 going from 1 to 3 is 2 * 1.5 = 3 after a quarter of the lifetime.
    return p.size * (sizeOverLifetime.start + (sizeOverLifetime.end - sizeOverLifetime.start) * t);
}

Vector3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return p.position;
    return transform().TransformPoint(p.position);
}

}  // namespace engine
