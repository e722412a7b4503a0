#pragma once
// A seedable stream of pseudo-random draws that repeats exactly on every machine and standard library.
//
// The generator is xoshiro128** (32-bit output, period 2^128 - 1); a 32-bit seed is expanded into its
// 128-bit state with SplitMix32, so InitState(s) always gives the same sequence. Draws never use the
// std:: distributions (their output differs between standard libraries).
//
// Scripted draws, for tests: values queued with ScriptInts are returned by the next Range(int, int) calls
// and values queued with ScriptFloats by the next value() / Range(float, float) calls, before any real
// draw (a scripted value outside the requested range is clamped into it). The geometric draws
// (insideUnitSphere, rotation, ...) always use the generator. Scripts do not advance the generator.
//
// The geometric draws use rejection sampling with only +, *, / and sqrt (no trigonometry), so they too
// repeat bit for bit wherever IEEE floats do.
//
// A RandomSource is a value type for one owner and is not thread-safe; the process-wide source is Random.

#include <cstdint>
#include <deque>
#include <initializer_list>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The generator's whole state, for saving and restoring a stream.
struct RandomState {
    std::uint32_t s0 = 0;
    std::uint32_t s1 = 0;
    std::uint32_t s2 = 0;
    std::uint32_t s3 = 0;

    bool operator==(const RandomState& o) const = default;
};

class RandomSource {
public:
    static constexpr std::uint32_t kDefaultSeed = 0x5EED1234u;

    RandomSource() { InitState(kDefaultSeed); }
    explicit RandomSource(std::uint32_t seed) { InitState(seed); }

    // Restarts the stream from seed (scripts are kept).
    void InitState(std::uint32_t seed);
    RandomState state() const { return state_; }
    // An all-zero state (which the generator cannot leave) is replaced by the default seed's state.
    void SetState(const RandomState& s);

    // Uniform in [0, 1], both ends included.
    float value();
    // Uniform over min..max inclusive of both ends; min > max is swapped. Unbiased for any span.
    int Range(int min, int max);
    // Uniform over the closed range [min, max]; min > max is swapped.
    float Range(float min, float max);
    // A raw 32-bit draw.
    std::uint32_t NextUInt();

    // Uniform inside or on the unit sphere / disc, and on the unit sphere surface.
    Vector3 insideUnitSphere();
    Vector2 insideUnitCircle();
    Vector3 onUnitSphere();
    // A uniformly distributed rotation.
    Quaternion rotation();
    Quaternion rotationUniform() { return rotation(); }

    void ScriptInts(std::initializer_list<int> values);
    void ScriptFloats(std::initializer_list<float> values);
    void ClearScript();
    // Scripted values not yet taken.
    int scriptedIntsLeft() const { return static_cast<int>(scriptedInts_.size()); }
    int scriptedFloatsLeft() const { return static_cast<int>(scriptedFloats_.size()); }

private:
    float UnitFromGenerator();

    RandomState state_;
    std::deque<int> scriptedInts_;
    std::deque<float> scriptedFloats_;
};

}  // namespace engine
