// Drawing the engine's scene and UI off-screen: what a player would see ends up in the picture.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "DesktopFixture.h"
#include "app/desktop/PngImage.h"
#include "app/desktop/SceneBatcher.h"
#include "content/RegisterScenes.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/PrimitiveObject.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace ruzo::test {
namespace {

using desktop::PngImage;
using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr Color kPlayerColor{1.0f, 0.45f, 0.1f, 1.0f};

engine::Camera* MakeCamera(Vector3 position, Vector3 target) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* camera = go->AddComponent<engine::Camera>();
    go->transform().SetPosition(position);
    go->transform().LookAt(target);
    return camera;
}

// A label on an overlay canvas, its rectangle given in screen pixels from the top-left.
engine::Text* MakeLabel(const std::string& text, float x, float yFromTop, float w, float h, Color color) {
    GameObject* canvas = GameObject::Create("HUD");
    canvas->AddComponent<engine::Canvas>();
    GameObject* go = GameObject::Create("Label");
    go->transform().SetParent(&canvas->transform(), false);
    auto* label = go->AddComponent<engine::Text>();
    auto* rt = go->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->SetPivot({0, 1});
    rt->SetAnchoredPosition({x, -yFromTop});
    rt->SetSizeDelta({w, h});
    label->text = text;
    label->fontSize = 32;
    label->color = color;
    return label;
}

int CountPixels(const PngImage& img, int x0, int y0, int x1, int y1, bool (*match)(const PngImage::Pixel&)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += match(img.At(x, y)) ? 1 : 0;
    return n;
}

bool Yellowish(const PngImage::Pixel& p) {
    return p.r > 170 && p.g > 170 && p.b < 110;
}

// The hue of the player's orange, lit or in shade: red leads, green follows, blue lags.
bool PlayerOrange(const PngImage::Pixel& p) {
    return p.r > 90 && p.r > p.g * 1.4 && p.g > p.b + 10;
}

int DistinctColors(const PngImage& img) {
    std::set<int> colors;
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 7)
        colors.insert((img.rgba[i] >> 3) << 10 | (img.rgba[i + 1] >> 3) << 5 | (img.rgba[i + 2] >> 3));
    return static_cast<int>(colors.size());
}

class SceneDrawing : public DesktopFixture {};

TEST_F(SceneDrawing, PlayerSkyGroundAndHudTextReachThePicture) {
    RUZO_NEED_RENDERER();
    MakeCamera({0.0f, 1.6f, -6.0f}, {0.0f, 1.0f, 0.0f});
    engine::PrimitiveObject::Create(engine::PrimitiveType::Plane, "Ground", Color(0.35f, 0.5f, 0.3f, 1.0f));
    GameObject* player =
        engine::PrimitiveObject::Create(engine::PrimitiveType::Capsule, "Player", kPlayerColor);
    player->transform().SetPosition({0.0f, 1.0f, 0.0f});
    engine::Text* hud = MakeLabel("CASH 1500", 16, 12, 300, 50, Color(1.0f, 0.95f, 0.1f, 1.0f));
    world.Step(2);
    renderer->RenderFrame();
    const PngImage shot = renderer->Capture();
    ASSERT_EQ(shot.width, kWidth);
    ASSERT_EQ(shot.height, kHeight);

    EXPECT_GT(DistinctColors(shot), 40) << "the picture is (nearly) blank";
    const int cx = kWidth / 2;
    const int cy = kHeight / 2;
    EXPECT_GT(CountPixels(shot, cx - 8, cy - 8, cx + 8, cy + 8, PlayerOrange), 200)
        << "the player's body colour is not at the centre";
    const PngImage::Pixel sky = shot.At(cx, 3);
    EXPECT_GT(sky.b, sky.r) << "the top of the view is not sky";
    const PngImage::Pixel ground = shot.At(cx, kHeight - 3);
    EXPECT_GT(ground.g, ground.b) << "the bottom of the view is not the green ground";
    const int textPixels = CountPixels(shot, 16, 12, 316, 62, Yellowish);
    EXPECT_GT(textPixels, 60) << "the HUD text is not drawn";

    // Without its text the same place holds no text colour: the pixels above came from the label.
    hud->text.clear();
    world.Step();
    renderer->RenderFrame();
    EXPECT_EQ(CountPixels(renderer->Capture(), 16, 12, 316, 62, Yellowish), 0);

    // And the picture is written as a PNG file.
    const std::string path = ::testing::TempDir() + "ruzo-desktop-" + std::to_string(::getpid()) + ".png";
    std::string error;
    ASSERT_TRUE(renderer->SavePng(path, error)) << error;
    std::ifstream in(path, std::ios::binary);
    char header[8] = {};
    in.read(header, 8);
    EXPECT_EQ(std::string(header + 1, 3), "PNG");
    std::filesystem::remove(path);
}

