#pragma once
// A particle effect as a model: emission over time and in bursts, particles that move, fall and age out, and
// the play / stop / pause states game code drives. The desktop front end draws particles() as camera-facing
// quads of their size and colour.
//
// Timing: the system steps in its own Update by the scaled frame time (unscaled with main.useUnscaledTime).
// A cycle lasts main.duration seconds after main.startDelay; a looping system starts the next cycle at once,
// a non-looping one stops emitting and keeps playing until its last particle has died, then stops (and runs
// main.stopAction). Bursts fire once per cycle when the cycle time passes their time.
// States: isPlaying from Play until Stop, or until a finished non-looping system has no particles left;
// Stop(StopEmitting) lets live particles finish (isPlaying false, particleCount falling),
// StopEmittingAndClear removes them. Pause freezes everything; Play resumes a paused system and restarts a
// stopped one. With main.playOnAwake a system starts playing when it starts (the frame after it was added, so
// settings made right after adding it apply) and whenever it is enabled again; disabling stops and clears it.
// Randomness comes from the system's own seeded stream (randomSeed), never from the game's Random.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ParticleSystemStopBehavior { StopEmittingAndClear, StopEmitting };
enum class ParticleSystemStopAction { None, Disable, Destroy };
enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType { Cone, Sphere, Point };
// How particles are drawn over what lies behind them: Alpha blends by their alpha (smoke, dust, water),
// Additive adds their light (flashes, sparks, fire).
enum class ParticleBlendMode { Alpha, Additive };

struct ParticleBurst {
    float time = 0.0f;  // seconds into the cycle
    int count = 10;
};

struct Particle {
    Vector3 position;  // in the simulation space
    Vector3 velocity;  // metres per second, same space
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color = Color::white();
};

class ParticleSystem : public Component {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startDelay = 0.0f;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float gravityModifier = 0.0f;  // times 9.81 m/s^2 downwards
        int maxParticles = 1000;
        bool playOnAwake = true;
        bool useUnscaledTime = false;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    } main;
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;  // particles per second
        std::vector<ParticleBurst> bursts;
    } emission;
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;  // cone half-angle, degrees, around local +Z
        float radius = 1.0f;  // metres
    } shape;
    // Colour and size over a particle's life: from `start` to `end` (multipliers of the particle's own
    // colour and size) as its age goes from 0 to its lifetime. Off: the particle keeps its start values.
    struct ColorOverLifetimeModule {
        bool enabled = false;
        Color start = Color::white();
        Color end = Color(1.0f, 1.0f, 1.0f, 0.0f);
    } colorOverLifetime;
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float start = 1.0f;
        float end = 1.0f;
    } sizeOverLifetime;
    struct RendererModule {
        ParticleBlendMode blendMode = ParticleBlendMode::Alpha;
        bool softEdges = true;  // round sprites that fade to their rim; false: square quads
    } renderer;
    std::uint32_t randomSeed = 0;  // 0 = derived from the object's instance id; read at the first emission

    ParticleSystem();
    ~ParticleSystem() override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Emits `count` particles at once (also while stopped), up to maxParticles.
    void Emit(int count);
    // Advances by `seconds` now (fast-forward); with `restart`, from a fresh start.
    void Simulate(float seconds, bool withChildren = true, bool restart = true);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_ && particles_.empty(); }
    bool isEmitting() const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Seconds into the current cycle (after the start delay).
    float time() const { return cycleTime_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // A particle's position in world space.
    Vector3 WorldPosition(const Particle& p) const;
    // Its colour and size now, with the over-lifetime modules applied.
    Color CurrentColor(const Particle& p) const;
    float CurrentSize(const Particle& p) const;

    // Every live particle system, in creation order (the front end draws them).
    static std::vector<ParticleSystem*> All();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    std::vector<ParticleSystem*> Targets(bool withChildren);
    void Step(float dt);
    void Spawn(int count);
    void Restart();

    std::vector<Particle> particles_;
    RandomSource random_;
    bool seeded_ = false;
    bool hasStarted_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool emittingStopped_ = false;
    bool ranStopAction_ = true;
    float delayLeft_ = 0.0f;
    float cycleTime_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace engine
