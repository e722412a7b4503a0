// Routines: each kind of wait, ownership (switching off, destroying, stopping), nesting, time scale, invokes
// and many timers at once.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <stdexcept>

#include "common/TestWorld.h"
#include "engine/core/Time.h"

using namespace engine;
using ruzo::test::TestWorld;

namespace {

// Frames of 1/64 s keep every sum of times exact.
constexpr double kFrame = 1.0 / 64;

// Runs routines and invokes on a component in a small test world and checks in which frame they
// resume, when they end and when their locals go. A test builds a Routine, mostly from a lambda,
// and hands it to StartCoroutine, which runs it to its first wait; then it steps the world. The
// routine writes Time::frameCount or bumps a counter through a reference, and the test compares
// that with a value worked out by hand. Frames count from 1 at the first Step. The lambdas that
// make routines capture nothing, because a coroutine frame keeps its parameters but not the
// closure it was called on.
struct Host : Component {
    // -1 means not resumed yet; the stepping loop of the Waits test ends as soon as this is no
    // longer negative.
    long resumedAt = -1;
    // Polled by the predicates of the Until and While cases, and raised from outside by their
    // nudge.
    bool flag = false;
    int ticks = 0;
};

// Counts frames destroyed: a coroutine frame's locals are destroyed with it.
struct Sentinel {
    explicit Sentinel(int& c) : count(c) {}
    ~Sentinel() { ++count; }
    // The counter is a test local declared after the world, so it is gone before the world's
    // destructor runs. A routine holding a Sentinel therefore has to end inside the test body.
    int& count;
};

struct WaitCase {
    // Becomes part of the GoogleTest name, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<Routine(Host&)> routine;
    std::function<void(Host&)> beforeFrame3;  // optional nudge from outside
    // Time::frameCount at the moment of resuming, with the routine started before frame 1.
    long expectedFrame;
};

const WaitCase kWaits[] = {
    {"NextFrame",
     [](Host& h) -> Routine {
         co_await NextFrame();
         h.resumedAt = Time::frameCount;
     },
     nullptr, 1},
    {"ZeroSecondsIsNextFrame",
     [](Host& h) -> Routine {
         co_await WaitForSeconds(0.0f);
         h.resumedAt = Time::frameCount;
     },
     nullptr, 1},
    {"Seconds",
     [](Host& h) -> Routine {
         // 0.125 s is 8 frames of 1/64 s, so the wait is over exactly in frame 8.
         co_await WaitForSeconds(0.125f);
         h.resumedAt = Time::frameCount;
     },
     nullptr, 8},
    {"Realtime",
     [](Host& h) -> Routine {
         co_await WaitForSecondsRealtime(0.125f);
         h.resumedAt = Time::frameCount;
     },
     nullptr, 8},
    {"LongerThanTheTimerHorizon",
     [](Host& h) -> Routine {
         // 10 s * 64 frames per second gives frame 640.
         co_await WaitForSeconds(10.0f);
         h.resumedAt = Time::frameCount;
     },
     nullptr, 640},
    {"FixedStep",
     [](Host& h) -> Routine {
         co_await WaitForFixedUpdate();
         h.resumedAt = Time::frameCount;
     },
     nullptr, 2},  // the first fixed step (0.02 s) falls in frame 2
    {"EndOfFrame",
     [](Host& h) -> Routine {
         // The routine starts before any frame has run, so the first end of frame it meets is that
         // of frame 1.
         co_await WaitForEndOfFrame();
         h.resumedAt = Time::frameCount;
     },
     nullptr, 1},
    {"Until",
     [](Host& h) -> Routine {
         // The closure holds just a reference and has nothing to destroy, which is why it may be
         // written as a temporary inside the co_await.
         co_await WaitUntil([&h] { return h.flag; });
         h.resumedAt = Time::frameCount;
     },
     [](Host& h) { h.flag = true; }, 3},
    {"While",
     [](Host& h) -> Routine {
         co_await WaitWhile([&h] { return !h.flag; });
         h.resumedAt = Time::frameCount;
     },
     [](Host& h) { h.flag = true; }, 3},
};

class Waits : public ::testing::TestWithParam<WaitCase> {};

}  // namespace