TEST_F(SceneDrawing, ViewportRectAndDepthOrderCameras) {
    RUZO_NEED_RENDERER();
    // A full-screen camera over red, and on top (higher depth) a camera over blue covering the right half.
    engine::Camera* back = MakeCamera({0, 0, -5}, {0, 0, 0});
    back->clearFlags = engine::CameraClearFlags::SolidColor;
    back->backgroundColor = Color(0.9f, 0.1f, 0.1f, 1.0f);
    engine::Camera* front = MakeCamera({0, 0, -5}, {0, 0, 0});
    front->gameObject().tag = "Untagged";
    front->clearFlags = engine::CameraClearFlags::SolidColor;
    front->backgroundColor = Color(0.1f, 0.1f, 0.9f, 1.0f);
    front->rect = engine::Rect(0.5f, 0.0f, 0.5f, 1.0f);
    front->depth = 1.0f;
    world.Step();
    renderer->RenderFrame();
    const PngImage shot = renderer->Capture();
    EXPECT_GT(shot.At(kWidth / 4, kHeight / 2).r, 200);
    EXPECT_GT(shot.At(3 * kWidth / 4, kHeight / 2).b, 200);

    // Swapping the depths draws the full-screen camera last: it covers everything.
    front->depth = -1.0f;
    world.Step();
    renderer->RenderFrame();
    EXPECT_GT(renderer->Capture().At(3 * kWidth / 4, kHeight / 2).r, 200);
}

TEST_F(SceneDrawing, LinesParticlesAndPhysicsOutlinesAreDrawn) {
    RUZO_NEED_RENDERER();
    engine::Camera* camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::black();
    // A red line across the upper part of the view.
    auto* line = GameObject::Create("Line")->AddComponent<engine::LineRenderer>();
    line->SetPositions({{-3, 2, 0}, {3, 2, 0}});
    line->startWidth = line->endWidth = 0.4f;
    line->startColor = line->endColor = Color::red();
    // Green particles below the centre, standing still.
    GameObject* fx = GameObject::Create("Sparks");
    fx->transform().SetPosition({0, -2, 0});
    auto* particles = fx->AddComponent<engine::ParticleSystem>();
    particles->main.startSpeed = 0.0f;
    particles->main.startSize = 0.5f;
    particles->main.startColor = Color::green();
    particles->main.playOnAwake = false;
    particles->shape.enabled = false;
    particles->Emit(5);
    // A box collider at the left: its outline shows only with the physics overlay.
    GameObject* box = GameObject::Create("Crate");
    box->transform().SetPosition({-3, -1, 0});
    box->AddComponent<engine::BoxCollider>();
    world.Step();

    renderer->RenderFrame();
    const desktop::SceneRenderer::Stats plain = renderer->frame().scene().stats();
    EXPECT_EQ(plain.lineRenderers, 1);
    EXPECT_EQ(plain.particles, 5);
    EXPECT_EQ(plain.debugLines, 0);
    const PngImage shot = renderer->Capture();
    const engine::Vector3 linePoint = camera->WorldToScreenPoint({0, 2, 0});
    const PngImage::Pixel onLine =
        shot.At(static_cast<int>(linePoint.x), kHeight - 1 - static_cast<int>(linePoint.y));
    EXPECT_GT(onLine.r, 200);
    EXPECT_LT(onLine.g, 60);
    const engine::Vector3 fxPoint = camera->WorldToScreenPoint({0, -2, 0});
    EXPECT_GT(shot.At(static_cast<int>(fxPoint.x), kHeight - 1 - static_cast<int>(fxPoint.y)).g, 200);

    renderer->frame().scene().showPhysicsDebug = true;
    renderer->RenderFrame();
    EXPECT_GE(renderer->frame().scene().stats().debugLines, 12) << "a box outline has twelve edges";
    // The outline passes through the box's corner.
    const engine::Vector3 corner = camera->WorldToScreenPoint({-3.5f, -0.5f, -0.5f});
    const PngImage outlined = renderer->Capture();
    int lit = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const PngImage::Pixel p =
                outlined.At(static_cast<int>(corner.x) + dx, kHeight - 1 - static_cast<int>(corner.y) + dy);
            lit += (p.r + p.g + p.b > 90) ? 1 : 0;
        }
    EXPECT_GT(lit, 0);
}

