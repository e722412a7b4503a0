/*
 * Tests the things beside the road that steer traffic: stop lines, intersections that turn them
 * green in turn, checkers that close them, spawners and checkpoints. Some tests call the trigger
 * handlers directly with a car's collider, which checks one reaction without any driving. Others
 * let the physics run and judge the outcome, such as a car waiting at red. A theme throughout is
 * that a car destroyed inside a volume raises no exit, and yet must not keep a line green, a
 * checker closed or a spawner blocked.
 */
#include <string>
#include <vector>

#include "TrafficFixture.h"
#include "engine/math/Random.h"
#include "engine/render/MeshRenderer.h"
#include "traffic/IntersectionScript.h"

using namespace engine;

namespace ruzo::test {
namespace {

// ---- stop lines ----

TEST_F(TrafficTest, AStopLineHoldsOrReleasesTheCarsInsideThatSeeNoObstacle) {
    struct Case {
        const char* name;
        bool red, detected;
        int target;   // what the car is asked to hold afterwards (55: left alone)
        bool search;  // its checkpoint driving afterwards
        bool held;
    };
    // The car comes in with a target of 55 and a limit of 40. Red without an obstacle gives 0 and
    // green without one gives the limit of 40, while 55 still standing shows that the line kept
    // its hands off a yielding car.
    const Case cases[] = {
        {"red holds", true, false, 0, false, true},
        {"red leaves a yielding car alone", true, true, 55, true, false},
        {"green sends on", false, false, 40, true, false},
        {"green leaves a yielding car alone", false, true, 55, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StopScript* line = StopLine("Line", {0, 0, 0});
        CarAIController* car = Car({50, 0, 0}, 0, nullptr);
        car->speedLimit = 40;
        car->SetSpeed(55);
        // In the two rows without an obstacle this makes the line change the flag to pass. In the
        // two yielding rows the flag must keep this value.
        car->CheckPointSearch = c.red;  // the opposite of what the line would set
        car->objectDetected = c.detected;
        line->stop = c.red;
        // The car is 50 m away and no step runs before the checks, so this call is the only thing
        // that can have changed it.
        line->OnTriggerStay(*BodyOf(car));
        EXPECT_EQ(car->targetSpeed(), c.target);
        EXPECT_EQ(car->CheckPointSearch, c.search);
        EXPECT_EQ(car->heldByStopLine(), c.held);
        EXPECT_EQ(line->priority, 1) << "every car inside counts";
        // Leaving resets the car in each row, even where the line never held it, so no stale hold
        // or target can travel on with the car.
        line->OnTriggerExit(*BodyOf(car));
        EXPECT_EQ(car->targetSpeed(), 40) << "a car leaving drives on";
        EXPECT_TRUE(car->CheckPointSearch);
        EXPECT_FALSE(car->heldByStopLine());
        Object::Destroy(&line->gameObject());
        Object::Destroy(&car->gameObject());
        world.Step();
    }
}

TEST_F(TrafficTest, ACarStandsStillAtARedLineWithoutStuckRecoveriesAndGoesOnGreen) {
    Ground();
    StopScript* line = StopLine("Line", {0, 0, 40});
    CheckpointScript* far = Checkpoint("Far", {0, 0, 180});
    CarAIController* car = Car({0, 0, 0}, 0, far, 25);
    // Both conditions are needed: the car is held while it is still rolling, and it also has speed
    // 0 before it first pulls away.
    ASSERT_TRUE(StepUntil([&] { return car->heldByStopLine() && car->kmh == 0; }, 20.0));
    world.StepSeconds(1.0);
    const Vector3 stopped = car->transform().position();
    // The car's centre plus 2.15 m is its nose. The bound adds up to 42, so the centre may stand
    // no farther than z = 39.85.
    EXPECT_LT(stopped.z + 2.15f, 40.0f + 1.5f + 0.5f) << "its nose stays at the line";
    // Long enough for the stuck check to act several times and for the 30 s statistic to count the
    // car, if waiting at red were not treated as deliberate.
    world.StepSeconds(60.0);
    EXPECT_LT(Vector3::Distance(stopped, car->transform().position()), 0.05f);
    EXPECT_EQ(TrafficStats::stuckRecoveries(), 0);
    EXPECT_EQ(TrafficStats::stoodStillOver30s(), 0) << "waiting at a red line is on purpose";
    EXPECT_GE(line->priority, 1);
    // No exit or other call follows: a car still inside the volume has to be sent on by the line's
    // own handling of the cars in it.
    line->stop = false;
    EXPECT_TRUE(StepUntil([&] { return car->transform().position().z > 60.0f; }, 15.0));
}

// ---- intersections ----

class Intersection : public TrafficTest {
protected:
    // Stop lines named A, B, C... each with its light as a child "Light", 30 m apart.
    IntersectionScript* Make(std::initializer_list<const char*> names, float wait = 5.0f) {
        GameObject* junction = world.Create("Junction");
        std::vector<Ref<GameObject>> stops;
        float x = 0;
        for (const char* name : names) {
            StopScript* line = StopLine(name, {x, 0, 0});
            x += 30;
            GameObject* light = world.Create("Light");
            light->transform().SetParent(&line->transform(), false);
            light->AddComponent<MeshRenderer>();
            stops.emplace_back(&line->gameObject());
            lines.push_back(line);
        }
        // Built the way a scene builds it: fields first, creation after.
        Engine::ConstructionScope scope;
        // The stop lines and lights above already exist when the scope opens. It closes as Make
        // returns, and only then does the intersection's creation run, with stops and wait filled
        // in.
        GameObject* lights = world.Create("Lights");
        lights->transform().SetParent(&junction->transform(), false);
        auto* intersection = lights->AddComponent<IntersectionScript>();
        intersection->stops = stops;
        intersection->wait = wait;
        return intersection;
    }
    // Joins the names of the open lines in the order they were made. An empty text means all red,
    // and "AB" would show two lines open at once, which a comparison with a single name catches.
    std::string Green() const {
        std::string out;
        for (StopScript* l : lines)
            if (!l->stop) out += l->gameObject().name;
        return out;
    }
    static Color LightOf(StopScript* line) {
        // Finds the lamp by its child name, so Make has to call it "Light" and give it a renderer.
        return line->transform().Find("Light")->gameObject().GetComponent<MeshRenderer>()->material().color();
    }
    std::vector<StopScript*> lines;
};

TEST_F(Intersection, CyclesGreenThroughItsLinesStartingWithTheSecond) {
    IntersectionScript* x = Make({"A", "B", "C"});
    // No step has run since Make returned, so this is the state that creation itself leaves
    // behind. The first green comes with the first step.
    EXPECT_EQ(Green(), "") << "all red on creation";
    EXPECT_EQ(LightOf(lines[0]), IntersectionScript::kRed);
    struct Phase {
        double at;
        const char* green;
    };
    double now = 0;
    // Each phase lasts its 5 s and the frame in which the next one starts.
    for (Phase p : {Phase{0.5, "B"}, Phase{4.9, "B"}, Phase{5.5, "C"}, Phase{9.9, "C"}, Phase{10.5, "A"},
                    Phase{15.6, "B"}}) {
        // The times in the table count from the start, so only the difference is stepped: 0.5 s,
        // then 4.4 s up to 4.9, then 0.6 s up to 5.5.
        world.StepSeconds(p.at - now);
        now = p.at;
        SCOPED_TRACE(p.at);
        EXPECT_EQ(Green(), p.green);
        // The lamps must agree with the lines at each point in time, not only the one that has
        // just changed.
        for (StopScript* l : lines)
            EXPECT_EQ(LightOf(l), l->stop ? IntersectionScript::kRed : IntersectionScript::kGreen);
    }
    EXPECT_EQ(x->scripts.size(), 3u);
}

TEST_F(Intersection, OneLineAloneTurnsGreenAndBrokenEntriesAreSkipped) {
    Make({"A"});
    // The cycle begins with the second line; with only one in the list it has to wrap round to
    // that same line instead of running past the end.
    world.Step();
    EXPECT_EQ(Green(), "A");
    IntersectionScript* broken = nullptr;
    {
        Engine::ConstructionScope scope;
        broken = world.Create("Broken")->AddComponent<IntersectionScript>();
        // An unset reference, an object without the script and one good line. The warnings below
        // give the position in this list, so 0 and 1 belong to the first two entries.
        broken->stops = {Ref<GameObject>(), world.Create("NoScript"), &lines[0]->gameObject()};
    }
    // The inner block has ended, so creation has run and sorted the entries. Only the good one may
    // be left to cycle through.
    EXPECT_EQ(broken->scripts.size(), 1u);
    EXPECT_EQ(world.log().Count("'Broken' stop line 0 is empty; it is skipped", LogLevel::Warning), 1u);
    EXPECT_EQ(world.log().Count("'Broken' stop line 1 ('NoScript') has no StopScript", LogLevel::Warning),
              1u);
}

TEST_F(Intersection, KeepsALineGreenWhileACarIsInsideIt) {
    Ground();
    IntersectionScript* x = Make({"A", "B"});
    (void)x;
    // The lines are 30 m apart, so x = 30 is the second one, which is also the first to turn
    // green.
    CarAIController* car = ParkedCar({30, 0, 0});  // inside B
    world.StepSeconds(8.0);
    EXPECT_EQ(Green(), "B") << "past its 5 s while the car is in it";
    // No exit is raised for a destroyed car. If the line went on counting it, B would stay green
    // and A would never get its turn.
    Object::Destroy(&car->gameObject());
    world.StepSeconds(0.5);
    EXPECT_EQ(Green(), "A") << "a car destroyed inside no longer holds it";
}

// ---- checkers ----

TEST_F(TrafficTest, ACheckerClosesItsLinesUntilTheLastCarInsideIsGone) {
    StopScript* a = StopLine("A", {100, 0, 0});
    StopScript* b = StopLine("B", {130, 0, 0});
    // The lines start open, since with a closed one the first check could not tell whether the
    // checker had done anything.
    a->stop = b->stop = false;
    auto* checker = Volume("Checker", {0, 0, 0}, 0, {10, 2, 10})->AddComponent<CheckerScript>();
    checker->stopScripts = {a, b};
    // Both cars are made well outside the volume, so the checker learns of them only through the
    // calls below.
    CarAIController* first = Car({0, 0, -50}, 0, nullptr);
    CarAIController* second = Car({10, 0, -50}, 0, nullptr);
    checker->OnTriggerEnter(*BodyOf(first));
    checker->OnTriggerEnter(*BodyOf(second));
    EXPECT_TRUE(a->stop && b->stop);
    checker->OnTriggerExit(*BodyOf(first));
    // The checker has to keep track of the cars inside. Opening on the first exit would let
    // traffic into an area that is still occupied.
    EXPECT_TRUE(a->stop && b->stop) << "one car is still inside";
    checker->OnTriggerExit(*BodyOf(second));
    EXPECT_FALSE(a->stop || b->stop);
    // A car destroyed inside raises no exit.
    checker->OnTriggerEnter(*BodyOf(first));
    EXPECT_TRUE(a->stop);
    Object::Destroy(&first->gameObject());
    // The checker has to find out for itself, within these few steps, that its last car no longer
    // exists.
    world.StepSeconds(0.1);
    EXPECT_FALSE(a->stop || b->stop);
    // Other colliders do not count.
    checker->OnTriggerEnter(*Box("Crate", {0, 0, 0}, {1, 1, 1})->GetComponent<BoxCollider>());
    EXPECT_FALSE(a->stop);
}

// ---- spawners ----

class Spawning : public TrafficTest {
protected:
    Spawning() { Ground(); }
    carspawnerscript* Spawner(int count, CheckpointScript* start) {
        // Holds back the spawner's creation until this function returns, so its template, count
        // and ranges are set before it can release anything.
        Engine::ConstructionScope scope;
        auto* s = Volume("Spawner", {0, 0, 0}, 0, {3, 2, 6})->AddComponent<carspawnerscript>();
        TrafficCarSetup setup;
        setup.speedLimit = 30;
        s->cars = {TrafficCarBuilder::Template(setup)};
        s->numberOfCarsToSpawn = count;
        s->timeIntervalBetweenCarsInSeconds = 1.0f;
        s->distanceKeptMin = 2.0f;
        s->distanceKeptMax = 3.0f;
        s->recklessnessMin = 0;
        // The upper end is not drawn: 0 to 10 gives whole numbers from 0 to 9, which the first
        // test below relies on.
        s->recklessnessMax = 10;
        // Without a start the spawned car has no checkpoint to drive to and stays in the volume,
        // which one test uses to keep it occupied.
        if (start) s->startingCheckpoint = &start->transform();
        return s;
    }
    static int Cars() { return static_cast<int>(CarAIController::Active().size()); }
};

TEST_F(Spawning, ReleasesItsCarsOneByOneAsTheVolumeClears) {
    CheckpointScript* ahead = Checkpoint("Ahead", {0, 0, 150});
    carspawnerscript* s = Spawner(3, ahead);
    // Short of the 1 s between cars, so only the first one can be out.
    world.StepSeconds(0.2);
    ASSERT_EQ(Cars(), 1);
    CarAIController* car = CarAIController::Active()[0];
    EXPECT_EQ(car->nextCheckpoint.get(), &ahead->transform());
    EXPECT_GE(car->distanceFromObjects, 2.0f);
    EXPECT_LE(car->distanceFromObjects, 3.0f);
    EXPECT_GE(car->recklessnessThreshold, 0);
    EXPECT_LE(car->recklessnessThreshold, 9);
    EXPECT_FALSE(s->canSpawn) << "the new car stands in the volume";
    world.StepSeconds(30.0);
    // All three need the volume to clear twice, so this fails if a car stays behind or its leaving
    // goes unnoticed.
    EXPECT_EQ(Cars(), 3) << "each left the volume and let the next one out";
    EXPECT_EQ(s->spawned(), 3);
    EXPECT_EQ(TrafficStats::collisions(), 0);
}

TEST_F(Spawning, AnOccupiedVolumeHoldsTheNextCarUntilTheCarInsideIsDestroyed) {
    carspawnerscript* s = Spawner(2, nullptr);  // nowhere to go: the first car stays in the volume
    // Six times the interval between cars, so time alone would have let the second one out; only
    // the occupied volume holds it back.
    world.StepSeconds(6.0);
    ASSERT_EQ(Cars(), 1);
    EXPECT_EQ(s->spawned(), 1);
    EXPECT_FALSE(s->canSpawn);
    Object::Destroy(&CarAIController::Active()[0]->gameObject());
    world.StepSeconds(2.0);
    // The spawner's own count includes the destroyed car, so it reaches 2 while only one car is
    // alive.
    EXPECT_EQ(s->spawned(), 2) << "a car destroyed in the volume does not block it for good";
    EXPECT_EQ(Cars(), 1);
}

TEST_F(Spawning, WithoutTemplatesItSaysSoAndSpawnsNothing) {
    carspawnerscript* s = Spawner(2, nullptr);
    // The list is emptied after creation but before the first step, so the lack is met when a car
    // is due. Two cars were asked for over 3 s, and still the warning may come only once.
    s->cars.clear();
    world.StepSeconds(3.0);
    EXPECT_EQ(Cars(), 0);
    EXPECT_EQ(world.log().Count("has no car template", LogLevel::Warning), 1u);
}

// ---- checkpoints ----

TEST_F(TrafficTest, ACheckpointHandsAnArrivingCarItsLimitAndItsNextCheckpoint) {
    // A limit of -1 means "leave the car's own limit alone", so the car keeps its 45 when it
    // arrives here.
    CheckpointScript* here = Checkpoint("Here", {0, 0, 0}, -1);
    CheckpointScript* left = Checkpoint("Left", {-50, 0, 50});
    CheckpointScript* right = Checkpoint("Right", {50, 0, 50});
    Link(here, {left, right});
    CarAIController* car = Car({0, 0, -100}, 0, here, 45);

    // Fixes the next random whole number. The successors are listed as left, right, so a draw of 1
    // picks right and the 0 further down picks left.
    Random::ScriptInts({1});
    here->OnTriggerEnter(*BodyOf(car));
    EXPECT_EQ(car->nextCheckpoint.get(), &right->transform()) << "the drawn successor";
    EXPECT_EQ(car->speedLimit, 45) << "-1 keeps the car's limit";

    // The car now heads for "Right", so touching this volume again must hand it neither the new
    // limit of 20 nor another successor.
    here->speedLimit = 20;
    here->OnTriggerEnter(*BodyOf(car));
    EXPECT_EQ(car->nextCheckpoint.get(), &right->transform()) << "a car driving elsewhere is ignored";
    EXPECT_EQ(car->speedLimit, 45);
    car->nextCheckpoint = &here->transform();
    Random::ScriptInts({0});
    here->OnTriggerEnter(*BodyOf(car));
    EXPECT_EQ(car->speedLimit, 20);
    EXPECT_EQ(car->nextCheckpoint.get(), &left->transform());
}

TEST_F(TrafficTest, EmptySuccessorsAreDroppedOnCreationWithAWarning) {
    CheckpointScript* next = Checkpoint("Next", {0, 0, 50});
    CheckpointScript* gappy = nullptr;
    {
        Engine::ConstructionScope scope;
        gappy = world.Create("Gappy")->AddComponent<CheckpointScript>();
        gappy->nextCheckpoints = {Ref<Transform>(), &next->transform(), Ref<Transform>()};
    }
    // Two of the three entries are unset and removed. They are reported in one warning that gives
    // their number, not in one warning each.
    EXPECT_EQ(gappy->nextCheckpoints.size(), 1u);
    EXPECT_EQ(world.log().Count("'Gappy' listed 2 empty next checkpoint(s)", LogLevel::Warning), 1u);
}

}  // namespace
}  // namespace ruzo::test