// Starts one routine per case and steps until it resumes. It must still be running after the
// start, which shows that it really waited, and be finished once it has noted its frame.
TEST_P(Waits, ResumeInTheExpectedFrame) {
    const WaitCase& c = GetParam();
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    Coroutine handle = host->StartCoroutine(c.routine(*host));
    EXPECT_TRUE(handle.running());
    // The two spare frames let a late wake-up show its real frame number in the failure message
    // instead of a bare -1. The loop also stops early, so a wait that ends too soon is caught by
    // the comparison.
    for (long frame = 1; frame <= c.expectedFrame + 2 && host->resumedAt < 0; ++frame) {
        // Called just before the third Step, so a predicate polled during that frame sees the flag
        // and the routine resumes in frame 3, not 4.
        if (frame == 3 && c.beforeFrame3) c.beforeFrame3(*host);
        world.Step();
    }
    EXPECT_EQ(host->resumedAt, c.expectedFrame);
    EXPECT_FALSE(handle.running());
}

INSTANTIATE_TEST_SUITE_P(Kinds, Waits, ::testing::ValuesIn(kWaits),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The body up to the first co_await runs inside StartCoroutine, so ticks is 1 before any Step; the
// rest follows in the next frame.
TEST(Routine, RunsSynchronouslyToItsFirstWait) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    host->StartCoroutine([](Host& h) -> Routine {
        h.ticks = 1;
        co_await NextFrame();
        h.ticks = 2;
    }(*host));
    EXPECT_EQ(host->ticks, 1);
    world.Step();
    EXPECT_EQ(host->ticks, 2);
}

// Two equal waits of 8 frames start together, and only the clock they follow differs. With
// timeScale 0 the real one ends in frame 8, while the scaled one has made no progress after 20
// frames and needs its full 8 afterwards: 20 + 8 = 28.
TEST(Routine, ScaledWaitsFreezeWhilePausedRealWaitsDoNot) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    long scaledAt = -1;
    long realAt = -1;
    host->StartCoroutine([](long& at) -> Routine {
        co_await WaitForSeconds(0.125f);
        at = Time::frameCount;
    }(scaledAt));
    host->StartCoroutine([](long& at) -> Routine {
        co_await WaitForSecondsRealtime(0.125f);
        at = Time::frameCount;
    }(realAt));
    Time::timeScale = 0.0f;
    world.Step(20);
    EXPECT_EQ(scaledAt, -1);
    EXPECT_EQ(realAt, 8);
    Time::timeScale = 1.0f;
    world.Step(8);
    EXPECT_EQ(scaledAt, 28);
}

// Ticks once at the start and once in each of three frames, which gives 4 even though the
// component is disabled. Switching the object off destroys the routine's frame at once, and
// switching it on again does not bring the routine back: ticks stays 4.
TEST(Routine, SwitchingTheObjectOffEndsItDisablingTheComponentDoesNot) {
    TestWorld world(kFrame);
    GameObject* go = world.Create("host");
    auto* host = go->AddComponent<Host>();
    int destroyedFrames = 0;
    auto ticker = [](Host& h, int& destroyed) -> Routine {
        Sentinel s(destroyed);
        for (;;) {
            ++h.ticks;
            co_await NextFrame();
        }
    };
    Coroutine c = host->StartCoroutine(ticker(*host, destroyedFrames));
    host->SetEnabled(false);
    world.Step(3);
    EXPECT_EQ(host->ticks, 4);
    EXPECT_TRUE(c.running());

    go->SetActive(false);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(destroyedFrames, 1);
    go->SetActive(true);
    world.Step(3);
    EXPECT_EQ(host->ticks, 4);
}

