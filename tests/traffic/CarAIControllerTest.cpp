/*
 * Drives simulated cars through a physics world and checks how the car controller behaves over
 * time: following linked checkpoints, holding a speed, waiting, getting round obstacles,
 * recovering when stuck and exploding. A test lays out its scene with fixture helpers such as
 * Checkpoint, Link and Car, advances the world step by step, then reads the car's public state.
 * What happened along the way is read from the TrafficStats counters. Those are mostly compared
 * with absolute values such as 0, so the tests depend on the counts starting from zero.
 */
#include <any>
#include <cmath>
#include <vector>

#include "TrafficFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/CharacterController.h"

using namespace engine;

namespace ruzo::test {
namespace {

class Driving : public TrafficTest {
protected:
    // The ground has to exist before a test makes its car, because the wheels need something to
    // rest and drive on.
    Driving() { Ground(); }
    // Sets y to zero in both points, so the height at which a car rests on its wheels does not
    // count: {30, 0.4, -20} and {30, 0, -20} are 0 apart.
    static float Flat(const Vector3& a, const Vector3& b) {
        return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
    }
};

// The car starts with limit 30, C lowers it to 20 and D raises it to 30 again, so the run covers
// slowing down and speeding up as well as four corners.
TEST_F(Driving, FollowsItsCheckpointLoopAtTheSpeedLimit) {
    // A square of 60 m sides, driven clockwise seen from above (+z, then +x, then -z, then -x).
    CheckpointScript* a = Checkpoint("A", {0, 0, 60});
    CheckpointScript* b = Checkpoint("B", {60, 0, 60});
    CheckpointScript* c = Checkpoint("C", {60, 0, 0}, 20);
    CheckpointScript* d = Checkpoint("D", {0, 0, 0}, 30);
    Link(a, {b});
    Link(b, {c});
    Link(c, {d});
    Link(d, {a});
    CarAIController* car = Car({0, 0, 5}, 0, a, 30);
    std::vector<std::string> reached;
    int topSpeed = 0;
    // The loop normally ends at the fifth recorded name. The 3600 steps are only a ceiling, so
    // that a car that loses its way fails the comparison below instead of running for ever.
    for (int frame = 0; frame < 60 * 60 && reached.size() < 5; ++frame) {
        world.Step();
        const std::string next = car->nextCheckpoint ? car->nextCheckpoint->gameObject().name : "";
        // Adds a name only when it differs from the last one, so hundreds of frames spent heading
        // for B leave one "B". A missing next checkpoint is recorded as an empty name, which
        // breaks the comparison too.
        if (reached.empty() || reached.back() != next) reached.push_back(next);
        topSpeed = std::max(topSpeed, car->kmh);
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"A", "B", "C", "D", "A"}));
    // The peak is taken over the whole run, so these two bounds allow 4 km/h below and 6 km/h
    // above the limit of 30.
    EXPECT_GE(topSpeed, 26) << "it gets up to its limit";
    EXPECT_LE(topSpeed, 36) << "and holds it";
    // The second "A" appears when D hands the car on, so the loop stops just after D's 30 has
    // replaced C's 20.
    EXPECT_EQ(car->speedLimit, 30) << "D's limit";
    // The y of the up vector is the cosine of the tilt, so 0.95 allows a lean of about 18 degrees.
    EXPECT_GT(car->transform().up().y, 0.95f) << "upright through the corners";
    EXPECT_EQ(TrafficStats::stuckRecoveries(), 0);
}

TEST_F(Driving, MeasuresItsSpeedFromThePhysicsStepAtAnyFrameRate) {
    // Several physics steps in one frame, or one step every few frames: the reading follows the body.
    for (double fps : {20.0, 30.0, 60.0, 144.0}) {
        SCOPED_TRACE(fps);
        // The frame length changes from 50 ms at 20 fps to about 7 ms at 144 fps. A speed worked
        // out from frame time instead of the body's motion would drift away from the truth at one
        // end or the other.
        world.SetFrameTime(1.0 / fps);
        CheckpointScript* far = Checkpoint("Far", {0, 0, 350});
        CarAIController* car = Car({0, 0, -150}, 0, far, 40);
        world.StepSeconds(8.0);
        // Velocity is in metres per second and 3.6 turns it into km/h, so 10 m/s reads as 36. The
        // car's own reading is a whole number, which is part of the reason for the 1.5 tolerance
        // below.
        const float truth = car->GetComponent<Rigidbody>()->velocity().magnitude() * 3.6f;
        EXPECT_GT(truth, 20.0f);
        EXPECT_NEAR(static_cast<float>(car->kmh), truth, 1.5f);
        // Both objects go before the next rate is tried, otherwise the next car would be made on
        // top of the old one's lane with two "Far" checkpoints in the world.
        Object::Destroy(&car->gameObject());
        Object::Destroy(&far->gameObject());
        world.Step();
    }
}

