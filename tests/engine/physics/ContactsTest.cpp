/*
 * Checks which trigger and collision callbacks physics raises, how often, and what each side of a
 * contact is told. Recorder components placed on the objects count the callbacks and keep the last
 * collision, and the assertions read them after a number of steps. Some tests step physics
 * directly, others run whole engine frames with the frame time set to 0.02 s. The later ones cover
 * scene changes made inside a callback, a body carried over a scene load, and a mesh collider
 * given bad indices.
 */
#include "PhysicsFixture.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;

namespace ruzo::test {
namespace {

TEST_F(PhysicsTest, MovingBodyEntersAndLeavesATriggerOnceEach) {
    // Without gravity the ball keeps its height and crosses the zone in a straight line.
    Physics::SetGravity(Vector3::zero());
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    GameObject* ball = Sphere("Ball", {-5, 0, 0}, 0.5f, 1.0f);
    auto* ballRec = ball->AddComponent<ContactRecorder>();
    ballRec->SetEnabled(false);  // callbacks reach disabled components too
    ball->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
    StepPhysics(100);  // 10 m: through the zone and out
    for (ContactRecorder* r : {zoneRec, ballRec}) {
        EXPECT_EQ(r->triggerEnter, 1);
        EXPECT_EQ(r->triggerExit, 1);
        // The ball touches the zone while its centre is between x = -1.5 and 1.5, which is 3 m or
        // about 30 steps at 0.1 m each, so more than 5 stays is a loose bound.
        EXPECT_GT(r->triggerStay, 5);
        EXPECT_EQ(r->collisionEnter, 0);
    }
    EXPECT_EQ(zoneRec->others, std::vector<std::string>{"Ball"});
    EXPECT_EQ(ballRec->others, std::vector<std::string>{"Zone"});
    EXPECT_GT(ball->transform().position().x, 4.0f) << "a trigger does not block";
}

TEST_F(PhysicsTest, CollisionReportsRelativeVelocityImpulseAndContacts) {
    Physics::SetGravity(Vector3::zero());
    GameObject* ground = Ground();
    auto* groundRec = ground->AddComponent<ContactRecorder>();
    GameObject* ball = Sphere("Ball", {0, 1.0f, 0}, 0.5f, 2.0f);
    auto* ballRec = ball->AddComponent<ContactRecorder>();
    ball->GetComponent<Rigidbody>()->SetVelocity({0, -5, 0});
    // The ball's underside starts 0.5 m above the plane and falls 0.1 m per step, so it lands
    // after about 5 steps and the rest are left for the stay callbacks counted below.
    StepPhysics(20);
    ASSERT_EQ(ballRec->collisionEnter, 1);
    ASSERT_EQ(groundRec->collisionEnter, 1);
    const Collision& seenByBall = ballRec->lastEnter;
    EXPECT_EQ(seenByBall.gameObject, ground);
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // Relative velocity is the other side's minus one's own: the ball sees 0 - (-5) = 5, the
    // ground sees -5 - 0 = -5. The contact normal flips sign between the two reports in the same
    // way.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, 5.0f, 0.05f);
    ASSERT_GT(seenByBall.contactCount(), 0);
    EXPECT_NEAR(seenByBall.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the ground towards the ball";
    EXPECT_NEAR(seenByBall.GetContact(0).point.y, 0.0f, 0.05f);
    EXPECT_GT(seenByBall.impulse.y, 5.0f) << "about m * dv = 10 N s, upwards on the ball";
    const Collision& seenByGround = groundRec->lastEnter;
    EXPECT_EQ(seenByGround.gameObject, ball);
    EXPECT_NEAR(seenByGround.relativeVelocity.y, -5.0f, 0.05f);
    EXPECT_NEAR(seenByGround.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().y, 0.0f, 0.1f);
    EXPECT_GT(ballRec->collisionStay, 5) << "resting contact stays";
    EXPECT_EQ(ballRec->collisionExit, 0);
    // An index past the last contact yields a contact with no collider instead of failing.
    EXPECT_EQ(seenByBall.GetContact(99).thisCollider, nullptr);
}

TEST_F(PhysicsTest, ContactsReachTheBodyObjectOfAChildCollider) {
    Ground();
    GameObject* car = world.Create("Car");
    car->transform().SetPosition({0, 2, 0});
    car->AddComponent<Rigidbody>();
    auto* carRec = car->AddComponent<ContactRecorder>();
    GameObject* part = world.Create("Bumper");
    part->transform().SetParent(&car->transform(), false);
    // The collider sits on the child while the Rigidbody sits on the parent, so one landing must
    // be reported once to each of the two objects.
    part->AddComponent<BoxCollider>();
    auto* partRec = part->AddComponent<ContactRecorder>();
    StepPhysics(100);
    EXPECT_EQ(carRec->collisionEnter, 1);
    EXPECT_EQ(partRec->collisionEnter, 1);
}

TEST_F(PhysicsTest, SwitchingAColliderOffAndOnRaisesEnterAgain) {
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0f);
    // A kinematic crate is not pulled out of the zone by gravity, so the only exit can come from
    // switching the collider.
    crate->GetComponent<Rigidbody>()->SetIsKinematic(true);
    StepPhysics(3);
    EXPECT_EQ(zoneRec->triggerEnter, 1);
    auto* box = crate->GetComponent<BoxCollider>();
    // No physics step runs between the two calls, so the overlap looks unbroken from one step to
    // the next; the switch must still count as an exit and a new enter.
    box->SetEnabled(false);
    box->SetEnabled(true);
    StepPhysics(3);
    EXPECT_EQ(zoneRec->triggerExit, 1);
    EXPECT_EQ(zoneRec->triggerEnter, 2);
}

// Destroys the other object on enter and creates a new trigger.
class Spawner : public Component {
public:
    int enters = 0;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        // Both the destruction and the creation below happen while contacts are still being
        // delivered, which is the situation the test is about.
        Object::Destroy(&other.gameObject());
        GameObject* go = GameObject::Create("Spawned");
        go->AddComponent<BoxCollider>()->SetIsTrigger(true);
    }
};

TEST_F(PhysicsTest, CreatingAndDestroyingInsideCallbacksIsSafe) {
    world.SetFrameTime(0.02);
    GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* spawner = zone->AddComponent<Spawner>();
    // All three crates start inside the zone, so several enters can be pending when the first
    // callback destroys its crate.
    for (int i = 0; i < 3; ++i) {
        GameObject* crate = Box("Crate", {0, 0, 0}, {1, 1, 1}, 1.0f);
        crate->GetComponent<Rigidbody>()->SetUseGravity(false);
        crate->AddComponent<ContactRecorder>();
    }
    world.Step(10);
    EXPECT_GE(spawner->enters, 1);
    EXPECT_EQ(GameObject::Find("Crate"), nullptr) << "each enter destroyed its crate";
    EXPECT_NE(GameObject::Find("Spawned"), nullptr);
}

TEST_F(PhysicsTest, EngineFrameLoopStepsPhysics) {
    world.SetFrameTime(0.02);
    GameObject* ball = Sphere("Ball", {0, 10, 0}, 0.5f, 1.0f);
    world.StepSeconds(0.5);
    // Half a second of free fall at 9.81 m/s² gives about -4.9 m/s and a drop of 1.2 m, to y =
    // 8.8; both bounds leave room for the integration step.
    EXPECT_LT(ball->transform().position().y, 9.0f);
    EXPECT_LT(ball->GetComponent<Rigidbody>()->velocity().y, -4.0f);
}

TEST_F(PhysicsTest, BodyKeptAcrossASceneLoadKeepsFalling) {
    world.SetFrameTime(0.02);
    GameObject* ball = Sphere("Ball", {0, 100, 0}, 0.5f, 1.0f);
    // This has to come before the load, or the ball would go with the scene it was created in and
    // the pointer used afterwards would dangle.
    Object::DontDestroyOnLoad(ball);
    SceneManager::Register("Next", 1, [](Scene& s) { s.CreateGameObject("Marker"); });
    world.Step(10);
    float before = ball->GetComponent<Rigidbody>()->velocity().y;
    SceneManager::LoadScene("Next");
    world.Step(20);
    ASSERT_NE(GameObject::Find("Marker"), nullptr);
    auto* rb = ball->GetComponent<Rigidbody>();
    // The 20 frames add 0.4 s of falling, about 3.9 m/s, so a body whose velocity had been reset
    // by the load could still pass a bound of 0 but not one set relative to the earlier speed by
    // chance alone.
    EXPECT_LT(rb->velocity().y, before - 1.0f) << "still simulated, velocity carried over";
    EXPECT_LT(ball->transform().position().y, 99.0f);
    SceneManager::Reset();
}

TEST_F(PhysicsTest, MeshColliderDropsBadTrianglesAndStillCollides) {
    GameObject* floor = world.Create("Floor");
    auto* mesh = floor->AddComponent<MeshCollider>();
    // The ten indices make three triangles and one left over. The third triangle names vertex 7 of
    // a four-vertex mesh and is dropped, and the lone last index is cut off without being counted,
    // which leaves 6 indices for the two halves of the floor.
    mesh->SetMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2, 0, 7, 1, 2});
    EXPECT_EQ(mesh->triangles().size(), 6u);
    EXPECT_TRUE(world.log().Contains("dropped 1 triangle(s)"));
    GameObject* ball = Sphere("Ball", {0, 2, 0}, 0.5f, 1.0f);
    StepPhysics(100);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

}  // namespace
}  // namespace ruzo::test
