/*
 * Provides scalar helpers for rounding, wrapping, angles, smoothing, gradient noise, powers of two
 * and sRGB transfer. Nothing is remembered between calls; the velocity of SmoothDamp lives in the
 * caller's variable. Integer rounding ends in SaturateToInt, and the angle functions reduce
 * differences through Repeat before stepping or blending.
 */
#include "engine/math/Mathf.h"

#include <cstdint>

namespace engine {

namespace {

// Converts a whole-valued double to int, saturating at the int range; NaN gives 0.
int SaturateToInt(double whole) {
    // Casting NaN or an out-of-range double to int is undefined, so these cases are settled first.
    // NaN needs its own test because it would fail both range comparisons.
    if (std::isnan(whole)) return 0;
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

// Half to even without depending on the floating-point rounding mode.
double RoundHalfEven(double v) {
    double lower = std::floor(v);
    double diff = v - lower;
    if (diff > 0.5) return lower + 1.0;
    if (diff < 0.5) return lower;
    // Only exact halves get here: 2.5 has lower 2, which is even, and gives 2; 3.5 gives 4; -2.5
    // has lower -3, which is odd, and gives -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

}  // namespace

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfEven(f));
}

int Mathf::FloorToInt(float f) {
    return SaturateToInt(std::floor(static_cast<double>(f)));
}
int Mathf::CeilToInt(float f) {
    return SaturateToInt(std::ceil(static_cast<double>(f)));
}
int Mathf::RoundToInt(float f) {
    if (std::isnan(f)) return 0;
    if (std::isinf(f)) return f > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return SaturateToInt(RoundHalfEven(f));
}

float Mathf::Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // std::floor makes negative input wrap upwards: t = -30 with length 360 gives -30 + 360 = 330,
    // where std::fmod would give -30.
    const float r = Clamp(t - std::floor(t / length) * length, 0.0f, length);
    // A tiny negative t rounds up to exactly length; keep the result inside [0, length).
    return r >= length ? 0.0f : r;
}

float Mathf::PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    // Folds a sawtooth of twice the length into a triangle: t = 4 with length 3 stays 4, then 3 -
    // |4 - 3| = 2.
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    // The result lies in (-180, 180], the shorter way round. From 350 to 10, -340 wraps to 20;
    // from 10 to 350, 340 becomes -20.
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    // The result is not wrapped back: halfway from 350 to 10 is 360, not 0.
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Aims at the equivalent of target nearest to current. From 350 towards 10 with maxDelta 5,
    // the goal is 370 and the result 355. Within reach, target itself is returned, so the value
    // can jump by a full turn.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude, and the Epsilon term takes over near zero,
    // where a relative tolerance would vanish.
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (!(deltaTime > 0.0f)) return current;
    // The floor keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    // Critically damped spring with angular frequency omega; exp(-x) by its usual rational approximation.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the distance is what enforces maxSpeed. With current 0, target 10, smoothTime 1 and
    // maxSpeed 4, change goes from -10 to -4 and the working target becomes 4. The real target is
    // kept in originalTarget for the overshoot check.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    // Uses the velocity from the previous step, so it has to be computed before currentVelocity is
    // overwritten.
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target: land on it and stop.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    // Replaces target with its nearest equivalent so that the spring takes the short way round;
    // the returned angle is not wrapped.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

namespace {

// A fixed permutation of 0..255 (the classic gradient-noise table), doubled so lookups never wrap.
constexpr std::uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

int Perm(int i) {
    // The mask wraps an index past the end, so Perm(256) equals Perm(0). Callers can add 1 at the
    // last cell, and the noise repeats every 256 units.
    return kPermutation[i & 255];
}

// Maps 0 to 0 and 1 to 1 with zero first and second derivatives at both ends, so neighbouring
// noise cells join without visible creases.
double Fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// Dot product of one of eight gradient directions with the offset (x, y).
double Gradient(int hash, double x, double y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float Mathf::PerlinNoise(float xIn, float yIn) {
    if (!std::isfinite(xIn) || !std::isfinite(yIn)) return 0.5f;
    const double fx = std::floor(static_cast<double>(xIn));
    const double fy = std::floor(static_cast<double>(yIn));
    const double x = xIn - fx;
    const double y = yIn - fy;
    // Wrap the lattice cell into 0..255 (fmod keeps huge coordinates exact and in range).
    const int xi = static_cast<int>(fx - 256.0 * std::floor(fx / 256.0)) & 255;
    // Negative cells wrap too: cell -1 becomes -1 + 256 = 255.
    const int yi = static_cast<int>(fy - 256.0 * std::floor(fy / 256.0)) & 255;
    const double u = Fade(x);
    const double v = Fade(y);
    // Each hash depends only on the corner's own lattice position, so cells sharing a corner get
    // the same gradient there and the noise is continuous.
    const int aa = Perm(Perm(xi) + yi);
    const int ab = Perm(Perm(xi) + yi + 1);
    const int ba = Perm(Perm(xi + 1) + yi);
    const int bb = Perm(Perm(xi + 1) + yi + 1);
    // Blends along x on the two y edges, then between them along y. At whole coordinates the
    // offsets and weights are 0, so the result is exactly 0.5.
    const double x1 = Gradient(aa, x, y) + u * (Gradient(ba, x - 1.0, y) - Gradient(aa, x, y));
    const double x2 =
        Gradient(ab, x, y - 1.0) + u * (Gradient(bb, x - 1.0, y - 1.0) - Gradient(ab, x, y - 1.0));
    const double n = x1 + v * (x2 - x1);  // about [-1, 1]
    return Clamp01(static_cast<float>(0.5 + 0.5 * n));
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 0) return 0;
    if (value > (1 << 30)) return 1 << 30;
    // Subtracting 1 first lets exact powers map to themselves. The shifts then copy the top bit
    // into every lower one: 9 becomes 8, then 15, then 16, while 8 becomes 7, then 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 0) return 0;
    const int next = NextPowerOfTwo(value);
    const int prev = next >> 1;
    if (next < value) return next;  // saturated
    // Ties go up: 12 is 4 away from both 8 and 16 and gives 16, while 11 gives 8.
    return (value - prev < next - value) ? prev : next;
}

float Mathf::GammaToLinearSpace(float value) {
    // The linear piece also takes negative input, for which std::pow with a fractional exponent
    // would return NaN.
    if (value <= 0.04045f) return value / 12.92f;
    return std::pow((value + 0.055f) / 1.055f, 2.4f);
}

float Mathf::LinearToGammaSpace(float value) {
    // This threshold is about 0.04045 / 12.92, the point where GammaToLinearSpace changes branch,
    // so the two functions invert each other on both pieces.
    if (value <= 0.0031308f) return value * 12.92f;
    return 1.055f * std::pow(value, 1.0f / 2.4f) - 0.055f;
}

}  // namespace engine
