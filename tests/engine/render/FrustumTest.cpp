// The view volume used for culling: points and boxes against perspective and orthographic views.

#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Frustum.h"

namespace {

using engine::Bounds;
using engine::Frustum;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

// A camera at (0, 1, 0) looking along +Z (the engine's forward), 60 degrees high, 16:9, 0.3 to 100 m.
Frustum PerspectiveView(const Quaternion& rotation = Quaternion::identity()) {
    // CameraView takes world points into camera space and the projection goes on from there, so
    // the planes drawn from the product are in world space and points can be tested untransformed.
    const Matrix4x4 projection = Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 100.0f);
    return Frustum::FromMatrix(projection * Matrix4x4::CameraView({0, 1, 0}, rotation));
}

TEST(Frustum, PointsInsideAndOutsideEachPlane) {
    const Frustum f = PerspectiveView();
    // At 10 m the half height is 10 * tan(30°) = 5.77 m around the eye at y = 1. So y = 7.5 is 6.5
    // m up and outside, while y = -4.5 is 5.5 m down and still inside.
    const struct {
        Vector3 point;
        bool inside;
        const char* why;
    } rows[] = {
        {{0, 1, 10}, true, "straight ahead"},
        {{0, 1, -1}, false, "behind the camera"},
        {{0, 1, 0.1f}, false, "before the near plane"},
        {{0, 1, 120}, false, "beyond the far plane"},
        {{9, 1, 10}, true, "inside the right edge (half width 10.3 m at 10 m)"},
        {{12, 1, 10}, false, "past the right edge"},
        {{-12, 1, 10}, false, "past the left edge"},
        {{0, 7.5f, 10}, false, "above the top edge (half height 5.8 m above the eye)"},
        {{0, -4.5f, 10}, true, "inside the bottom edge"},
    };
    for (const auto& r : rows) EXPECT_EQ(f.Contains(r.point), r.inside) << r.why;
    // Planes are normalised: the distance to the near plane is in metres.
    EXPECT_NEAR(f.Distance(Frustum::Near, {0, 1, 10.3f}), 10.0f, 1e-3f);
}

TEST(Frustum, BoxesAndSpheresAreCulledOnlyWhenWhollyOutside) {
    const Frustum f = PerspectiveView(Quaternion::Euler(0, 90, 0));  // now looking along +X
    EXPECT_TRUE(f.Intersects(Bounds({20, 1, 0}, {2, 2, 2})));
    EXPECT_FALSE(f.Intersects(Bounds({0, 1, 20}, {2, 2, 2}))) << "off to the side";
    EXPECT_FALSE(f.Intersects(Bounds({-20, 1, 0}, {2, 2, 2}))) << "behind";
    // The box reaches 250 m each way, so its corners all lie outside the volume; a test that
    // looked for corners inside would wrongly cull it.
    EXPECT_TRUE(f.Intersects(Bounds({0, 1, 0}, {500, 500, 500}))) << "around the camera";
    EXPECT_TRUE(f.Intersects(Bounds({20, 1, 13}, {4, 2, 4}))) << "straddling the left edge";
    EXPECT_TRUE(f.Intersects(Vector3(20, 1, 13), 2.0f));
    // At 20 m the half width is about 20.5 m. The centre is 4.5 m beyond that, which is about 3.1
    // m measured square to the slanted plane, more than the radius of 2.
    EXPECT_FALSE(f.Intersects(Vector3(20, 1, 25), 2.0f));
}

TEST(Frustum, OrthographicBoxesHaveParallelSides) {
    // The sides stand at 5 m at every depth from 0.1 to 50, so 5.1 is outside both at 40 m and at
    // 1 m.
    const Matrix4x4 box = Matrix4x4::Ortho(-5, 5, -5, 5, 0.1f, 50.0f);
    const Frustum f = Frustum::FromMatrix(box * Matrix4x4::CameraView({0, 0, 0}, Quaternion::identity()));
    EXPECT_TRUE(f.Contains({4.9f, -4.9f, 40}));
    EXPECT_FALSE(f.Contains({5.1f, 0, 40}));
    EXPECT_FALSE(f.Contains({5.1f, 0, 1})) << "the sides do not widen with distance";
    EXPECT_FALSE(f.Contains({0, 0, 51}));
}

}  // namespace
