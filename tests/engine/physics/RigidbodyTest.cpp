/*
 * Checks how rigid bodies move: free fall, damping, force modes, teleports, kinematic pushing,
 * constraints, centre of mass, thin walls and compound bodies. Most tests build bodies with the
 * fixture, set velocities or queue forces, step the physics and compare the result with a value
 * worked out by hand. Forces act only at the next step, so set-up has to come before stepping.
 * Gravity is switched off where it would blur the expected number. The determinism test builds its
 * own worlds, and the last test lets the whole engine run so that a body can be made inside a
 * callback.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "PhysicsFixture.h"

using namespace engine;

namespace ruzo::test {
namespace {

TEST_F(PhysicsTest, BodyFallsAsTheStepwiseClosedForm) {
    GameObject* ball = Sphere("Ball", {0, 100, 0}, 0.5f, 1.0f);
    const int n = 50;
    StepPhysics(n);
    // v_k = g k dt and y_n = y0 + g dt^2 n(n+1)/2 (velocity first, then position, each step).
    const float g = -9.81f;
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, g * n * kDt, 1e-3f);
    // With 50 steps the sum n(n+1)/2 is 1275, so the drop is 9.81 * 0.0004 * 1275 = 5.003 m.
    EXPECT_NEAR(ball->transform().position().y, 100.0f + g * kDt * kDt * n * (n + 1) / 2.0f, 2e-3f);
    // ... which is the continuous fall within half a step's worth of speed.
    float t = n * kDt;
    // The continuous drop after 1 s is 4.905 m. The gap of 0.098 m is half of the 0.196 m allowed
    // here.
    EXPECT_NEAR(ball->transform().position().y, 100.0f + 0.5f * g * t * t, std::fabs(g) * kDt * t);
}

struct DampingCase {
    float drag;
    int steps;
};

class DampingRule : public PhysicsTest, public ::testing::WithParamInterface<DampingCase> {};

TEST_P(DampingRule, ScalesVelocityByOneMinusDragTimesDtEachStep) {
    const DampingCase c = GetParam();
    Physics::SetGravity(Vector3::zero());
    GameObject* go = Sphere("Body", {0, 0, 0}, 0.5f, 1.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetDrag(c.drag);
    rb->SetAngularDrag(c.drag);
    rb->SetVelocity({10, 0, 0});
    rb->SetAngularVelocity({0, 5, 0});
    StepPhysics(c.steps);
    // The clamp matters for strong drag: 75 * 0.02 = 1.5 would give a factor of -0.5 and reverse
    // the motion, so the body must stop instead. With drag 2 over 25 steps the factor is 0.96^25 =
    // 0.36, leaving about 3.6 of the 10 m/s.
    float factor = std::pow(std::max(0.0f, 1.0f - c.drag * kDt), static_cast<float>(c.steps));
    EXPECT_NEAR(rb->velocity().x, 10.0f * factor, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 5.0f * factor, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Drags, DampingRule,
                         ::testing::Values(DampingCase{0.0f, 10}, DampingCase{0.5f, 10},
                                           DampingCase{2.0f, 25}, DampingCase{75.0f, 1}));

struct ForceCase {
    ForceMode mode;
    bool torque;
    float amount;
    float expected;  // velocity (or angular velocity) change after one step
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// A 2 kg sphere of radius 0.5 (inertia 0.4 m r^2 = 0.2 kg m^2), no gravity, one 0.02 s step.
TEST_P(ForceModes, ChangeVelocityOfA2KgBody) {
    const ForceCase c = GetParam();
    Physics::SetGravity(Vector3::zero());
    GameObject* go = Sphere("Body", {0, 0, 0}, 0.5f, 2.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    // Angular drag would scale the new spin down within the step and spoil the exact comparison.
    rb->SetAngularDrag(0.0f);
    if (c.torque)
        rb->AddTorque({0, c.amount, 0}, c.mode);
    else
        rb->AddForce({c.amount, 0, 0}, c.mode);
    EXPECT_EQ(rb->velocity(), Vector3::zero()) << "forces act at the next step";
    StepPhysics(1);
    if (c.torque) {
        EXPECT_NEAR(rb->angularVelocity().y, c.expected, 1e-4f);
    } else {
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f);
    }
    StepPhysics(1);
    // With no gravity the speed must hold. A force left in the queue would act again and double
    // it, for instance from 5 to 10 m/s for the impulse.
    if (!c.torque) {
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-4f) << "applied once";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::Force, false, 10.0f, 0.1f},
                                           ForceCase{ForceMode::Acceleration, false, 10.0f, 0.2f},
                                           ForceCase{ForceMode::Impulse, false, 10.0f, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, false, 10.0f, 10.0f},
                                           ForceCase{ForceMode::Force, true, 1.0f, 0.1f},
                                           ForceCase{ForceMode::Acceleration, true, 1.0f, 0.02f},
                                           ForceCase{ForceMode::Impulse, true, 1.0f, 5.0f},
                                           ForceCase{ForceMode::VelocityChange, true, 1.0f, 1.0f}));

TEST_F(PhysicsTest, ForceAtPositionSpinsAndPointVelocityFollows) {
    Physics::SetGravity(Vector3::zero());
    GameObject* go = Sphere("Body", {0, 0, 0}, 0.5f, 2.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    // An impulse of 1 N s along +x at 1 m above the centre: dv = 0.5 m/s, torque (0,1,0) x (1,0,0) =
    // (0,0,-1).
    rb->SetAngularDrag(0.0f);
    rb->AddForceAtPosition({1, 0, 0}, {0, 1, 0}, ForceMode::Impulse);
    StepPhysics(1);
    EXPECT_NEAR(rb->velocity().x, 0.5f, 1e-4f);
    // The angular impulse of -1 over an inertia of 0.2 gives -5 rad/s.
    EXPECT_NEAR(rb->angularVelocity().z, -5.0f, 1e-3f);
    // The point is taken from the current centre of mass because the body has moved during the
    // step. The spin adds (0,0,-5) x (0,1,0) = (5,0,0) to the body's 0.5 m/s.
    Vector3 top = rb->GetPointVelocity(rb->worldCenterOfMass() + Vector3(0, 1, 0));
    EXPECT_NEAR(top.x, 0.5f + 5.0f, 1e-3f);
}

TEST_F(PhysicsTest, RelativeForceAndTorqueUseTheBodyAxes) {
    Physics::SetGravity(Vector3::zero());
    GameObject* go = Box("Body", {0, 0, 0}, {1, 1, 1}, 1.0f);
    go->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // local forward is world +x
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetAngularDrag(0.0f);
    // VelocityChange leaves mass and inertia out, so the results are the given vectors turned into
    // world axes.
    rb->AddRelativeForce({0, 0, 2}, ForceMode::VelocityChange);
    rb->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // local right is world -z
    StepPhysics(1);
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().z, -1.0f, 1e-4f);
}

TEST_F(PhysicsTest, SettingTheTransformTeleportsAndKeepsVelocity) {
    Physics::SetGravity(Vector3::zero());
    GameObject* go = Sphere("Body", {0, 0, 0}, 0.5f, 1.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    rb->SetVelocity({1, 0, 0});
    StepPhysics(1);
    // This also sets x back to 0, dropping the 0.02 m of the first step. One more step at 1 m/s
    // gives x = 0.02 again, which shows that the velocity outlived the teleport.
    go->transform().SetPosition({0, 50, 0});
    StepPhysics(1);
    EXPECT_NEAR(go->transform().position().y, 50.0f, 1e-4f);
    EXPECT_NEAR(go->transform().position().x, 0.02f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    Ground();
    // The mass is what makes the builder add a Rigidbody; it is then switched to kinematic.
    GameObject* pusher = Box("Pusher", {-2, 0.5f, 0}, {1, 1, 1}, 1.0f);
    auto* kin = pusher->GetComponent<Rigidbody>();
    kin->SetIsKinematic(true);
    GameObject* crate = Box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    StepPhysics(5);
    for (int i = 0; i < 60; ++i) {
        // Each target is read from the transform, so the step must have written the last move back
        // to it. Sixty moves of 0.05 m add up to 3 m, at 2.5 m/s.
        kin->MovePosition(pusher->transform().position() + Vector3(0.05f, 0, 0));
        StepPhysics(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, -2.0f + 3.0f, 1e-3f);
    EXPECT_NEAR(pusher->transform().position().y, 0.5f, 1e-3f) << "no gravity on a kinematic body";
    // The pusher's front ends at x = 1.5, so a crate still ahead of it has its centre near 2 or
    // beyond; the bound is loose.
    EXPECT_GT(crate->transform().position().x, 1.2f) << "the crate was pushed ahead";
}

TEST_F(PhysicsTest, KinematicJumpIsATeleportAndReleasedBodyStartsAtRest) {
    Ground();
    GameObject* car = Box("Car", {0, 0.5f, 0}, {1, 1, 1}, 1.0f);
    auto* rb = car->GetComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    StepPhysics(2);
    // Taken as motion, 20 m in one 0.02 s step would be 1000 m/s, and the body would carry that
    // speed once released. Use MovePosition where the movement is meant to push things.
    car->transform().SetPosition({20, 0.5f, 0});
    StepPhysics(1);
    rb->SetIsKinematic(false);
    StepPhysics(1);
    EXPECT_LT(std::fabs(rb->velocity().x), 0.01f) << "no speed from the jump";
    // A further second of free simulation would show any leftover speed as drift.
    StepPhysics(50);
    EXPECT_NEAR(car->transform().position().x, 20.0f, 0.01f);
}

TEST_F(PhysicsTest, ConstraintsFreezeAxes) {
    GameObject* go = Sphere("Body", {0, 10, 0}, 0.5f, 1.0f);
    auto* rb = go->GetComponent<Rigidbody>();
    // The flags combine with a bitwise or. Gravity is left on so that the frozen y axis has
    // something to resist.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    rb->AddTorque({0, 0, 4}, ForceMode::VelocityChange);
    StepPhysics(20);
    EXPECT_NEAR(go->transform().position().y, 10.0f, 1e-4f);
    // 3 m/s over 20 steps of 0.02 s is about 1.2 m, so the unfrozen axis still moves.
    EXPECT_GT(go->transform().position().x, 1.0f);
    EXPECT_EQ(rb->angularVelocity(), Vector3::zero());
}

TEST_F(PhysicsTest, CentreOfMassIsComputedFromCollidersAndCanBeSet) {
    GameObject* go = world.Create("Body");
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0, 1, 0});
    auto* rb = go->AddComponent<Rigidbody>();
    // Read without a step: the value follows from the box centre as soon as the body is added.
    EXPECT_NEAR(rb->centerOfMass().y, 1.0f, 1e-4f);
    rb->SetCenterOfMass({0.5f, 0, 0});
    EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 0.5f, 1e-4f);
    // Drops the value set by hand and goes back to the one derived from the colliders.
    rb->ResetCenterOfMass();
    EXPECT_NEAR(rb->centerOfMass().y, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, ContinuousBulletDoesNotTunnelThroughAThinWall) {
    Physics::SetGravity(Vector3::zero());
    Box("Wall", {5, 0, 0}, {0.2f, 4, 4});
    GameObject* bullet = Sphere("Bullet", {0, 0, 0}, 0.05f, 0.02f);
    auto* rb = bullet->GetComponent<Rigidbody>();
    rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
    // One step covers 1 m, five times the thickness of the wall, so checking only the end
    // positions of steps could miss it.
    rb->SetVelocity({50, 0, 0});
    // Added before stepping because the bullet reaches the wall within about five steps. Exactly
    // one enter is expected over all 30.
    auto* rec = bullet->AddComponent<ContactRecorder>();
    StepPhysics(30);
    EXPECT_LT(bullet->transform().position().x, 5.0f);
    EXPECT_EQ(rec->collisionEnter, 1);
}

TEST_F(PhysicsTest, IgnoredLayersPassThroughEachOther) {
    Ground();
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f, 1.0f);
    ball->layer = 9;
    Physics::IgnoreLayerCollision(0, 9);
    // The pair is set as (0, 9) and read as (9, 0): order does not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 0));
    StepPhysics(100);
    // Two seconds of free fall is nearly 20 m, while a ball stopped by the ground would stay at
    // 0.5.
    EXPECT_LT(ball->transform().position().y, -5.0f);
}

TEST_F(PhysicsTest, SeveralCollidersOnChildrenFormOneBody) {
    Ground();
    GameObject* root = world.Create("Dumbbell");
    root->transform().SetPosition({0, 3, 0});
    for (float x : {-1.0f, 1.0f}) {
        GameObject* end = world.Create("End");
        end->transform().SetParent(&root->transform(), false);
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    // The body comes last, when both children already have their colliders, and has to gather them
    // from below its own object.
    auto* rb = root->AddComponent<Rigidbody>();
    StepPhysics(150);
    EXPECT_NEAR(root->transform().position().y, 0.5f, 0.03f) << "rests on both spheres";
    for (Collider* c : root->GetComponentsInChildren<Collider>()) EXPECT_EQ(c->attachedRigidbody(), rb);
    // The ground is not counted, and the two ends get no bodies of their own.
    EXPECT_EQ(physics().bodyCount(), 1);
}

TEST_F(PhysicsTest, NonFiniteInputsAreRefusedAndTheWorldCarriesOn) {
    const float nan = std::nanf("");
    Ground();
    GameObject* ball = Sphere("Ball", {0, 5, 0}, 0.5f, 1.0f);
    auto* rb = ball->GetComponent<Rigidbody>();
    // Each bad value goes in by a different route: velocity, force, and below a transform pose.
    // None may reach the body's state, since a single NaN would spread through later steps.
    rb->SetVelocity({nan, 0, 0});
    rb->AddForce({0, INFINITY, 0});
    StepPhysics(1);
    ball->transform().SetPosition({nan, 0, 0});
    // Three seconds is ample for the 4.5 m fall, which takes about one, and for settling at the
    // ball's radius.
    StepPhysics(150);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-2f);
    EXPECT_TRUE(std::isfinite(ball->transform().position().x));
    EXPECT_NEAR(rb->position().y, 0.5f, 0.05f) << "fell and came to rest as if nothing happened";
    // A bad ray reports no hit, and a good one straight after it must still find something.
    EXPECT_FALSE(Physics::Raycast({nan, 1, 0}, {0, -1, 0}));
    EXPECT_TRUE(Physics::Raycast({0, 3, 0}, {0, -1, 0}));
    EXPECT_TRUE(world.log().Contains("not a finite vector"));
    EXPECT_TRUE(world.log().Contains("pose that is not finite"));
}

// Hash of the bit patterns of positions and rotations.
std::uint64_t StateHash(const std::vector<GameObject*>& objs) {
    // Every value is folded into the running hash, so the order of objects and floats counts, and
    // both runs must list them alike.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        std::uint32_t bits;
        // Copying the bits compares exactly, with no tolerance: even 0 and -0 differ.
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (GameObject* o : objs) {
        Vector3 p = o->transform().position();
        Quaternion q = o->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
    }
    return h;
}

std::uint64_t RunPile() {
    // The world is local, so each run starts from nothing. The physics settings are not, and the
    // caller resets them.
    TestWorld w;
    auto& physics = w.scene().Service<PhysicsWorld>();
    GameObject* ground = w.Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({50, 1, 50});
    std::vector<GameObject*> bodies;
    for (int i = 0; i < 100; ++i) {
        GameObject* go = w.Create("B" + std::to_string(i));
        // Five to a layer, 20 layers 1.1 m apart. Body 7 starts at x = 2 * 0.9 - 2 = -0.2, y = 1 +
        // 1.1 = 2.1 and z = 0.3.
        go->transform().SetPosition({(i % 5) * 0.9f - 2.0f, 1.0f + (i / 5) * 1.1f, (i % 3) * 0.3f});
        go->transform().SetRotation(Quaternion::Euler(i * 7.0f, i * 13.0f, 0));
        if (i % 2)
            go->AddComponent<BoxCollider>();
        else
            go->AddComponent<SphereCollider>();
        go->AddComponent<Rigidbody>();
        bodies.push_back(go);
    }
    // Ten simulated seconds let the pile collapse, so that any difference in contact order has
    // time to grow.
    for (int i = 0; i < 500; ++i) physics.Step(0.02f);
    return StateHash(bodies);
}

TEST(PhysicsDeterminism, SamePileGivesTheSameStateTwice) {
    // There is no fixture here, so settings left by an earlier test have to be cleared by hand.
    Physics::ResetSettings();
    std::uint64_t first = RunPile();
    std::uint64_t second = RunPile();
    EXPECT_EQ(first, second);
}

// Makes a falling box in its Start (inside the engine's dispatch, where added components join their object
// only at the end of the phase) and queries the world before that.
class BoxMaker : public Component {
public:
    Ref<Rigidbody> made;
    void Start() override {
        GameObject* go = GameObject::Create("Made");
        go->transform().SetPosition({0, 3, 0});
        go->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        made = go->AddComponent<Rigidbody>();
        Physics::Raycast({0, 10, 0}, Vector3::down());  // builds the world's pending changes now
    }
};

TEST_F(PhysicsTest, ABodyMadeInsideACallbackCarriesItsColliders) {
    Ground();
    auto* maker = world.Create("Maker")->AddComponent<BoxMaker>();
    // Runs the engine's own loop, which calls Start and then steps the physics. The fall of 2.5 m
    // takes about 0.7 s.
    world.StepSeconds(2.0);
    ASSERT_TRUE(maker->made);
    // A body built without its box would drop through the ground instead of resting at half its
    // height.
    EXPECT_NEAR(maker->made->transform().position().y, 0.5f, 0.05f) << "it fell and rests on the ground";
    EXPECT_EQ(maker->made->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), maker->made.get());
}

}  // namespace
}  // namespace ruzo::test
