#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/AnimationCurve.h"

namespace engine {
namespace {

TEST(AnimationCurve, HermiteValuesAtKnownPoints) {
    struct Case {
        AnimationCurve curve;
        float t;
        float value;
    };
    const Case cases[] = {
        {AnimationCurve::Linear(0, 0, 2, 10), 0.5f, 2.5f},
        {AnimationCurve::Linear(0, 0, 2, 10), 1.0f, 5.0f},
        {AnimationCurve::Linear(1, 4, 3, 0), 2.5f, 1.0f},
        // Flat ends: the ease is the smoothstep 3s^2 - 2s^3.
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        {AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f, 0.15625f},
        {AnimationCurve::EaseInOut(0, 10, 4, 20), 3.0f, 18.4375f},
        // Slope 1 leaving 0 and slope 0 arriving at 1, over one unit: s + s^2 - s^3, 0.625 at s = 0.5.
        {AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 0, 0)}), 0.5f, 0.625f},
        // Three keys: the second segment uses its own end keys.
        {AnimationCurve({Keyframe(0, 0), Keyframe(1, 1), Keyframe(2, 0)}), 1.5f, 0.5f},
        {AnimationCurve::Constant(0, 5, 3), 2.0f, 3.0f},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.value, 1e-5f) << "t = " << c.t;
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndHandlesFewKeys) {
    const AnimationCurve line = AnimationCurve::Linear(1, 2, 3, 8);
    EXPECT_EQ(line.Evaluate(-100), 2.0f);
    EXPECT_EQ(line.Evaluate(1), 2.0f);
    EXPECT_EQ(line.Evaluate(3), 8.0f);
    EXPECT_EQ(line.Evaluate(1e9f), 8.0f);
    EXPECT_EQ(line.Evaluate(std::nanf("")), 2.0f);
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(-1), 7.0f);
    EXPECT_EQ(AnimationCurve({Keyframe(2, 7)}).Evaluate(9), 7.0f);
}

TEST(AnimationCurve, InfiniteTangentIsAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step({Keyframe(0, 1, 0, inf), Keyframe(1, 5, inf, 0)});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUnique) {
    AnimationCurve c(
        {Keyframe(2, 20), Keyframe(0, 0), Keyframe(1, 10), Keyframe(1, 99), Keyframe(std::nanf(""), 5)});
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c.keys()[1].value, 10.0f);  // the first key at a time wins
    for (int i = 1; i < c.length(); ++i) EXPECT_LT(c.keys()[i - 1].time, c.keys()[i].time);

    EXPECT_EQ(c.AddKey(1.5f, 15), 2);
    EXPECT_EQ(c.AddKey(1.5f, 0), -1);  // a key already sits there
    EXPECT_EQ(c.length(), 4);
    EXPECT_EQ(c.MoveKey(0, Keyframe(3, 30)), 3);  // re-sorted to the end
    EXPECT_EQ(c.keys().front().time, 1.0f);
    EXPECT_EQ(c.MoveKey(0, Keyframe(2, 0)), -1);  // would collide with the key at 2
    EXPECT_EQ(c.MoveKey(10, Keyframe(9, 0)), -1);
    EXPECT_EQ(c.keys().front().time, 1.0f);
    EXPECT_FALSE(c.RemoveKey(-1));
    EXPECT_TRUE(c.RemoveKey(0));
    EXPECT_EQ(c.length(), 3);
    EXPECT_EQ(c.GetKey(99).value, 0.0f);
}

TEST(AnimationCurve, AddKeyOnTheCurveKeepsItsShape) {
    AnimationCurve c = AnimationCurve::Linear(0, 0, 4, 8);
    c.AddKey(1.0f, c.Evaluate(1.0f));
    for (float t : {0.3f, 1.0f, 2.2f, 3.9f}) EXPECT_NEAR(c.Evaluate(t), 2 * t, 1e-4f) << t;
}

}  // namespace
}  // namespace engine