// Calling the lambda creates the routine without running its body, so a refused start leaves ticks
// at 0. The caller gets a handle that is not running, and one warning is logged.
TEST(Routine, StartingOnAnInactiveObjectIsRefused) {
    TestWorld world(kFrame);
    GameObject* go = world.Create("host");
    auto* host = go->AddComponent<Host>();
    go->SetActive(false);
    Coroutine c = host->StartCoroutine([](Host& h) -> Routine {
        h.ticks = 1;
        // Without a co_return or co_await the lambda would not be a coroutine.
        co_return;
    }(*host));
    EXPECT_FALSE(c.running());
    EXPECT_EQ(host->ticks, 0);
    EXPECT_EQ(world.log().Count("not started", LogLevel::Warning), 1u);
}

// The checks come before the next Step: the routine and its locals go inside the Destroy call
// itself, not when the frame is over.
TEST(Routine, DestroyingTheOwnerEndsItAtOnce) {
    TestWorld world(kFrame);
    GameObject* go = world.Create("host");
    auto* host = go->AddComponent<Host>();
    int destroyedFrames = 0;
    Coroutine c = host->StartCoroutine([](int& destroyed) -> Routine {
        Sentinel s(destroyed);
        co_await WaitForSeconds(100.0f);
    }(destroyedFrames));
    Object::Destroy(go);
    EXPECT_FALSE(c.running());
    EXPECT_EQ(destroyedFrames, 1);
    world.Step();
}

// The child's first part runs inside the parent's co_await, so both start entries exist before any
// Step. The child's two waits end in frame 2, the parent goes on in that same frame and starts the
// second child there, which ends in frame 4 together with the parent.
TEST(Routine, NestedRoutineRunsToTheEndBeforeTheParentGoesOn) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    std::vector<std::string> trace;
    struct Steps {
        static Routine Child(std::vector<std::string>& t) {
            t.push_back("child start");
            co_await NextFrame();
            co_await NextFrame();
            t.push_back("child end " + std::to_string(Time::frameCount));
        }
        static Routine Parent(std::vector<std::string>& t) {
            t.push_back("parent start");
            co_await Child(t);
            t.push_back("parent after " + std::to_string(Time::frameCount));
            co_await Child(t);
            t.push_back("parent end " + std::to_string(Time::frameCount));
        }
    };
    Coroutine c = host->StartCoroutine(Steps::Parent(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start"}));
    world.Step(4);
    EXPECT_EQ(trace, (std::vector<std::string>{"parent start", "child start", "child end 2", "parent after 2",
                                               "child start", "child end 4", "parent end 4"}));
    EXPECT_FALSE(c.running());
}

// Parent and child each hold a Sentinel, so stopping the one handle must bring the count to 2. A
// count of 1 would mean that one of the two frames was left behind.
TEST(Routine, StoppingTheParentDestroysTheNestedFramesToo) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    int destroyed = 0;
    struct Steps {
        static Routine Child(int& d) {
            Sentinel s(d);
            co_await WaitForSeconds(50.0f);
        }
        static Routine Parent(int& d) {
            Sentinel s(d);
            co_await Child(d);
        }
    };
    Coroutine c = host->StartCoroutine(Steps::Parent(destroyed));
    world.Step();
    host->StopCoroutine(c);
    EXPECT_EQ(destroyed, 2);
    EXPECT_FALSE(c.running());
}

// The routine stops itself while its own frame is executing, so the frame cannot go at once. The
// first increment counts, the one after the next wait does not, and ticks ends at 1.
TEST(Routine, StopFromInsideTakesEffectAtTheNextWait) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    host->StartCoroutine([](Host& h) -> Routine {
        co_await NextFrame();
        h.StopAllCoroutines();
        ++h.ticks;  // still runs: the stop lands at the next wait
        co_await NextFrame();
        ++h.ticks;
    }(*host));
    world.Step(3);
    EXPECT_EQ(host->ticks, 1);
}

// Both routines belong to the same component. The throw in frame 1 must not reach Step or stop the
// other routine, and it is logged once although two frames are run.
TEST(Routine, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    Coroutine bad = host->StartCoroutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("kaput");
    }());
    Coroutine good = host->StartCoroutine([](Host& h) -> Routine {
        for (;;) {
            ++h.ticks;
            co_await NextFrame();
        }
    }(*host));
    world.Step(2);
    EXPECT_FALSE(bad.running());
    EXPECT_TRUE(good.running());
    EXPECT_EQ(world.log().Count("kaput", LogLevel::Error), 1u);
}

