#pragma once
// Scalar helpers used all over the engine and the game: angles in degrees, clamping, interpolation,
// critically damped springs, rounding, noise and power-of-two helpers.
//
// Conventions:
// - Angles are degrees unless a function says radians (the trigonometric wrappers take radians, as <cmath>).
// - Rounding (Round, RoundToInt) is half to even: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0, -1.5 -> -2.
// - The *ToInt functions saturate at the int range and give 0 for NaN, so stored or computed garbage never
//   turns into undefined behaviour.
// - Nothing here reads the clock: the time step of SmoothDamp/SmoothDampAngle is passed by the caller,
//   normally `Time::deltaTime`.
// Everything is stateless and safe to call from any thread.

#include <cmath>
#include <initializer_list>
#include <limits>
#include <type_traits>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal). Used as the floor of Approximately's tolerance.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    // Abs/Min/Max/Clamp work on any arithmetic mix and return the common type, so Min(1, 2.5f) is a float
    // and Clamp(i, 0, 10) with an int stays an int.
    template <class T, std::enable_if_t<std::is_arithmetic_v<T>, int> = 0>
    static constexpr T Abs(T v) {
        return v < T(0) ? -v : v;
    }
    template <class A, class B, std::enable_if_t<std::is_arithmetic_v<A> && std::is_arithmetic_v<B>, int> = 0>
    static constexpr std::common_type_t<A, B> Min(A a, B b) {
        using C = std::common_type_t<A, B>;
        return C(a) < C(b) ? C(a) : C(b);
    }
    template <class A, class B, std::enable_if_t<std::is_arithmetic_v<A> && std::is_arithmetic_v<B>, int> = 0>
    static constexpr std::common_type_t<A, B> Max(A a, B b) {
        using C = std::common_type_t<A, B>;
        return C(a) > C(b) ? C(a) : C(b);
    }
    // Smallest / largest of a list; an empty list gives 0.
    template <class T>
    static constexpr T Min(std::initializer_list<T> values) {
        if (values.size() == 0) return T(0);
        T best = *values.begin();
        for (T v : values) best = v < best ? v : best;
        return best;
    }
    template <class T>
    static constexpr T Max(std::initializer_list<T> values) {
        if (values.size() == 0) return T(0);
        T best = *values.begin();
        for (T v : values) best = v > best ? v : best;
        return best;
    }
    // Clamps value into [min, max]. With min > max the result is min (the lower bound wins first).
    template <class V, class L, class H,
              std::enable_if_t<std::is_arithmetic_v<V> && std::is_arithmetic_v<L> && std::is_arithmetic_v<H>,
                               int> = 0>
    static constexpr std::common_type_t<V, L, H> Clamp(V value, L min, H max) {
        using C = std::common_type_t<V, L, H>;
        C v = C(value);
        if (v < C(min)) return C(min);
        if (v > C(max)) return C(max);
        return v;
    }
    static constexpr float Clamp01(float value) {
        return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    }

    // 1 for zero and positive values, -1 for negative ones.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float p) { return std::exp(p); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    // Trigonometry in radians, as <cmath>.
    static float Sin(float r) { return std::sin(r); }
    static float Cos(float r) { return std::cos(r); }
    static float Tan(float r) { return std::tan(r); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }

    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Nearest whole number, halves to the even neighbour.
    static float Round(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);
    static int RoundToInt(float f);

    // a + (b - a) * t with t clamped to [0, 1].
    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to [0, 1]; 0 when a == b.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Interpolates angles (degrees) along the shorter way round; t clamped to [0, 1]. The result is not
    // wrapped.
    static float LerpAngle(float a, float b, float t);
    // Shortest signed difference target - current in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);
    // Moves current towards target by at most maxDelta (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // As MoveTowards, for angles in degrees, taking the shorter way round; lands exactly on target.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // t wrapped into [0, length): Repeat(-1, 360) == 359. A length <= 0 gives 0.
    static float Repeat(float t, float length);
    // t bounced between 0 and length. A length <= 0 gives 0.
    static float PingPong(float t, float length);
    // Hermite ease between from and to for t in [0, 1] (clamped).
    static float SmoothStep(float from, float to, float t);
    // True when a and b differ by less than a millionth of the larger magnitude (or a few denormals near 0).
    static bool Approximately(float a, float b);

    // Critically damped spring towards target: reaches it in roughly smoothTime seconds without overshoot.
    // currentVelocity is the caller's state (units per second) and is updated. maxSpeed caps the speed
    // (pass Mathf::Infinity for no cap; it has no default so that a step is never mistaken for a speed).
    // smoothTime is raised to at least 0.0001. deltaTime is the step in seconds (pass Time::deltaTime);
    // a step <= 0 returns current and leaves the velocity unchanged.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
    // As SmoothDamp, for angles in degrees along the shorter way round (359 -> 1 passes through 360).
    // The result is not wrapped into [0, 360).
    static float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                                 float maxSpeed, float deltaTime);

    // Smooth 2D gradient noise in [0, 1], deterministic on every machine. Values at whole coordinates are
    // 0.5.
    static float PerlinNoise(float x, float y);

    static constexpr bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }
    // Smallest power of two >= value; 0 for value <= 0; saturates at 2^30.
    static int NextPowerOfTwo(int value);
    // Nearest power of two (ties go up); 0 for value <= 0; saturates at 2^30.
    static int ClosestPowerOfTwo(int value);

    // sRGB transfer curves for one colour channel in [0, 1].
    static float GammaToLinearSpace(float value);
    static float LinearToGammaSpace(float value);
};

}  // namespace engine
