// Transform hierarchy math under rotated, non-uniformly scaled parents, re-parenting and change notification.

#include <gtest/gtest.h>

#include "common/ExpectedCheck.h"
#include "common/TestWorld.h"

using namespace engine;
using ruzo::test::ExpectedCheck;
using ruzo::test::TestWorld;

namespace {

// Pins down how a transform combines its local values with its parent's, and how it reacts to
// re-parenting, sibling moves and change listeners. The fixture tests start from a child under a
// rotated, unevenly scaled parent, so a step that mixes up the order of scale, rotation and
// translation shows up as a wrong number. The later tests build their own world and cover movement
// helpers, sibling and root order, and re-parenting from inside component callbacks. Vectors are
// compared per axis with a tolerance, since the values pass through float matrices and
// quaternions.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class Hierarchy : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a test may move or detach these two
    // objects without affecting the next one. The three different angles and the scale (2, 3, 0.5)
    // keep the axes from being interchangeable. The child's pose is set after SetParent, so its
    // local values are exactly the ones written here.
    void SetUp() override {
        parent = &world.Create("parent")->transform();
        parent->SetPosition(Vector3(1, 2, 3));
        parent->SetRotation(Quaternion::Euler(30, 45, 60));
        parent->SetLocalScale(Vector3(2, 3, 0.5f));
        child = &world.Create("child")->transform();
        child->SetParent(parent, false);
        child->SetLocalPosition(Vector3(0.5f, -1, 2));
        child->SetLocalRotation(Quaternion::Euler(-10, 20, 5));
    }
    TestWorld world;
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

}  // namespace

TEST_F(Hierarchy, PointsVectorsAndDirectionsRoundTrip) {
    // The origin isolates translation, the unit x axis gives a plain direction, and the larger
    // mixed-sign samples make scale and rounding errors visible.
    const Vector3 samples[] = {{0, 0, 0}, {1, 0, 0}, {-3, 7, 2.5f}, {100, -50, 0.25f}};
    for (const Vector3& p : samples) {
        ExpectNear(child->InverseTransformPoint(child->TransformPoint(p)), p);
        ExpectNear(child->InverseTransformVector(child->TransformVector(p)), p);
        ExpectNear(child->InverseTransformDirection(child->TransformDirection(p)), p);
        ExpectNear(child->TransformPoint(p), child->localToWorldMatrix().MultiplyPoint3x4(p));
        // The tolerance is ten times looser here: undoing the parent's 0.5 scale on z doubles
        // values, and with samples up to 100 the float error grows along with them.
        ExpectNear(child->InverseTransformPoint(p), child->worldToLocalMatrix().MultiplyPoint3x4(p), 1e-3f);
    }
    // The child's world position is the parent's transform of its local position.
    ExpectNear(child->position(), parent->TransformPoint(child->localPosition()));
    // World rotation is the parent's rotation times the local one, in that order. Quaternion
    // products do not commute, so swapping the operands would give another rotation. The parent's
    // uneven scale has no part in it.
    EXPECT_TRUE(child->rotation() == parent->rotation() * child->localRotation());
    // Directions ignore scale and stay unit length.
    EXPECT_NEAR(child->TransformDirection(Vector3::forward()).magnitude(), 1.0f, 1e-5f);
    // The child's forward axis is its world rotation applied to the forward unit vector, so it has
    // to include the parent's rotation as well.
    ExpectNear(child->forward(), child->rotation() * Vector3::forward());
}

// World setters have to convert the given value into the parent's space before storing it. Reading
// the world value back then composes it with the parent again and must give the same number.
TEST_F(Hierarchy, WorldSettersLandExactlyUnderTheParent) {
    child->SetPosition(Vector3(-4, 9, 1));
    ExpectNear(child->position(), Vector3(-4, 9, 1));
    // The rotation is compared as a quaternion because different Euler triples can describe the
    // same orientation, so comparing angles for 10, 200, -30 could fail on an equal rotation.
    const Quaternion target = Quaternion::Euler(10, 200, -30);
    child->SetRotation(target);
    EXPECT_TRUE(child->rotation() == target);
    child->SetEulerAngles(Vector3(0, 90, 0));
    ExpectNear(child->eulerAngles(), Vector3(0, 90, 0), 1e-3f);
    // Moving the parent carries the child.
    const Vector3 before = parent->InverseTransformPoint(child->position());
    // The child's position is measured in the parent's space before and after the move. If the
    // child stayed behind in the world, the parent-space value would shift.
    parent->Translate(Vector3(0, 10, 0), Space::World);
    ExpectNear(parent->InverseTransformPoint(child->position()), before);
}

