/*
 * Checks random draws both through the static Random calls, which share one process-wide state,
 * and through local RandomSource objects with fixed seeds. The statistical tests draw many values
 * and hold counts, extremes or means to a tolerance, while the sequence tests seed, draw, rewind
 * and compare. Scripted values are used up before the shared generator is asked for anything.
 * Tests on a local RandomSource depend only on their own seed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/math/Random.h"
#include "engine/math/RandomSource.h"

namespace engine {
namespace {

// Every test leaves the process-wide source as it found it: the default seed, no script.
class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random::Reset(); }
    void TearDown() override { Random::Reset(); }
};

TEST_F(RandomTest, IntRangeIsUniformAndIncludesBothEnds) {
    struct Case {
        int a;
        int b;
    };
    const Case cases[] = {{0, 3}, {-2, 2}, {5, 1}, {7, 7}, {-10, -6}};
    for (const Case& c : cases) {
        // The ends may come in either order: {5, 1} is checked as 1..5, with five counters and
        // 10000 draws.
        const int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        std::vector<int> counts(hi - lo + 1, 0);
        const int draws = 2000 * static_cast<int>(counts.size());
        for (int i = 0; i < draws; ++i) {
            const int v = Random::Range(c.a, c.b);
            // These must end the test on failure, because a value outside lo..hi would index
            // outside counts.
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            ++counts[v - lo];
        }
        // Each value within 10% of its fair share (about 4.5 standard deviations at 2000 per value).
        for (int n : counts) EXPECT_NEAR(n, 2000, 200) << c.a << ".." << c.b;
    }
}

TEST_F(RandomTest, ExtremeIntRangesStayInRange) {
    RandomSource r(7);
    for (int i = 0; i < 1000; ++i) {
        // This range holds 2^32 values, one more than a 32-bit unsigned can count, so a plain hi -
        // lo + 1 would overflow.
        const int full = r.Range(INT_MIN, INT_MAX);
        (void)full;  // any int is valid; the point is no overflow (checked by the sanitizer build)
        const int top = r.Range(INT_MAX - 1, INT_MAX);
        ASSERT_GE(top, INT_MAX - 1);
        const int wide = r.Range(-5, INT_MAX);
        ASSERT_GE(wide, -5);
    }
}

TEST_F(RandomTest, FloatDrawsCoverTheClosedRange) {
    RandomSource r(11);
    // Starting inverted lets the first draw replace both extremes.
    float lo = 1, hi = 0;
    double sum = 0;
    const int draws = 200000;
    for (int i = 0; i < draws; ++i) {
        const float v = r.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::fmin(lo, v);
        hi = std::fmax(hi, v);
        sum += v;
        const float f = r.Range(2.5f, -1.5f);  // swapped
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
    // Of 200000 uniform draws, about 20 should fall within 1e-4 of each end. The mean has a
    // standard error near 0.00065, so 0.005 leaves ample room.
    EXPECT_LT(lo, 1e-4f);
    EXPECT_GT(hi, 1 - 1e-4f);
    EXPECT_NEAR(sum / draws, 0.5, 0.005);
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
}

TEST_F(RandomTest, SeededSequencesRepeatAndStatesRestore) {
    Random::InitState(1234);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0.0f, 100.0f));
    Random::InitState(1234);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Random::Range(0.0f, 100.0f), first[i]) << i;

    // A neighbouring seed must give an unrelated sequence; up to two chance matches in 50 are
    // accepted.
    Random::InitState(1235);
    int same = 0;
    for (int i = 0; i < 50; ++i) same += Random::Range(0.0f, 100.0f) == first[i];
    EXPECT_LT(same, 3);

    const RandomState saved = Random::state();
    // Declarators are evaluated in order, so a is drawn before b and the replay has to follow the
    // same order.
    const int a = Random::Range(0, 1000000), b = Random::Range(0, 1000000);
    Random::SetState(saved);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    EXPECT_EQ(Random::Range(0, 1000000), b);

    // A stream of its own follows the same rules as the shared one.
    RandomSource own(1234);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(own.Range(0.0f, 100.0f), first[i]) << i;
    RandomSource zero;
    zero.SetState(RandomState{});  // the generator's dead state is refused
    EXPECT_NE(zero.NextUInt(), zero.NextUInt());
}

TEST_F(RandomTest, ScriptedDrawsComeFirstAndDoNotAdvanceTheGenerator) {
    Random::InitState(99);
    const RandomState before = Random::state();
    Random::ScriptInts({2, 9, -4});
    Random::ScriptFloats({0.25f, 7.0f});
    EXPECT_EQ(Random::Range(0, 5), 2);
    EXPECT_EQ(Random::Range(0, 5), 5);  // clamped into the asked range
    EXPECT_EQ(Random::Range(5, -5), -4);
    EXPECT_EQ(Random::value(), 0.25f);
    EXPECT_EQ(Random::Range(1.0f, 3.0f), 3.0f);  // clamped
    // Five scripted draws have been served, and the generator's state has not moved.
    EXPECT_TRUE(Random::state() == before);

    // The scripts are used up, so this value comes from the generator. It must equal the first
    // draw after a fresh seed of 99.
    const int real = Random::Range(0, 1000000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), real);

    Random::ScriptInts({1, 1});
    Random::ClearScript();
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000000), real);
}

TEST_F(RandomTest, GeometricDraws) {
    RandomSource r(5);
    double sumX = 0;
    for (int i = 0; i < 20000; ++i) {
        const Vector3 in = r.insideUnitSphere();
        ASSERT_LE(in.sqrMagnitude(), 1.0f);
        ASSERT_LE(r.insideUnitCircle().sqrMagnitude(), 1.0f);
        const Vector3 on = r.onUnitSphere();
        ASSERT_NEAR(on.magnitude(), 1.0f, 1e-5f);
        sumX += on.x;
        const Quaternion q = r.rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    // One coordinate of a uniform point on the sphere has variance 1/3, so this mean has a
    // standard error near 0.004 and the tolerance is about five of them.
    EXPECT_NEAR(sumX / 20000, 0.0, 0.02);  // no side favoured
}

TEST_F(RandomTest, SharedSourceIsSafeAcrossThreads) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                const int v = Random::Range(1, 6);
                EXPECT_GE(v, 1);
                EXPECT_LE(v, 6);
            }
        });
    }
    // Joining here finishes all draws before TearDown resets the shared source.
    for (std::thread& t : threads) t.join();
}

}  // namespace
}  // namespace engine
