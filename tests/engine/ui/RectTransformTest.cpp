// Rectangles: anchors, pivots and canvas scaling at two screen sizes, screen-point conversions on overlay and
// camera canvases, and the Transform and the rectangle staying in step.

#include <array>
#include <string>
#include <vector>

#include "UIFixture.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"

namespace ruzo::test {
namespace {

using engine::Vector2;
using engine::Vector3;

// Compares x and y and ignores z, so world corners and screen points can both be checked against
// 2D values.
void ExpectNear(const Vector3& actual, const Vector2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class RectTest : public UIFixture {};

// Lays out the same two rectangles under four canvas settings. In the third case the scale is 1920
// / 1280 = 1.5, so the badge's 10-unit margin becomes 15 pixels and its 200x100 size becomes
// 300x150, giving (1605, 915)-(1905, 1065). Width and height ratios agree in both scaled cases, so
// the match value does not affect the expected numbers.
TEST_F(RectTest, AnchoredAndStretchedRectanglesAtTwoScreenSizes) {
    struct Case {
        int width, height;
        engine::CanvasScaleMode mode;
        Vector2 reference;
        float match;
        Vector2 cornerMin, cornerMax;    // the top-right badge on screen
        Vector2 stretchMin, stretchMax;  // the inset panel on screen
    };
    const engine::CanvasScaleMode constant = engine::CanvasScaleMode::ConstantPixelSize;
    const engine::CanvasScaleMode scaled = engine::CanvasScaleMode::ScaleWithScreenSize;
    // Scale of the last case, 720 / 1080; its expected corners are those of the unscaled 1920x1080
    // case times this factor.
    const float third = 2.0f / 3.0f;
    const std::vector<Case> cases = {
        {1280, 720, constant, {}, 0, {1070, 610}, {1270, 710}, {10, 10}, {1270, 710}},
        {1920, 1080, constant, {}, 0, {1710, 970}, {1910, 1070}, {10, 10}, {1910, 1070}},
        {1920, 1080, scaled, {1280, 720}, 0, {1605, 915}, {1905, 1065}, {15, 15}, {1905, 1065}},
        {1280,
         720,
         scaled,
         {1920, 1080},
         1,
         {1710 * third, 970 * third},
         {1910 * third, 1070 * third},
         {10 * third, 10 * third},
         {1910 * third, 1070 * third}},
    };

    engine::RectTransform* badge = Place(canvasObject(), "badge", 0, 0, 200, 100);
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-10, -10});
    engine::RectTransform* panel = Place(canvasObject(), "panel", 0, 0, 0, 0);
    // With anchors on opposite canvas corners, the size delta is added to the canvas size: -20
    // around a central pivot leaves a 10-unit inset on each side.
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetPivot({0.5f, 0.5f});
    panel->SetSizeDelta({-20, -20});
    panel->SetAnchoredPosition({0, 0});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Screen::SetResolution(c.width, c.height, false);
        canvas_->scaleMode = c.mode;
        canvas_->referenceResolution = c.reference;
        canvas_->matchWidthOrHeight = c.match;
        world_.Step();

        // Indices 0 and 2 are opposite corners, the minimum and the maximum, which is enough to
        // fix an upright rectangle.
        const auto corners = badge->GetWorldCorners();
        ExpectNear(corners[0], c.cornerMin);
        ExpectNear(corners[2], c.cornerMax);
        const auto inset = panel->GetWorldCorners();
        ExpectNear(inset[0], c.stretchMin);
        ExpectNear(inset[2], c.stretchMax);
        // The anchored position stays in canvas units, even where the margin on screen is 15
        // pixels.
        EXPECT_EQ(badge->anchoredPosition(), Vector2(-10, -10));

        // The badge's centre is (-100, -50) from its top-right pivot, in canvas units at any scale.
        const Vector2 centre = (c.cornerMin + c.cornerMax) * 0.5f;
        Vector2 local;
        // The camera argument is null because the canvas is still an overlay here. At scale 1.5
        // the centre (1755, 990) lies (-150, -75) pixels from the pivot, which divides back to
        // (-100, -50).
        ASSERT_TRUE(
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*badge, centre, nullptr, local));
        EXPECT_NEAR(local.x, -100.0f, 1e-2f);
        EXPECT_NEAR(local.y, -50.0f, 1e-2f);
        EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(*badge, centre));
        // One pixel left of the minimum corner must already count as outside.
        EXPECT_FALSE(
            engine::RectTransformUtility::RectangleContainsScreenPoint(*badge, c.cornerMin - Vector2(1, 0)));
    }
}

