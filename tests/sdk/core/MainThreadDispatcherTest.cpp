/*
 * Checks that actions passed to the static Execute wait in a queue until a frame of the test world
 * runs them. Fixture tests start with one dispatcher in the world, queue lambdas that record into
 * a local, then call Step and compare the record and the log. The last test skips the fixture
 * because it must call Execute before a dispatcher exists.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "sdk/core/MainThreadDispatcher.h"

namespace {

using ruzo::test::TestWorld;

class MainThreadDispatcherTest : public ::testing::Test {
protected:
    MainThreadDispatcherTest() { world.Create("Dispatcher")->AddComponent<MainThreadDispatcher>(); }
    TestWorld world;
};

TEST_F(MainThreadDispatcherTest, RunsAtMostTenAFrameInArrivalOrder) {
    std::vector<int> ran;
    // Twelve is two over the limit per frame, so the first Step runs 0 to 9 and the second runs 10
    // and 11.
    for (int i = 0; i < 12; ++i) MainThreadDispatcher::Execute([&ran, i] { ran.push_back(i); });
    world.Step();
    ASSERT_EQ(ran.size(), 10u);
    world.Step();
    ASSERT_EQ(ran.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(ran[i], i);
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(MainThreadDispatcherTest, FailingActionIsLoggedAndTheNextOneRuns) {
    std::vector<std::string> ran;
    MainThreadDispatcher::Execute([&ran] { ran.push_back("first"); });
    MainThreadDispatcher::Execute([] { throw std::runtime_error("boom"); });
    // An int is not a std::exception, so this one has no message to log; with boom it makes the
    // two errors counted below.
    MainThreadDispatcher::Execute([] { throw 42; });
    MainThreadDispatcher::Execute([&ran] { ran.push_back("last"); });
    MainThreadDispatcher::Execute(nullptr);  // ignored, not counted
    world.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(
        world.log().Count("[MainThreadDispatcher] Error executing action: boom", engine::LogLevel::Error),
        1u);
    EXPECT_EQ(world.log().Count("[MainThreadDispatcher] Error executing action: ", engine::LogLevel::Error),
              2u);
}

TEST_F(MainThreadDispatcherTest, ActionQueuedByAnActionRunsAfterTheOnesAlreadyWaiting) {
    std::vector<int> ran;
    MainThreadDispatcher::Execute([&ran] {
        ran.push_back(0);
        // Queued while the frame is already draining, yet run in the same Step: it lines up behind
        // 1, which gives 0, 1, 2.
        MainThreadDispatcher::Execute([&ran] { ran.push_back(2); });
    });
    MainThreadDispatcher::Execute([&ran] { ran.push_back(1); });
    world.Step();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainThreadDispatcherTest, SecondInstanceDestroysItselfAndTheFirstKeepsWorking) {
    engine::GameObject* second = world.Create("Dispatcher2");
    second->AddComponent<MainThreadDispatcher>();
    world.Step();
    EXPECT_FALSE(engine::Object::IsAlive(second));
    int ran = 0;
    MainThreadDispatcher::Execute([&ran] { ++ran; });
    world.Step();
    EXPECT_EQ(ran, 1);
}

TEST(MainThreadDispatcherWithoutInstance, RefusesActionsWithAnError) {
    TestWorld world;
    int ran = 0;
    MainThreadDispatcher::Execute([&ran] { ++ran; });
    // The dispatcher appears only after the refusal. Two frames later ran is still 0, so the
    // action was dropped and not kept.
    world.Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    world.Step(2);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(world.log().Count("[MainThreadDispatcher] Dispatcher not initialized! Cannot execute action.",
                                engine::LogLevel::Error),
              1u);
}

}  // namespace