TEST_F(Driving, ATargetSpeedOfZeroHoldsTheCarStillWithFullBrakeAndNoStuckRecovery) {
    CheckpointScript* ahead = Checkpoint("Ahead", {0, 0, 100});
    CarAIController* car = Car({0, 0, 0}, 0, ahead, 0);
    // Lets the new car finish its reset and settle on its wheels, so that this movement is not
    // counted against the 0.05 m allowed below.
    world.StepSeconds(1.0);
    const Vector3 start = car->transform().position();
    // Sixty seconds is twice the 30 s after which standing still would count, so the zero at the
    // end shows that a deliberate stop is left out of that statistic.
    world.StepSeconds(60.0);
    EXPECT_LT(Vector3::Distance(start, car->transform().position()), 0.05f);
    EXPECT_EQ(car->kmh, 0);
    EXPECT_EQ(car->frontLeftCollider->motorTorque, 0.0f);
    // Compared exactly: the full braking value has to be applied, not a share of it that would let
    // the car creep.
    EXPECT_EQ(car->frontLeftCollider->brakeTorque, car->breaking);
    EXPECT_EQ(TrafficStats::stuckRecoveries(), 0) << "a car asked to stand is not stuck";
    EXPECT_TRUE(car->IsWaitingOnPurpose());
    EXPECT_EQ(TrafficStats::stoodStillOver30s(), 0);
}

TEST_F(Driving, ANewCarSettlesWhereItWasMade) {
    CarAIController* car = Car({30, 0, -20}, 90, nullptr);
    // Read before any step has run, so the reset must already be under way when the car is
    // created.
    EXPECT_TRUE(car->isResetting);
    world.StepSeconds(1.0);
    EXPECT_FALSE(car->isResetting);
    EXPECT_LT(Flat(car->transform().position(), {30, 0, -20}), 0.05f);
    EXPECT_NEAR(car->transform().eulerAngles().y, 90.0f, 0.5f);
    EXPECT_LT(Flat(car->startingPosition, {30, 0, -20}), 1e-4f);
    EXPECT_NEAR(car->transform().position().y, 0.0f, 0.05f) << "resting on its wheels";
}

TEST_F(Driving, SwitchedOffDuringItsResetItResetsAndChecksForBeingStuckAgainWhenSwitchedOn) {
    CheckpointScript* ahead = Checkpoint("Ahead", {0, 0, 100});
    CarAIController* car = Car({0, 0, 0}, 0, ahead, 30);
    car->acceleration = 0.0f;  // it wants to drive but cannot: stuck
    world.Step();              // the reset's first physics step
    // The switch-off lands in the middle of the reset. Whatever the reset holds back, such as a
    // kinematic body or disabled wheels, has to be given back once the car is active again, which
    // the checks after the next half second confirm.
    car->gameObject().SetActive(false);
    EXPECT_FALSE(car->isResetting) << "a reset cut short leaves no flag behind";
    car->gameObject().SetActive(true);
    world.StepSeconds(0.5);
    EXPECT_FALSE(car->isResetting);
    EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());
    EXPECT_TRUE(car->frontLeftCollider->enabled());
    world.StepSeconds(6.0);
    // Taken as a baseline, because the recoveries made so far would otherwise be counted again in
    // the second half of the test.
    const int first = TrafficStats::stuckRecoveries();
    EXPECT_GE(first, 1) << "the stuck check runs after a switch-off";
    // The component alone switched off and on: still one stuck check, not two.
    car->SetEnabled(false);
    car->SetEnabled(true);
    world.StepSeconds(8.5);
    // One running check yields two or three recoveries in 8.5 s. A second one left running beside
    // it would roughly double that and break the upper bound of 3.
    const int later = TrafficStats::stuckRecoveries() - first;
    EXPECT_GE(later, 2);
    EXPECT_LE(later, 3);
}

