/*
 * Checks the vector types' arithmetic, angles, interpolation and smoothing, mainly on Vector3,
 * with Vector2 and Vector4 covered where they share a rule. Tables of cases handle thresholds and
 * signs, and single expectations handle the simpler helpers. Degenerate input gets special care:
 * zero vectors, parallel or opposite directions and a zero time step must all give defined
 * results. The smoothing test is a simulation in which position and velocity carry over from one
 * call to the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {
namespace {

using test::Near;

TEST(Vector, NormalizedIsZeroAtOrBelowTheThreshold) {
    struct Case {
        float length;
        bool zero;
    };
    // A length of exactly 1e-5 still normalizes to zero, while 2e-5 must give a unit vector.
    const Case cases[] = {{0.0f, true},   {1e-6f, true},  {1e-5f, true},
                          {2e-5f, false}, {1e-3f, false}, {1e6f, false}};
    const Vector3 dir = Vector3(1, -2, 2).normalized();
    for (const Case& c : cases) {
        const Vector3 v3 = (dir * c.length).normalized();
        // (0.6, 0.8) and four halves already have length 1, so scaling them by c.length gives
        // vectors of that length.
        const Vector2 v2 = (Vector2(0.6f, 0.8f) * c.length).normalized();
        const Vector4 v4 = (Vector4(0.5f, 0.5f, 0.5f, 0.5f) * c.length).normalized();
        if (c.zero) {
            // The squared length is compared exactly because operator== on vectors tolerates small
            // differences and would accept a tiny nonzero result.
            EXPECT_EQ(v3.sqrMagnitude(), 0.0f) << c.length;
            EXPECT_EQ(v2.sqrMagnitude(), 0.0f) << c.length;
            EXPECT_EQ(v4.sqrMagnitude(), 0.0f) << c.length;
        } else {
            EXPECT_TRUE(Near(v3, dir, 1e-3f)) << c.length;
            EXPECT_NEAR(v2.magnitude(), 1.0f, 1e-4f) << c.length;
            EXPECT_NEAR(v4.magnitude(), 1.0f, 1e-4f) << c.length;
        }
    }
    Vector3 v(0, 3, 4);
    v.Normalize();
    EXPECT_TRUE(Near(v, Vector3(0, 0.6f, 0.8f), 1e-6f));
}

TEST(Vector, EqualityToleratesRoundingOnly) {
    // A difference of 5e-6 in one component passes as equal, and one of 1e-4 does not.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1, 2, 3.000005f));
    EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1, 2, 3.0001f));
    EXPECT_TRUE(Vector2(1, 2) == Vector2(1.000001f, 2));
    EXPECT_TRUE(Vector4(1, 2, 3, 4) != Vector4(1, 2, 3, 4.001f));
}

TEST(Vector, AnglesAndSignedAngles) {
    struct Case {
        Vector3 from;
        Vector3 to;
        Vector3 axis;
        float signedAngle;
    };
    // The sign follows the axis: forward to right is +90 about up, and forward to down is +90
    // about right. For opposite vectors the cross product vanishes and gives no sign, so the
    // result must be +180. A zero vector gives 0 instead of NaN.
    const Case cases[] = {{Vector3::forward(), Vector3::right(), Vector3::up(), 90},
                          {Vector3::forward(), Vector3::left(), Vector3::up(), -90},
                          {Vector3::forward(), Vector3::back(), Vector3::up(), 180},
                          {Vector3::forward(), Vector3(1, 0, 1), Vector3::up(), 45},
                          {Vector3::forward(), Vector3::down(), Vector3::right(), 90},
                          {Vector3(2, 0, 0), Vector3(2, 0, 0), Vector3::up(), 0},
                          {Vector3::zero(), Vector3::up(), Vector3::up(), 0}};
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedAngle), 1e-3f) << c.from << " " << c.to;
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f)
            << c.from << " " << c.to;
    }
    // In two dimensions a counter-clockwise turn is positive.
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::up(), Vector2::right()), -90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::Angle(Vector2(1, 1), Vector2(-1, 1)), 90.0f, 1e-3f);
}

TEST(Vector, ProjectionReflectionAndLimits) {
    const Vector3 v(3, 4, 5);
    // Only the direction of the second vector matters, so its length of 10 does not scale the
    // result.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3(0, 10, 0)), Vector3(0, 4, 0)));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(3, 0, 5)));
    // Projecting onto a zero vector must give zero, not a division by zero.
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero()), Vector3::zero()));
    EXPECT_TRUE(Near(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0)));
    EXPECT_TRUE(Near(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2), Vector3(0, 0, 2)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 0, 1), 2), Vector3(0, 0, 1)));
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0)));
    // The step of 3 exceeds the remaining 1, so the result is the target itself and can be
    // compared exactly.
    EXPECT_EQ(Vector3::MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3).x, 10.0f);
    // Lerp limits t = 2 to 1 and stops at the end point, while LerpUnclamped goes on past it.
    EXPECT_TRUE(Near(Vector3::Lerp(Vector3::zero(), Vector3::one(), 2), Vector3::one()));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(Vector3::zero(), Vector3::one(), 2), Vector3(2, 2, 2)));
    EXPECT_TRUE(Near(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12)));
    EXPECT_TRUE(Near(Vector3::Min(Vector3(1, 5, -3), Vector3(2, 0, 0)), Vector3(1, 0, -3)));
    EXPECT_TRUE(Near(Vector3::Max(Vector3(1, 5, -3), Vector3(2, 0, 0)), Vector3(2, 5, 0)));
    EXPECT_EQ(Vector3(1, 2, 3)[2], 3.0f);
    EXPECT_TRUE(Near(ToVector3(ToVector2(Vector3(1, 2, 3))), Vector3(1, 2, 0)));
}

TEST(Vector, SlerpTurnsAtConstantRateAndBlendsLength) {
    const Vector3 a(2, 0, 0);
    const Vector3 b(0, 0, 4);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const Vector3 s = Vector3::Slerp(a, b, t);
        // Length and angle are blended separately: at t = 0.25 the length is 2.5 and the turn is
        // 22.5 of the 90 degrees.
        EXPECT_NEAR(s.magnitude(), 2 + 2 * t, 1e-4f) << t;
        EXPECT_NEAR(Vector3::Angle(a, s), 90 * t, 1e-2f) << t;
    }
    // Opposite directions still produce a proper half-way direction of the blended length.
    const Vector3 half = Vector3::Slerp(Vector3::forward(), Vector3::back(), 0.5f);
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-4f);
    // Opposite vectors define no single plane to turn in, so the test asks only for a right angle
    // to the start, not for a certain side.
    EXPECT_NEAR(Vector3::Dot(half, Vector3::forward()), 0.0f, 1e-4f);

    // The last two arguments limit the turn in degrees and the change in length: 30 of 90 degrees,
    // and 1 + 0.5 = 1.5 on the way to 3.
    const Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3, 30, 0.5f);
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), r), 30, 1e-3f);
    EXPECT_NEAR(r.magnitude(), 1.5f, 1e-4f);
}

TEST(Vector, SmoothDampLandsOnTheTargetWithoutOvershoot) {
    const Vector3 target(5, -2, 8);
    Vector3 pos(0, 0, 0);
    Vector3 vel = target.normalized() * 80.0f;  // arriving fast: the spring alone would pass the target
    float previousDistance = Vector3::Distance(pos, target);
    for (int i = 0; i < 600; ++i) {
        // vel is updated by the call and must be kept between steps. The 600 steps cover 10
        // seconds, over thirty times the smoothing time.
        pos = Vector3::SmoothDamp(pos, target, vel, 0.3f, Mathf::Infinity, 1 / 60.0f);
        const float d = Vector3::Distance(pos, target);
        ASSERT_LE(d, previousDistance + 1e-5f);
        // The motion starts at the origin, so target is also the direction of travel, and this dot
        // product turns negative once pos lies beyond it.
        ASSERT_GE(Vector3::Dot(target - pos, target), -1e-4f) << "passed the target";
        previousDistance = d;
    }
    EXPECT_TRUE(Near(pos, target, 1e-3f));

    Vector2 p2;
    Vector2 v2;
    for (int i = 0; i < 600; ++i)
        p2 = Vector2::SmoothDamp(p2, Vector2(3, 4), v2, 0.2f, Mathf::Infinity, 0.02f);
    EXPECT_TRUE(Near(p2, Vector2(3, 4), 1e-3f));
    // A zero step changes nothing.
    Vector3 v(1, 1, 1);
    EXPECT_TRUE(Near(Vector3::SmoothDamp(pos, Vector3::zero(), v, 0.3f, Mathf::Infinity, 0.0f), pos));
    EXPECT_TRUE(Near(v, Vector3(1, 1, 1)));
}

TEST(Vector, OrthoNormalize) {
    Vector3 n(0, 0, 3);
    Vector3 t(1, 0, 1);
    // The first vector keeps its direction; the second loses its part along the first, so (1, 0,
    // 1) becomes (1, 0, 0).
    Vector3::OrthoNormalize(n, t);
    EXPECT_TRUE(Near(n, Vector3::forward()));
    EXPECT_TRUE(Near(t, Vector3::right()));
    Vector3 n2(0, 2, 0);
    Vector3 t2(0, 5, 0);
    // Parallel input leaves nothing of t2 after that subtraction, so any unit vector perpendicular
    // to n2 is accepted.
    Vector3::OrthoNormalize(n2, t2);
    EXPECT_NEAR(t2.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n2, t2), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace engine
