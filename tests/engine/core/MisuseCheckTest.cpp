// Misuse checks: each misuse of the engine is refused, logged and leaves the world as it was; an undeclared
// check fails the running test, and a declared one that never fires does too.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/ExpectedCheck.h"
#include "common/TestWorld.h"
#include "engine/core/Check.h"

using namespace engine;
using ruzo::test::ExpectedCheck;
using ruzo::test::TestWorld;

namespace {

// The count goes up when a routine or a scheduled callback really runs, so a refused start has to
// leave it at zero.
struct Counter : Component {
    int calls = 0;
};

// The co_return makes this a coroutine although its body has nothing to wait for. It takes the
// counter by reference, so the component has to outlive the routine.
Routine CountOnce(Counter& c) {
    ++c.calls;
    co_return;
}

// One row of the table. The second argument of run is a wrapper around a single misuse: a row may
// call it several times, and each call is expected to be refused once with this message.
struct Misuse {
    const char* name;
    const char* message;  // a part of the refusal's message
    // Sets up the world, commits the misuse (inside the expectation) and checks that nothing changed.
    std::function<void(TestWorld&, const std::function<void(const std::function<void()>&)>&)> run;
};

// The rows take the wrapper by value through auto, yet the copy still adds to the test body's own
// commits, because the wrapper's lambda captured that by reference.
const Misuse kMisuses[] = {
    {"DestroyTwice", "is already destroyed",
     [](TestWorld& world, auto misuse) {
         GameObject* go = world.Create("car");
         Object::Destroy(go);
         // This has to come before Step, while the object is marked as destroyed but not yet
         // freed; afterwards go would dangle.
         misuse([&] { Object::Destroy(go); });
         world.Step();
         EXPECT_EQ(world.scene().GetAllGameObjects().size(), 0u);
     }},
    {"DestroyAChildOfADestroyedParent", "is already destroyed",
     [](TestWorld& world, auto misuse) {
         GameObject* parent = world.Create("parent");
         GameObject* child = world.Create("child");
         child->transform().SetParent(&parent->transform());
         Object::Destroy(parent);
         // The child was never destroyed by name. It goes with its parent, so even a delayed
         // Destroy counts as a second one.
         misuse([&] { Object::Destroy(child, 1.0f); });
         world.Step(90);  // past the delay: nothing falls due for the freed child
         EXPECT_EQ(world.scene().GetAllGameObjects().size(), 0u);
     }},
    {"DestroyATransform", "Transform cannot be destroyed",
     [](TestWorld& world, auto misuse) {
         GameObject* go = world.Create("a");
         misuse([&] { Object::DestroyImmediate(&go->transform()); });
         world.Step();
         EXPECT_TRUE(Object::IsAlive(go));
     }},
    {"AddAComponentToADestroyedObject", "the component is dropped",
     [](TestWorld& world, auto misuse) {
         GameObject* go = world.Create("a");
         Object::Destroy(go);
         Counter* added = nullptr;
         misuse([&] { added = go->AddComponent<Counter>(); });
         EXPECT_EQ(added, nullptr);
         world.Step();
     }},
    {"ParentIntoADescendant", "hierarchy is unchanged",
     [](TestWorld& world, auto misuse) {
         Transform& a = world.Create("a")->transform();
         Transform& b = world.Create("b")->transform();
         Transform& c = world.Create("c")->transform();
         b.SetParent(&a);
         c.SetParent(&b);
         // c already hangs under b and b under a, so this would close a loop. The checks below
         // look at both ends of the chain, since a half-done move could leave either one changed.
         misuse([&] { a.SetParent(&c); });
         EXPECT_EQ(a.parent(), nullptr);
         EXPECT_EQ(c.parent(), &b);
         // An object as its own parent is the shortest loop. It is the second misuse of this row,
         // so the test body expects two log entries here.
         misuse([&] { a.SetParent(&a); });
         EXPECT_EQ(a.parent(), nullptr);
         world.Step();
     }},
    {"StartARoutineOnADestroyedOwner", "the routine is not started",
     [](TestWorld& world, auto misuse) {
         auto* counter = world.Create("host")->AddComponent<Counter>();
         Object::Destroy(counter);
         Coroutine handle;
         // The routine object is built before StartCoroutine can refuse it, so a count of zero
         // shows that neither building nor refusing it ran the body.
         misuse([&] { handle = counter->StartCoroutine(CountOnce(*counter)); });
         EXPECT_FALSE(handle.running());
         EXPECT_EQ(counter->calls, 0);
         world.Step();
     }},
    {"InvokeOnADestroyedOwner", "nothing is scheduled",
     [](TestWorld& world, auto misuse) {
         auto* counter = world.Create("host")->AddComponent<Counter>();
         GameObject* go = &counter->gameObject();
         Object::Destroy(go);
         // The object was destroyed, not the component, so the refusal has to follow from the
         // component going with its object. The callback holds a raw pointer that must not be used
         // once the counter is freed.
         misuse([&] { counter->Invoke([counter] { ++counter->calls; }, 0.0f); });
         world.Step(2);
     }},
};

class MisuseCheck : public ::testing::TestWithParam<Misuse> {};

TEST_P(MisuseCheck, IsRefusedLoggedAndChangesNothing) {
    const Misuse& m = GetParam();
    TestWorld world;
    int commits = 0;
    m.run(world, [&](const std::function<void()>& misuse) {
        // The expectation lives for one misuse and is settled when this lambda returns, so a
        // second misuse in the same row cannot make up for a first that went unnoticed.
        ExpectedCheck expected(m.message);
        misuse();
        ++commits;
    });
    // The first count takes in misuse checks of any wording and the second those with the row's
    // message. Both equal to commits means that no other check fired along the way.
    EXPECT_EQ(world.log().Count("[misuse: check", LogLevel::Error), static_cast<std::size_t>(commits));
    EXPECT_EQ(world.log().Count(m.message, LogLevel::Error), static_cast<std::size_t>(commits));
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Engine, MisuseCheck, ::testing::ValuesIn(kMisuses),
                         [](const testing::TestParamInfo<Misuse>& p) { return std::string(p.param.name); });

TEST(MisuseCheckInTests, AnUndeclaredCheckFailsTheRunningTest) {
    TestWorld world;
    GameObject* go = world.Create("twice");
    Object::Destroy(go);
    // The macro catches the failure that the check reports and passes if there is exactly one with
    // this text. Unlike its fatal counterpart, it lets the statement use locals such as go.
    EXPECT_NONFATAL_FAILURE(Object::Destroy(go),
                            "misuse check failed: Destroy: 'twice' is already destroyed");
}

TEST(MisuseCheckInTests, ADeclaredCheckThatDoesNotFireFailsTheTest) {
    TestWorld world;
    GameObject* go = world.Create("once");
    // The inner block matters: the expectation reports when it goes out of scope, and that has to
    // happen inside the macro for the failure to be caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ExpectedCheck expected("already destroyed");
            Object::Destroy(go);
        },
        "expected 1 failed check(s) containing \"already destroyed\", saw 0");
}

TEST(MisuseCheckInTests, WithoutAHandlerACheckOnlyLogsAndReturns) {
    TestWorld world;
    CheckHandler previous = SetCheckHandler(nullptr);  // as in the game
    // Compared as a difference, so checks that failed in earlier tests of the same process do not
    // count.
    const std::size_t before = CheckFailureCount();
    GameObject* go = world.Create("twice");
    Object::Destroy(go);
    Object::Destroy(go);
    // The handler is global, so it is put back before the test ends; otherwise later tests would
    // no longer fail on an undeclared check.
    SetCheckHandler(previous);
    EXPECT_EQ(CheckFailureCount(), before + 1);
    EXPECT_EQ(world.log().Count("'twice' is already destroyed", LogLevel::Error), 1u);
    EXPECT_TRUE(world.Step());
}

}  // namespace
