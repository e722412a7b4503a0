/*
 * Checks the geometric shapes Rect, Bounds, Plane and Ray against results worked out by hand. Each
 * test builds small shapes with round numbers, then queries them for containment, overlap,
 * distance or ray hits. Much of the weight lies on borders, where the types differ: touching Rects
 * do not overlap, while touching Bounds do intersect. Rays are built from unnormalized directions,
 * so the expected distances are in world units.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

namespace engine {
namespace {

using test::Near;

TEST(Rect, EdgesContainmentAndOverlap) {
    // The arguments are x, y, width and height, so the far edges are 10 + 30 = 40 and 20 + 40 =
    // 60.
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_TRUE(Near(r.center(), Vector2(25, 40)));
    EXPECT_TRUE(Rect::MinMaxRect(10, 20, 40, 60) == r);
    struct Case {
        Vector2 p;
        bool inside;
    };
    // Minimum edges are inside, maximum edges are not, so neighbouring tiles never share a point.
    const Case cases[] = {{{10, 20}, true},  {{39.9f, 59.9f}, true}, {{40, 30}, false},
                          {{20, 60}, false}, {{9.9f, 30}, false},    {{25, 40}, true}};
    for (const Case& c : cases) EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    EXPECT_TRUE(Rect(-5, -5, -10, -10).Contains(Vector2(-10, -10)));  // a negative size is its flipped rect

    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // touching edges only
    // This rect covers 35..50 by 55..70 once flipped, which overlaps r. Overlaps flips negative
    // sizes only when its second argument is true, whereas Contains does so unasked.
    EXPECT_FALSE(r.Overlaps(Rect(50, 70, -15, -15)));
    EXPECT_TRUE(r.Overlaps(Rect(50, 70, -15, -15), true));

    Rect moved = r;
    // Moving the left edge keeps the right one in place, so the width grows from 30 to 40.
    moved.SetXMin(0);
    EXPECT_EQ(moved.xMax(), 40.0f);
    EXPECT_EQ(moved.width, 40.0f);
    EXPECT_TRUE(Near(Rect::NormalizedToPoint(r, Vector2(0.5f, 1)), Vector2(25, 60)));
    // The result is clamped to 0..1: x gives (100 - 10) / 30 = 3, cut to 1, and y gives (30 - 20)
    // / 40 = 0.25.
    EXPECT_TRUE(Near(Rect::PointToNormalized(r, Vector2(100, 30)), Vector2(1, 0.25f)));
}

TEST(Bounds, GrowingContainmentAndDistance) {
    Bounds b(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -1, -1)));
    b.Encapsulate(Vector3(3, 0, 0));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -1, -1)));
    EXPECT_TRUE(Near(b.max(), Vector3(3, 1, 1)));
    b.Encapsulate(Bounds(Vector3(0, -5, 0), Vector3(1, 1, 1)));
    EXPECT_TRUE(Near(b.min(), Vector3(-1, -5.5f, -1)));
    // The amount is added to the whole size, not to each side: (4, 6.5, 2) becomes (6, 8.5, 4).
    b.Expand(2);
    EXPECT_TRUE(Near(b.size(), Vector3(6, 8.5f, 4)));

    const Bounds box(Vector3(0, 0, 0), Vector3(2, 2, 2));
    EXPECT_TRUE(box.Contains(Vector3(1, 1, 1)));  // faces included
    EXPECT_FALSE(box.Contains(Vector3(1.01f, 0, 0)));
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(2.5f, 0, 0), Vector3(1, 1, 1))));
    EXPECT_TRUE(Near(box.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1)));
    EXPECT_TRUE(Near(box.ClosestPoint(Vector3(0.2f, 0, 0)), Vector3(0.2f, 0, 0)));
    EXPECT_NEAR(box.SqrDistance(Vector3(4, 5, 1)), 9 + 16, 1e-4f);
    EXPECT_EQ(box.SqrDistance(Vector3(0, 0, 0)), 0.0f);
}

TEST(Bounds, IntersectRay) {
    const Bounds box(Vector3(0, 0, 10), Vector3(2, 2, 2));
    struct Case {
        Vector3 origin;
        Vector3 dir;
        bool hit;
        float distance;
    };
    // The box spans z 9..11. An origin inside gives distance 0, and a ray sliding along an edge
    // counts as a hit. The last ray needs 2 units in both x and z to reach the box, hence 2 *
    // sqrt(2) = 2.8284.
    const Case cases[] = {{{0, 0, 0}, {0, 0, 1}, true, 9},       {{0, 0, 0}, {0, 0, -1}, false, 0},
                          {{0, 0, 10}, {1, 0, 0}, true, 0},      {{5, 0, 10}, {-1, 0, 0}, true, 4},
                          {{0, 3, 0}, {0, 0, 1}, false, 0},      {{1, 1, 0}, {0, 0, 1}, true, 9},
                          {{-3, 0, 7}, {1, 0, 1}, true, 2.8284f}};
    for (const Case& c : cases) {
        float d = -1;
        EXPECT_EQ(box.IntersectRay(Ray(c.origin, c.dir), d), c.hit) << c.origin << " " << c.dir;
        if (c.hit) {
            EXPECT_NEAR(d, c.distance, 1e-3f) << c.origin << " " << c.dir;
        }
    }
}

TEST(Plane, SidesDistancesAndRaycasts) {
    const Plane ground(Vector3(0, 2, 0), Vector3(0, 1, 0));  // y = 1, facing up
    EXPECT_TRUE(Near(ground.normal(), Vector3::up()));
    // The stored distance is minus the dot product of normal and point, so a height of 4 measures
    // 4 - 1 = 3 from the plane.
    EXPECT_EQ(ground.distance(), -1.0f);
    EXPECT_NEAR(ground.GetDistanceToPoint(Vector3(5, 4, 5)), 3.0f, 1e-6f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 1.5f, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 0.5f, 0)));
    EXPECT_TRUE(Near(ground.ClosestPointOnPlane(Vector3(3, 9, 4)), Vector3(3, 1, 4)));

    float enter = 0;
    EXPECT_TRUE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, -1, 1)), enter));
    EXPECT_NEAR(enter, 4 * std::sqrt(2.0f), 1e-4f);
    // Both misses return false, but enter tells them apart: 0 for a parallel ray, negative for a
    // plane behind the origin.
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(1, 0, 0)), enter));
    EXPECT_EQ(enter, 0.0f);
    EXPECT_FALSE(ground.Raycast(Ray(Vector3(0, 5, 0), Vector3(0, 1, 0)), enter));
    EXPECT_LT(enter, 0.0f);

    // The order of the points sets the facing: (b - a) x (c - a) points up here, and swapping the
    // last two would turn it down.
    const Plane fromPoints(Vector3(0, 0, 0), Vector3(0, 0, 1), Vector3(1, 0, 0));
    EXPECT_TRUE(Near(fromPoints.normal(), Vector3::up()));
    Plane moved = ground;
    moved.Translate(Vector3(0, 2, 0));
    EXPECT_NEAR(moved.GetDistanceToPoint(Vector3(0, 3, 0)), 0.0f, 1e-6f);

    const Ray ray(Vector3(1, 1, 1), Vector3(0, 0, 5));
    EXPECT_TRUE(Near(ray.direction(), Vector3::forward()));
    EXPECT_TRUE(Near(ray.GetPoint(2), Vector3(1, 1, 3)));
}

}  // namespace
}  // namespace engine