TEST_F(Hierarchy, SetParentKeepsWorldOrLocalValues) {
    const Vector3 worldPos = child->position();
    const Quaternion worldRot = child->rotation();
    // With true the world pose is kept and the local values are recomputed. The parent must also
    // drop the child from its list, hence the count of 0.
    child->SetParent(nullptr, true);
    ExpectNear(child->position(), worldPos);
    EXPECT_TRUE(child->rotation() == worldRot);
    EXPECT_EQ(parent->childCount(), 0u);

    // Attaching again with true exercises the opposite conversion, from a root pose back into the
    // rotated and scaled parent's space.
    child->SetParent(parent, true);
    ExpectNear(child->position(), worldPos);
    EXPECT_TRUE(child->rotation() == worldRot);

    const Vector3 local = child->localPosition();
    GameObject* other = world.Create("other");
    other->transform().SetPosition(Vector3(50, 0, 0));
    // With false the local values stay and the world pose changes. The new parent is only moved,
    // not turned or scaled, so the world position is simply (50, 0, 0) plus the local position.
    child->SetParent(&other->transform(), false);
    ExpectNear(child->localPosition(), local);
    ExpectNear(child->position(), Vector3(50, 0, 0) + local);
}

TEST_F(Hierarchy, CyclesAreRefusedAndLookupsWalkThePath) {
    child->SetParent(nullptr, true);
    child->SetParent(parent);
    {
        // The block limits the expected error to the one refused call. The child already hangs
        // under the parent, so parenting the other way round would close a loop and walks towards
        // the root would not end.
        ExpectedCheck misuse("hierarchy is unchanged");
        parent->SetParent(child);
    }
    // Refusal leaves the parent a root and logs a single error.
    EXPECT_EQ(parent->parent(), nullptr);
    EXPECT_EQ(world.log().Count("hierarchy is unchanged", LogLevel::Error), 1u);

    Transform* grandchild = &world.Create("tip")->transform();
    grandchild->SetParent(child);
    // Find matches one level per path segment: "child/tip" reaches the grandchild, while a bare
    // "tip" does not, because it is not a direct child.
    EXPECT_EQ(parent->Find("child"), child);
    EXPECT_EQ(parent->Find("child/tip"), grandchild);
    EXPECT_EQ(parent->Find("tip"), nullptr);
    EXPECT_EQ(&grandchild->root(), parent);
    EXPECT_TRUE(grandchild->IsChildOf(*parent));
    EXPECT_FALSE(parent->IsChildOf(*grandchild));
    EXPECT_EQ(parent->GetChild(0), child);
    // An index past the end gives null instead of failing, so callers have to check the result.
    EXPECT_EQ(parent->GetChild(5), nullptr);
}

TEST_F(Hierarchy, ParentActivationFollowsReparenting) {
    // The child's own active flag is not touched. It reads as inactive because an ancestor is off,
    // and becomes active again as soon as it leaves that ancestor.
    parent->gameObject().SetActive(false);
    EXPECT_FALSE(child->gameObject().activeInHierarchy());
    child->SetParent(nullptr);
    EXPECT_TRUE(child->gameObject().activeInHierarchy());
}

TEST_F(Hierarchy, ChangesNotifyListenersOfTheTransformAndItsChildren) {
    int childCalls = 0;
    // The callback captures the counter by reference, so it must not be called after this test's
    // locals are gone. The token is what removes it again.
    const int token = child->AddChangeListener([&](Transform& t) {
        EXPECT_EQ(&t, child);
        ++childCalls;
    });
    // The flag is cleared by hand first, so finding it true afterwards proves that the parent's
    // move set it on the child.
    child->hasChanged = false;
    parent->SetPosition(Vector3(0, 0, 0));
    EXPECT_EQ(childCalls, 1);
    EXPECT_TRUE(child->hasChanged);
    {
        // Listeners are silenced for as long as this object lives. The position still changes
        // inside the block, but the count stays at 1.
        Transform::ListenerMute mute;
        child->SetLocalPosition(Vector3(1, 1, 1));
    }
    EXPECT_EQ(childCalls, 1);
    child->RemoveChangeListener(token);
    child->SetLocalPosition(Vector3(2, 2, 2));
    EXPECT_EQ(childCalls, 1);

    // A listener that removes itself while being called.
    int selfRemoving = 0;
    int tokenB = 0;
    // The token is known only after AddChangeListener returns, so the lambda captures the variable
    // by reference and reads the value when called. Capturing by value would freeze it at 0.
    tokenB = parent->AddChangeListener([&](Transform& t) {
        ++selfRemoving;
        t.RemoveChangeListener(tokenB);
    });
    // The first change calls the listener, which removes itself in the middle of the dispatch; the
    // second change must find it gone, so the count ends at 1.
    parent->SetLocalScale(Vector3::one());
    parent->SetLocalScale(Vector3(2, 2, 2));
    EXPECT_EQ(selfRemoving, 1);
}

