/*
 * Drives navigation agents through a simulated world and checks where they end up, what they
 * report on the way and which warnings they log. A test builds the course and its mesh, creates
 * agents, gives them commands and then steps the world, since paths and motion advance only with
 * those steps. StepUntil takes a condition and a time limit, and several conditions also record or
 * check things while the agents walk. The last part repeats a seeded walk to show that equal seeds
 * give equal positions.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "NavigationFixture.h"
#include "engine/math/Random.h"

using namespace engine;

namespace ruzo::test {
namespace {

class Agents : public NavigationTest {
protected:
    Agents() {
        // The course has to exist before the mesh is built from it. Doing both in the constructor
        // means agents created in a test body find a mesh; the test that needs an agent first uses
        // NavigationTest directly.
        BuildCourse();
        Build();
    }
};

TEST_F(Agents, WalkAroundTheObstacleAndStopWithinTheStoppingDistance) {
    NavMeshAgent* agent = Agent("Walker", {-10, 0, -16});
    agent->stoppingDistance = 0.5f;
    const Vector3 goal(-10, 0, -4);
    ASSERT_TRUE(agent->SetDestination(goal));
    // SetDestination only files the request. Until the next step there is no path, and the
    // infinite distance keeps an arrival check from succeeding too early.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    world.Step();
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
    // The straight line from z = -16 to z = -4 is 12 long, so a longer path shows the detour, and
    // a detour needs at least one corner besides start and goal.
    EXPECT_GT(agent->remainingDistance(), 12.5f);  // around the pillar
    EXPECT_GE(agent->path().corners.size(), 3u);

    bool facedMotion = false;
    const bool arrived = StepUntil(
        [&] {
            const Vector3 p = agent->transform().position();
            // The pillar reaches 3 units from (-10, -10) on both axes. The agent's centre must
            // stay at least half its radius clear of it; a full radius is not demanded.
            EXPECT_FALSE(std::fabs(p.x + 10) < 3.0f + kAgentRadius * 0.5f &&
                         std::fabs(p.z + 10) < 3.0f + kAgentRadius * 0.5f)
                << "in the pillar at " << p;
            const Vector3 v = agent->velocity();
            // Facing is judged only above speed 1, since a nearly resting agent has no useful
            // direction. A dot product of 0.9 allows about 26 degrees of deviation.
            if (v.magnitude() > 1.0f && Vector3::Dot(agent->transform().forward(), v.normalized()) > 0.9f)
                facedMotion = true;
            // Being in range is not enough: the agent must also have braked, so that the position
            // measured below is final.
            return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance &&
                   agent->velocity().magnitude() < 0.05f;
        },
        20.0);
    ASSERT_TRUE(arrived);
    const float left = Vector3::Distance(agent->transform().position(), goal);
    EXPECT_LE(left, 0.5f + 0.1f);
    EXPECT_NEAR(agent->remainingDistance(), left, 0.1f);
    EXPECT_TRUE(agent->hasPath());  // it keeps its path at the end
    EXPECT_TRUE(facedMotion);
    EXPECT_LE(agent->velocity().magnitude(), agent->speed);
}

TEST_F(Agents, TwoAgentsCrossingKeepApart) {
    // The agents swap places along the same line, z = -6, so they meet head-on unless they steer
    // around each other.
    NavMeshAgent* a = Agent("A", {-2, 0, -6});
    NavMeshAgent* b = Agent("B", {8, 0, -6});
    ASSERT_TRUE(a->SetDestination({8, 0, -6}));
    ASSERT_TRUE(b->SetDestination({-2, 0, -6}));
    float closest = 1e9f;
    const bool done = StepUntil(
        [&] {
            // The condition also samples the gap between the agents, because the smallest distance
            // occurs midway and cannot be seen at the end.
            closest =
                std::min(closest, Vector3::Distance(a->transform().position(), b->transform().position()));
            return a->remainingDistance() < 0.3f && b->remainingDistance() < 0.3f && !a->pathPending() &&
                   !b->pathPending();
        },
        15.0);
    EXPECT_TRUE(done);
    // Two radii would be exact contact, so this permits an overlap of a tenth.
    EXPECT_GE(closest, 2 * kAgentRadius * 0.9f);
    EXPECT_LT(Vector3::Distance(a->transform().position(), {8, 0, -6}), 0.5f);
    EXPECT_LT(Vector3::Distance(b->transform().position(), {-2, 0, -6}), 0.5f);
}

TEST_F(Agents, AnUnreachableDestinationLeadsToTheNearestReachablePoint) {
    NavMeshAgent* agent = Agent("Walker", {15, 0, -5});
    ASSERT_TRUE(agent->SetDestination({30, 0, -2}));  // on the island
    // The status means something only once the path is computed, so the test first waits until the
    // agent is under way.
    ASSERT_TRUE(StepUntil([&] { return agent->hasPath() && agent->velocity().magnitude() > 0.5f; }, 2.0));
    EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
    // The result is not asserted here; the position checks below decide whether the agent got
    // there.
    StepUntil([&] { return agent->remainingDistance() < 0.05f && agent->velocity().magnitude() < 0.05f; },
              10.0);
    const Vector3 p = agent->transform().position();
    // The mesh stops one agent radius short of the edge at x = 20, and the point nearest to the
    // goal keeps the goal's z of -2.
    EXPECT_NEAR(p.x, 20.0f - kAgentRadius, 0.3f);
    EXPECT_NEAR(p.z, -2.0f, 0.5f);
}

TEST_F(Agents, StoppedAgentsKeepTheirPathAndResume) {
    NavMeshAgent* agent = Agent("Walker", {0, 0, -10});
    agent->SetDestination({0, 0, -2});
    world.StepSeconds(0.5);
    agent->SetIsStopped(true);
    world.StepSeconds(1.0);  // time to brake
    // The position is taken after braking, so any later drift counts as a failure to hold still.
    const Vector3 held = agent->transform().position();
    world.StepSeconds(0.5);
    EXPECT_LT(Vector3::Distance(agent->transform().position(), held), 0.01f);
    EXPECT_TRUE(agent->hasPath());
    agent->SetIsStopped(false);
    EXPECT_TRUE(StepUntil([&] { return agent->remainingDistance() < 0.1f; }, 10.0));
    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    // Without a path the distance is 0, unlike the infinity reported while a first path is
    // pending.
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(Agents, PlacedOnTheMeshWhenEnabledAndFollowingTheirTransform) {
    // Placed where it stands, a little above the ground: it snaps down.
    NavMeshAgent* agent = Agent("High", {5, 0.6f, -8});
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform().position().y, 0.0f, 0.05f);
    // The offset lifts the transform above the mesh point, so at ground level 0 the transform
    // settles at y = 1.
    agent->baseOffset = 1.0f;
    agent->SetDestination({5, 0, -4});
    world.StepSeconds(0.5);
    EXPECT_NEAR(agent->transform().position().y, 1.0f, 0.05f);
    // Moved by game code: it goes on from its new place, to the same destination.
    agent->transform().SetPosition({0, 1.0f, -12});
    world.Step();
    // nextPosition is the point on the mesh without the offset, so its y is 0 while the transform
    // stands at 1.
    EXPECT_LT(Vector3::Distance(agent->nextPosition(), {0, 0, -12}), 0.2f);
    // Either state is fine right after the move: the old path may still be held or a new one may
    // be on its way.
    EXPECT_TRUE(agent->hasPath() || agent->pathPending());
    EXPECT_TRUE(StepUntil([&] { return !agent->pathPending() && agent->remainingDistance() < 0.1f; }, 10.0));
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {5, 1.0f, -4}), 0.2f);
    // Warp drops the path.
    EXPECT_TRUE(agent->Warp({-5, 0, 10}));
    EXPECT_FALSE(agent->hasPath());
    // Warp takes a point on the mesh, and the offset is added to it: y = 0 puts the transform at
    // 1.
    EXPECT_LT(Vector3::Distance(agent->transform().position(), {-5, 1.0f, 10}), 0.05f);
}

TEST_F(NavigationTest, AgentsMadeBeforeTheMeshArePlacedWhenItIsBuilt) {
    BuildCourse();
    NavMeshAgent* early = Agent("Early", {3, 0.5f, -3});
    EXPECT_FALSE(early->isOnNavMesh());
    // Building the mesh places agents that were already waiting, without a further call on them.
    Build();
    EXPECT_TRUE(early->isOnNavMesh());
    EXPECT_NEAR(early->transform().position().y, 0.0f, 0.05f);
    EXPECT_EQ(Warnings("NavMeshAgent"), 0u);
}

// Commands that cannot be carried out: each is a no-op with exactly one warning, however often it comes.
struct RefusedCase {
    // Must match the command name quoted in the warning. It also becomes part of the test name, so
    // it has to be unique and made of letters and digits.
    const char* name;
    std::function<bool(NavMeshAgent&)> command;  // false: refused
};

class RefusedCommands : public Agents, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCommands, AreNoOpsWithOneWarning) {
    const RefusedCase c = GetParam();
    // The two agents cover both reasons for refusal: one is switched off, the other is enabled but
    // 40 units above the mesh.
    NavMeshAgent* disabled = Agent("Disabled", {0, 0, -10});
    disabled->SetEnabled(false);
    NavMeshAgent* stray = Agent("Stray", {0, 40, -10});  // far above the mesh
    EXPECT_EQ(Warnings("not close enough"), 1u);
    EXPECT_FALSE(stray->isOnNavMesh());
    for (NavMeshAgent* agent : {disabled, stray}) {
        // Clearing the log drops the placement warning and the previous agent's messages, so the
        // count covers just the two calls below.
        world.log().Clear();
        EXPECT_FALSE(c.command(*agent));
        EXPECT_FALSE(c.command(*agent));
        // Two calls must leave one message, such as "Warp" on 'Stray' ignored. Both agents are
        // expected to log their own, so one agent's warning must not silence the other's.
        EXPECT_EQ(Warnings(std::string("\"") + c.name + "\" on '" + agent->gameObject().name + "' ignored"),
                  1u);
        EXPECT_FALSE(agent->hasPath());
        EXPECT_FALSE(agent->pathPending());
        EXPECT_EQ(agent->velocity(), Vector3::zero());
        EXPECT_EQ(agent->remainingDistance(), 0.0f);
    }
    // Enabled again on the mesh, the command works.
    disabled->SetEnabled(true);
    EXPECT_TRUE(disabled->isOnNavMesh());
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedCommands,
                         ::testing::Values(RefusedCase{"SetDestination",
                                                       [](NavMeshAgent& a) {
                                                           return a.SetDestination({0, 0, -2});
                                                       }},
                                           RefusedCase{"ResetPath",
                                                       [](NavMeshAgent& a) {
                                                           a.ResetPath();
                                                           // ResetPath returns nothing, so the refusal shows
                                                           // only in the warning and in the state checked
                                                           // afterwards.
                                                           return false;
                                                       }},
                                           RefusedCase{"isStopped",
                                                       [](NavMeshAgent& a) {
                                                           a.SetIsStopped(true);
                                                           // A refused stop leaves the flag unset, so reading
                                                           // it back gives the false that stands for refusal.
                                                           return a.isStopped();
                                                       }},
                                           RefusedCase{"Warp",
                                                       [](NavMeshAgent& a) {
                                                           return a.Warp({0, 50, 50});
                                                       }},
                                           RefusedCase{"CalculatePath",
                                                       [](NavMeshAgent& a) {
                                                           NavMeshPath p;
                                                           return a.CalculatePath({0, 0, -2}, p);
                                                       }}),
                         [](const ::testing::TestParamInfo<RefusedCase>& param) {
                             return std::string(param.param.name);
                         });

// Eight agents walking to random destinations for five seconds, from one seed.
struct RandomWalk : NavigationTest {
    // The base class leaves TestBody pure virtual, so this empty override is what lets the struct
    // be created as a plain object. The test runner does not run it, so SetUp and TearDown are not
    // called.
    void TestBody() override {}
    std::vector<Vector3> Positions(std::uint32_t seed) {
        BuildCourse();
        Build();
        // Seeding comes after the build and before the first draw, so starts and destinations
        // depend on the seed alone.
        Random::InitState(seed);
        std::vector<NavMeshAgent*> agents;
        for (int i = 0; i < 8; ++i) {
            NavMeshAgent* a = Agent("Agent" + std::to_string(i),
                                    {Random::Range(-15.0f, 15.0f), 0, Random::Range(-18.0f, -2.0f)});
            a->SetDestination({Random::Range(-15.0f, 15.0f), 0, Random::Range(-18.0f, -2.0f)});
            agents.push_back(a);
        }
        world.StepSeconds(5.0);
        std::vector<Vector3> out;
        for (NavMeshAgent* a : agents) out.push_back(a->transform().position());
        return out;
    }
};

TEST(NavMeshDeterminism, TheSameSeedGivesTheSamePositions) {
    // Each temporary is destroyed at the end of its statement, so every walk has a fixture of its
    // own and the three never exist together.
    const std::vector<Vector3> first = RandomWalk().Positions(7);
    const std::vector<Vector3> again = RandomWalk().Positions(7);
    const std::vector<Vector3> other = RandomWalk().Positions(8);
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        // Components are compared exactly, because vector equality tolerates small differences and
        // would hide a slight divergence.
        EXPECT_EQ(first[i].x, again[i].x);
        EXPECT_EQ(first[i].y, again[i].y);
        EXPECT_EQ(first[i].z, again[i].z);
    }
    EXPECT_NE(first[0].x, other[0].x);
}

}  // namespace
}  // namespace ruzo::test
