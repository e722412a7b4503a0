// The runtime's threading contract: worker tasks run off the main thread in due order, cancellation waits for
// a task in flight, awaitWorker makes the handed-off work complete inside the pump, and the same scenario
// gives the same service log twice. These run under ThreadSanitizer too.

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/platform/SimulationHarness.h"

namespace platform {
namespace {

using testing::SimulationHarness;

// Four tasks are posted out of due order, one of them is cancelled, and a fake clock is then
// pumped past the last due time. Each surviving task writes its letter and its thread, so one
// vector shows order, thread and cancellation together.
TEST(ServiceRuntime, RunsDueTasksInOrderOnTheirThreadsAndDropsCancelledOnes) {
    double now = 0.0;
    // The runtime reads time through this lambda, so nothing becomes due until the test moves now
    // forward.
    ServiceRuntime runtime([&] { return now; });
    std::vector<std::string> order;  // written by both threads, read after the worker is idle
    std::mutex m;
    auto note = [&](std::string s) {
        // Main and worker tasks both append here, so the push needs the lock.
        std::lock_guard<std::mutex> lock(m);
        order.push_back(std::move(s) + (runtime.IsMainThread() ? "@main" : "@worker"));
    };
    int owner = 0;
    // The latest task is posted first; if the runtime ran tasks in posting order, c would lead the
    // result.
    runtime.Post(&owner, 2.0, CallbackThread::Worker, [&] { note("c"); });
    runtime.Post(&owner, 1.0, CallbackThread::Main, [&] { note("a"); });
    runtime.Post(&owner, 1.0, CallbackThread::Worker, [&] { note("b"); });
    auto dropped = runtime.Post(&owner, 1.5, CallbackThread::Main, [&] { note("dropped"); });
    // A post with no due time returns the id 0 and queues nothing, so its note must not appear.
    EXPECT_EQ(runtime.Post(&owner, std::nullopt, CallbackThread::Main, [&] { note("never"); }), 0u);
    runtime.Cancel(dropped);
    // 300 steps of 0.01 bring the clock to about 3.0, past the last due time of 2.0, so each task
    // gets its turn.
    for (int i = 0; i < 300; ++i) {
        now += 0.01;
        runtime.Pump();
    }
    // Pump may return while a worker task is still running. Waiting here lets the test read order
    // without the lock.
    runtime.WaitForWorkerIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"a@main", "b@worker", "c@worker"}));
    EXPECT_EQ(runtime.pendingCount(), 0u);
}

TEST(ServiceRuntime, CancelOwnerWaitsForItsTaskOnTheWorker) {
    double now = 0.0;
    ServiceRuntime runtime([&] { return now; });
    struct Owner {
        bool finished = false;  // plain: CancelOwner must order the worker's write before our read
    };
    auto owner = std::make_unique<Owner>();
    std::atomic<bool> started{false};
    // The address is both the owner key for the runtime and the object the task writes to.
    Owner* raw = owner.get();
    runtime.Post(raw, 0.0, CallbackThread::Worker, [raw, &started] {
        started = true;
        // The sleep keeps the task in flight, so CancelOwner is called while the write is still to
        // come.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        raw->finished = true;
    });
    now = 0.1;
    runtime.Pump();
    while (!started) std::this_thread::yield();
    // The loop above has seen the task start, so this call has something to wait for. If it
    // returned early, finished would still be false and the read below would race with the worker.
    runtime.CancelOwner(raw);
    EXPECT_TRUE(owner->finished);
    // The owner may be freed only after CancelOwner has returned, because the task writes through
    // raw.
    owner.reset();
}

TEST(ServiceRuntime, AwaitWorkerCompletesHandedOffWorkInsideThePump) {
    double now = 0.0;
    ServiceRuntime runtime([&] { return now; }, ServiceRuntime::Options{true});
    bool done = false;  // plain on purpose
    int owner = 0;
    runtime.Post(&owner, 0.5, CallbackThread::Worker, [&] { done = true; });
    // The clock is set to exactly the due time: 0.5 counts as due at 0.5, not only after it.
    now = 0.5;
    runtime.Pump();
    // There is no WaitForWorkerIdle before this read; Pump itself has to finish and order the
    // worker's write.
    EXPECT_TRUE(done);
}

TEST(ServiceRuntime, TheMainThreadMayQueryWhileTheWorkerDelivers) {
    // No waiting between frames: MAX and consent answers land on the worker while the main thread asks.
    SimulationHarness h(R"({"max": {"units": {"*": {"loadDelay": 0.1}}}, "consent": {"updateDelay": 0.1}})");
    auto& max = h.platform().max();
    auto& ump = h.platform().ump();
    std::atomic<int> loads{0};
    max.interstitial.loaded.Add([&](const std::string&, const MaxAdInfo&) { ++loads; });
    // Forty different units are used because a second load of a unit that is still loading is
    // ignored, which would make the count fall short of 40.
    for (int i = 0; i < 40; ++i) max.LoadAd(MaxFullScreenFormat::Interstitial, "unit-" + std::to_string(i));
    ump.Update({false}, [](const auto&) {});
    for (int frame = 0; frame < 64; ++frame) {
        h.StepConcurrently();
        for (int i = 0; i < 40; ++i)
            max.IsAdReady(MaxFullScreenFormat::Interstitial, "unit-" + std::to_string(i));
        (void)ump.CanRequestAds();
    }
    // The last frame does not wait for the worker, so answers may still be running when the loop
    // ends.
    h.runtime().WaitForWorkerIdle();
    EXPECT_EQ(loads.load(), 40);
    EXPECT_TRUE(ump.CanRequestAds());
}

// Each call builds its own harness and plays the same fixed steps, so two runs share no simulated
// state and their logs can be compared line by line.
std::vector<std::string> ScriptedRun() {
    SimulationHarness h(
        R"({"admob": {"units": {"*": {"duration": 1.0}}}, "max": {"units": {"*": {"duration": 1.5}}}})",
        SimulatedPlatform::Options{true, false});
    auto& p = h.platform();
    p.max().InitializeSdk();
    p.admob().Initialize([](const auto&) {});
    p.ump().Update({false},
                   [&p](const auto&) { p.ump().LoadAndShowConsentFormIfRequired([](const auto&) {}); });
    p.firebase().CheckAndFixDependencies([&p](FirebaseDependencyStatus) {
        p.firebase().FetchRemoteConfig(43200,
                                       [&p](const auto&) { p.firebase().ActivateRemoteConfig(nullptr); });
    });
    p.max().LoadAd(MaxFullScreenFormat::Rewarded, "rv");
    std::shared_ptr<IAdmobFullScreenAd> ad;
    p.admob().Load(AdmobFullScreenFormat::Interstitial, "inter", {}, [&](auto a, const auto&) { ad = a; });
    h.RunFor(1.5);
    p.max().ShowAd(MaxFullScreenFormat::Rewarded, "rv");
    h.RunFor(3.0);
    // Without a loaded ad the show is skipped, and the run still returns a log to compare.
    if (ad) ad->Show();
    h.RunFor(3.0);
    return h.runtime().log().CapturedLines();
}

TEST(ServiceRuntime, TheSameScenarioGivesTheSameServiceLog) {
    auto first = ScriptedRun();
    auto second = ScriptedRun();
    // Two empty logs would also be equal, so the run must first prove that it logged something.
    EXPECT_GT(first.size(), 30u);
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace platform
