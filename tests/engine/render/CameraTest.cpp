/*
 * Checks how a camera maps points between world, viewport and screen, how the main camera is
 * chosen, and how the static Screen that supplies the resolution behaves. Tests create cameras in
 * a TestWorld, set public fields such as fieldOfView or rect, and read the results back at once
 * without stepping the world. The expected pixels rest on the 1280 by 720 that Screen::Reset()
 * restores, unless a test sets another size. Screen y grows upwards, and z carries the depth along
 * the view direction in world units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/TestWorld.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace {

using engine::Camera;
using engine::Screen;
using engine::Vector3;
using ruzo::test::TestWorld;

class CameraTest : public ::testing::Test {
protected:
    // The resolution is static and outlives a test, so it is reset on both sides: a size left
    // behind would shift the pixel values expected elsewhere.
    void SetUp() override { Screen::Reset(); }
    void TearDown() override { Screen::Reset(); }

    // The default tag keeps the camera from being found by Camera::main(); pass "MainCamera" to
    // make it a candidate.
    Camera* MakeCamera(const char* tag = "Untagged") {
        auto* go = world.Create("Camera");
        go->tag = tag;
        return go->AddComponent<Camera>();
    }

    TestWorld world;
};

struct Lens {
    const char* label;
    bool orthographic;
    // Vertical angle in degrees; the width of the view follows from the aspect ratio.
    float fov;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<Lens> {};

// A point projected to the screen and cast back lies on the ray through that pixel, at its depth.
TEST_P(CameraRoundTrip, WorldToScreenAndBack) {
    // One wide and one tall screen, so the aspect ratio is tried both above and below 1.
    for (const auto& size : {std::pair{1280, 720}, std::pair{600, 800}}) {
        Screen::SetResolution(size.first, size.second, false);
        Camera* cam = MakeCamera();
        cam->orthographic = GetParam().orthographic;
        cam->fieldOfView = GetParam().fov;
        cam->transform().SetPositionAndRotation({1.0f, 2.0f, -10.0f},
                                                engine::Quaternion::Euler(10.0f, 30.0f, 5.0f));
        for (const Vector3& p :
             {Vector3(1.0f, 2.0f, 0.0f), Vector3(4.0f, -1.0f, 3.0f), Vector3(-2.0f, 5.0f, 20.0f)}) {
            const Vector3 s = cam->WorldToScreenPoint(p);
            // Stops here if the point is not in front of the camera, since the steps below cast
            // back from this depth.
            ASSERT_GT(s.z, 0.0f);
            const Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(Vector3::Distance(back, p), 0.0f, 2e-3f) << GetParam().label;
            const engine::Ray ray = cam->ScreenPointToRay(s);
            const Vector3 toPoint = p - ray.origin();
            // With a unit direction, the dot product is the distance along the ray to the spot
            // closest to p. If GetPoint(along) then meets p, the point lies on the ray itself and
            // not merely near its end.
            const float along = Vector3::Dot(toPoint, ray.direction());
            EXPECT_GT(along, 0.0f);
            EXPECT_NEAR(Vector3::Distance(ray.GetPoint(along), p), 0.0f, 2e-3f) << GetParam().label;
            // The viewport centre at the near depth is where the ray through that centre has to
            // start.
            const Vector3 near = cam->ViewportToWorldPoint({0.5f, 0.5f, cam->nearClipPlane});
            EXPECT_NEAR(Vector3::Distance(cam->ViewportPointToRay({0.5f, 0.5f, 0.0f}).origin(), near), 0.0f,
                        1e-4f)
                << "rays start on the near plane";
        }
    }
}

// The label becomes the end of the test name, as in
// Lenses/CameraRoundTrip.WorldToScreenAndBack/Fov60, so labels must be unique and hold no spaces
// or punctuation.
INSTANTIATE_TEST_SUITE_P(Lenses, CameraRoundTrip,
                         ::testing::Values(Lens{"Fov60", false, 60.0f}, Lens{"Fov90", false, 90.0f},
                                           Lens{"Orthographic", true, 60.0f}),
                         [](const auto& p) { return std::string(p.param.label); });

TEST_F(CameraTest, FrustumEdgesLandOnScreenEdges) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 90.0f;  // at 5 m the view is 10 m high and 10 * 16/9 m wide
    struct Row {
        Vector3 world;
        Vector3 screen;
    };
    // Half the view height at 5 m is 5 * tan(45°) = 5 m; times 1280/720 that gives about 8.89 m to
    // the side. In the last row a height of 2.5 m is half of those 5 m, so y = 360 + 0.5 * 360 =
    // 540.
    const float halfWidth = 5.0f * 1280.0f / 720.0f;
    for (const Row& r :
         {Row{{0, 0, 5}, {640, 360, 5}}, Row{{0, 5, 5}, {640, 720, 5}}, Row{{0, -5, 5}, {640, 0, 5}},
          Row{{halfWidth, 0, 5}, {1280, 360, 5}}, Row{{-halfWidth, 2.5f, 5}, {0, 540, 5}}}) {
        const Vector3 s = cam->WorldToScreenPoint(r.world);
        EXPECT_NEAR(s.x, r.screen.x, 0.05f);
        EXPECT_NEAR(s.y, r.screen.y, 0.05f);
        EXPECT_NEAR(s.z, r.screen.z, 1e-4f);
    }
    // The divide by a depth of -5 turns the sign of y: 1 / -5 = -0.2, which maps to (-0.2 + 1) / 2
    // = 0.4, below the middle.
    const Vector3 behind = cam->WorldToViewportPoint({0.0f, 1.0f, -5.0f});
    EXPECT_NEAR(behind.z, -5.0f, 1e-4f);
    EXPECT_LT(behind.y, 0.5f) << "behind the camera the image is mirrored";
    // A depth of zero would make the perspective divide infinite, yet callers must still get
    // finite numbers.
    const Vector3 inPlane = cam->WorldToViewportPoint({1.0f, 1.0f, 0.0f});
    EXPECT_EQ(inPlane.z, 0.0f);
    EXPECT_TRUE(std::isfinite(inPlane.x) && std::isfinite(inPlane.y));
}

// The point lies 30 m along +Z from the camera, which is the whole orthographic size, so it lands
// on the top edge at y = 720. Its depth of 50 is the camera's height above it.
TEST_F(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
    Camera* cam = MakeCamera();
    cam->orthographic = true;
    cam->orthographicSize = 30.0f;
    cam->transform().SetPosition({10.0f, 50.0f, 10.0f});
    cam->transform().SetRotation(
        engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));  // straight down, +Z up on screen
    const Vector3 s = cam->WorldToScreenPoint({10.0f, 0.0f, 40.0f});
    EXPECT_NEAR(s.x, 640.0f, 0.05f);
    EXPECT_NEAR(s.y, 720.0f, 0.05f);
    EXPECT_NEAR(s.z, 50.0f, 1e-3f);
}

TEST_F(CameraTest, ViewportRectPlacesTheViewOnPartOfTheScreen) {
    Camera* cam = MakeCamera();
    cam->rect = engine::Rect(0.0f, 0.0f, 200.0f / Screen::width(), 200.0f / Screen::height());
    EXPECT_EQ(cam->pixelWidth(), 200);
    EXPECT_EQ(cam->pixelHeight(), 200);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    const Vector3 centre = cam->WorldToScreenPoint({0.0f, 0.0f, 7.0f});
    EXPECT_NEAR(centre.x, 100.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 100.0f, 1e-3f);
    cam->rect = engine::Rect(0.5f, 0.5f, 2.0f, 2.0f);  // clipped to the screen's upper-right quarter
    // The rect asks for 0.5 to 2.5 of the width; cut at 1 it keeps 0.5 * 1280 = 640 pixels.
    EXPECT_EQ(cam->pixelWidth(), 640);
    EXPECT_FLOAT_EQ(cam->pixelRect().x, 640.0f);
}

TEST_F(CameraTest, ProjectionMatchesTheMatrices) {
    Camera* cam = MakeCamera();
    cam->transform().SetPositionAndRotation({3.0f, 1.0f, 2.0f}, engine::Quaternion::Euler(0.0f, 45.0f, 0.0f));
    const Vector3 p(5.0f, 2.0f, 9.0f);
    // World to camera comes first, then projection. Dividing by w gives -1 to 1, and (x + 1) / 2
    // turns that into the viewport's 0 to 1.
    const engine::Vector4 clip =
        cam->projectionMatrix() * (cam->worldToCameraMatrix() * engine::Vector4(p.x, p.y, p.z, 1.0f));
    const Vector3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(v.x, (clip.x / clip.w + 1.0f) * 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, (clip.y / clip.w + 1.0f) * 0.5f, 1e-5f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    MakeCamera();
    EXPECT_EQ(Camera::main(), nullptr) << "untagged cameras are not main";
    Camera* disabled = MakeCamera("MainCamera");
    disabled->SetEnabled(false);
    Camera* main = MakeCamera("MainCamera");
    EXPECT_EQ(Camera::main(), main);
    // Deactivating the object rules the camera out just as disabling the component does.
    main->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::main(), disabled);
    engine::Object::DestroyImmediate(&disabled->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);
    // The untagged camera is the one left: one tagged camera sits on an inactive object and the
    // other is destroyed.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

// The fields are public and take bad values without complaint, so the projection has to cope when
// it is used. The point lies on the view axis, so it stays at x = 640 whatever angle is used
// instead.
TEST_F(CameraTest, BadSettingsStayUsable) {
    Camera* cam = MakeCamera();
    cam->fieldOfView = 0.0f;
    cam->nearClipPlane = -1.0f;
    cam->farClipPlane = -5.0f;
    const Vector3 s = cam->WorldToScreenPoint({0.0f, 0.0f, 3.0f});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_NEAR(s.x, 640.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenRefusesUnusableSizesAndTellsListeners) {
    int heard = 0;
    // The expectations inside the listener also fail if it is told of a refused size. It refers to
    // the local counter, so it is removed before the test ends.
    const int token = Screen::AddResolutionListener([&](int w, int h, bool full) {
        ++heard;
        EXPECT_EQ(w, 640);
        EXPECT_EQ(h, 360);
        EXPECT_TRUE(full);
    });
    Screen::SetResolution(0, 100, true);
    Screen::SetResolution(640, -1, true);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(world.log().Count("not a usable size", engine::LogLevel::Warning), 2u);
    Screen::SetResolution(640, 360, true);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_TRUE(Screen::fullScreen());
    Screen::RemoveResolutionListener(token);
    Screen::SetResolution(800, 600, false);
    EXPECT_EQ(heard, 1);
}

}  // namespace
