/*
 * Forwards each call to one RandomSource shared by the whole process. A function fetches the
 * Shared object, locks its mutex and holds the lock until the forwarded call has returned, so
 * concurrent callers take turns on the stream and the script queues. The mutex is not recursive:
 * code holding it must use g.source directly, since calling another Random function there would
 * deadlock.
 */
#include "engine/math/Random.h"

#include <mutex>

namespace engine {

namespace {

struct Shared {
    std::mutex mutex;
    RandomSource source;
};

// Built on first use, so draws made while other statics initialise are safe.
Shared& Global() {
    // Initialising a local static is thread-safe, so threads racing to make the first call still
    // share one mutex and one stream.
    static Shared shared;
    return shared;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    g.source.InitState(seed);
}

RandomState Random::state() {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    // The returned copy is made before the guard unlocks, so it cannot mix words from two steps.
    return g.source.state();
}

void Random::SetState(const RandomState& s) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    g.source.SetState(s);
}

void Random::Reset() {
    Shared& g = Global();
    // One lock covers both steps, so no other thread can draw between the reseeding and the
    // clearing of the queues.
    std::lock_guard lock(g.mutex);
    g.source.InitState(RandomSource::kDefaultSeed);
    g.source.ClearScript();
}

float Random::value() {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source.value();
}

int Random::Range(int min, int max) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source.Range(min, max);
}

float Random::Range(float min, float max) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source.Range(min, max);
}

Vector3 Random::insideUnitSphere() {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source.insideUnitSphere();
}

Vector2 Random::insideUnitCircle() {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source.insideUnitCircle();
}

Vector3 Random::onUnitSphere() {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source.onUnitSphere();
}

Quaternion Random::rotation() {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    return g.source.rotation();
}

void Random::ScriptInts(std::initializer_list<int> values) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    g.source.ScriptInts(values);
}

void Random::ScriptFloats(std::initializer_list<float> values) {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    g.source.ScriptFloats(values);
}

void Random::ClearScript() {
    Shared& g = Global();
    std::lock_guard lock(g.mutex);
    g.source.ClearScript();
}

}  // namespace engine