TEST(Transform, MovementHelpers) {
    TestWorld world;
    Transform& t = world.Create("t")->transform();
    t.SetRotation(Quaternion::Euler(0, 90, 0));  // facing +X
    t.Translate(Vector3(0, 0, 2));               // along its own forward
    ExpectNear(t.position(), Vector3(2, 0, 0));
    // In world space the facing is ignored: the object still looks along +X, yet z grows by 2.
    t.Translate(Vector3(0, 0, 2), Space::World);
    ExpectNear(t.position(), Vector3(2, 0, 2));

    // The object stands at (2, 0, 2), so the target lies straight along +Z and the forward axis
    // becomes (0, 0, 1).
    t.LookAt(Vector3(2, 0, 10));
    ExpectNear(t.forward(), Vector3(0, 0, 1));

    t.SetPosition(Vector3(1, 0, 0));
    t.RotateAround(Vector3::zero(), Vector3::up(), 90);  // +X turns to -Z under a positive yaw
    ExpectNear(t.position(), Vector3(0, 0, -1));

    // Resetting first makes the sum predictable. A yaw leaves the y axis where it is, so 45
    // degrees in local space and 45 in world space add up to 90.
    t.SetRotation(Quaternion::identity());
    t.Rotate(Vector3(0, 45, 0));
    t.Rotate(Vector3(0, 45, 0), Space::World);
    ExpectNear(t.eulerAngles(), Vector3(0, 90, 0), 1e-3f);

    t.SetLocalScale(Vector3(2, 2, 2));
    Transform& c = world.Create("c")->transform();
    c.SetParent(&t, false);
    c.SetLocalScale(Vector3(1, 3, 1));
    // Scales multiply per axis down the hierarchy: 2 * 1, 2 * 3 and 2 * 1 give (2, 6, 2).
    ExpectNear(c.lossyScale(), Vector3(2, 6, 2));
}

namespace {
std::string Names(const std::vector<GameObject*>& objects) {
    std::string out;
    for (const GameObject* go : objects) out += go->name;
    return out;
}
// Joins the children's names in index order. With one-letter names an entire sibling order can be
// checked as one short string.
std::string ChildNames(const Transform& t) {
    std::vector<GameObject*> children;
    for (std::size_t i = 0; i < t.childCount(); ++i) children.push_back(&t.GetChild(i)->gameObject());
    return Names(children);
}
}  // namespace

TEST(Transform, SiblingOrderOfChildrenAndRoots) {
    TestWorld world;
    Transform& parent = world.Create("P")->transform();
    Transform* kids[4];
    for (int i = 0; i < 4; ++i) {
        kids[i] = &world.Create(std::string(1, static_cast<char>('a' + i)))->transform();
        kids[i]->SetParent(&parent);
    }
    // {who, index, order after}: a move keeps the others in order; out-of-range indices clamp.
    const struct {
        int who;
        int index;
        const char* order;
    } moves[] = {{0, 2, "bcad"}, {3, 0, "dbca"}, {1, 99, "dcab"}, {0, -5, "adcb"}, {2, 2, "adcb"}};
    for (const auto& m : moves) {
        // The moves build on one another. From "abcd", moving a to 2 gives "bcad", then d to 0
        // gives "dbca". Index 99 puts b at the end and -5 puts a at the front. The last move sends
        // c to the place it already holds and must change nothing.
        kids[m.who]->SetSiblingIndex(m.index);
        EXPECT_EQ(ChildNames(parent), m.order) << "move " << m.who << " to " << m.index;
        for (std::size_t i = 0; i < parent.childCount(); ++i)
            EXPECT_EQ(parent.GetChild(i)->GetSiblingIndex(), static_cast<int>(i));
    }
    // From "adcb", d goes to the front, giving "dacb", then a to the back, giving "dcba".
    kids[3]->SetAsFirstSibling();
    kids[0]->SetAsLastSibling();
    EXPECT_EQ(ChildNames(parent), "dcba");

    // Roots: the scene's root order, other objects untouched; an unparented object comes last.
    Transform& q = world.Create("Q")->transform();
    Transform& r = world.Create("R")->transform();
    EXPECT_EQ(Names(world.scene().GetRootGameObjects()), "PQR");
    EXPECT_EQ(r.GetSiblingIndex(), 2);
    r.SetAsFirstSibling();
    EXPECT_EQ(Names(world.scene().GetRootGameObjects()), "RPQ");
    EXPECT_EQ(q.GetSiblingIndex(), 2);
    // Leaving a parent appends the object to the root list, so c lands behind Q at index 3.
    kids[2]->SetParent(nullptr);
    EXPECT_EQ(Names(world.scene().GetRootGameObjects()), "RPQc");
    EXPECT_EQ(kids[2]->GetSiblingIndex(), 3);
    kids[2]->SetParent(&r);
    EXPECT_EQ(ChildNames(parent), "dba");
    EXPECT_EQ(Names(world.scene().GetRootGameObjects()), "RPQ");
    // Destroying P takes its remaining children d, b and a along once the world steps. c survives
    // because it was moved under R before that.
    Object::Destroy(&parent.gameObject());
    world.Step();
    q.SetAsFirstSibling();
    EXPECT_EQ(Names(world.scene().GetRootGameObjects()), "QR");
    EXPECT_EQ(Names(world.scene().GetAllGameObjects()), "QRc");
}

