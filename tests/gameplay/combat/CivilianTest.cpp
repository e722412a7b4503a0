/*
 * Civilians are put through walks, flights, a change to a hostile enemy and death in a simulated
 * world, and the city points they use are drawn from directly. A civilian test lays out its spawn
 * and target points first, spawns the civilian, then lets time pass through s.Run or RunUntil. A
 * check placed directly after GetDamage therefore sees what the hit did at once, while a later one
 * sees what the running routines made of it. Time limits are upper bounds worked out from distance
 * and speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "NpcFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "gameplay/combat/CivilianController.h"
#include "gameplay/player/Human.h"

namespace ruzo::test {
namespace {

using engine::Vector3;
using MetroSandbox::CivilianController;
using MetroSandbox::CivilianOptions;
using MetroSandbox::Status;

// The wall test below relies on this z of 40: its wall at z = 30 stands between here and the
// target at z = 20.
const Vector3 kSpawn{0.0f, 0.0f, 40.0f};

// Leaves out y, so a difference in height between a body and a point does not count as distance.
float Ground(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

class CivilianTest : public NpcTest {
protected:
    // Two target points 30 m either side of the spawn point.
    void TwoTargets() { s.Points(kSpawn, {kSpawn + Vector3(30, 0, 0), kSpawn + Vector3(-30, 0, 0)}); }
    // The speed the agent is set to, which says nothing about whether it is moving; velocity() is
    // read for that.
    float Speed(CivilianController& c) { return c.agent->speed; }
    // Repeats the two offsets of TwoTargets, so both have to change together.
    bool NearATarget(CivilianController& c) {
        for (const Vector3 t : {kSpawn + Vector3(30, 0, 0), kSpawn + Vector3(-30, 0, 0)})
            if (Ground(c.transform().position(), t) < 1.6f) return true;
        return false;
    }
    // Runs until `done` or `seconds` pass; false on the time-out.
    template <class F>
    bool RunUntil(double seconds, F done) {
        // Counts on 50 steps a second: 3.5 s gives 175 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 50); ++frame) {
            if (done()) return true;
            s.gw.world.Step();
        }
        // The loop tests before it steps, so what the last step brought about needs this extra
        // look.
        return done();
    }
};

TEST_F(CivilianTest, AppearsAtASpawnPointWalksToATargetPausesAndWalksOn) {
    TwoTargets();
    CivilianController* c = s.Civilian({5, 0, 5});
    // An offset of up to 1.5 m on both x and z puts the corner 1.5 * sqrt(2), about 2.12 m, away.
    // The position asked for, (5, 0, 5), is some 35 m off, so passing means the civilian was moved
    // to the spawn point.
    EXPECT_LE(Ground(c->transform().position(), kSpawn), 1.5f * std::sqrt(2.0f) + 0.1f);
    // The first pause (1 to 3 s), then the walk.
    ASSERT_TRUE(RunUntil(3.5, [&] { return c->hasPath; }));
    EXPECT_GE(Speed(*c), 1.1f);
    EXPECT_LE(Speed(*c), 1.2f);
    // 30 m at the slowest 1.1 m/s takes about 27 s, and the spawn offset adds at most 2 s more.
    ASSERT_TRUE(RunUntil(40.0, [&] { return !c->hasPath; })) << "never arrived";
    EXPECT_TRUE(NearATarget(*c));
    // walking() stays true through a pause; hasPath is what tells a pause from a stretch on foot.
    EXPECT_TRUE(c->walking()) << "pausing";
    const double arrived = engine::Time::time;
    ASSERT_TRUE(RunUntil(4.0, [&] { return c->hasPath; }));
    const double pause = engine::Time::time - arrived;
    // The margins around 1 to 3 s absorb the polling, which notices a change up to a frame late.
    EXPECT_GE(pause, 0.95);
    EXPECT_LE(pause, 3.1);
}

TEST_F(CivilianTest, FleesWhenHurtAndWalksOnOnceThere) {
    TwoTargets();
    CivilianController* c = s.Civilian(kSpawn);
    // Shorter than the shortest pause of 1 s, so the hit below lands while that wait is still
    // pending.
    s.Run(0.5);  // still in its first pause
    c->GetDamage(5, Vector3::zero());
    EXPECT_TRUE(c->isEscaping);
    const float running = Speed(*c);
    EXPECT_TRUE(running == 4.0f || running == 5.0f) << running;
    const engine::Transform* escapeTarget = c->target.get();
    // A second hit while fleeing keeps the target and the speed.
    s.Run(1.0);
    c->GetDamage(5, Vector3::zero());
    EXPECT_EQ(c->target.get(), escapeTarget);
    EXPECT_EQ(Speed(*c), running);
    // The pause the hit cut short never ends the flight at walking speed.
    s.Run(3.0);
    // 4.5 s after the start even the longest pause of 3 s would have ended. Four seconds of flight
    // at 5 m/s cover 20 m at most, so the target about 30 m away cannot have been reached yet.
    EXPECT_TRUE(c->isEscaping);
    EXPECT_EQ(Speed(*c), running);
    EXPECT_GT(c->agent->velocity().magnitude(), 3.0f);
    ASSERT_TRUE(RunUntil(20.0, [&] { return !c->isEscaping; })) << "never stopped fleeing";
    EXPECT_TRUE(NearATarget(*c));
    ASSERT_TRUE(RunUntil(4.0, [&] { return c->hasPath; }));
    EXPECT_LE(Speed(*c), 1.2f) << "walking again";
    // Two hits but one flight: the hit taken while fleeing must not be counted again.
    EXPECT_EQ(MetroSandbox::NpcStats::Get().civiliansFled, 1);
}

TEST_F(CivilianTest, GunfireNearbyStartlesOnlyThoseWhoFlee) {
    TwoTargets();
    CivilianController* near = s.Civilian(kSpawn);
    CivilianOptions tough;
    tough.escape = false;
    CivilianController* brave = s.Civilian(kSpawn, tough);
    s.Run(0.2);
    // With spawn offsets of 1.5 m per axis the two civilians are at most 3 m apart on x and on z.
    // The brave one is then no more than about 8.5 m from the alarm, inside its 10 m, so its
    // option alone keeps it calm.
    CivilianController::AlarmAround(near->transform().position() + Vector3(0, 0, 5), 10.0f);
    EXPECT_TRUE(near->isEscaping);
    EXPECT_FALSE(brave->isEscaping);
    CivilianController::AlarmAround(near->transform().position() + Vector3(0, 0, 50), 10.0f);  // no one near
}

TEST_F(CivilianTest, AFightNearbyStartlesThem) {
    TwoTargets();
    CivilianController* c = s.Civilian(kSpawn);
    s.PlacePlayer(kSpawn + Vector3(5, 0, 5));
    auto* e = s.Melee(kSpawn + Vector3(5, 0, 6));
    // Status and target are set by hand to skip the noticing phase, so the blow can be struck
    // without running the world.
    e->status = Status::Hitting;
    e->target = &s.hero().transform();
    e->HitBareHand();
    ASSERT_EQ(e->blowsLanded(), 1);
    EXPECT_TRUE(c->isEscaping);
}

TEST_F(CivilianTest, DeathStopsTheWalkAndRemovesTheBody) {
    TwoTargets();
    CivilianController* c = s.Civilian(kSpawn);
    ASSERT_TRUE(c->walking());
    // Turns false once the controller is destroyed, whereas c would dangle; c is dereferenced only
    // after the reference has been asserted.
    engine::Ref<CivilianController> ref(c);
    const Vector3 at = c->transform().position();
    c->GetDamage(1000, Vector3::zero());
    EXPECT_TRUE(c->dead());
    EXPECT_FALSE(c->walking());
    EXPECT_FALSE(c->agent->enabled());
    EXPECT_FALSE(c->isEscaping);
    s.Run(4.0);
    ASSERT_TRUE(ref);
    EXPECT_LT(Ground(c->transform().position(), at), 0.01f) << "a body does not walk";
    EXPECT_NE(engine::GameObject::FindWithTag("Cash"), nullptr) << "the loot";
    // Brings the time since death to 5.5 s: the body must still lie there at 4 s and be gone by
    // now.
    s.Run(1.5);
    EXPECT_FALSE(ref);
    EXPECT_EQ(MetroSandbox::NpcStats::Get().civiliansKilled, 1);
}

TEST_F(CivilianTest, AToughOneTurnsHostileForGood) {
    TwoTargets();
    CivilianOptions o;
    o.escape = false;
    o.hostileHealth = 77;
    CivilianController* c = s.Civilian(kSpawn, o);
    // Taken beforehand because the civilian controller is removed in the change while its object
    // stays; c must not be used after the run below.
    engine::GameObject& person = c->gameObject();
    s.PlacePlayer(kSpawn + Vector3(0, 0, 6));
    c->GetDamage(5, Vector3::zero());
    s.Run(0.1);
    EXPECT_EQ(person.GetComponent<CivilianController>(), nullptr) << "the civilian is gone";
    EXPECT_EQ(std::string(person.tag), "Enemy");
    auto* melee = person.GetComponent<MetroSandbox::MeleeEnemyController>();
    ASSERT_NE(melee, nullptr);
    EXPECT_TRUE(melee->enabled());
    EXPECT_EQ(person.GetComponent<MetroSandbox::Human>(), melee) << "blows now reach the melee controller";
    EXPECT_EQ(melee->Health, 77);
    EXPECT_EQ(MetroSandbox::NpcStats::Get().civiliansTurnedHostile, 1);
    // It notices the player and fights.
    ASSERT_TRUE(RunUntil(5.0, [&] { return melee->status == Status::Hitting; }));
}

TEST_F(CivilianTest, KilledByTheFirstHitItNeitherFleesNorTurnsHostile) {
    TwoTargets();
    CivilianOptions o;
    o.escape = false;
    CivilianController* c = s.Civilian(kSpawn, o);
    // The melee controller is on the object from the start, switched off, and a survived hit would
    // switch it on.
    auto* melee = c->gameObject().GetComponent<MetroSandbox::MeleeEnemyController>();
    c->GetDamage(1000, Vector3::zero());
    EXPECT_FALSE(c->isEscaping);
    EXPECT_FALSE(melee->enabled());
    EXPECT_EQ(std::string(c->gameObject().tag), "Character");
}

TEST_F(CivilianTest, WalksAroundAWallNotThroughIt) {
    s.gw.Box("Wall", {0.0f, 1.5f, 30.0f}, {24.0f, 3.0f, 1.0f});
    // Has to follow the wall and precede the civilian, since paths are planned on the mesh as it
    // was when built.
    engine::NavMeshBuilder::Build(s.gw.world.scene());
    s.Points(kSpawn, {{0.0f, 0.0f, 20.0f}});
    CivilianController* c = s.Civilian(kSpawn);
    bool through = false;
    const bool arrived = RunUntil(60.0, [&] {
        const Vector3 at = c->transform().position();
        // The wall spans x from -12 to 12 and z from 29.5 to 30.5. The box tested ends just short
        // of its ends, so rounding a corner is no crossing, and one frame inside it is remembered.
        through = through || (std::abs(at.x) < 11.8f && std::abs(at.z - 30.0f) < 0.6f);
        return Ground(at, {0.0f, 0.0f, 20.0f}) < 1.2f;
    });
    EXPECT_TRUE(arrived);
    EXPECT_FALSE(through);
}

TEST(CityPoints, PicksLivePointsAndWarnsOnceWhenThereAreNone) {
    NpcScene s;
    MetroSandbox::CityPointsManager* empty = s.Points(kSpawn, {});
    // Points still adds the spawn point it was given, so the list has to be emptied by hand.
    empty->SpawnPoints.clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(empty->GetRandomTargetPoint(), nullptr);
        EXPECT_EQ(empty->GetRandomSpawnPoint(), Vector3::zero());
    }
    // Six fruitless calls, three to each getter, may leave one warning between them.
    EXPECT_EQ(s.gw.world.log().Count("CityPointsManager: no"), 1u);
    MetroSandbox::CityPointsManager* points = s.Points(kSpawn, {kSpawn + Vector3(5, 0, 0)});
    for (int i = 0; i < 50; ++i) {
        const Vector3 at = points->GetRandomSpawnPoint();
        EXPECT_LE(std::abs(at.x - kSpawn.x), MetroSandbox::CityPointsManager::kSpawnSpread);
        EXPECT_LE(std::abs(at.z - kSpawn.z), MetroSandbox::CityPointsManager::kSpawnSpread);
        EXPECT_EQ(at.y, kSpawn.y);
    }
}

}  // namespace
}  // namespace ruzo::test
