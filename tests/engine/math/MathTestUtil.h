/*
 * Gives the math tests checks that return a gtest AssertionResult, so EXPECT_TRUE can print the
 * values that differ. Vectors are compared by distance, matrices element by element, and rotations
 * and angles by the turn between them, so equal rotations written differently still match.
 */
#pragma once
// Tolerance comparisons for the math tests, with readable failure messages.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine::test {

inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected, float tol = 1e-4f) {
    // The tolerance bounds the length of the difference, not each component. A NaN distance makes
    // the comparison false, so it fails.
    if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << actual << " is not within " << tol << " of " << expected;
    return ::testing::AssertionFailure() << s.str();
}

inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected, float tol = 1e-4f) {
    if ((actual - expected).magnitude() <= tol) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << actual << " is not within " << tol << " of " << expected;
    return ::testing::AssertionFailure() << s.str();
}

inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tol = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        // Written as a negated <= so that NaN counts as a difference; a plain > would let it pass.
        // The index reported is the storage index, so 12 is row 0 of column 3.
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tol)) {
            std::ostringstream s;
            s << "element " << i << " differs:\n" << actual << "\nexpected\n" << expected;
            return ::testing::AssertionFailure() << s.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// Same rotation (q and -q are the same) within tolDeg degrees.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolDeg = 0.01f) {
    const float angle = Quaternion::Angle(actual, expected);
    if (angle <= tolDeg) return ::testing::AssertionSuccess();
    std::ostringstream s;
    s << actual << " differs from " << expected << " by " << angle << " degrees";
    return ::testing::AssertionFailure() << s.str();
}

// Angles equal modulo 360, within tolDeg.
inline ::testing::AssertionResult SameAngle(float actual, float expected, float tolDeg = 1e-3f) {
    // std::remainder returns a value from -180 to 180, so the wrap needs no special case: 359
    // against 1 gives 358, which becomes -2, a difference of 2 degrees.
    const float d = std::fabs(std::remainder(actual - expected, 360.0f));
    if (d <= tolDeg) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual << " is not the angle " << expected;
}

}  // namespace engine::test