TEST_F(SceneDrawing, AnOpenDropdownListPicksTheClickedOption) {
    RUZO_NEED_RENDERER();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* go = GameObject::Create("Quality");
    go->transform().SetParent(&canvas->transform(), false);
    go->AddComponent<engine::Image>();
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    dropdown->AddOptions(std::vector<std::string>{"Low", "Medium", "High"});
    auto* rt = go->GetComponent<engine::RectTransform>();
    rt->SetSizeDelta({160, 30});  // centred: x 240..400, y 165..195 from the top
    int chosen = -1;
    dropdown->onValueChanged.AddListener([&](int v) { chosen = v; });
    world.Step();
    dropdown->Show();
    renderer->RenderFrame();
    desktop::UiRenderer& uiLayer = renderer->frame().ui();
    ASSERT_TRUE(uiLayer.hasOpenList());
    // Rows of the list's height below it: the third option is 2.5 rows down.
    EXPECT_TRUE(uiLayer.HandleClick(320, 195 + 30 * 2 + 15));
    EXPECT_EQ(chosen, 2);
    EXPECT_FALSE(dropdown->IsExpanded());

    // A click elsewhere closes an open list without choosing.
    dropdown->Show();
    renderer->RenderFrame();
    EXPECT_TRUE(uiLayer.HandleClick(20, 20));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 2);
}

