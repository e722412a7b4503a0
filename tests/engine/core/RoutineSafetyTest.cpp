// Routine frames and what they hold: every way a routine can end, at every kind of wait, releases its locals
// exactly once (run under AddressSanitizer to catch a second release), and no frame or wait predicate is
// destroyed while it runs.
//
// The fault behind this file is GCC 12's, reduced to:
//     struct Awaiter { bool await_ready() { return false; } void await_suspend(std::coroutine_handle<>) {}
//                      void await_resume() {} };
//     template <class F> Awaiter Wait(F&&) { return {}; }
//     Task Routine() { auto p = std::make_shared<int>(); co_await Wait([p] {}); }  // [p] released twice
// The members of a closure (or of any braced aggregate) built inside a co_await expression are destroyed
// twice, resumed or not. Routine.h states the rule; WaitUntil/WaitWhile refuse such closures when compiled.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "common/TestWorld.h"
#include "engine/core/RoutineScheduler.h"

using namespace engine;
using ruzo::test::TestWorld;

namespace {

constexpr double kFrame = 1.0 / 64;

struct Host : Component {
    bool flag = false;
    int reached = 0;
    Coroutine self;
};

// What a routine holds across its waits; counts its destructions.
struct Resource {
    explicit Resource(int& d) : destroyed(d) {}
    ~Resource() { ++destroyed; }
    int& destroyed;
};

// The waits as game code writes them. Each routine holds a shared_ptr and a heap string across the wait and
// waits there for ever.
using Waiter = Routine (*)(Host&, std::shared_ptr<Resource>);

Routine Forever(std::shared_ptr<Resource>) {  // a parameter lives in the frame, named or not
    std::string text(64, 'c');
    for (;;) co_await NextFrame();
}

struct WaitKind {
    const char* name;
    Waiter routine;
};
const WaitKind kWaitKinds[] = {
    {"NextFrame",
     [](Host& h, std::shared_ptr<Resource>) -> Routine {
         std::string text(64, 'n');
         for (;;) {
             co_await NextFrame();
             ++h.reached;
         }
     }},
    {"Seconds",
     [](Host& h, std::shared_ptr<Resource>) -> Routine {
         std::string text(64, 's');
         for (;;) {
             co_await WaitForSeconds(1);
             ++h.reached;
         }
     }},
    {"Realtime",
     [](Host& h, std::shared_ptr<Resource>) -> Routine {
         std::string text(64, 'r');
         co_await WaitForSecondsRealtime(100.0f);
         ++h.reached;
     }},
    {"FixedStep",
     [](Host& h, std::shared_ptr<Resource>) -> Routine {
         std::string text(64, 'f');
         for (;;) {
             co_await WaitForFixedUpdate();
             ++h.reached;
         }
     }},
    {"EndOfFrame",
     [](Host& h, std::shared_ptr<Resource>) -> Routine {
         std::string text(64, 'e');
         for (;;) {
             co_await WaitForEndOfFrame();
             ++h.reached;
         }
     }},
    {"UntilThis",
     [](Host& h, std::shared_ptr<Resource>) -> Routine {
         std::string text(64, 'u');
         co_await WaitUntil([&h] { return h.flag; });
         ++h.reached;
     }},
    {"WhileLocal",
     [](Host& h, std::shared_ptr<Resource>) -> Routine {
         std::string text(64, 'w');
         co_await WaitWhile([&text] { return !text.empty(); });
         ++h.reached;
     }},
    {"UntilNamedOwningLambda",
     [](Host& h, std::shared_ptr<Resource> r) -> Routine {
         auto never = [r, text = std::string(64, 'l')] { return r == nullptr || text.empty(); };
         co_await WaitUntil(never);
         ++h.reached;
     }},
    {"NestedRoutine",
     [](Host& h, std::shared_ptr<Resource> r) -> Routine {
         std::string text(64, 'p');
         co_await Forever(r);
         ++h.reached;
     }},
};

struct Ender {
    const char* name;
    void (*end)(std::optional<TestWorld>& world, Host& host);
};
const Ender kEnders[] = {
    {"StopByHandle", [](std::optional<TestWorld>&, Host& h) { h.StopCoroutine(h.self); }},
    {"StopAll", [](std::optional<TestWorld>&, Host& h) { h.StopAllCoroutines(); }},
    {"SwitchOff", [](std::optional<TestWorld>&, Host& h) { h.gameObject().SetActive(false); }},
    {"DestroyOwner",
     [](std::optional<TestWorld>& w, Host& h) {
         Object::Destroy(&h.gameObject());
         w->Step();
     }},
    {"EngineTeardown", [](std::optional<TestWorld>& w, Host&) { w.reset(); }},
};

class RoutineEnd : public ::testing::TestWithParam<std::tuple<WaitKind, Ender>> {};

}  // namespace

