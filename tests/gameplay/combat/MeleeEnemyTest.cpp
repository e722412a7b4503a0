/*
 * Melee enemies are placed in a chosen state, given one event and checked for the state that
 * follows; longer tests then let the world run through chases, flinches, fights and deaths. Quiet,
 * Patroller and Engaged prepare the start: they cancel what spawning set going, and Engaged also
 * sets status and target directly, so that the event under test is what changes the state. Random
 * draws are scripted where a patrol decision depends on them. Tests that wait for a body to
 * disappear watch it through an engine::Ref, because the plain pointer dangles after that.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "NpcFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "gameplay/missions/ObjectiveChecker.h"
#include "gameplay/missions/ObjectiveItem.h"
#include "gameplay/missions/ObjectiveManager.h"
#include "gameplay/player/PlayerAutopilot.h"

namespace ruzo::test {
namespace {

using engine::Vector3;
using MetroSandbox::MeleeEnemyController;
using MetroSandbox::MeleeEnemyOptions;
using MetroSandbox::Status;

const Vector3 kPost{60.0f, 0.0f, 0.0f};  // 60 m from the player at the origin: out of notice range

// The transform belongs to an object in the world of `s`, so the pointer must not outlive that
// scene.
engine::Transform* Point(NpcScene& s, const Vector3& at) {
    engine::GameObject* p = s.gw.world.Create("PatrolPoint");
    p->transform().SetPosition(at);
    return &p->transform();
}

// The enemy with nothing pending: no decision, notice or flinch routine waiting.
MeleeEnemyController* Quiet(MeleeEnemyController* e) {
    e->StopAllCoroutines();
    // Times this far back make the next notice check and the next attack due at once. The cases
    // can then use a 0.1 s run or a single Update instead of waiting out a whole period.
    e->lastCheckForRealize = -10.0f;
    e->lastAttackTime = -10.0f;
    return e;
}

// With a single patrol point the choice of destination is certain. The point is about 11 m from
// the post, too far to count as reached at the start.
MeleeEnemyController* Patroller(NpcScene& s) {
    MeleeEnemyOptions o;
    o.patroller = true;
    o.patrol = {Point(s, kPost + Vector3(10.0f, 0.0f, 5.0f))};
    return Quiet(s.Melee(kPost, o));
}

// Puts the enemy in `status` engaging the player.
MeleeEnemyController* Engaged(NpcScene& s, const Vector3& player) {
    s.PlacePlayer(player);
    MeleeEnemyController* e = Quiet(s.Melee(kPost));
    // Set after Quiet, when no routine from spawning is left to overwrite it. Setting it by hand
    // also skips the 2.5 s of noticing.
    e->status = Status::Hitting;
    e->target = &s.hero().transform();
    return e;
}

// `from` and `event` are just text for the failure trace. Nothing compares `from` with the real
// state, so `act` has to arrange what the label says.
struct MeleeCase {
    const char* from;
    const char* event;
    Status to;
    std::function<MeleeEnemyController*(NpcScene&)> act;  // arranges `from`, fires `event`
};

// The lambdas capture nothing and build everything in the scene they are given, so rows can be
// added or reordered freely.
const MeleeCase kMeleeCases[] = {
    {"Hitting", "enabled again", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 5));
         // The player is 5 m away, near enough to be noticed again. The status is read without
         // another step, so the Idle seen comes from the enabling itself.
         e->SetEnabled(false);
         e->SetEnabled(true);
         return e;
     }},
    {"Idle", "a patroller's decision draws 1", Status::Moving,
     [](NpcScene& s) {
         MeleeEnemyController* e = Patroller(s);
         engine::Random::ScriptInts({0, 1});  // no wait, then walk
         e->Idle();
         s.Run(0.5);
         return e;
     }},
    {"Idle", "a patroller's decision draws 0", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Patroller(s);
         // The same two draws as above, the wait and then the choice, but here the choice is 0 and
         // the enemy stays.
         engine::Random::ScriptInts({0, 0});
         e->Idle();
         s.Run(0.5);
         return e;
     }},
    {"Idle", "a non-patroller decides", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         engine::Random::ScriptInts({0});
         e->Idle();
         s.Run(0.5);
         return e;
     }},
    {"Idle", "the player within range at a notice check", Status::Realizing,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         s.Run(0.1);
         return e;
     }},
    {"Idle", "the player exactly at RealizeRange", Status::Realizing,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 12));
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         // Measured from the real positions, so the comparison is between equal numbers and shows
         // that the limit itself is within range. Update is called directly because a world step
         // could move either of them.
         e->RealizeRange = Vector3::Distance(e->transform().position(), s.hero().transform().position());
         e->Update();
         return e;
     }},
    {"Idle", "the player just beyond RealizeRange", Status::Idle,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 12));
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         // One centimetre less than the measured distance, the counterpart of the case above:
         // together they pin the limit from both sides.
         e->RealizeRange =
             Vector3::Distance(e->transform().position(), s.hero().transform().position()) - 0.01f;
         e->Update();
         return e;
     }},
    {"Moving", "the player within range at a notice check", Status::Realizing,
     [](NpcScene& s) {
         MeleeEnemyController* e = Patroller(s);
         e->status = Status::Moving;
         e->target = e->Patrolling_Points[0];
         s.PlacePlayer(kPost + Vector3(0, 0, 15));
         s.Run(0.1);
         return e;
     }},
    {"Moving", "the patrol point reached", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         e->status = Status::Moving;
         // Half a metre away already counts as reached, so no walk is needed for the arrival
         // check.
         e->target = Point(s, e->transform().position() + Vector3(0.5f, 0, 0));
         s.Run(0.1);
         return e;
     }},
    {"Escaping", "the patrol point reached", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         e->status = Status::Escaping;
         e->target = Point(s, e->transform().position() + Vector3(0.5f, 0, 0));
         s.Run(0.1);
         return e;
     }},
    {"Realizing", "2.5 seconds passed", Status::Hitting,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         e->Realize();
         // The delay is bracketed: still noticing at 2.4 s, engaged by 2.6 s. A single long run
         // would also accept an enemy that engages too early.
         s.Run(2.4);
         EXPECT_EQ(e->status, Status::Realizing);
         s.Run(0.2);
         return e;
     }},
    {"Idle", "hit and survived", Status::Hitting,
     [](NpcScene& s) {
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         // The player is 60 m away, outside the notice range, so the hit alone supplies the
         // target. The status is read before any further attack decision, which would find the
         // player out of range and give up.
         e->GetDamage(10, Vector3::zero());
         EXPECT_EQ(e->target.get(), &s.hero().transform());
         return e;
     }},
    {"Moving", "hit and survived", Status::Hitting,
     [](NpcScene& s) {
         MeleeEnemyController* e = Patroller(s);
         e->status = Status::Moving;
         e->GetDamage(10, Vector3::zero());
         return e;
     }},
    {"Realizing", "hit and survived (the notice delay is cut short)", Status::Hitting,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         e->Realize();
         s.Run(0.5);
         // Comes 0.5 s into the 2.5 s notice delay, so reaching Hitting now cannot be the work of
         // the delay running out.
         e->GetDamage(10, Vector3::zero());
         return e;
     }},
    {"Hitting", "the player beyond RealizeRange at a decision", Status::Idle,
     [](NpcScene& s) {
         // 30 m is beyond the default RealizeRange, whereas the 15 m of the Moving case above is
         // inside it.
         MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 30));
         e->Attack();
         return e;
     }},
    {"Hitting", "the player exactly at RealizeRange at a decision", Status::Hitting,
     [](NpcScene& s) {
         MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 20));
         e->RealizeRange = Vector3::Distance(e->transform().position(), s.hero().transform().position());
         e->Attack();
         return e;
     }},
    {"Hitting", "no target", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 5));
         e->target = nullptr;
         e->Attack();
         return e;
     }},
    {"Hitting", "the player drove off (switched off)", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 5));
         // The player is still the target and still 5 m away, so being switched off is the one
         // reason left to give up.
         s.hero().gameObject().SetActive(false);
         e->Attack();
         return e;
     }},
    {"Hitting", "the player's health at 0 after a blow", Status::Idle,
     [](NpcScene& s) {
         MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 1.0f));
         // Few enough points for a single blow to use up; the health has to end at exactly 0, not
         // below.
         s.hero().Health = 3;
         e->HitBareHand();
         EXPECT_EQ(s.hero().Health, 0);
         return e;
     }},
    {"Hitting", "health at 0", Status::Died,
     [](NpcScene& s) {
         MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 5));
         e->GetDamage(1000, Vector3::zero());
         return e;
     }},
    {"Realizing", "health at 0 (the pending engage never comes)", Status::Died,
     [](NpcScene& s) {
         s.PlacePlayer(kPost + Vector3(0, 0, 10));
         MeleeEnemyController* e = Quiet(s.Melee(kPost));
         e->Realize();
         e->GetDamage(1000, Vector3::zero());
         // Outlasts the 2.5 s notice delay, so an engage routine that survived the death would
         // have changed the status by now.
         s.Run(3.0);
         return e;
     }},
};

TEST(MeleeEnemy, StateMachine) {
    for (const MeleeCase& c : kMeleeCases) {
        SCOPED_TRACE(std::string(c.from) + " + " + c.event);
        // A new scene for each row keeps the enemy, the player's position and the player's health
        // of one case out of the next.
        NpcScene s;
        MeleeEnemyController* e = c.act(s);
        ASSERT_NE(e, nullptr);
        // Compared by name so that a failure prints the states in words.
        EXPECT_EQ(MetroSandbox::StatusName(e->status), std::string(MetroSandbox::StatusName(c.to)));
    }
}

// Enabling draws the periods anew. The limits are taken from the authored base, not from the
// previous draw: a jitter added to the last result would wander, and over a thousand rounds leave
// the band around 1.5 s.
TEST_F(NpcTest, AttackPeriodsStayAroundTheAuthoredOnesOverAThousandEnables) {
    MeleeEnemyOptions o;
    MeleeEnemyController* e = s.Melee(kPost, o);
    const float base = e->baseAttackPeriod();
    ASSERT_FLOAT_EQ(base, 1.5f);
    // Started at opposite extremes so that the first draw replaces both.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 1000; ++i) {
        e->SetEnabled(false);
        e->SetEnabled(true);
        ASSERT_GE(e->attackPeriod, base - MeleeEnemyController::kPeriodJitter) << "enable " << i;
        ASSERT_LE(e->attackPeriod, base + MeleeEnemyController::kPeriodJitter) << "enable " << i;
        ASSERT_GE(e->lastCheckPeriod, 0.5f) << "enable " << i;
        ASSERT_LE(e->lastCheckPeriod, e->attackPeriod + 0.2f) << "enable " << i;
        lowest = std::min(lowest, e->attackPeriod);
        highest = std::max(highest, e->attackPeriod);
    }
    // Drawn over the whole range, not stuck at one value.
    EXPECT_LT(lowest, base - 0.2f);
    EXPECT_GT(highest, base + 0.2f);
}

// The times must ascend, because the test runs the world for the difference between neighbours:
// {0.0, 0.2, 0.5} becomes runs of 0, 0.2 and 0.3 s.
struct FlinchCase {
    const char* name;
    std::vector<double> hitsAt;  // seconds after the first
};

// A hit during a flinch finds the speed already at 0. With hits at 0 and 0.3 s, saving the speed
// again at the second would bring back 0 instead of 2, so the value from before the first hit has
// to be kept.
TEST(MeleeEnemy, TheFlinchRestoresTheSpeedFromBeforeTheFirstHit) {
    const FlinchCase cases[] = {
        {"one hit", {0.0}}, {"two hits 0.3 s apart", {0.0, 0.3}}, {"three hits", {0.0, 0.2, 0.5}}};
    for (const FlinchCase& c : cases) {
        SCOPED_TRACE(c.name);
        NpcScene s;
        // The player within reach, so that the enemy swings rather than chases (a chase sets its own speed).
        MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 1.0f));
        // Plenty for hits of 1 point each, so no case ends in a death, which would stop the agent
        // for another reason.
        e->Health = 1000;
        engine::NavMeshAgent& agent = *e->agent;
        agent.speed = 2.0f;
        double last = 0.0;
        for (double at : c.hitsAt) {
            s.Run(at - last);
            last = at;
            e->GetDamage(1, Vector3::zero());
            EXPECT_TRUE(e->gettingHit);
            EXPECT_FLOAT_EQ(agent.speed, 0.0f);
        }
        // Looks 0.1 s before and then 0.1 s after the end of the flinch, counted from the last
        // hit. An end counted from the first hit would fail the check below in the cases with
        // several hits.
        s.Run(MeleeEnemyController::kFlinchSeconds - 0.1);
        EXPECT_TRUE(e->gettingHit) << "the flinch lasts from the last hit";
        s.Run(0.2);
        EXPECT_FALSE(e->gettingHit);
        EXPECT_FLOAT_EQ(agent.speed, 2.0f);
    }
}

TEST_F(NpcTest, ABlowLandsOnlyIfThePlayerIsWithinReachAtTheImpact) {
    MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 1.0f));
    // Asked of the enemy rather than written as a number, so the cases 0.05 m inside and 0.3 m
    // outside follow a change of reach.
    const float reach = e->Reach();
    const struct {
        float distance;
        bool lands;
    } cases[] = {{0.6f, true}, {reach - 0.05f, true}, {reach + 0.3f, false}, {6.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        s.PlacePlayer(e->transform().position() + Vector3(0, 0, c.distance));
        // Cleared so that the player's reaction to the previous blow cannot affect this one.
        s.hero().gettingHit = false;
        const int before = s.hero().Health;
        // The impact is called directly, without a swing before it, so the distance at this very
        // moment decides.
        e->HitBareHand();
        EXPECT_EQ(before - s.hero().Health, c.lands ? e->damagePower : 0);
    }
}

TEST_F(NpcTest, AboutOneAttackDecisionInFourSwingsNothing) {
    MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 1.0f));
    // At three swings in four, 400 decisions give about 300. The standard deviation is sqrt(400 *
    // 0.75 * 0.25), roughly 8.7, so the limits 40 either side are over four deviations away and
    // chance hardly ever breaks them.
    for (int i = 0; i < 400; ++i) e->HitNow();
    EXPECT_GT(e->swingsStarted(), 260);
    EXPECT_LT(e->swingsStarted(), 340);
}

TEST_F(NpcTest, NoticesChasesAroundAWallAndHits) {
    // A wall between the enemy and the player: the chase goes round it on the walkable mesh.
    s.gw.Box("Wall", {0.0f, 1.5f, 10.0f}, {20.0f, 3.0f, 1.0f});
    // The mesh must be built after the wall is in place and before the enemy chases, or its path
    // would lead straight through.
    engine::NavMeshBuilder::Build(s.gw.world.scene());
    MeleeEnemyController* e = s.Melee({0.0f, 0.0f, 20.0f});
    const int health = s.hero().Health;
    bool noticed = false, throughWall = false;
    // At most 1250 frames, 25 s, and it ends with the first blow that costs the player health.
    for (int frame = 0; frame < 25 * 50 && s.hero().Health == health; ++frame) {
        s.gw.world.Step();
        noticed = noticed || e->status == Status::Realizing;
        const Vector3 at = e->transform().position();
        // The wall reaches from -10 to 10 on x and from 9.5 to 10.5 on z. Stopping at 9.8 leaves
        // the corner free for an enemy that brushes past the end.
        throughWall = throughWall || (std::abs(at.x) < 9.8f && std::abs(at.z - 10.0f) < 0.6f);
    }
    EXPECT_TRUE(noticed);
    EXPECT_FALSE(throughWall);
    EXPECT_LT(s.hero().Health, health) << "the enemy never landed a blow";
    EXPECT_GT(e->blowsLanded(), 0);
}

TEST_F(NpcTest, TheAutopilotsFightStepBeatsAnEnemyWithTheBat) {
    MeleeEnemyOptions o;
    // Low health keeps the fight well within the 30 s that the script and the loop both allow.
    o.health = 30;
    MeleeEnemyController* e = s.Melee({0.0f, 0.0f, 8.0f}, o);
    auto* pilot = s.gw.world.Create("Pilot")->AddComponent<MetroSandbox::PlayerAutopilot>();
    ASSERT_TRUE(pilot->LoadScript(R"({"steps": [{"do": "fight", "seconds": 30}]})"));
    engine::Ref<MeleeEnemyController> ref(e);
    for (int frame = 0; frame < 30 * 50 && !pilot->finished(); ++frame) s.gw.world.Step();
    EXPECT_TRUE(pilot->finished()) << "nobody left to fight";
    EXPECT_GT(s.hero().swingsLanded(), 0);
    // The reference is tested first, so `e` is read only while the enemy still exists; its body
    // may or may not have been removed by the time the script ends.
    EXPECT_TRUE(!ref || e->status == Status::Died);
}

TEST_F(NpcTest, WhenOneOfTwoFallsThePlayersBlowsFindTheOther) {
    // The two stand about 1.2 m and 1.28 m from the origin, nearly equally close, so the test
    // accepts either as the player's first pick and works out the other from it.
    MeleeEnemyController* a = s.Melee({0.0f, 0.0f, 1.2f});
    MeleeEnemyController* b = s.Melee({1.0f, 0.0f, -0.8f});
    s.Run(0.5);
    engine::GameObject* first = s.hero().InteractedItem.get();
    ASSERT_TRUE(first == &a->gameObject() || first == &b->gameObject());
    MeleeEnemyController* other = first == &a->gameObject() ? b : a;
    first->GetComponent<MeleeEnemyController>()->GetDamage(1000, Vector3::zero());
    bool found = false;
    // The survivor gets 8 s, since it may have to walk back into the player's reach before it can
    // be picked.
    for (int frame = 0; frame < 8 * 50 && !found; ++frame) {
        s.gw.world.Step();
        found = s.hero().InteractedItem.get() == &other->gameObject();
    }
    EXPECT_TRUE(found) << "the survivor never came within the player's reach again";
}

// The last two fields are separate because a kill can count while the body stays, as with a
// checker that keeps its object.
struct CheckerCase {
    const char* name;
    MetroSandbox::ObjectiveType type;
    bool completed;
    bool destroys;
    bool vanishesAtOnce;  // the checker took the enemy away
    bool counts;          // the kill counted towards the objective
};

TEST(MeleeEnemy, AKillTheCheckerIgnoresEndsInTheNormalDeath) {
    const CheckerCase cases[] = {
        {"a Count checker ignores the kill", MetroSandbox::ObjectiveType::Count, false, true, false, false},
        {"a Kill checker already completed", MetroSandbox::ObjectiveType::Kill, true, true, false, false},
        {"a Kill checker that keeps the object", MetroSandbox::ObjectiveType::Kill, false, false, false,
         true},
        {"a Kill checker that destroys it", MetroSandbox::ObjectiveType::Kill, false, true, true, true},
    };
    for (const CheckerCase& c : cases) {
        SCOPED_TRACE(c.name);
        NpcScene s;
        MeleeEnemyController* e = Engaged(s, kPost + Vector3(0, 0, 5));
        // The current objective is to defeat two of the "Gang": a Kill report of that name counts.
        MetroSandbox::ObjectiveItem gang;
        gang.ObjectiveType = MetroSandbox::ObjectiveType::Kill;
        gang.RelatedObjectName = "Gang";
        // Two are needed so that one kill leaves 1: the objective is not finished, and the
        // remaining amount shows whether the kill counted.
        gang.ObjectiveAmount = gang.R_ObjectiveAmount = 2;
        s.rig.objectives->Objectives = {gang};
        s.rig.objectives->CurrentObjectiveIndex = 0;
        auto* checker = e->gameObject().AddComponent<MetroSandbox::ObjectiveChecker>();
        checker->Name = "Gang";
        checker->objectiveType = c.type;
        checker->isCompleted = c.completed;
        checker->isDestroy = c.destroys;
        e->objectiveChecker = checker;
        engine::Ref<MeleeEnemyController> ref(e);
        // The test checks the increase, so kills already counted do not matter.
        const long killed = MetroSandbox::NpcStats::Get().enemiesKilled;
        e->GetDamage(1000, Vector3::zero());
        EXPECT_EQ(MetroSandbox::NpcStats::Get().enemiesKilled, killed + 1);
        EXPECT_EQ(s.rig.objectives->Objectives[0].ObjectiveAmount, c.counts ? 1 : 2)
            << "the kill counted towards the objective";
        if (c.vanishesAtOnce) {
            // Here `e` already dangles, so the case has to end before the checks below dereference
            // it.
            EXPECT_FALSE(ref);
            continue;
        }
        ASSERT_TRUE(ref);
        EXPECT_EQ(e->status, Status::Died);
        // 1000 points of damage far exceed the health, yet it has to stop at 0.
        EXPECT_EQ(e->Health, 0);
        EXPECT_FALSE(e->agent->enabled());
        EXPECT_FALSE(e->cold->enabled());
        s.Run(MeleeEnemyController::kCorpseSeconds + 0.1);
        EXPECT_FALSE(ref) << "the body is removed";
    }
}

TEST_F(NpcTest, DeathStopsEveryRoutineAndDropsTheCash) {
    s.PlacePlayer(kPost + Vector3(0, 0, 10));
    MeleeEnemyController* e = s.Melee(kPost);
    e->Realize();                       // the engage routine waits
    e->GetDamage(10, Vector3::zero());  // a flinch
    e->Idle();                          // a decision
    engine::Ref<MeleeEnemyController> ref(e);
    // Falls while the engage delay, the flinch and the decision are all pending, so that any of
    // them surviving could still act on a dead enemy.
    e->GetDamage(1000, Vector3::zero());
    ASSERT_EQ(e->status, Status::Died);
    // Longer than the 2.5 s engage delay, yet short enough for the body to be there still; the 2.5
    // s run at the end takes the total to 5.5 s, when it must be gone.
    s.Run(3.0);
    ASSERT_TRUE(ref);
    EXPECT_EQ(e->status, Status::Died);
    EXPECT_FALSE(e->agent->enabled());
    EXPECT_EQ(e->blowsLanded(), 0);
    EXPECT_NE(engine::GameObject::FindWithTag("Cash"), nullptr) << "the loot";
    s.Run(2.5);
    EXPECT_FALSE(ref);
}

TEST_F(NpcTest, EmptyAuthoredListsAreSkippedWithOneWarning) {
    MeleeEnemyOptions o;
    o.patroller = true;  // and no patrol points
    MeleeEnemyController* e = Quiet(s.Melee(kPost, o));
    e->Audio_Die.clear();
    // Each empty list is used three times, so the single warning expected for it shows that
    // repeats are held back.
    for (int i = 0; i < 3; ++i) {
        // Called directly as a coroutine, so no random decision stands between the test and the
        // empty patrol list.
        e->StartCoroutine(e->GoSomeWhere(false));
        e->PlaySound(MetroSandbox::SoundType::Die);
    }
    EXPECT_EQ(e->status, Status::Idle);
    EXPECT_EQ(s.gw.world.log().Count("without patrol points"), 1u);
    EXPECT_EQ(s.gw.world.log().Count("Audio_Die is empty"), 1u);
}

}  // namespace
}  // namespace ruzo::test
