// The radar: where icons sit for objects around the actor as the actor turns, the reach, objects above and
// below, the view cone, objects switched off or destroyed, and the minimap's zoom keeping the radar in step.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "HudFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/MapAndRadarManager.h"
#include "gameplay/hud/Minimap.h"
#include "gameplay/hud/RadarHud.h"
#include "gameplay/hud/RadarSystem.h"

namespace ruzo::test {
namespace {

using engine::Vector3;
using MetroSandbox::RadarSystem;

class Radar : public HudTest {
protected:
    Radar() {
        actor = gw.world.Create("Actor");
        viewer = gw.world.Create("Viewer");
        rig.map->Actor = &actor->transform();
        rig.map->ActorCamera = &viewer->transform();
    }
    RadarSystem& radar() { return *RadarSystem::Instance; }
    engine::GameObject* Target(const Vector3& at) {
        engine::GameObject* go = gw.world.Create("Target");
        go->transform().SetPosition(at);
        radar().AddTarget(go, {"thing", "shape/circle", engine::Color::white()});
        return go;
    }
    engine::RectTransform* Icon(const engine::GameObject* go) {
        const RadarSystem::Registered* r = radar().Find(go);
        return r ? r->map.TargetPoint.get() : nullptr;
    }
    bool Shown(const engine::GameObject* go) { return Icon(go) && Icon(go)->gameObject().activeSelf(); }
    engine::Vector3 At(const engine::GameObject* go) { return Icon(go)->transform().localPosition(); }

    engine::GameObject* actor = nullptr;
    engine::GameObject* viewer = nullptr;
};

struct Placement {
    const char* name;
    float actorYaw;
    Vector3 offset;  // of the object from the actor
    bool shown;
    float x, y;  // the icon's local position (disc units: the disc is 100 across)
};

std::ostream& operator<<(std::ostream& os, const Placement& p) {
    return os << p.name;
}

// The radar shows 50 m to the disc's edge at the start: 25 m is a quarter of the disc across.
const Placement kPlacements[] = {
    {"EastWhileFacingNorth", 0.0f, {25, 0, 0}, true, 25.0f, 0.0f},
    {"NorthWhileFacingNorth", 0.0f, {0, 0, 25}, true, 0.0f, 25.0f},
    {"EastWhileFacingEastIsUp", 90.0f, {25, 0, 0}, true, 0.0f, 25.0f},
    {"NorthWhileFacingEastIsLeft", 90.0f, {0, 0, 25}, true, -25.0f, 0.0f},
    {"SouthWestWhileFacingSouth", 180.0f, {-10, 0, -20}, true, 10.0f, 20.0f},
    {"HighAboveIsInTheCentre", 30.0f, {0, 400, 0}, true, 0.0f, 0.0f},
    {"DeepBelowIsInTheCentre", 30.0f, {0, -80, 0}, true, 0.0f, 0.0f},
    {"JustInsideTheReach", 0.0f, {49.9f, 12, 0}, true, 49.9f, 0.0f},
    {"BeyondTheReachIsHidden", 0.0f, {50.1f, 0, 0}, false, 0.0f, 0.0f},
};

class RadarPlacement : public Radar, public ::testing::WithParamInterface<Placement> {};

TEST_P(RadarPlacement, IconsSitWhereTheActorsHeadingIsUp) {
    const Placement& p = GetParam();
    actor->transform().SetPositionAndRotation({300, 5, -200}, engine::Quaternion::Euler(0, p.actorYaw, 0));
    engine::GameObject* target = Target(actor->transform().position() + p.offset);
    gw.world.Step(2);
    ASSERT_NE(Icon(target), nullptr);
    EXPECT_EQ(Shown(target), p.shown);
    if (!p.shown) return;
    EXPECT_NEAR(At(target).x, p.x, 0.05f);
    EXPECT_NEAR(At(target).y, p.y, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RadarPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Radar, TheViewConeTurnsWithTheCameraAgainstTheActor) {
    actor->transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    viewer->transform().SetRotation(engine::Quaternion::Euler(0, 75, 0));
    gw.world.Step(2);
    const engine::Transform& cone = *radar().PlayerView;
    // 45 degrees about -z: clockwise on the radar, to the camera's side.
    const Vector3 up = cone.localRotation() * Vector3::up();
    EXPECT_NEAR(up.x, std::sin(45.0f * 3.14159265f / 180.0f), 1e-4f);
    EXPECT_NEAR(up.y, std::cos(45.0f * 3.14159265f / 180.0f), 1e-4f);
    const Vector3 euler = radar().RadarCamera->transform().eulerAngles();
    EXPECT_NEAR(euler.x, 90.0f, 1e-3f);
    EXPECT_NEAR(euler.y, 30.0f, 1e-2f);
}

TEST_F(Radar, SwitchedOffObjectsHideAndDestroyedOnesLeaveOnePerSecond) {
    engine::GameObject* kept = Target({10, 0, 0});
    engine::GameObject* off = Target({0, 0, 10});
    engine::GameObject* gone[] = {Target({-10, 0, 0}), Target({0, 0, -10}), Target({5, 0, 5})};
    gw.world.Step(2);
    ASSERT_EQ(radar().TargetList.size(), 5u);
    off->SetActive(false);
    for (engine::GameObject* g : gone) engine::Object::Destroy(g);
    gw.world.StepSeconds(1.1);
    EXPECT_TRUE(Shown(kept));
    EXPECT_FALSE(Shown(off));
    EXPECT_EQ(radar().TargetList.size(), 4u);
    gw.world.StepSeconds(2.1);
    EXPECT_EQ(radar().TargetList.size(), 2u);
    radar().AddTarget(kept, {});  // a second registration is ignored
    EXPECT_EQ(radar().TargetList.size(), 2u);
}

TEST_F(Radar, ZoomStopsAt30And70AndTheRadarFollows) {
    auto* minimap = rig.map->gameObject().GetComponent<MetroSandbox::Minimap>();
    ASSERT_NE(minimap, nullptr);
    engine::Camera& view = *minimap->topDownCamera;
    EXPECT_FLOAT_EQ(view.orthographicSize, 50.0f);
    for (int i = 0; i < 6; ++i) minimap->Click_ZoomIn();
    EXPECT_FLOAT_EQ(view.orthographicSize, 30.0f);
    EXPECT_NEAR(RadarSystem::ReachOf(radar().RadarDistance), 30.0f, 1e-3f);
    for (int i = 0; i < 10; ++i) minimap->Click_ZoomOut();
    EXPECT_FLOAT_EQ(view.orthographicSize, 70.0f);
    // An object 35 m east sits at a quarter of the disc across, at 70 m to the edge.
    engine::GameObject* target = Target({35, 0, 0});
    gw.world.Step(2);
    EXPECT_NEAR(At(target).x, 25.0f, 0.05f);
    // The minimap camera stands over the actor, looking down with its heading up.
    actor->transform().SetPositionAndRotation({12, 0, 34}, engine::Quaternion::Euler(0, 120, 0));
    gw.world.Step();
    EXPECT_NEAR(view.transform().position().x, 12.0f, 1e-4f);
    EXPECT_NEAR(view.transform().position().z, 34.0f, 1e-4f);
    EXPECT_NEAR(view.transform().position().y, MetroSandbox::RadarHud::kMinimapHeight, 1e-3f);
    EXPECT_NEAR(view.transform().eulerAngles().y, 120.0f, 1e-2f);
}

}  // namespace
}  // namespace ruzo::test
