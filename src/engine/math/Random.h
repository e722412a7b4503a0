#pragma once
// The process-wide random source: one seedable stream shared by all game code (see RandomSource for the
// generator, the ranges and scripted draws). Every call is thread-safe (a mutex guards the stream), but a
// repeatable run needs the draws to come in a repeatable order, i.e. from the main thread.
// The stream starts from RandomSource::kDefaultSeed, so a run that never seeds is still repeatable.
// Tests restore it with Reset() (the test world does this on teardown).

#include <cstdint>
#include <initializer_list>

#include "engine/math/Quaternion.h"
#include "engine/math/RandomSource.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Random {
public:
    static void InitState(std::uint32_t seed);
    // Save and restore the stream: `auto s = Random::state(); ...; Random::SetState(s);`.
    static RandomState state();
    static void SetState(const RandomState& s);
    // Back to the default seed with no scripted values.
    static void Reset();

    // Uniform in [0, 1], both ends included.
    static float value();
    // Uniform over min..max INCLUSIVE of both ends; min > max is swapped.
    static int Range(int min, int max);
    // Uniform over the closed range [min, max]; min > max is swapped.
    static float Range(float min, float max);

    static Vector3 insideUnitSphere();
    static Vector2 insideUnitCircle();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
    static Quaternion rotationUniform() { return rotation(); }

    // Scripted draws for tests, taken before real draws (see RandomSource).
    static void ScriptInts(std::initializer_list<int> values);
    static void ScriptFloats(std::initializer_list<float> values);
    static void ClearScript();
};

}  // namespace engine
