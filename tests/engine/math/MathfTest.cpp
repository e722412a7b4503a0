/*
 * Checks the scalar math helpers: rounding, wrapping, interpolation, damping, powers of two, noise
 * and gamma. Simple functions are run over tables of inputs and worked results, with rows for the
 * limits where float or int arithmetic goes wrong. The damping tests instead feed each result and
 * its velocity back into the next call and check rules that must hold along the whole path.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <type_traits>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

TEST(Mathf, RoundsHalfToEven) {
    struct Case {
        float in;
        int out;
    };
    // A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The last row is the
    // largest float that still has a fraction; above it every float is a whole number.
    const Case cases[] = {{0.5f, 0},
                          {1.5f, 2},
                          {2.5f, 2},
                          {3.5f, 4},
                          {-0.5f, 0},
                          {-1.5f, -2},
                          {-2.5f, -2},
                          {0.49f, 0},
                          {0.51f, 1},
                          {-0.51f, -1},
                          {2.0f, 2},
                          {-7.25f, -7},
                          {1e6f + 0.5f, 1000000},
                          {8388607.5f, 8388608}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.in), c.out) << c.in;
        // Rounding -0.5 may give negative zero, which compares equal to 0.
        EXPECT_EQ(Mathf::Round(c.in), static_cast<float>(c.out)) << c.in;
    }
}

TEST(Mathf, ToIntConversionsSaturateInsteadOfOverflowing) {
    // Casting a float outside the int range, an infinity or NaN to int is undefined in C++, so the
    // conversions must limit the value first.
    const float big = 1e20f;
    EXPECT_EQ(Mathf::RoundToInt(big), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-big), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
}

TEST(Mathf, RepeatAndDeltaAngle) {
    struct Case {
        float t;
        float length;
        float out;
    };
    // The result lies in [0, length), also for negative input: -1 becomes 359. In the last row
    // -1e-8 + 360 rounds to exactly 360 in float, which is outside the range, so 0 is expected.
    const Case repeats[] = {{0, 360, 0},   {-1, 360, 359},  {370, 360, 10},     {-720, 360, 0},
                            {725, 360, 5}, {5.5f, 2, 1.5f}, {-0.25f, 1, 0.75f}, {-1e-8f, 360, 0}};
    for (const Case& c : repeats) {
        const float r = Mathf::Repeat(c.t, c.length);
        EXPECT_NEAR(r, c.out, 1e-4f) << c.t << " " << c.length;
        // The strict bound is checked apart from the tolerance above, which would accept a result
        // equal to the length.
        EXPECT_LT(r, c.length) << c.t << " " << c.length;
    }

    struct DeltaCase {
        float current;
        float target;
        float delta;
    };
    // The result lies in (-180, 180], so a half turn is +180 in both directions. From 725 to 360
    // the difference is -365, which wraps to -5.
    const DeltaCase deltas[] = {{0, 360, 0},   {-1, 360, 1},   {370, 360, -10}, {359, 1, 2},
                                {1, 359, -2},  {10, 350, -20}, {350, 10, 20},   {180, 0, 180},
                                {0, 180, 180}, {-720, 360, 0}, {725, 360, -5},  {90, -90, 180}};
    for (const DeltaCase& c : deltas) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;
    }
    // A zero or negative length is not a range: 0, never NaN.
    EXPECT_EQ(Mathf::Repeat(5.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::PingPong(5.0f, -1.0f), 0.0f);
}

TEST(Mathf, LerpAngleAndMoveTowardsAngleTakeTheShortWay) {
    struct Case {
        float a;
        float b;
        float t;
        float lerp;
    };
    // The result is not wrapped: 350 to 10 is +20, so halfway is 360, not 0. From 720 to 0 the
    // shortest turn is zero, so the value stays 720. Values of t outside 0 to 1 are clamped.
    const Case cases[] = {{350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45},
                          {0, 90, 2.0f, 90},    {0, 90, -1.0f, 0},  {720, 0, 0.25f, 720}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::LerpAngle(c.a, c.b, c.t), c.lerp, 1e-3f) << c.a << " -> " << c.b << " at " << c.t;
    }
    // The turn from 350 to 10 is 20 degrees. A limit of 25 covers it, so the next check gets the
    // target as given, 10, not the unwrapped 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 25), 10.0f);  // lands exactly on the target
    EXPECT_NEAR(Mathf::MoveTowards(0, 10, 3), 3, 1e-6f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
}

TEST(Mathf, PingPongAndInterpolation) {
    // The value runs up to the length and back down, so it repeats every 2 here: 1.5 is on the way
    // down at 0.5, and 2.25 is rising again at 0.25.
    EXPECT_NEAR(Mathf::PingPong(0.5f, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(1.5f, 1), 0.5f, 1e-6f);
    EXPECT_NEAR(Mathf::PingPong(2.25f, 1), 0.25f, 1e-6f);
    EXPECT_EQ(Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15.0f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_EQ(Mathf::InverseLerp(5, 5, 30), 0.0f);
    EXPECT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // 3 * 0.25^2 - 2 * 0.25^3 = 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(Mathf::SmoothStep(0, 1, 0.25f), 0.15625f, 1e-6f);
    // Zero counts as positive, so the sign is not 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
    // 1 + 1e-7 rounds to the next float above 1, so the tolerance must cover at least one float
    // step.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(Mathf, MinMaxClampKeepTheCommonType) {
    // Checked at compile time: mixing int and float must give float, or 2.5 would be cut to 2.
    static_assert(std::is_same_v<decltype(Mathf::Min(1, 2.5f)), float>);
    static_assert(std::is_same_v<decltype(Mathf::Clamp(7, 0, 5)), int>);
    EXPECT_EQ(Mathf::Min(1, 2.5f), 1.0f);
    EXPECT_EQ(Mathf::Max(1, 2.5f), 2.5f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-0.5f, 0, 1), 0.0f);
    EXPECT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    // Empty braces have no element type, so the list type is spelled out. An empty list gives 0.
    EXPECT_EQ(Mathf::Max(std::initializer_list<int>{}), 0);
    EXPECT_EQ(Mathf::Abs(-3), 3);
    EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
}

// A spring followed for several seconds: never passes the target, ends on it, moves monotonically.
TEST(Mathf, SmoothDampConvergesWithoutOvershoot) {
    struct Case {
        float from;
        float to;
        float smoothTime;
        float maxSpeed;
        float dt;
        float velocity = 0;  // at the start, towards the target
    };
    // The rows include a smooth time of 0, a start already on the target, and a step of 0.5 s that
    // is longer than its smooth time of 0.2 s.
    const Case cases[] = {{0, 10, 0.3f, Mathf::Infinity, 1 / 60.0f},
                          {10, -5, 1.0f, Mathf::Infinity, 0.02f},
                          {0, 100, 0.1f, 20.0f, 1 / 30.0f},
                          {0, 1, 0.0f, Mathf::Infinity, 0.1f},
                          {3, 3, 0.5f, Mathf::Infinity, 0.016f},
                          {0, 5, 0.2f, Mathf::Infinity, 0.5f},
                          // Arriving fast: the spring alone would carry it past the target.
                          {0, 1, 0.3f, Mathf::Infinity, 0.02f, 100},
                          {5, 0, 0.5f, Mathf::Infinity, 0.1f, -60}};
    for (const Case& c : cases) {
        float value = c.from;
        float velocity = c.velocity;
        // Multiplying by the direction lets one pair of checks serve rising and falling paths:
        // going from 10 to -5, a move to 9.5 counts as +0.5.
        const float dir = c.to >= c.from ? 1.0f : -1.0f;
        for (int i = 0; i < 2000; ++i) {
            // SmoothDamp updates velocity in place, so the same variable must be carried from step
            // to step.
            const float next = Mathf::SmoothDamp(value, c.to, velocity, c.smoothTime, c.maxSpeed, c.dt);
            ASSERT_GE((next - value) * dir, -1e-5f) << "moved backwards at step " << i;
            ASSERT_LE((next - c.to) * dir, 1e-5f) << "overshot at step " << i;
            value = next;
        }
        EXPECT_NEAR(value, c.to, 1e-3f) << c.from << " -> " << c.to;
    }
}

TEST(Mathf, SmoothDampMaxSpeedLimitsTheTravelRate) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 1 / 60.0f;
    int steps = 0;
    // Stops at 99 because the approach slows near the target. The step limit ends the loop if the
    // value stalls, and the upper time bound then fails.
    while (value < 99.0f && steps < 10000) {
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.2f, 20.0f, dt);
        ++steps;
    }
    // 99 units at no more than 20 units a second take at least 4.95 s.
    EXPECT_GE(steps * dt, 99.0f / 20.0f * 0.99f);
    // The upper bound, about 6.4 s, leaves room for speeding up and slowing down.
    EXPECT_LT(steps * dt, 99.0f / 20.0f * 1.3f);
}

TEST(Mathf, SmoothDampIgnoresAZeroStep) {
    float velocity = 4.0f;
    // Deriving a velocity by dividing by a zero time step would give NaN or infinity, so both
    // value and velocity must stay as they were.
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_EQ(velocity, 4.0f);
    EXPECT_FALSE(std::isnan(velocity));
}

TEST(Mathf, SmoothDampAngleCrossesZeroTheShortWay) {
    float angle = 359.0f;
    float velocity = 0.0f;
    float previous = angle;
    for (int i = 0; i < 600; ++i) {
        angle = Mathf::SmoothDampAngle(angle, 1.0f, velocity, 0.25f, Mathf::Infinity, 1 / 60.0f);
        // Unwrapped, the path runs from 359 up to 361 and never beyond.
        ASSERT_GE(angle, previous - 1e-4f);
        ASSERT_LE(angle, 361.0f + 1e-4f);
        previous = angle;
    }
    // The angle ends near 361, so it is compared with the target 1 by the turn between them.
    EXPECT_NEAR(Mathf::DeltaAngle(angle, 1.0f), 0.0f, 1e-3f);
}

TEST(Mathf, PowersOfTwo) {
    struct Case {
        int v;
        bool is;
        int next;
        int closest;
    };
    // Zero and negative input give 0. A tie goes up: 6 is 2 away from both 4 and 8 and gives 8.
    // For INT_MAX the next power, 2^31, does not fit an int, so 2^30 is expected.
    const Case cases[] = {{0, false, 0, 0},
                          {1, true, 1, 1},
                          {2, true, 2, 2},
                          {3, false, 4, 4},
                          {5, false, 8, 4},
                          {6, false, 8, 8},
                          {1000, false, 1024, 1024},
                          {-4, false, 0, 0},
                          {1 << 30, true, 1 << 30, 1 << 30},
                          {INT_MAX, false, 1 << 30, 1 << 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::IsPowerOfTwo(c.v), c.is) << c.v;
        EXPECT_EQ(Mathf::NextPowerOfTwo(c.v), c.next) << c.v;
        EXPECT_EQ(Mathf::ClosestPowerOfTwo(c.v), c.closest) << c.v;
    }
}

TEST(Mathf, PerlinNoiseIsBoundedSmoothAndVaried) {
    // The bounds start at the wrong ends so that samples can only pull them apart.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // The steps are fractional and x runs from -300 to about 392, so the samples fall between
        // grid points and on both sides of zero.
        const float x = i * 0.173f - 300.0f;
        const float y = i * 0.0917f + 1e4f;
        const float n = Mathf::PerlinNoise(x, y);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_EQ(n, Mathf::PerlinNoise(x, y));
        // Continuous: a tiny step changes the value only a little.
        ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f);
        lo = std::fmin(lo, n);
        hi = std::fmax(hi, n);
    }
    // A constant 0.5 would pass every check in the loop; these two demand real variation.
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // At whole coordinates gradient noise is zero before it is shifted into 0 to 1, which gives
    // the middle value. NaN gets the same value.
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, 7.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(std::nanf(""), 1.0f), 0.5f);
}

TEST(Mathf, GammaCurvesAreInverse) {
    // The values cover both pieces of the sRGB curve: up to 0.04 it is a straight line, from 0.2
    // on a power.
    for (float v : {0.0f, 0.001f, 0.04f, 0.2f, 0.5f, 0.8f, 1.0f}) {
        EXPECT_NEAR(Mathf::LinearToGammaSpace(Mathf::GammaToLinearSpace(v)), v, 1e-5f) << v;
    }
    // ((0.5 + 0.055) / 1.055)^2.4 = 0.21404; a plain power of 2.2 would give about 0.2176 and
    // fail.
    EXPECT_NEAR(Mathf::GammaToLinearSpace(0.5f), 0.214041f, 1e-5f);
}

}  // namespace
}  // namespace engine