// Culling and batching, without drawing: what a camera sees goes into instanced batches, the rest is counted
// as culled.
TEST_F(SceneDrawing, CullingKeepsWhatTheCameraSeesInBatchesNearestFirst) {
    engine::Camera* camera = MakeCamera({0, 2, 0}, {0, 2, 10});
    world.Step();
    // A row of ten crates ahead (one mesh, one surface: one batch), one behind the camera, one beyond the
    // draw distance, one shadows-only, and a sphere ahead (a second batch).
    for (int i = 0; i < 10; ++i)
        engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Crate")
            ->transform()
            .SetPosition({0, 1, 40.0f - 3.0f * static_cast<float>(i)});
    engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Behind")
        ->transform()
        .SetPosition({0, 1, -10});
    engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Far")->transform().SetPosition({0, 1, 900});
    GameObject* ghost = engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "ShadowOnly");
    ghost->transform().SetPosition({1, 1, 12});
    ghost->GetComponent<engine::MeshRenderer>()->shadowCastingMode = engine::ShadowCastingMode::ShadowsOnly;
    engine::PrimitiveObject::Create(engine::PrimitiveType::Sphere, "Ball")
        ->transform()
        .SetPosition({2, 1, 20});

    desktop::SceneBatcher batcher;
    batcher.Gather();
    ASSERT_EQ(batcher.entries().size(), 14u);
    desktop::SceneBatcher::View view;
    view.frustum = engine::Frustum::FromMatrix(camera->projectionMatrix() * camera->worldToCameraMatrix());
    view.eye = camera->position();
    view.drawDistance = 400.0f;
    desktop::DrawList list;
    batcher.BuildCameraBatches(view, list);
    EXPECT_EQ(list.objectsInView, 11);
    EXPECT_EQ(list.culledByFrustum, 1);
    EXPECT_EQ(list.culledByDistance, 1);
    ASSERT_EQ(list.opaque.size(), 2u) << "one batch per mesh";
    const desktop::DrawBatch& crates = list.opaque[0].count == 10 ? list.opaque[0] : list.opaque[1];
    ASSERT_EQ(crates.count, 10);
    // Front to back inside the batch: the z of each instance's position grows.
    for (int i = 1; i < crates.count; ++i)
        EXPECT_LT(list.instances[static_cast<std::size_t>(crates.first + i - 1)].model[14],
                  list.instances[static_cast<std::size_t>(crates.first + i)].model[14]);
    // The nearest crate's batch comes first (it holds the nearest object).
    EXPECT_EQ(list.opaque[0].count, 10);

    // Round primitives small on the screen are drawn in low detail, large ones in full; specks not at all.
    GameObject* nearBall = engine::PrimitiveObject::Create(engine::PrimitiveType::Sphere, "NearBall");
    nearBall->transform().SetPosition({-1, 2, 3});
    GameObject* speck = engine::PrimitiveObject::Create(engine::PrimitiveType::Sphere, "Speck");
    speck->transform().SetPosition({0, 2, 150});
    speck->transform().SetLocalScale(Vector3::one() * 0.005f);
    batcher.Gather();
    view.pixelScale = 600.0f;
    batcher.BuildCameraBatches(view, list);
    EXPECT_EQ(list.objectsInView, 12) << "the speck is not drawn";
    EXPECT_EQ(list.culledByDistance, 2);
    bool low = false, full = false;
    for (const desktop::DrawBatch& b : list.opaque) {
        low = low || b.mesh == engine::PrimitiveMesh::SharedLow(engine::PrimitiveType::Sphere);
        full = full || b.mesh == engine::PrimitiveMesh::Shared(engine::PrimitiveType::Sphere);
    }
    EXPECT_TRUE(low) << "the ball 20 m away";
    EXPECT_TRUE(full) << "the ball 3 m away";

    // A shorter draw distance drops the far crates; a layer left out of the mask drops everything on it.
    view.drawDistance = 40.0f;
    const float reach =
        desktop::SceneBatcher::DrawDistanceFor(batcher.entries()[0].radius, view.drawDistance);
    ASSERT_LT(reach, 20.0f) << "small objects are drawn to a share of the draw distance";
    engine::Object::Destroy(nearBall);
    world.Step();
    batcher.Gather();
    batcher.BuildCameraBatches(view, list);
    int near = 0;
    for (int i = 0; i < 10; ++i) near += 40.0f - 3.0f * static_cast<float>(i) - 0.5f <= reach ? 1 : 0;
    EXPECT_EQ(list.objectsInView, near);
    view.drawDistance = 400.0f;
    view.cullingMask = ~1;
    batcher.BuildCameraBatches(view, list);
    EXPECT_EQ(list.objectsInView, 0);

    // A mesh whose own vertex colours are see-through (skid marks) is drawn with the translucent ones.
    GameObject* marks = GameObject::Create("SkidMarks");
    marks->transform().SetPosition({0, 0.01f, 8});
    engine::Mesh& mesh = marks->AddComponent<engine::MeshFilter>()->mesh();
    mesh.SetVertices({{-1, 0, 0}, {1, 0, 0}, {0, 0, 2}});
    mesh.SetColors({Color(0, 0, 0, 0.6f), Color(0, 0, 0, 0.6f), Color(0, 0, 0, 0.6f)});
    mesh.SetTriangles({0, 2, 1});
    marks->AddComponent<engine::MeshRenderer>();
    batcher.Gather();
    view.cullingMask = -1;
    batcher.BuildCameraBatches(view, list);
    ASSERT_EQ(list.translucent.size(), 1u);
    EXPECT_EQ(list.translucent[0].mesh.get(), &mesh);
}