TEST(Routine, InvokeAndInvokeRepeating) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    int once = 0;
    int repeated = 0;
    // 0.0625 s is 4 frames of 1/64 s: still 0 after three steps, 1 after the fourth.
    host->Invoke([&] { ++once; }, 0.0625f);                    // frame 4
    host->InvokeRepeating([&] { ++repeated; }, 0.0f, 0.125f);  // frames 1, 8, 16, ...
    EXPECT_TRUE(host->IsInvoking());
    world.Step(3);
    EXPECT_EQ(once, 0);
    world.Step(1);
    EXPECT_EQ(once, 1);
    host->StopAllCoroutines();  // does not touch invokes
    world.Step(13);             // frame 17
    // Frames 1, 8 and 16 have been reached by frame 17, and the next call would be due in frame
    // 24. The 20 further steps pass that, so a cancel that failed would show.
    EXPECT_EQ(repeated, 3);
    host->CancelInvoke();
    EXPECT_FALSE(host->IsInvoking());
    world.Step(20);
    EXPECT_EQ(repeated, 3);
}

// Repeating invokes are due at start + delay + k * rate: each call comes in the first frame at or after its
// due time (the first never in the frame it was set), none is missed, and the rate does not drift with the
// frame rate.
struct RepeatCase {
    const char* name;
    // Seconds per frame, while delay and rate are in seconds too and frames is the number of steps
    // to run.
    double frame;
    float delay;
    float rate;
    int frames;
};
class RepeatingInvoke : public ::testing::TestWithParam<RepeatCase> {};

// Records the time of each call and holds call k against its own due time, first + k * rate. At
// 1/30 s per frame and a rate of 0.01 s several calls share one frame, and each is still checked
// against its own due time.
TEST_P(RepeatingInvoke, KeepsItsDueTimes) {
    const RepeatCase& c = GetParam();
    TestWorld world(c.frame);
    auto* host = world.Create("host")->AddComponent<Host>();
    // Moves the clock off zero first, so due times have to count from the moment of the call and
    // not from the start of the world.
    world.Step();
    const double start = Time::time;
    std::vector<double> calls;
    host->InvokeRepeating([&] { calls.push_back(Time::time); }, c.delay, c.rate);
    world.Step(c.frames);
    const double end = Time::time;
    const double first = start + c.delay;
    ASSERT_FALSE(calls.empty());
    // With a delay of 0 the first call is due at start itself, yet it has to wait for the next
    // frame.
    EXPECT_GT(calls[0], start);
    for (std::size_t k = 0; k < calls.size(); ++k) {
        const double due = first + static_cast<double>(k) * c.rate;
        ASSERT_GE(calls[k], due - 1e-9) << "call " << k;
        // One whole frame of lateness is allowed, which the first call uses up when the delay is
        // 0. The 1e-9 takes up rounding in the summed times.
        ASSERT_LE(calls[k], due + c.frame + 1e-9) << "call " << k;
    }
    // calls.size() is also the index of the first call not made, so that call's due time must not
    // lie before the end.
    EXPECT_GT(first + static_cast<double>(calls.size()) * c.rate, end - 1e-9) << "a due call is missing";
}

INSTANTIATE_TEST_SUITE_P(Rates, RepeatingInvoke,
                         ::testing::Values(RepeatCase{"HalfSecondAt60", 1.0 / 60, 0.0f, 0.5f, 600},
                                           RepeatCase{"DelayedOddRate", 1.0 / 60, 0.25f, 0.3f, 900},
                                           RepeatCase{"FasterThanTheFrames", 1.0 / 30, 0.1f, 0.01f, 90},
                                           RepeatCase{"ExactFrames", kFrame, 0.0f, 0.125f, 200}),
                         [](const auto& p) { return std::string(p.param.name); });