// Puts a camera between canvas and screen and checks the conversions in both directions, then
// routes a real click through the same camera.
TEST_F(RectTest, CameraCanvasConvertsThroughItsCamera) {
    engine::GameObject* camObject = world_.Create("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<engine::Camera>();
    canvas_->renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas_->worldCamera = cam;
    canvas_->planeDistance = 10;
    PointerRecorder* target = Target(canvasObject(), "target", 0, 0, 100, 100);
    engine::RectTransform* rt = target->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition({0, 0});

    // The plane stays 10 units away while the view widens, so the canvas must change its world
    // size to keep covering the same pixels. The expected screen values are therefore identical
    // for both angles.
    for (float fov : {60.0f, 90.0f}) {
        SCOPED_TRACE(fov);
        cam->fieldOfView = fov;
        world_.Step();
        Vector3 world;
        ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToWorldPointInRectangle(canvas_->rectTransform(),
                                                                                     {640, 360}, cam, world));
        EXPECT_NEAR(world.x, 0.0f, 1e-4f);
        EXPECT_NEAR(world.y, 0.0f, 1e-4f);
        EXPECT_NEAR(world.z, 10.0f, 1e-4f);
        // A 100-unit square in the middle of the canvas covers 100 pixels on screen.
        const auto corners = rt->GetWorldCorners();
        ExpectNear(cam->WorldToScreenPoint(corners[0]), {590, 310}, 1e-2f);
        ExpectNear(cam->WorldToScreenPoint(corners[2]), {690, 410}, 1e-2f);
        Vector2 local;
        // The point is (25, 25) pixels from the screen centre (640, 360), where the pivot sits,
        // and one canvas unit is one pixel here.
        ASSERT_TRUE(
            engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, {665, 385}, cam, local));
        EXPECT_NEAR(local.x, 25.0f, 1e-2f);
        EXPECT_NEAR(local.y, 25.0f, 1e-2f);
    }

    // The point lies inside the square's (590, 310)-(690, 410) screen area, so the click must
    // reach the target and carry the canvas camera, where an overlay would report null.
    player_.Click(engine::MouseButton::Left, {650, 370});
    world_.Step(3);
    ASSERT_TRUE(target->Got("click"));
    EXPECT_EQ(target->log.front().pressCamera, cam);
}

// No world step happens in this test, so the rectangles must be up to date as soon as a setter
// returns.
TEST_F(RectTest, TransformWritesAndParentResizesKeepRectanglesInStep) {
    engine::RectTransform* parent = Place(canvasObject(), "parent", 100, 100, 400, 200);
    engine::RectTransform* child = Place(&parent->gameObject(), "child", 0, 0, 0, 0);
    child->SetAnchors({0, 0}, {1, 1});
    child->SetPivot({0.5f, 0.5f});
    child->SetSizeDelta({-20, -20});
    child->SetAnchoredPosition({0, 0});

    // Writing the Transform directly (as an icon placed at local (0, 0, 0) is) moves the rectangle.
    engine::RectTransform* icon = Place(&parent->gameObject(), "icon", 0, 0, 10, 10);
    icon->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon->transform().SetLocalPosition(Vector3::zero());
    // Local zero is the parent's pivot, its lower-left corner, while the anchor is the centre of
    // the 400x200 parent, (200, 100) away; hence the negative offset.
    EXPECT_EQ(icon->anchoredPosition(), Vector2(-200, -100));

    parent->SetSizeDelta({600, 300});
    const auto corners = child->GetWorldCorners();
    ExpectNear(corners[0], {110, 110});
    ExpectNear(corners[2], {690, 390});
    // Resizing keeps the anchored position and moves the icon instead: its anchor shifts to (300,
    // 150) within the parent, so its corner goes from (100, 100) to (200, 150).
    EXPECT_EQ(icon->anchoredPosition(), Vector2(-200, -100));
    ExpectNear(icon->GetWorldCorners()[0], {100 + 300 - 200, 100 + 150 - 100});
}

}  // namespace
}  // namespace ruzo::test