// Moves another object when a callback of its own runs: re-parenting inside the engine's dispatches.
struct Mover : Component {
    Transform* subject = nullptr;
    Transform* target = nullptr;
    bool onDisable = false;
    bool onDestroy = false;
    // Holds the parent read straight after SetParent, still inside the callback, so a deferred
    // re-parenting would be noticed.
    Transform* parentSeen = nullptr;
    void Move() {
        subject->SetParent(target);
        parentSeen = subject->parent();  // at once
    }
    // The two flags choose which callback performs the move, so one component can serve both
    // halves of the test.
    void OnDisable() override {
        if (onDisable) Move();
    }
    void OnDestroy() override {
        if (onDestroy) Move();
    }
};

TEST(Transform, ReparentingInsideCallbacksTakesEffectAtOnceAndKeepsTheWorldWhole) {
    TestWorld world;
    GameObject* root = world.Create("root");
    GameObject* a = world.Create("a");
    GameObject* b = world.Create("b");
    GameObject* shelter = world.Create("shelter");
    a->transform().SetParent(&root->transform());
    b->transform().SetParent(&root->transform());
    auto* mover = a->AddComponent<Mover>();
    mover->subject = &b->transform();
    mover->target = &shelter->transform();
    mover->onDisable = true;
    world.Step();

    // Switching the root off disables a, whose OnDisable takes b out to an active parent.
    root->SetActive(false);
    EXPECT_EQ(mover->parentSeen, &shelter->transform());
    EXPECT_EQ(b->transform().parent(), &shelter->transform());
    EXPECT_TRUE(b->activeInHierarchy());
    EXPECT_FALSE(a->activeInHierarchy());
    // Only b was moved away; a stays under the inactive root, which therefore keeps one child.
    EXPECT_EQ(root->transform().childCount(), 1u);
    EXPECT_EQ(GameObject::Find("shelter/b"), b);

    // Destroying a takes b out again from its OnDestroy; parenting into a dying object is refused.
    root->SetActive(true);
    mover->onDisable = false;
    mover->onDestroy = true;
    mover->target = nullptr;
    b->transform().SetParent(&a->transform());
    // The Ref turns false once the object is destroyed, so b can be tested after the step without
    // touching a dead pointer.
    Ref<GameObject> bRef = b;
    Object::Destroy(a);
    world.Step();  // b was destroyed with a before the OnDestroy moved it
    EXPECT_FALSE(bRef);
    EXPECT_EQ(root->transform().childCount(), 0u);
    EXPECT_EQ(shelter->transform().childCount(), 0u);

    GameObject* c = world.Create("c");
    Object::Destroy(shelter);
    // The shelter is marked for destruction but the world has not stepped yet. Parenting to it
    // must already be refused, otherwise c would be destroyed along with it. c stays a root and
    // outlives the step.
    c->transform().SetParent(&shelter->transform());
    EXPECT_EQ(c->transform().parent(), nullptr);
    EXPECT_EQ(world.log().Count("new parent of 'c' is destroyed", LogLevel::Warning), 1u);
    world.Step();
    EXPECT_TRUE(Object::IsAlive(c));
}