// A box above a plane, seen from above: the ground under it (along the sunlight) is darker than the ground
// beside it when the quality level draws shadows, and the shadow map has the level's resolution.
TEST_F(SceneDrawing, ShadowsFollowTheQualityLevel) {
    RUZO_NEED_RENDERER();
    GameObject* ground = engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Ground");
    ground->transform().SetLocalScale({40, 0.2f, 40});
    ground->transform().SetPosition({0, -0.1f, 0});
    GameObject* box =
        engine::PrimitiveObject::Create(engine::PrimitiveType::Cube, "Box", Color(0.8f, 0.2f, 0.2f));
    box->transform().SetPosition({0, 2.0f, 0});
    const Vector3 sun = desktop::SceneRenderer::kSunDirection.normalized();
    const Vector3 shadow =
        box->transform().position() + sun * (-2.0f / sun.y);  // where its centre's shadow lands
    const Vector3 beside = shadow + Vector3(-4.0f, 0, 0);
    engine::Camera* camera = MakeCamera(shadow + Vector3(2, 9, 3), (shadow + beside) * 0.5f);
    world.Step();

    auto brightness = [&](const PngImage& img, const Vector3& at) {
        const Vector3 s = camera->WorldToScreenPoint(at);
        int sum = 0;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const PngImage::Pixel p =
                    img.At(static_cast<int>(s.x) + dx, kHeight - 1 - static_cast<int>(s.y) + dy);
                sum += p.r + p.g + p.b;
            }
        return sum / 25;
    };
    const struct {
        int level;
        bool shadowed;
        int tileSize;
    } rows[] = {{0, false, 0}, {2, true, 1024}, {5, true, 2048}};  // Very Low, Medium, Ultra (4 cascades)
    for (const auto& r : rows) {
        engine::QualitySettings::SetQualityLevel(r.level);
        renderer->RenderFrame();
        const PngImage shot = renderer->Capture();
        const Vector3 top = camera->WorldToScreenPoint(box->transform().position() + Vector3(0, 0.5f, 0));
        const PngImage::Pixel boxPixel =
            shot.At(static_cast<int>(top.x), kHeight - 1 - static_cast<int>(top.y));
        EXPECT_GT(boxPixel.r, boxPixel.g * 2) << "level " << r.level << ": the box is not drawn";
        const int under = brightness(shot, shadow);
        const int aside = brightness(shot, beside);
        if (r.shadowed)
            EXPECT_LT(under, aside * 0.8) << "level " << r.level << ": no shadow under the box";
        else
            EXPECT_NEAR(under, aside, aside * 0.12) << "level " << r.level << ": a shadow with shadows off";
        EXPECT_EQ(renderer->frame().scene().stats().shadowMapSize, r.tileSize) << "level " << r.level;
    }
}

