// The target pointer: on screen above the spot, at each edge turned towards the target, behind the camera,
// the degenerate spots it must not draw, and when it draws at all (enabled, a target, no world map).

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "HudFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UISystem.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/hud/TargetPointer.h"
#include "gameplay/missions/ObjectiveManager.h"

namespace ruzo::test {
namespace {

using engine::Vector3;
using MetroSandbox::TargetPointer;

// A camera at the origin looking north (+z), 60 degrees tall, on the 1280 x 720 screen; the pointer 30 px,
// hovering nothing above its target (distanceAbove 0) so that the target is the spot.
class Pointer : public HudTest {
protected:
    Pointer() {
        eye = gw.world.Create("Eye")->AddComponent<engine::Camera>();
        pointer = TargetPointer::Instance.get();
        pointer->distanceAbove = 0.0f;
        pointer->size = 30.0f;
    }
    TargetPointer::Placement Place(const Vector3& target) { return pointer->Place(*eye, target); }

    engine::UISystem ui;  // the GUI pass the pointer draws in
    engine::Camera* eye = nullptr;
    TargetPointer* pointer = nullptr;
};

struct EdgeCase {
    const char* name;
    Vector3 target;
    float pivotX, pivotY;  // NAN: anywhere along that edge
    float angle;           // degrees, clockwise on screen from +x
};

std::ostream& operator<<(std::ostream& os, const EdgeCase& c) {
    return os << c.name;
}

const EdgeCase kEdges[] = {
    {"Right", {200, 0, 10}, 1265, NAN, 0.0f},
    {"Left", {-200, 0, 10}, 15, NAN, 180.0f},
    {"Top", {0, 200, 10}, 640, 15, -90.0f},
    {"Bottom", {0, -200, 10}, 640, 705, 90.0f},
    {"TopRightCorner", {400, 225, 10}, 1265, 15, NAN},
};

class PointerEdges : public Pointer, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(PointerEdges, SlidesToTheEdgeTurnedTowardsTheTarget) {
    const EdgeCase& c = GetParam();
    const TargetPointer::Placement p = Place(c.target);
    ASSERT_TRUE(p.drawn);
    EXPECT_FALSE(p.onScreen);
    if (!std::isnan(c.pivotX)) {
        EXPECT_NEAR(p.pivot.x, c.pivotX, 0.01f);
    }
    if (!std::isnan(c.pivotY)) {
        EXPECT_NEAR(p.pivot.y, c.pivotY, 0.01f);
    }
    if (!std::isnan(c.angle)) {
        EXPECT_NEAR(std::remainder(p.angle - c.angle, 360.0f), 0.0f, 0.5f);
    }
    // The arrow's square stays on the screen, centred on the pivot vertically.
    EXPECT_GE(p.rect.x, 0.0f);
    EXPECT_LE(p.rect.x + p.rect.width, 1280.0f);
    EXPECT_NEAR(p.rect.y, p.pivot.y - 15.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, PointerEdges, ::testing::ValuesIn(kEdges),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Pointer, OnScreenTheIconHoversJustAboveTheSpotPointingDown) {
    const TargetPointer::Placement p = Place({0, 0, 50});
    ASSERT_TRUE(p.drawn);
    EXPECT_TRUE(p.onScreen);
    EXPECT_NEAR(p.point.x, 640.0f, 0.01f);
    EXPECT_NEAR(p.point.y, 360.0f, 0.01f);
    EXPECT_NEAR(p.pivot.x, 640.0f, 0.01f);
    EXPECT_NEAR(p.pivot.y, 330.0f, 0.01f);  // moved up by its size
    EXPECT_NEAR(p.angle, 90.0f, 1e-3f);     // the +x arrow turned to point down at the spot
    pointer->hoverOnScreen = false;
    EXPECT_FALSE(Place({0, 0, 50}).drawn);
}

TEST_F(Pointer, TheSpotHoversDistanceAboveInTheCamerasPlane) {
    pointer->distanceAbove = 10.0f;
    const TargetPointer::Placement p = Place({0, 0, 50});
    EXPECT_LT(p.point.y, 360.0f - 100.0f);  // well above the target on screen
    EXPECT_NEAR(p.point.x, 640.0f, 0.01f);
}

TEST_F(Pointer, BehindTheCameraAlwaysCountsAsOffScreen) {
    // Straight behind: mirrored, it would be the centre of the screen.
    const TargetPointer::Placement behind = Place({0, 0, -50});
    ASSERT_TRUE(behind.drawn);
    EXPECT_FALSE(behind.onScreen);
    EXPECT_TRUE(std::isfinite(behind.angle));
    // Behind and to the left: the mirrored point is right of the centre, so the arrow points left.
    const TargetPointer::Placement left = Place({-30, 0, -50});
    ASSERT_TRUE(left.drawn);
    EXPECT_FALSE(left.onScreen);
    EXPECT_LT(left.pivot.x, 640.0f);
}

TEST_F(Pointer, DegenerateSpotsAreNotDrawn) {
    EXPECT_FALSE(Place({10, 0, 0}).drawn);    // in the camera's plane
    EXPECT_FALSE(Place({NAN, 0, 10}).drawn);  // not a number
    // Behind an orthographic camera on a square screen, exactly where the mirrored point is the centre.
    engine::Screen::SetResolution(720, 720, false);
    eye->orthographic = true;
    eye->orthographicSize = 5.0f;
    EXPECT_FALSE(Place({-10, -10, -5}).drawn);
    // The edge of the centre itself has no direction: a finite point, never a division by zero.
    const engine::Vector2 centre = TargetPointer::EdgeProjection(360, 360, 720, 720, 15);
    EXPECT_TRUE(std::isfinite(centre.x) && std::isfinite(centre.y));
    // Straight ahead above the top edge (no horizontal offset at all): the top edge, pointing up.
    eye->orthographic = false;
    const TargetPointer::Placement up = Place({0, 100, 10});
    ASSERT_TRUE(up.drawn);
    EXPECT_NEAR(up.pivot.x, 360.0f, 0.01f);
    EXPECT_NEAR(up.pivot.y, 15.0f, 0.01f);
    EXPECT_NEAR(up.angle, -90.0f, 1e-3f);
}

TEST_F(Pointer, DrawsOnlyWhileEnabledWithATargetAndWithoutTheMap) {
    engine::GameObject* target = gw.world.Create("Target");
    const engine::Transform& view = *rig.map->ActorCamera;
    target->transform().SetPosition(view.position() + view.forward() * 30.0f);
    auto textures = [] {
        int n = 0;
        for (const auto& cmd : engine::GUI::Commands())
            if (cmd.type == engine::GUICommandType::Texture && cmd.texture.rfind("shape/", 0) == 0) ++n;
        return n;
    };
    rig.objectives->AssignTarget(target);
    gw.world.Step();
    EXPECT_EQ(textures(), 1);
    rig.objectives->RemoveTarget();
    gw.world.Step();
    EXPECT_EQ(textures(), 0);
    rig.objectives->AssignTarget(target);
    if (rig.map->Panel_Map) {
        rig.map->Panel_Map->SetActive(true);
        gw.world.Step();
        EXPECT_EQ(textures(), 0);
    }
}

}  // namespace
}  // namespace ruzo::test
