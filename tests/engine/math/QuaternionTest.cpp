/*
 * Checks rotations built from Euler angles, axes and directions, and the ways to blend, invert and
 * compare them. Since q and -q are the same rotation, results are mostly compared by the angle
 * between them or by what they do to a known vector, not by components. Together the tests fix the
 * conventions that other code depends on: roll, then pitch, then yaw, with +Z forward, +Y up and
 * +X right.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"

namespace engine {
namespace {

using test::Near;
using test::SameAngle;
using test::SameRotation;

struct EulerCase {
    Vector3 in;
    Vector3 readBack;  // expected eulerAngles(), in [0, 360)
};

// Empty because TestWithParam supplies all it needs; each EulerCase below runs as a separate test.
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerRoundTrip, ReadsBackTheSameRotationInRange) {
    const EulerCase& c = GetParam();
    const Quaternion q = Quaternion::Euler(c.in);
    const Vector3 e = q.eulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f) << e;
        // The bound is strict: adding 360 to a tiny negative angle can round to exactly 360, which
        // is out of range.
        EXPECT_LT(e[i], 360.0f) << e;
        // Compared modulo 360, so a reading of 359.999 still matches an expected 0.
        EXPECT_TRUE(SameAngle(e[i], c.readBack[i], 0.01f)) << "axis " << i << ": " << e;
    }
    // Whatever angles are read back, they must rebuild the same rotation, even where several sets
    // of angles describe it.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
}

// Angles are reduced to one turn: 370 gives 10 and 725 gives 5. At +90 pitch the roll is
// subtracted from the yaw, so 30 and 20 read back as 10 and 0; at -90 it is added, so 0 and 40
// read back as 40 and 0.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerRoundTrip,
    ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{30, 45, 60}, {30, 45, 60}},
                      EulerCase{{-30, -45, -60}, {330, 315, 300}}, EulerCase{{10, 370, 725}, {10, 10, 5}},
                      EulerCase{{89, 20, 10}, {89, 20, 10}}, EulerCase{{271, 200, 359}, {271, 200, 359}},
                      // Pitch beyond 90 reads back as the equivalent (180 - x, y + 180, z + 180).
                      EulerCase{{120, 0, 0}, {60, 180, 180}},
                      // At +-90 pitch the roll folds into the yaw.
                      EulerCase{{90, 30, 0}, {90, 30, 0}}, EulerCase{{90, 30, 20}, {90, 10, 0}},
                      EulerCase{{-90, 0, 40}, {270, 40, 0}}, EulerCase{{270, 100, 0}, {270, 100, 0}}));

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // Three different angles, none zero, so another order of the factors would give another
    // rotation.
    const float x = 25, y = 70, z = -40;
    // The rightmost factor acts first, so the roll around forward is written last.
    const Quaternion composed = Quaternion::AngleAxis(y, Vector3::up()) *
                                Quaternion::AngleAxis(x, Vector3::right()) *
                                Quaternion::AngleAxis(z, Vector3::forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(x, y, z), composed));
    // Roll first turns up onto left, then the yaw turns left onto forward. (Yaw first would leave it left.)
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::up(), Vector3::forward()));
}

TEST(Quaternion, PositiveAnglesFollowTheLeftHandedAxes) {
    struct Case {
        Vector3 euler;
        Vector3 in;
        Vector3 out;
    };
    const Case cases[] = {{{0, 90, 0}, Vector3::forward(), Vector3::right()},
                          {{90, 0, 0}, Vector3::forward(), Vector3::down()},
                          {{0, 0, 90}, Vector3::right(), Vector3::up()},
                          {{0, 180, 0}, Vector3::right(), Vector3::left()}};
    for (const Case& c : cases) EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler;
    EXPECT_TRUE(Near(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward()));
}

TEST(Quaternion, LookRotation) {
    struct Case {
        Vector3 forward;
        Vector3 up;
        Vector3 expectedEuler;
    };
    // Pitch is positive downwards: {0, -1, 1} looks 45 degrees down and gives 45, while {1, 1, 0}
    // looks 45 up and gives 315 with a yaw of 90. Only the part of up that is at right angles to
    // forward matters, so {0, 2, 0.5} adds no roll. With up along +X the roll is 270, which turns
    // up onto right.
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
        {{1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
        {{0, 0, -5}, {0, 1, 0}, {0, 180, 0}},
        {{-1, 0, 0}, {0, 1, 0}, {0, 270, 0}},
        {{0, -1, 1}, {0, 1, 0}, {45, 0, 0}},
        {{1, 1, 0}, {0, 1, 0}, {315, 90, 0}},
        {{0, 0, 1}, {1, 0, 0}, {0, 0, 270}},
        {{0, 0, 1}, {0, 2, 0.5f}, {0, 0, 0}},
        // Parallel to up: no yaw, pitched straight up or down.
        {{0, 1, 0}, {0, 1, 0}, {270, 0, 0}},
        {{0, -3, 0}, {0, 1, 0}, {90, 0, 0}},
        // A zero forward is the identity.
        {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(c.expectedEuler))) << c.forward << " up " << c.up;
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // A zero forward has no direction to compare with.
        if (c.forward != Vector3::zero()) {
            EXPECT_TRUE(Near(q * Vector3::forward(), c.forward.normalized()));
        }
    }
}

TEST(Quaternion, FromToRotation) {
    // Two pairs point in opposite directions; their cross product is zero, so it gives no axis and
    // one has to be chosen. The last pair needs no turn.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},
                                {{0, 0, 1}, {0.3f, -0.2f, 0.9f}},
                                {{0, 0, 1}, {0, 0, -1}},
                                {{0, 1, 0}, {0, -2, 0}},
                                {{2, 0, 0}, {2, 0, 0}}};
    for (const auto& p : pairs) {
        const Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
        // Both sides are normalized because a rotation keeps length, and some pairs differ in
        // length.
        EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized())) << p[0] << " -> " << p[1];
    }
    // Turning a horizontal direction round keeps things upright: the half turn is a yaw.
    EXPECT_TRUE(
        Near(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::up(), Vector3::up()));
    EXPECT_TRUE(
        SameRotation(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity()));
}

TEST(Quaternion, SlerpTakesTheShortArcAtConstantSpeed) {
    const Quaternion a = Quaternion::Euler(0, 10, 0);
    const Quaternion b = Quaternion::Euler(0, 130, 0);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        // The arc is 120 degrees, so t = 0.25 must give a yaw of 10 + 30 = 40. Equal steps of t
        // give equal angles.
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, t), Quaternion::Euler(0, 10 + 120 * t, 0))) << t;
    }
    // Slerp clamps t and stops at b; the unclamped form goes on to 10 + 120 * 1.5 = 190.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 1.5f), Quaternion::Euler(0, 190, 0)));
    // The same rotation with the opposite sign still interpolates the short way.
    const Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    // Halfway the short way is 70; the long way round would give 250.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, 0.5f), Quaternion::Euler(0, 70, 0)));
    // 350 -> 10 passes through 0, not 180.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 10, 0), 0.5f),
                     Quaternion::identity()));
    // Lerp does not turn at constant speed, but by symmetry its middle is the same as that of
    // Slerp.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, negB, 0.5f), Quaternion::Euler(0, 70, 0), 0.5f));
}

TEST(Quaternion, RotateTowardsStepsByAtMostTheLimitAndLandsExactly) {
    const Quaternion from = Quaternion::Euler(0, 0, 0);
    const Quaternion to = Quaternion::Euler(0, 100, 0);
    Quaternion q = from;
    int steps = 0;
    // The loop ends only when q equals the target, so the step limit keeps a near miss from
    // running forever.
    while (q != to && steps < 100) {
        const Quaternion next = Quaternion::RotateTowards(q, to, 15.0f);
        EXPECT_LE(Quaternion::Angle(q, next), 15.0f + 1e-3f);
        q = next;
        ++steps;
    }
    // 100 / 15 is about 6.7: six full steps reach 90 and the seventh covers the last 10.
    EXPECT_EQ(steps, 7);
    EXPECT_TRUE(SameRotation(q, to, 1e-3f));
    EXPECT_NEAR(Quaternion::Angle(from, to), 100.0f, 1e-3f);
    // The cosine of the half angle, 0.025 degrees, is about 1 - 9.5e-8, a step or two from 1 in
    // float. An acos of a float dot product could not meet this tolerance.
    EXPECT_NEAR(Quaternion::Angle(from, Quaternion::Euler(0, 0.05f, 0)), 0.05f, 1e-3f);
}

TEST(Quaternion, InverseAngleAxisAndEquality) {
    const Quaternion q = Quaternion::Euler(20, -35, 80);
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    const Vector3 v(1, 2, 3);
    // Applying q and then its inverse must also bring a vector back, not just give a small angle.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));

    float angle = 0;
    Vector3 axis;
    // The axis has length 2; it must come back with length 1 and the angle unchanged.
    Quaternion::AngleAxis(75, Vector3(0, 2, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 75, 1e-3f);
    EXPECT_TRUE(Near(axis, Vector3::up()));
    // With no turn every axis would do, so right is the fixed answer, with an angle of exactly 0.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_TRUE(Near(axis, Vector3::right()));
    // A zero axis cannot be normalized, so no turn is made.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(30, Vector3::zero()), Quaternion::identity()));

    // Equality treats opposite signs as the same rotation, yet one degree of roll must still make
    // a difference.
    EXPECT_TRUE(q == Quaternion(-q.x, -q.y, -q.z, -q.w));
    EXPECT_TRUE(q != Quaternion::Euler(20, -35, 81));
    // Normalizing a zero quaternion would divide by zero; the identity keeps the result usable.
    EXPECT_TRUE(SameRotation(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity()));
}

}  // namespace
}  // namespace engine