// The adaptive quality halving the Screen draws the scene at half the pixels, stretched over the picture.
TEST_F(SceneDrawing, ASmallerScreenDrawsTheSceneScaledUp) {
    RUZO_NEED_RENDERER();
    MakeCamera({0.0f, 1.6f, -6.0f}, {0.0f, 1.0f, 0.0f});
    engine::PrimitiveObject::Create(engine::PrimitiveType::Plane, "Ground", Color(0.35f, 0.5f, 0.3f, 1.0f));
    engine::PrimitiveObject::Create(engine::PrimitiveType::Capsule, "Player", kPlayerColor)
        ->transform()
        .SetPosition({0.0f, 1.0f, 0.0f});
    world.Step();
    engine::Screen::SetResolution(kWidth / 2, kHeight / 2, true);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->frame().sceneWidth(), kWidth / 2);
    EXPECT_EQ(renderer->frame().sceneHeight(), kHeight / 2);
    const PngImage shot = renderer->Capture();
    // The player is still at the centre of the whole picture, not in a corner.
    EXPECT_GT(
        CountPixels(shot, kWidth / 2 - 8, kHeight / 2 - 8, kWidth / 2 + 8, kHeight / 2 + 8, PlayerOrange),
        200);
    engine::Screen::SetResolution(kWidth, kHeight, false);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->frame().sceneWidth(), kWidth);
}

struct FillCase {
    const char* name;
    engine::ImageType type;
    engine::FillMethod method;
    int origin;
    float amount;
    bool lowerLeft, lowerRight, upperLeft, upperRight;  // which quadrants of the image are painted
};

class ImageFill : public DesktopFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ImageFill, PaintsTheFilledFractionFromItsOrigin) {
    RUZO_NEED_RENDERER();
    const FillCase& c = GetParam();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* go = GameObject::Create("Bar");
    go->transform().SetParent(&canvas->transform(), false);
    auto* image = go->AddComponent<engine::Image>();
    image->color = Color::white();
    image->type = c.type;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->SetFillAmount(c.amount);
    auto* rt = go->GetComponent<engine::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition({100, 100});  // screen pixels from the bottom-left
    rt->SetSizeDelta({200, 120});
    world.Step();
    renderer->RenderFrame();
    const PngImage shot = renderer->Capture();
    auto painted = [&](int x, int yUp) { return shot.At(x, kHeight - 1 - yUp).g > 200; };
    // The image spans x 100..300 and y 100..220 (from the bottom); one point inside each quadrant.
    EXPECT_EQ(painted(130, 115), c.lowerLeft) << "lower left";
    EXPECT_EQ(painted(270, 115), c.lowerRight) << "lower right";
    EXPECT_EQ(painted(130, 205), c.upperLeft) << "upper left";
    EXPECT_EQ(painted(270, 205), c.upperRight) << "upper right";
}

using engine::FillMethod;
using engine::ImageType;
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"Simple", ImageType::Simple, FillMethod::Horizontal, 0, 0.3f, true, true, true, true},
        FillCase{"HalfFromLeft", ImageType::Filled, FillMethod::Horizontal, 0, 0.5f, true, false, true,
                 false},
        FillCase{"HalfFromRight", ImageType::Filled, FillMethod::Horizontal, 1, 0.5f, false, true, false,
                 true},
        FillCase{"HalfFromBottom", ImageType::Filled, FillMethod::Vertical, 0, 0.5f, true, true, false,
                 false},
        FillCase{"HalfFromTop", ImageType::Filled, FillMethod::Vertical, 1, 0.5f, false, false, true, true},
        FillCase{"RadialQuarterClockwiseFromBottom", ImageType::Filled, FillMethod::Radial360, 0, 0.25f, true,
                 false, false, false},
        FillCase{"RadialHalfClockwiseFromBottom", ImageType::Filled, FillMethod::Radial360, 0, 0.5f, true,
                 false, true, false},
        FillCase{"Empty", ImageType::Filled, FillMethod::Horizontal, 0, 0.0f, false, false, false, false}),
    [](const ::testing::TestParamInfo<FillCase>& p) { return std::string(p.param.name); });

