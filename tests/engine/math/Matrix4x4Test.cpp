/*
 * Checks how 4x4 matrices are stored, built, split into parts and inverted, and how they project
 * points. The expected values come from a second route, such as moving a point by quaternion and
 * vector arithmetic, so a matrix is not only compared with itself. The camera tests also fix the
 * axis convention: the engine looks along +Z, view space along -Z.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"

namespace engine {
namespace {

using test::Near;
using test::SameRotation;

struct TrsCase {
    Vector3 position;
    Vector3 euler;
    Vector3 scale;
};

// The rows go from the identity to uneven scale with a far position, and to a pitch of 90 degrees
// with a very small scale.
const TrsCase kTrsCases[] = {{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
                             {{1, 2, 3}, {30, 45, 60}, {1, 1, 1}},
                             {{-5, 0.5f, 100}, {-80, 200, 10}, {2, 3, 0.5f}},
                             {{0, 10, 0}, {90, 30, 0}, {0.01f, 0.01f, 0.01f}}};

TEST(Matrix4x4, TrsComposesScaleRotationTranslationAndInverts) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {-2, 3, 0.5f}};
    for (const TrsCase& c : kTrsCases) {
        const Quaternion rot = Quaternion::Euler(c.euler);
        const Matrix4x4 m = Matrix4x4::TRS(c.position, rot, c.scale);
        // A product applies its rightmost factor first, so a point is scaled, then rotated, then
        // moved.
        EXPECT_TRUE(
            Near(Matrix4x4::Translate(c.position) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(c.scale), m));
        const Matrix4x4 inv = m.inverse();
        EXPECT_TRUE(Near(m * inv, Matrix4x4::identity()));
        for (const Vector3& p : points) {
            const Vector3 world = m.MultiplyPoint3x4(p);
            EXPECT_TRUE(Near(world, c.position + rot * Vector3::Scale(c.scale, p))) << p;
            // The tolerance is looser because undoing a scale of 0.01 multiplies rounding errors
            // by 100.
            EXPECT_TRUE(Near(inv.MultiplyPoint3x4(world), p, 1e-3f)) << p;
            EXPECT_TRUE(Near(m.MultiplyPoint(p), world));
            // MultiplyVector leaves out the position, as needed for directions.
            EXPECT_TRUE(Near(m.MultiplyVector(p), rot * Vector3::Scale(c.scale, p)));
        }
        // A rotation has determinant 1, so only the scale is left.
        EXPECT_NEAR(m.determinant(), c.scale.x * c.scale.y * c.scale.z, 1e-4f);
        EXPECT_TRUE(Near(m.lossyScale(), c.scale));
        EXPECT_TRUE(SameRotation(m.rotation(), rot, 0.05f));
        EXPECT_TRUE(Near(m.GetPosition(), c.position));
        EXPECT_TRUE(m.ValidTRS());
    }
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate(Vector3(7, 8, 9));
    // Element (row, column) is stored at column * 4 + row, so the x of the translation, at (0, 3),
    // is m[12].
    EXPECT_EQ(t.m[12], 7.0f);
    EXPECT_EQ(t(1, 3), 8.0f);
    EXPECT_EQ(t.GetColumn(3).z, 9.0f);
    EXPECT_EQ(t.GetRow(2).w, 9.0f);
    EXPECT_EQ(t.transpose()(3, 0), 7.0f);
    Matrix4x4 m = Matrix4x4::identity();
    m.SetColumn(2, Vector4(1, 2, 3, 4));
    EXPECT_EQ(m.m[2 * 4 + 1], 2.0f);
    m.SetRow(0, Vector4(5, 6, 7, 8));
    // Row 0 and column 2 share this element; the later SetRow replaces the 1 from SetColumn with
    // 7.
    EXPECT_EQ(m(0, 2), 7.0f);
}

TEST(Matrix4x4, SingularMatrixInvertsToZeroAndMirrorsReportNegativeScale) {
    // A scale of 0 flattens space, so there is no inverse. The zero matrix is the result that
    // tells the caller so.
    const Matrix4x4 flat = Matrix4x4::Scale(Vector3(1, 0, 1));
    EXPECT_EQ(flat.determinant(), 0.0f);
    EXPECT_TRUE(flat.inverse() == Matrix4x4::zero());
    EXPECT_FALSE(flat.ValidTRS());
    // The determinant shows that there is a mirror but not along which axis. The sign is expected
    // on x, with the rotation unchanged.
    const Matrix4x4 mirror = Matrix4x4::TRS(Vector3::zero(), Quaternion::Euler(0, 30, 0), Vector3(-2, 1, 1));
    EXPECT_TRUE(Near(mirror.lossyScale(), Vector3(-2, 1, 1)));
    EXPECT_TRUE(SameRotation(mirror.rotation(), Quaternion::Euler(0, 30, 0), 0.05f));
}

TEST(Matrix4x4, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float fov = 60, aspect = 16.0f / 9.0f, zn = 0.3f, zf = 1000;
    const Matrix4x4 p = Matrix4x4::Perspective(fov, aspect, zn, zf);
    // Half the 60 degree field of view. At depth 10 the top edge is at tan(30) * 10, about 5.77,
    // which must land on y = 1.
    const float halfH = std::tan(30 * Mathf::Deg2Rad);
    struct Case {
        Vector3 view;  // OpenGL view space: the camera looks down -Z
        Vector3 ndc;
    };
    const Case cases[] = {{{0, 0, -zn}, {0, 0, -1}},
                          {{0, 0, -zf}, {0, 0, 1}},
                          {{0, halfH * 10, -10}, {0, 1, 0}},
                          {{-aspect * halfH * 5, 0, -5}, {-1, 0, 0}}};
    for (const Case& c : cases) {
        const Vector4 clip = p * Vector4(c.view, 1);
        // Clip w holds the depth in front of the camera, which MultiplyPoint then divides by.
        EXPECT_NEAR(clip.w, -c.view.z, 1e-4f);
        const Vector3 ndc = p.MultiplyPoint(c.view);
        EXPECT_NEAR(ndc.x, c.ndc.x, 1e-4f) << c.view;
        EXPECT_NEAR(ndc.y, c.ndc.y, 1e-4f) << c.view;
        // The rows off the axis hold 0 as a filler for depth, so z is compared only on the axis.
        if (c.view.x == 0 && c.view.y == 0) {
            EXPECT_NEAR(ndc.z, c.ndc.z, 1e-4f) << c.view;
        }
    }
    // A zero field of view would divide by tan(0), so the identity is expected instead.
    EXPECT_TRUE(Matrix4x4::Perspective(0, aspect, zn, zf) == Matrix4x4::identity());

    // The last two arguments are distances in front of the camera: z = -1 is the near plane and
    // maps to -1, z = -11 is the far plane and maps to 1.
    const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -2, 2, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(4, -2, -1)), Vector3(1, -1, -1)));
    EXPECT_TRUE(Near(o.MultiplyPoint(Vector3(0, 0, -11)), Vector3(0, 0, 1)));
}

TEST(Matrix4x4, CameraViewPutsWhatTheCameraSeesAtNegativeZ) {
    const Vector3 camPos(10, 2, -5);
    const Quaternion camRot = Quaternion::Euler(20, 70, 5);
    const Matrix4x4 view = Matrix4x4::CameraView(camPos, camRot);
    // Undoes the camera's placement and then flips z, so a point 7 units ahead ends at z = -7.
    const Matrix4x4 expected =
        Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(camPos, camRot, Vector3::one()).inverse();
    EXPECT_TRUE(Near(view, expected));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(camPos + camRot * Vector3(0, 0, 7)), Vector3(0, 0, -7), 1e-3f));
    EXPECT_TRUE(Near(view.MultiplyPoint3x4(camPos + camRot * Vector3(1, 2, 0)), Vector3(1, 2, 0), 1e-3f));

    // Unlike CameraView, this matrix turns an object towards the target: its forward axis ends up
    // pointing along +X.
    const Matrix4x4 look = Matrix4x4::LookAt(Vector3(0, 0, 0), Vector3(5, 0, 0), Vector3::up());
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::forward()), Vector3::right()));
}

}  // namespace
}  // namespace engine