TEST_P(RoutineEnd, ReleasesTheFrameOnceWhileSuspended) {
    const auto& [kind, ender] = GetParam();
    std::optional<TestWorld> world(std::in_place, kFrame);
    auto* host = world->Create("host")->AddComponent<Host>();
    int destroyed = 0;
    auto resource = std::make_shared<Resource>(destroyed);
    std::weak_ptr<Resource> watch = resource;
    host->self = host->StartCoroutine(kind.routine(*host, std::move(resource)));
    world->Step(3);
    ASSERT_TRUE(host->self.running());
    ASSERT_EQ(destroyed, 0);
    const int reachedBefore = host->reached;
    ender.end(world, *host);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(watch.expired());
    if (world) {
        world->Step(3);
        EXPECT_EQ(destroyed, 1);
        if (Object::IsAlive(host)) {
            EXPECT_EQ(host->reached, reachedBefore);
        }
        EXPECT_EQ(world->engine().routines().activeCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(AllWaits, RoutineEnd,
                         ::testing::Combine(::testing::ValuesIn(kWaitKinds), ::testing::ValuesIn(kEnders)),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

// The compile-time rule of WaitUntil/WaitWhile (Routine.h): named callables and callables with nothing to
// destroy are taken; a temporary closure owning something is refused.
namespace {
auto kOwning = [p = std::shared_ptr<int>()] { return p == nullptr; };
auto kByPointer = [p = static_cast<int*>(nullptr)] { return p == nullptr; };
using Owning = decltype(kOwning);
using ByPointer = decltype(kByPointer);
static_assert(!detail::kSafeWaitCallable<Owning>);
static_assert(!detail::kSafeWaitCallable<Owning&&>);
static_assert(detail::kSafeWaitCallable<Owning&>);
static_assert(detail::kSafeWaitCallable<const Owning&>);
static_assert(detail::kSafeWaitCallable<ByPointer>);
static_assert(detail::kSafeWaitCallable<std::function<bool()>>);
static_assert(detail::kSafeWaitCallable<bool (*)()>);
}  // namespace

TEST(RoutineSafety, StoppingItselfKeepsTheFrameUntilItsNextWait) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    int destroyed = 0;
    host->StartCoroutine([](Host& h, std::shared_ptr<Resource> r) -> Routine {
        std::string text(64, 'x');
        co_await NextFrame();
        h.StopAllCoroutines();
        EXPECT_EQ(r->destroyed, 0);  // the frame and its locals are still there
        text += "still usable";
        h.reached = static_cast<int>(text.size());
        co_await NextFrame();
        h.reached = -1;
    }(*host, std::make_shared<Resource>(destroyed)));
    world.Step(3);
    EXPECT_EQ(host->reached, 64 + 12);
    EXPECT_EQ(destroyed, 1);
}

TEST(RoutineSafety, DestroyingTheOwnerFromInsideEndsItAtItsNextWait) {
    // Destroy and DestroyImmediate, from the first synchronous run and from a resumed run.
    for (const bool immediate : {false, true})
        for (const bool firstRun : {false, true}) {
            SCOPED_TRACE(std::string(immediate ? "DestroyImmediate" : "Destroy") +
                         (firstRun ? " first run" : ""));
            TestWorld world(kFrame);
            GameObject* go = world.Create("host");
            auto* host = go->AddComponent<Host>();
            Ref<Host> ref(host);
            int destroyed = 0;
            int after = 0;
            host->StartCoroutine(
                [](Host& h, std::shared_ptr<Resource> r, bool now, bool first, int& out) -> Routine {
                    std::string text(64, 'd');
                    if (!first) co_await NextFrame();
                    if (now)
                        Object::DestroyImmediate(&h.gameObject());
                    else
                        Object::Destroy(&h.gameObject());
                    out = static_cast<int>(text.size()) + (r ? 1 : 0);
                    co_await NextFrame();
                    out = -1;
                }(*host, std::make_shared<Resource>(destroyed), immediate, firstRun, after));
            world.Step(3);
            EXPECT_EQ(after, 65);
            EXPECT_EQ(destroyed, 1);
            EXPECT_FALSE(ref);
        }
}

TEST(RoutineSafety, APredicateMayEndItsOwnRoutine) {
    // The predicate reads the frame's locals after ending the routine: the frame lives until it returns.
    using Stopper = void (*)(Host&);
    const Stopper stoppers[] = {
        [](Host& h) { h.StopCoroutine(h.self); },
        [](Host& h) { h.StopAllCoroutines(); },
        [](Host& h) { h.gameObject().SetActive(false); },
        [](Host& h) { Object::Destroy(&h.gameObject()); },
    };
    for (Stopper stop : stoppers) {
        TestWorld world(kFrame);
        auto* host = world.Create("host")->AddComponent<Host>();
        int destroyed = 0;
        const Coroutine handle = host->self =
            host->StartCoroutine([](Host& h, std::shared_ptr<Resource> r, Stopper s) -> Routine {
                std::string text(64, 'q');
                int polls = 0;
                co_await WaitUntil([&] {
                    ++polls;
                    s(h);
                    return text.size() == 64 && r && polls > 100;
                });
                h.reached = 1;
            }(*host, std::make_shared<Resource>(destroyed), stop));
        world.Step(3);
        EXPECT_EQ(destroyed, 1);
        EXPECT_FALSE(handle.running());
        EXPECT_EQ(world.engine().routines().activeCount(), 0u);
    }
}

TEST(RoutineSafety, ANestedRoutineMaySwitchItsOwnerOff) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    int destroyed = 0;
    struct Steps {
        static Routine Child(Host& h, std::shared_ptr<Resource> r) {
            std::string text(64, 'k');
            co_await NextFrame();
            h.gameObject().SetActive(false);
            h.reached = static_cast<int>(text.size()) + (r ? 1 : 0);
            co_await NextFrame();
            h.reached = -1;
        }
        static Routine Parent(Host& h, std::shared_ptr<Resource> r) {
            std::string text(64, 'P');
            co_await Child(h, r);
            h.reached = -2;
        }
    };
    host->self = host->StartCoroutine(Steps::Parent(*host, std::make_shared<Resource>(destroyed)));
    world.Step(3);
    EXPECT_EQ(host->reached, 65);
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(host->self.running());
}

TEST(RoutineSafety, AwaitingAFinishedRoutineDoesNotWait) {
    TestWorld world(kFrame);
    auto* host = world.Create("host")->AddComponent<Host>();
    host->StartCoroutine([](Host& h) -> Routine {
        Routine step = [](Host& s) -> Routine {
            ++s.reached;
            co_await NextFrame();
            ++s.reached;
        }(h);
        co_await step;
        const long finishedAt = Time::frameCount;
        co_await step;  // already finished
        co_await Routine();
        EXPECT_EQ(Time::frameCount, finishedAt);
        h.reached += 10;
    }(*host));
    world.Step(2);
    EXPECT_EQ(host->reached, 12);
}
