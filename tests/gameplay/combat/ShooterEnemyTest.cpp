/*
 * Drives a shooter enemy through its states in a real scene and checks what it does at each
 * change. Quiet and Engaged put the enemy into a known start state; the table's lambdas build on
 * them, cause one event and hand the enemy back, and StateMachine compares the state it ended in.
 * The later tests step the world to follow the timing and aim of shots, the raising of the gun,
 * and the removal of the body after death. Status, target and the two timers are set directly on
 * the enemy, so a case need not play through the states before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "NpcFixture.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "gameplay/combat/BulletScript.h"
#include "gameplay/combat/CombatStats.h"
#include "gameplay/missions/ObjectiveChecker.h"

namespace ruzo::test {
namespace {

using engine::Vector3;
using MetroSandbox::ShooterEnemyController;
using MetroSandbox::ShooterEnemyOptions;
using MetroSandbox::Status;

const Vector3 kPost{-60.0f, 0.0f, 0.0f};

// Stops coroutines already started on the enemy and sets both timers back to -10 s, so that
// neither the next notice check nor the next attack decision has to wait for its interval.
ShooterEnemyController* Quiet(ShooterEnemyController* e) {
    e->StopAllCoroutines();
    e->lastCheckForRealize = -10.0f;
    e->lastAttackTime = -10.0f;
    return e;
}

// The player is placed before the enemy is made, then status and target are written directly: the
// case starts in Hitting without the notice check or the engage delay.
ShooterEnemyController* Engaged(NpcScene& s, const Vector3& player) {
    s.PlacePlayer(player);
    ShooterEnemyController* e = Quiet(s.Shooter(kPost));
    e->status = Status::Hitting;
    e->target = &s.hero().transform();
    return e;
}

// Measured from the two transforms instead of taken from the placement offset, so a case can set
// Range to exactly the float the enemy will compare with. A typed literal could land just above or
// below it.
float DistanceToPlayer(NpcScene& s, const ShooterEnemyController& e) {
    return Vector3::Distance(e.transform().position(), s.hero().transform().position());
}

// The texts from and event only label a failure; act has to bring about the state that from names.
// The returned pointer belongs to the scene passed in and must not outlive it.
struct ShooterCase {
    const char* from;
    const char* event;
    Status to;
    std::function<ShooterEnemyController*(NpcScene&)> act;
};

const ShooterCase kShooterCases[] = {
    {"Hitting", "enabled again", Status::Idle,
     [](NpcScene& s) {
         ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 10));
         // No frame runs after the enabling, so a notice check cannot turn Idle into Realizing
         // although the player stands only 10 away.
         e->SetEnabled(false);
         e->SetEnabled(true);
         return e;
     }},
    {"Idle", "the player closer than Range at a notice check", Status::Realizing,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         ShooterEnemyController* e = Quiet(s.Shooter(kPost));
         // Long enough for a notice check, but far short of the engage delay, so the enemy is
         // still seen in Realizing.
         s.Run(0.05);
         return e;
     }},
    {"Idle", "the player exactly at Range (not noticed)", Status::Idle,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         ShooterEnemyController* e = Quiet(s.Shooter(kPost));
         // The notice test is strict: a distance equal to Range is not noticed. Update is called
         // directly so that nothing moves between measuring and comparing. At an attack decision
         // the same distance still counts as in range, as a later case shows.
         e->Range = DistanceToPlayer(s, *e);
         e->Update();
         return e;
     }},
    {"Idle", "Range 0 and the player beside it", Status::Idle,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 1.5f));
         ShooterEnemyOptions o;
         o.range = 0.0f;
         ShooterEnemyController* e = Quiet(s.Shooter(kPost, o));
         s.Run(2.0);
         return e;
     }},
    {"Realizing", "the engage delay passed", Status::Hitting,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         ShooterEnemyController* e = Quiet(s.Shooter(kPost));
         e->Realize();
         // An EXPECT, because ASSERT returns without a value and cannot be used in a lambda that
         // returns a pointer.
         EXPECT_EQ(e->status, Status::Realizing);
         s.Run(1.6);
         return e;
     }},
    {"Idle", "hit and survived", Status::Hitting,
     [](NpcScene& s) {
         ShooterEnemyController* e = Quiet(s.Shooter(kPost));
         // Surviving a hit leads straight to Hitting: no time runs here, so the engage delay plays
         // no part.
         e->GetDamage(10, Vector3::zero());
         return e;
     }},
    {"Realizing", "hit and survived", Status::Hitting,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         ShooterEnemyController* e = Quiet(s.Shooter(kPost));
         e->Realize();
         e->GetDamage(10, Vector3::zero());
         return e;
     }},
    {"Hitting", "no target (after Idle it does not turn to it)", Status::Idle,
     [](NpcScene& s) {
         ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 10));
         e->target = nullptr;
         e->Attack();
         return e;
     }},
    {"Hitting", "the player beyond Range at a decision", Status::Idle,
     [](NpcScene& s) {
         ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 40));
         e->Attack();
         return e;
     }},
    {"Hitting", "the player exactly at Range at a decision", Status::Hitting,
     [](NpcScene& s) {
         ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 20));
         e->Range = DistanceToPlayer(s, *e);
         e->Attack();
         return e;
     }},
    {"Hitting", "the player dead at a decision", Status::Idle,
     [](NpcScene& s) {
         ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 10));
         s.hero().Health = 0;
         e->Attack();
         return e;
     }},
    {"Hitting", "the player dead at a notice check", Status::Idle,
     [](NpcScene& s) {
         ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 10));
         s.hero().Health = 0;
         // With the last attack a million seconds ahead, no decision can fall due. The change to
         // Idle must then come from the notice check, which sets this case apart from the one
         // above that calls Attack.
         e->lastAttackTime = 1e6f;  // no attack decision this frame
         s.Run(0.05);
         return e;
     }},
    {"Hitting", "health at 0", Status::Died,
     [](NpcScene& s) {
         ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 10));
         e->GetDamage(1000, Vector3::zero());
         return e;
     }},
    {"Realizing", "health at 0 (the pending engage never comes)", Status::Died,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         ShooterEnemyController* e = Quiet(s.Shooter(kPost));
         e->Realize();
         e->GetDamage(1000, Vector3::zero());
         // Longer than the 1.6 s that suffices for the engage in the case above, so an engage that
         // survived the death would show as Hitting.
         s.Run(2.0);
         return e;
     }},
};

// Each case gets a fresh scene, so no timer or health carries over. States are compared by name to
// make a failure readable.
TEST(ShooterEnemy, StateMachine) {
    for (const ShooterCase& c : kShooterCases) {
        SCOPED_TRACE(std::string(c.from) + " + " + c.event);
        NpcScene s;
        ShooterEnemyController* e = c.act(s);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(MetroSandbox::StatusName(e->status), std::string(MetroSandbox::StatusName(c.to)));
    }
}

TEST_F(NpcTest, AShooterFiresAtItsPeriodAimedAtThePlayer) {
    s.PlacePlayer(kPost + Vector3(3.0f, 0, 12.0f));
    ShooterEnemyController* e = s.Shooter(kPost);
    const float period = e->attackPeriod;
    // The bounds on the number of shots below rest on the period lying in this range.
    ASSERT_GE(period, 1.25f);
    ASSERT_LE(period, 1.75f);
    std::vector<double> shotTimes;
    int aimedOff = 0;
    for (int frame = 0; frame < 30 * 50; ++frame) {
        const int before = e->shotsFired();
        s.gw.world.Step();
        // The counter tells in which frame a shot was fired, so the bullet is examined right after
        // launch, before it can hit something.
        if (e->shotsFired() == before) continue;
        shotTimes.push_back(engine::Time::time);
        // The bullet flies at the player's body: its line passes within the spread of the player's axis.
        auto* bullet = e->bullet->GetComponent<MetroSandbox::BulletScript>();
        ASSERT_NE(bullet, nullptr);
        const Vector3 v = bullet->velocity();
        EXPECT_NEAR(v.magnitude(), ShooterEnemyController::kShotImpulse / bullet->mass, 0.5f);
        const Vector3 from = bullet->transform().position();
        const Vector3 feet = s.hero().transform().position();
        const Vector3 flat(v.x, 0.0f, v.z);
        // Time at which the bullet, flying straight on, is nearest to the player's vertical axis,
        // seen from above. From x 0, z 0 with velocity (3, 0, 12) towards feet at x 3, z 12 it is
        // (9 + 144) / 153 = 1, and the nearest point lies on the axis.
        const float t =
            Vector3::Dot(Vector3(feet.x - from.x, 0.0f, feet.z - from.z), flat) / flat.sqrMagnitude();
        const Vector3 nearest = from + v * t;
        const float off = std::hypot(nearest.x - feet.x, nearest.z - feet.z);
        const float height = nearest.y - feet.y;
        if (off > 0.75f || height < -0.1f || height > 1.6f) ++aimedOff;
    }
    EXPECT_EQ(aimedOff, 0);
    // About seven decisions in ten shoot, after the one that raises the gun.
    EXPECT_GE(shotTimes.size(), 8u);
    EXPECT_LE(shotTimes.size(), 19u);
    // Only a lower bound: a decision that does not shoot leaves a gap of two periods or more.
    for (std::size_t i = 1; i < shotTimes.size(); ++i)
        EXPECT_GE(shotTimes[i] - shotTimes[i - 1], period - 0.021) << "shot " << i;
    // Its bullets hurt the player by its damage.
    EXPECT_GT(MetroSandbox::CombatStats::Get().playerHitByEnemy, 0);
    // Health starts at 100, so the loss must be a whole number of hits: with a damage of 10, 70
    // left gives 30 % 10 = 0.
    EXPECT_EQ((100 - s.hero().Health) % e->damagePower, 0);
    EXPECT_LT(s.hero().Health, 100);
}

TEST_F(NpcTest, TheFirstDecisionRaisesTheGunAndShotsComeAfter) {
    ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 10));
    e->Attack();
    EXPECT_TRUE(e->attackReady());
    EXPECT_TRUE(e->anim->GetBool("AttackReady"));
    EXPECT_EQ(e->shotsFired(), 0);
    // Idle must undo both the enemy's own flag and the animator's, or the two would disagree.
    e->Idle();
    EXPECT_FALSE(e->attackReady());
    EXPECT_FALSE(e->anim->GetBool("AttackReady"));
}

TEST(ShooterEnemy, AKillTheCheckerIgnoresEndsInTheNormalDeath) {
    NpcScene s;
    ShooterEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 10));
    auto* checker = e->gameObject().AddComponent<MetroSandbox::ObjectiveChecker>();
    checker->objectiveType = MetroSandbox::ObjectiveType::Count;  // ignores kills
    e->objectiveChecker = checker;
    // The references turn empty when their objects are destroyed, so the test can ask about the
    // enemy and its collider without touching a dangling pointer.
    engine::Ref<ShooterEnemyController> ref(e);
    engine::Ref<engine::Collider> body(e->Charactercollider.get());
    e->GetDamage(1000, Vector3::zero());
    ASSERT_TRUE(ref);
    EXPECT_EQ(e->status, Status::Died);
    EXPECT_FALSE(body) << "the body's collider is removed at once";
    const int shots = e->shotsFired();
    // Stops half a second before the corpse is due to go; the further 1.0 s below ends half a
    // second after it, so the removal is bracketed from both sides.
    s.Run(ShooterEnemyController::kCorpseSeconds - 0.5);
    ASSERT_TRUE(ref);
    EXPECT_EQ(e->shotsFired(), shots);
    EXPECT_EQ(e->status, Status::Died);
    s.Run(1.0);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace ruzo::test
