/*
 * Steps a 128-bit state to make raw 32-bit numbers and shapes them into floats, ints, points and
 * rotations. InitState or SetState fills the state, NextUInt advances it, and UnitFromGenerator
 * turns its output into a fraction for the float and geometric draws. The value and Range draws
 * return early when their script queue holds something.
 */
#include "engine/math/RandomSource.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

// k must lie within 1..31, since shifting a 32-bit value by 32 is undefined; the callers pass 7
// and 11.
constexpr std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// SplitMix32 step: expands a 32-bit seed into well-mixed state words.
std::uint32_t SplitMix32(std::uint32_t& x) {
    std::uint32_t z = (x += 0x9E3779B9u);
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

void RandomSource::InitState(std::uint32_t seed) {
    std::uint32_t x = seed;
    state_.s0 = SplitMix32(x);
    state_.s1 = SplitMix32(x);
    state_.s2 = SplitMix32(x);
    state_.s3 = SplitMix32(x);
    if (state_ == RandomState{}) state_.s0 = 1u;  // the one state xoshiro cannot leave
}

void RandomSource::SetState(const RandomState& s) {
    // Like the check in InitState, this keeps state_ from being all zero, where NextUInt would
    // return 0 forever.
    if (s == RandomState{}) {
        InitState(kDefaultSeed);
        return;
    }
    state_ = s;
}

std::uint32_t RandomSource::NextUInt() {
    // xoshiro128**
    const std::uint32_t result = Rotl(state_.s1 * 5u, 7) * 9u;
    // Must be taken before s1 changes. The XORs below depend on their order too, as later ones
    // read words already updated.
    const std::uint32_t t = state_.s1 << 9;
    state_.s2 ^= state_.s0;
    state_.s3 ^= state_.s1;
    state_.s1 ^= state_.s2;
    state_.s0 ^= state_.s3;
    state_.s2 ^= t;
    state_.s3 = Rotl(state_.s3, 11);
    return result;
}

float RandomSource::UnitFromGenerator() {
    // 24 bits over 2^24 - 1 steps: exact in a float, with both 0 and 1 reachable.
    return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float RandomSource::value() {
    if (!scriptedFloats_.empty()) {
        const float v = scriptedFloats_.front();
        scriptedFloats_.pop_front();
        // NaN is the only value unequal to itself; it becomes 0 here, because it has no place in
        // an ordered range.
        return Mathf::Clamp01(v == v ? v : 0.0f);
    }
    return UnitFromGenerator();
}

int RandomSource::Range(int min, int max) {
    if (min > max) std::swap(min, max);
    if (!scriptedInts_.empty()) {
        const int v = scriptedInts_.front();
        scriptedInts_.pop_front();
        return Mathf::Clamp(v, min, max);
    }
    // The arithmetic is 64-bit because the full int range has a span of 2^32, too big for 32 bits.
    // In that case each raw draw is already a valid offset.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1u;
    if (span > 0xFFFFFFFFull) return static_cast<int>(static_cast<std::int64_t>(min) + NextUInt());
    // Reject the top partial block so every value in the span is equally likely.
    const std::uint64_t limit = (0x100000000ull / span) * span;
    // For a span of 6, limit is 715827882 * 6 = 4294967292, so the top four raw values are
    // redrawn; keeping them would favour offsets 0 to 3.
    std::uint64_t r;
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float RandomSource::Range(float min, float max) {
    if (min > max) std::swap(min, max);
    if (!scriptedFloats_.empty()) {
        const float v = scriptedFloats_.front();
        scriptedFloats_.pop_front();
        return Mathf::Clamp(v == v ? v : min, min, max);
    }
    const float t = UnitFromGenerator();
    // This form cannot overflow for wide ranges and gives min and max exactly at t = 0 and 1.
    const float v = min * (1.0f - t) + max * t;
    return Mathf::Clamp(v, min, max);
}

Vector3 RandomSource::insideUnitSphere() {
    // Points come from the cube -1..1 and are redrawn when outside the ball, which keeps about 52%
    // (pi / 6). The number of generator steps therefore varies from call to call.
    for (;;) {
        const Vector3 p(UnitFromGenerator() * 2.0f - 1.0f, UnitFromGenerator() * 2.0f - 1.0f,
                        UnitFromGenerator() * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 RandomSource::insideUnitCircle() {
    for (;;) {
        const Vector2 p(UnitFromGenerator() * 2.0f - 1.0f, UnitFromGenerator() * 2.0f - 1.0f);
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 RandomSource::onUnitSphere() {
    for (;;) {
        const Vector3 p(UnitFromGenerator() * 2.0f - 1.0f, UnitFromGenerator() * 2.0f - 1.0f,
                        UnitFromGenerator() * 2.0f - 1.0f);
        const float sqr = p.sqrMagnitude();
        // Points very near the centre are rejected too: their direction would be poorly resolved.
        if (sqr <= 1.0f && sqr > 1e-4f) return p / std::sqrt(sqr);
    }
}

Quaternion RandomSource::rotation() {
    // A uniform direction in 4D is a uniform rotation.
    for (;;) {
        const Quaternion q(UnitFromGenerator() * 2.0f - 1.0f, UnitFromGenerator() * 2.0f - 1.0f,
                           UnitFromGenerator() * 2.0f - 1.0f, UnitFromGenerator() * 2.0f - 1.0f);
        const float sqr = Quaternion::Dot(q, q);
        // The lower bound means a length above 0.01, so inv stays below about 100 and never
        // divides by zero.
        if (sqr <= 1.0f && sqr > 1e-4f) {
            const float inv = 1.0f / std::sqrt(sqr);
            return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
        }
    }
}

void RandomSource::ScriptInts(std::initializer_list<int> values) {
    // New values go behind those still queued, so several calls play back in the order they were
    // made.
    scriptedInts_.insert(scriptedInts_.end(), values.begin(), values.end());
}

void RandomSource::ScriptFloats(std::initializer_list<float> values) {
    scriptedFloats_.insert(scriptedFloats_.end(), values.begin(), values.end());
}

void RandomSource::ClearScript() {
    scriptedInts_.clear();
    scriptedFloats_.clear();
}

}  // namespace engine