// 3610 frames of 1/60 s last about 60.17 s. The last due time inside is 60.0, which is call 120,
// and the next would be 60.5; the ten extra frames keep rounding from deciding the result.
TEST(Routine, InvokeRepeatingFiresTwiceASecondAtHalfASecond) {
    TestWorld world(1.0 / 60);
    auto* host = world.Create("host")->AddComponent<Host>();
    int calls = 0;
    host->InvokeRepeating([&] { ++calls; }, 0.5f, 0.5f);
    world.Step(60 * 60 + 10);  // 60 s and a bit: due at 0.5, 1.0, ..., 60.0
    EXPECT_EQ(calls, 120);
}

TEST(Routine, RepeatingInvokeCatchUpStopsWhenCancelledAndIsBounded) {
    TestWorld world(1.0 / 30);
    auto* host = world.Create("host")->AddComponent<Host>();
    int calls = 0;
    host->InvokeRepeating(
        [&] {
            // Cancels from inside the callback in the middle of the catch-up. The other calls due
            // in that frame must be dropped, so the count stays at 5.
            if (++calls == 5) host->CancelInvoke();
        },
        0.0f, 0.001f);  // about 33 due per frame
    world.Step(3);
    EXPECT_EQ(calls, 5);
    EXPECT_FALSE(host->IsInvoking());

    int tiny = 0;
    long frame = 0;
    int perFrame = 0;
    int most = 0;
    host->InvokeRepeating(
        [&] {
            // Starts a new count whenever the frame number changes; most keeps the highest count
            // seen in one frame.
            if (Time::frameCount != frame) {
                frame = Time::frameCount;
                perFrame = 0;
            }
            most = std::max(most, ++perFrame);
            ++tiny;
        },
        0.0f, 1e-7f);
    world.Step(3);
    // A rate of 1e-7 s makes over 300,000 calls due per frame, and 256 is the most that run in
    // one. Together with the total of 3 * 256 this shows that each of the three frames ran exactly
    // 256.
    EXPECT_EQ(most, 256);
    EXPECT_EQ(tiny, 3 * 256);
}

TEST(Routine, ManyTimersEachResumeInTheirOwnFrame) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    constexpr int kCount = 2000;
    // A fixed seed gives the same waits on each run, so a failing timer index can be found again.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> frames(0, 700);  // up to ~11 s: some start beyond the bucket horizon
    std::vector<long> due(kCount);
    // Sized once and not grown afterwards, because each routine holds a reference to its own
    // element.
    std::vector<long> resumed(kCount, -1);
    for (int i = 0; i < kCount; ++i) {
        const int waitFrames = frames(rng);
        // A wait of 0 still takes until the next frame, hence at least 1.
        due[i] = std::max(1, waitFrames);
        host->StartCoroutine([](float seconds, long& at) -> Routine {
            co_await WaitForSeconds(seconds);
            at = Time::frameCount;
        }(static_cast<float>(waitFrames * kFrame), resumed[i]));
    }
    // The longest wait ends in frame 700; two more frames leave room before all timers must be
    // gone.
    world.Step(702);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(resumed[i], due[i]) << "timer " << i;
    EXPECT_EQ(world.engine().routines().activeCount(), 0u);
}

// The 1 s and 30 s waits are both passed by the single jump in frame 2. The third needs five such
// frames: after frame 5 about 400 s have gone by, after frame 6 just over 500 s.
TEST(Routine, RealTimersSurviveAJumpPastTheHorizon) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    std::vector<long> at(3, -1);
    const float waits[] = {1.0f, 30.0f, 500.0f};
    for (int i = 0; i < 3; ++i)
        host->StartCoroutine([](float s, long& out) -> Routine {
            co_await WaitForSecondsRealtime(s);
            out = Time::frameCount;
        }(waits[i], at[i]));
    world.Step();
    world.SetFrameTime(100.0);  // one long frame: real time jumps 100 s
    world.Step();
    EXPECT_EQ(at[0], 2);
    EXPECT_EQ(at[1], 2);
    EXPECT_EQ(at[2], -1);
    world.Step(4);
    EXPECT_EQ(at[2], 6);
}
