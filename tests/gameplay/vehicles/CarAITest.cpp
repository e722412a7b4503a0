// CarAI: the navigation-agent car goes round its waypoints (the first in order, then drawn at random),
// stops for a car in its way and drives on once it is gone, and explodes exactly once however the hits
// that destroy it come.

#include <gtest/gtest.h>

#include <any>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "VehicleFixture.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "gameplay/vehicles/CarAI.h"

namespace ruzo::test {
namespace {

using engine::GameObject;
using engine::Vector3;
using MetroSandbox::CarAI;

class Roaming : public VehicleTest {
protected:
    Roaming() {
        engine::NavMeshBuildSettings s;
        s.agentRadius = 0.5f;
        s.voxelSize = 0.5f;
        s.tileSize = 64;
        s.buildThreads = 1;
        engine::NavMeshBuilder::Build(gw.world.scene(), s);
    }
    ~Roaming() override { engine::Random::Reset(); }

    // A roaming car at `at` facing +Z, far from the player, with `points` as its waypoints.
    CarAI* Roamer(const Vector3& at, const std::vector<Vector3>& points, float speed = 4.0f) {
        GameObject* car = gw.world.Create("Roamer");
        car->tag = "Car";
        car->transform().SetPosition(at);
        auto* body = car->AddComponent<engine::BoxCollider>();
        body->SetSize({1.8f, 1.0f, 4.0f});
        body->SetCenter({0.0f, 0.7f, 0.0f});
        auto* agent = car->AddComponent<engine::NavMeshAgent>();
        agent->speed = speed;
        agent->radius = 1.0f;
        agent->stoppingDistance = 1.5f;
        auto* ai = car->AddComponent<CarAI>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            GameObject* wp = gw.world.Create("Waypoint" + std::to_string(i));
            wp->transform().SetPosition(points[i]);
            ai->waypoints.emplace_back(&wp->transform());
        }
        ai->ExplosinParticle = engine::Prefab("Explosion", [this](GameObject&) { ++explosionsMade; });
        return ai;
    }
    float Speed(CarAI& ai) { return ai.agent ? ai.agent->velocity().magnitude() : 0.0f; }

    int explosionsMade = 0;
};

TEST_F(Roaming, GoesRoundItsWaypointsFirstInOrderThenAsDrawn) {
    const std::vector<Vector3> points{{50, 0, 20}, {70, 0, 20}, {60, 0, 40}};
    // Slow enough that a turn for a waypoint behind it (6 m ahead first) takes longer than the 1.5 s before
    // it heads for the waypoint, so no detour counts as an arrival.
    CarAI* ai = Roamer({60, 0, 0}, points, 2.5f);
    engine::Random::ScriptInts({1, 2, 0, 1});
    std::vector<int> reached;
    for (int frame = 0; frame < 64 * 90 && reached.size() < 4; ++frame) {
        gw.world.Step();
        for (int i = 0; i < 3; ++i) {
            const Vector3 p = ai->transform().position();
            const float d = Vector3::Distance({p.x, 0, p.z}, points[static_cast<std::size_t>(i)]);
            if (d < 2.2f && (reached.empty() || reached.back() != i)) reached.push_back(i);
        }
    }
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_GT(Vector3::Dot(ai->transform().up(), Vector3::up()), 0.99f) << "the car stays level";
}

TEST_F(Roaming, StopsForACarInItsWayAndDrivesOnOnceItIsGone) {
    CarAI* ai = Roamer({60, 0, -40}, {{60, 0, 40}});
    Run(2.0);
    ASSERT_GT(Speed(*ai), 2.0f);
    EXPECT_FALSE(ai->isStopped);
    const float z = ai->transform().position().z;
    GameObject* other = gw.Box("Blocker", {60.0f, 1.0f, z + 8.0f}, {2.0f, 2.0f, 2.0f}, "Car");
    Run(0.1);
    EXPECT_TRUE(ai->isStopped);
    EXPECT_TRUE(ai->agent->isStopped());
    Run(2.0);
    EXPECT_LT(Speed(*ai), 0.2f);
    EXPECT_LT(ai->transform().position().z, z + 6.0f) << "it stopped short of the car";
    engine::Object::Destroy(other);
    Run(0.1);
    EXPECT_FALSE(ai->isStopped);
    Run(2.0);
    EXPECT_GT(Speed(*ai), 2.0f);
}

struct DamageCase {
    const char* name;
    std::vector<int> hits;  // all in one frame
    bool destroyed;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

class Explosion : public Roaming, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Explosion, HappensOnceWhenHealthReachesZero) {
    const DamageCase c = GetParam();
    CarAI* ai = Roamer({60, 0, 0}, {});
    engine::Ref<GameObject> car = &ai->gameObject();
    GameObject* raw = car.get();  // usable until the end of the frame, destroyed or not
    Run(0.2);
    for (std::size_t i = 0; i < c.hits.size(); ++i) {
        if (i % 2 == 0)
            ai->GetDamage(c.hits[i]);
        else  // the missiles' way in
            raw->SendMessage("GetDamage", std::any(c.hits[i]),
                             engine::SendMessageOptions::DontRequireReceiver);
    }
    EXPECT_EQ(explosionsMade, c.destroyed ? 1 : 0);
    EXPECT_EQ(ai->explosions(), c.destroyed ? 1 : 0);
    if (c.destroyed) {
        EXPECT_EQ(ai->Health, 0);
    }
    gw.world.Step();
    EXPECT_EQ(static_cast<bool>(car), !c.destroyed);
}

INSTANTIATE_TEST_SUITE_P(Hits, Explosion,
                         ::testing::Values(DamageCase{"OneBigHit", {150}, true},
                                           DamageCase{"ExactlyToZero", {60, 40}, true},
                                           DamageCase{"AgainAtZero", {60, 40, 10, 5}, true},
                                           DamageCase{"Survives", {30, 30}, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

}  // namespace
}  // namespace ruzo::test