// The Playground gameplay scene, once it is part of the game: the player's body is in the picture where the
// camera projects it, and the HUD shows text.
TEST_F(SceneDrawing, PlaygroundShowsThePlayerAndTheHud) {
    content::RegisterScenes();
    if (!engine::SceneManager::IsRegistered("Playground"))
        GTEST_SKIP() << "the Playground scene is not registered yet";
    RUZO_NEED_RENDERER();
    engine::SceneManager::LoadScene("Playground");
    world.StepSeconds(1.0);
    renderer->RenderFrame();
    const PngImage shot = renderer->Capture();
    EXPECT_GT(DistinctColors(shot), 40) << "the picture is (nearly) blank";

    GameObject* player = GameObject::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    std::vector<Color> bodyColors;
    engine::Bounds body;
    bool first = true;
    for (auto* r : player->GetComponentsInChildren<engine::MeshRenderer>()) {
        bodyColors.push_back(r->sharedMaterial() ? r->sharedMaterial()->color() : Color::white());
        if (first) body = r->bounds();
        body.Encapsulate(r->bounds());
        first = false;
    }
    ASSERT_FALSE(bodyColors.empty());
    // The body's box on the screen (pixels from the top-left), clipped to the picture.
    int x0 = kWidth, y0 = kHeight, x1 = 0, y1 = 0;
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner((i & 1) ? body.max().x : body.min().x, (i & 2) ? body.max().y : body.min().y,
                             (i & 4) ? body.max().z : body.min().z);
        const Vector3 s = camera->WorldToScreenPoint(corner);
        ASSERT_GT(s.z, 0.0f) << "the body is behind the camera";
        x0 = std::min(x0, static_cast<int>(s.x));
        x1 = std::max(x1, static_cast<int>(s.x) + 1);
        y0 = std::min(y0, kHeight - 1 - static_cast<int>(s.y));
        y1 = std::max(y1, kHeight - static_cast<int>(s.y));
    }
    x0 = std::clamp(x0, 0, kWidth);
    x1 = std::clamp(x1, 0, kWidth);
    y0 = std::clamp(y0, 0, kHeight);
    y1 = std::clamp(y1, 0, kHeight);
    ASSERT_GT((x1 - x0) * (y1 - y0), 100) << "the body is (nearly) off the picture";
    // Pixels there have the hue of one of the body's colours (lighting scales all channels much alike).
    auto hueMatch = [&](const PngImage::Pixel& p) {
        for (const Color& c : bodyColors) {
            const float sum = c.r + c.g + c.b;
            const float psum = static_cast<float>(p.r + p.g + p.b);
            if (sum < 0.05f || psum < 30.0f) continue;
            const float dr = c.r / sum - p.r / psum;
            const float dg = c.g / sum - p.g / psum;
            if (dr * dr + dg * dg < 0.004f) return true;
        }
        return false;
    };
    int found = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) found += hueMatch(shot.At(x, y)) ? 1 : 0;
    EXPECT_GT(found, (x1 - x0) * (y1 - y0) / 8)
        << "the player's body colours are not where the camera sees it";

    // Some HUD text is drawn: the rectangle of a non-empty label holds more than one colour.
    bool sawText = false;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
        if (text->text.empty() || text->canvas() == nullptr ||
            text->canvas()->rootCanvas()->renderMode != engine::RenderMode::ScreenSpaceOverlay)
            continue;
        const auto corners = text->rectTransform()->GetWorldCorners();
        std::set<int> colors;
        for (int y = static_cast<int>(kHeight - corners[1].y); y < static_cast<int>(kHeight - corners[0].y);
             ++y)
            for (int x = static_cast<int>(corners[0].x); x < static_cast<int>(corners[2].x); ++x) {
                const PngImage::Pixel p = shot.At(x, y);
                colors.insert(p.r << 16 | p.g << 8 | p.b);
            }
        if (colors.size() > 3) sawText = true;
    }
    EXPECT_TRUE(sawText) << "no HUD text was drawn";
}

}  // namespace
}  // namespace ruzo::test