TEST_F(Driving, ACarPushedPastItsCheckpointTurnsBackToIt) {
    // The car faces +z and this checkpoint lies 25 m behind it, so it can only be reached by
    // turning round. Arrival shows when the car's next checkpoint becomes "After".
    CheckpointScript* behind = Checkpoint("Behind", {0, 0, -25});
    CheckpointScript* after = Checkpoint("After", {0, 0, -100});
    Link(behind, {after});
    CarAIController* car = Car({0, 0, 0}, 0, behind, 20);
    EXPECT_TRUE(StepUntil([&] { return car->nextCheckpoint.get() == &after->transform(); }, 40.0));
}

TEST_F(Driving, ACarFacingAWallFindsItsWayRoundIt) {
    // The near face is at z 5.75 and a car's nose is about 2.15 m ahead of its centre, which
    // leaves some 3.6 m to react. The way round on the target's side is the shorter one, past x =
    // 3.
    Box("Wall", {-1, 1.5f, 6}, {8, 3, 0.5f});  // x -5..3, just ahead of the car
    CheckpointScript* target = Checkpoint("Beyond", {12, 0, 25});
    CheckpointScript* after = Checkpoint("After", {12, 0, 150});
    Link(target, {after});
    CarAIController* car = Car({0, 0, 0}, 0, target, 15);
    EXPECT_TRUE(StepUntil([&] { return car->nextCheckpoint.get() == &after->transform(); }, 60.0));
}

TEST_F(Driving, KeepsItsDistanceBehindAStandingCar) {
    CheckpointScript* far = Checkpoint("Far", {0, 0, 150});
    CarAIController* parked = ParkedCar({0, 0, 45});
    CarAIController* car = Car({0, 0, 0}, 0, far, 40);
    world.StepSeconds(20.0);
    // Positions are car centres, so one car length of 4.3 m, half from each car, is taken off to
    // get the space between bumpers. Centres 7.3 m apart leave a gap of 3 m.
    const float gap = Flat(parked->transform().position(), car->transform().position()) - 4.3f;
    EXPECT_GT(gap, 0.5f);
    EXPECT_LT(gap, 5.0f);
    EXPECT_TRUE(car->objectDetected);
    EXPECT_EQ(car->seenCar(), parked);
    EXPECT_EQ(TrafficStats::collisions(), 0);
}

TEST_F(Driving, WaitsForAPersonInTheRoadForAsLongAsTheyStay) {
    CheckpointScript* far = Checkpoint("Far", {0, 0, 150});
    GameObject* person = world.Create("Person");
    person->transform().SetPosition({0, 1.0f, 30});
    person->AddComponent<CharacterController>();
    CarAIController* car = Car({0, 0, 0}, 0, far, 30);
    world.StepSeconds(40.0);
    // Measured from the car's centre. With the nose 2.15 m ahead of it, the lower bound of 2.5
    // keeps the nose at least 0.35 m short of the person's centre.
    EXPECT_LT(person->transform().position().z - car->transform().position().z, 6.0f);
    EXPECT_GT(person->transform().position().z - car->transform().position().z, 2.5f);
    EXPECT_EQ(car->kmh, 0);
    EXPECT_TRUE(car->IsWaitingOnPurpose());
    EXPECT_EQ(TrafficStats::collisions(), 0);
    EXPECT_EQ(TrafficStats::stoodStillOver30s(), 0);
    // Nothing tells the car that the way is free; it has to notice by itself and be past z = 60
    // within 15 s.
    person->transform().SetPosition({8, 1.0f, 30});  // steps aside
    EXPECT_TRUE(StepUntil([&] { return car->transform().position().z > 60.0f; }, 15.0));
}

TEST_F(Driving, GoesRoundACarLeftStandingInItsLaneAfterAWhile) {
    CheckpointScript* far = Checkpoint("Far", {0, 0, 150});
    // A plain box with a body and no car controller, so the driver meets it as an obstacle and not
    // as another car in traffic. The body can be pushed, which is what makes the position check
    // further down meaningful.
    GameObject* parked = Box("Parked", {0, 0.8f, 40}, {1.8f, 1.4f, 4.3f});
    parked->AddComponent<Rigidbody>()->SetMass(1200.0f);
    CarAIController* car = Car({0, 0, 0}, 0, far, 30);
    world.StepSeconds(8.0);
    const float waitedAt = car->transform().position().z;
    // At 35.7 the nose would just touch the box, since each of the two reaches 2.15 m from its
    // centre.
    EXPECT_LT(waitedAt, 40.0f - 4.3f) << "it stopped behind the car at first";
    EXPECT_TRUE(StepUntil([&] { return car->transform().position().z > 55.0f; }, 30.0)) << "then went round";
    EXPECT_EQ(TrafficStats::collisions(), 0);
    EXPECT_NEAR(parked->transform().position().z, 40.0f, 0.05f) << "without pushing it";
    EXPECT_TRUE(StepUntil([&] { return std::fabs(car->transform().position().x) < 0.6f; }, 20.0))
        << "and came back to its lane";
}

TEST_F(Driving, PausedBesideThePlayerItStopsAndDrivesOnAfterwards) {
    CheckpointScript* far = Checkpoint("Far", {0, 0, 300});
    CarAIController* car = Car({0, 0, 0}, 0, far, 40);
    world.StepSeconds(6.0);
    // An assertion, because stopping proves nothing unless the car was really moving when it was
    // paused.
    ASSERT_GT(car->kmh, 20);
    car->aiPausedByPlayer = true;
    world.StepSeconds(5.0);
    EXPECT_EQ(car->kmh, 0) << "it does not roll on with its last torque";
    const float stoppedAt = car->transform().position().z;
    world.StepSeconds(10.0);
    EXPECT_NEAR(car->transform().position().z, stoppedAt, 0.05f);
    EXPECT_EQ(TrafficStats::stuckRecoveries(), 0);
    car->aiPausedByPlayer = false;
    world.StepSeconds(5.0);
    EXPECT_GT(car->kmh, 10);
}

TEST_F(Driving, WithoutSensorsItSeesNothing) {
    CheckpointScript* far = Checkpoint("Far", {0, 0, 150});
    ParkedCar({0, 0, 30});
    CarAIController* car = Car({0, 0, 0}, 0, far, 30);
    // The list is not empty but holds one unset reference, so the car must cope with a missing
    // sensor as well as see nothing through it.
    car->checks = {Ref<Transform>()};
    bool detected = false;
    for (int i = 0; i < 60 * 10; ++i) {
        world.Step();
        // Latched over the whole run: a detection lasting a single frame would be missed by a
        // check at the end.
        detected = detected || car->objectDetected;
    }
    EXPECT_FALSE(detected);
    EXPECT_GE(TrafficStats::collisions(), 1) << "so it runs into the car ahead";
}

TEST_F(Driving, ExplodesOnceWhenShotToPieces) {
    struct Case {
        std::vector<int> hits;
        int explosions;
        int health;
    };
    // Health starts at 100 and stops at 0. With {40, 70, 5} it goes from 100 to 60, the 70 brings
    // it to 0 and sets off the explosion, and the 5 that follows must not cause a second one.
    const Case cases[] = {
        {{50}, 0, 50}, {{100}, 1, 0}, {{60, 60}, 1, 0}, {{100, 10}, 1, 0}, {{40, 70, 5}, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.hits));
        int made = 0;
        CarAIController* car = Car({0, 0, 0}, 0, nullptr);
        Ref<GameObject> object = &car->gameObject();
        // The callback runs for each copy made of the prefab, so made counts explosions. It is
        // captured by reference and belongs to this pass of the loop, as does the car.
        car->ExplosinParticle = Prefab("Boom", [&made](GameObject&) { ++made; });
        for (std::size_t i = 0; i < c.hits.size(); ++i) {
            // Hits alternate between a direct call and a message, so in {60, 60} the fatal one
            // arrives as a message. The std::any has to hold an int, the type the direct call
            // passes.
            if (i % 2 == 0)
                car->GetDamage(c.hits[i]);
            else
                car->gameObject().SendMessage(
                    "GetDamage", std::any(c.hits[i]),
                    SendMessageOptions::DontRequireReceiver);  // the same through a message
        }
        EXPECT_EQ(made, c.explosions);
        EXPECT_EQ(car->Health, c.health);
        // The reference turns false once the car is destroyed, so it must be false exactly in the
        // cases with an explosion. After the step only this reference is used to decide whether a
        // car is left to remove.
        EXPECT_EQ(static_cast<bool>(object), c.explosions == 0);
        world.Step();
        if (object) Object::Destroy(object.get());
        world.Step();
    }
}

}  // namespace
}  // namespace ruzo::test
