// Engine core benchmarks: the frame's Update dispatch and the routine scheduler, each against the plainest
// code doing the same work, measured in the same run.
//
//   dispatch_ratio  one engine frame with 10,000 live components overriding Update, against a plain loop
//   making
//                   the same 10,000 virtual calls on the same components (goal: at most 1.5)
//   routines_ratio  one engine frame with 10,000 routines waiting on timers, 1% of them due each frame,
//   against
//                   resuming exactly those due coroutines directly from a hand-made list (goal: at most 2).
//                   Each resume does the same small step of work in both runs (a 32-step arithmetic chain,
//                   a few tens of nanoseconds: a light routine step); without it the baseline is a bare
//                   coroutine resume of a few nanoseconds, which no scheduler can come near.
//   routine_overhead_ns  the engine's extra cost per due routine in that run (waiting, queueing, resuming)

#include <coroutine>
#include <memory>
#include <vector>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace bench {
namespace {

constexpr int kComponents = 10000;
constexpr int kRoutines = 10000;
constexpr int kDueEvery = 100;       // each routine falls due every 100 frames: 1% per frame
constexpr double kFrame = 1.0 / 64;  // binary fraction: due times land exactly on frames
constexpr int kFramesPerRun = 200;
constexpr int kRepeats = 9;

// A component with the smallest useful Update: the call itself is what is measured.
class Spinner : public engine::Component {
public:
    void Update() override { angle += speed; }
    float angle = 0.0f;
    float speed = 0.5f;
};

// The work a routine does each time it resumes (the same in both runs).
inline void RoutineWork(float& state) {
    for (int i = 0; i < 32; ++i) state = state * 0.999f + 0.25f;
}

engine::Routine EngineRoutine(float* state, int phase) {
    co_await engine::WaitForSeconds(static_cast<float>((phase + 1) * kFrame));
    for (;;) {
        RoutineWork(*state);
        co_await engine::WaitForSeconds(static_cast<float>(kDueEvery * kFrame));
    }
}

// The baseline coroutine: resumed by hand, no scheduler.
struct Bare {
    struct promise_type {
        Bare get_return_object() { return Bare{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Bare BareRoutine(float* state) {
    for (;;) {
        RoutineWork(*state);
        co_await std::suspend_always{};
    }
}

double DispatchRatio() {
    engine::Engine engine(std::make_unique<engine::VirtualClock>(kFrame));
    std::vector<engine::Component*> components;
    components.reserve(kComponents);
    for (int i = 0; i < kComponents; ++i)
        components.push_back(engine::GameObject::Create("spinner")->AddComponent<Spinner>());
    engine.RunFrames(2);  // Start, lists built

    const double engineSeconds = BestOf(kRepeats, [&] { engine.RunFrames(kFramesPerRun); });
    const double plainSeconds = BestOf(kRepeats, [&] {
        for (int f = 0; f < kFramesPerRun; ++f)
            for (engine::Component* c : components) c->Update();
    });
    return engineSeconds / plainSeconds;
}

struct RoutineFigures {
    double ratio;
    double overheadNs;
};

RoutineFigures RoutineRun() {
    std::vector<float> engineState(kRoutines, 0.0f);
    std::vector<float> bareState(kRoutines, 0.0f);
    double engineSeconds = 0.0;
    {
        engine::Engine engine(std::make_unique<engine::VirtualClock>(kFrame));
        auto* owner = engine::GameObject::Create("owner")->AddComponent<Spinner>();
        owner->SetEnabled(false);  // routines only: no Update calls in the way
        for (int i = 0; i < kRoutines; ++i)
            owner->StartCoroutine(EngineRoutine(&engineState[i], i % kDueEvery));
        engine.RunFrames(kDueEvery);  // every routine has resumed once and is on its steady period
        engineSeconds = BestOf(kRepeats, [&] { engine.RunFrames(kFramesPerRun); });
    }

    // The baseline knows which coroutines are due in each frame and resumes just those.
    std::vector<std::vector<std::coroutine_handle<>>> dueByFrame(kDueEvery);
    std::vector<Bare> bare;
    bare.reserve(kRoutines);
    for (int i = 0; i < kRoutines; ++i) {
        bare.push_back(BareRoutine(&bareState[i]));
        dueByFrame[i % kDueEvery].push_back(bare.back().handle);
    }
    long frame = 0;
    const double bareSeconds = BestOf(kRepeats, [&] {
        for (int f = 0; f < kFramesPerRun; ++f, ++frame)
            for (std::coroutine_handle<> h : dueByFrame[frame % kDueEvery]) h.resume();
    });
    for (Bare& b : bare) b.handle.destroy();
    const double resumes = static_cast<double>(kFramesPerRun) * (kRoutines / kDueEvery);
    return {engineSeconds / bareSeconds, (engineSeconds - bareSeconds) / resumes * 1e9};
}

}  // namespace

std::vector<Figure> EngineCoreFigures() {
    std::vector<Figure> figures;
    figures.push_back({"dispatch_ratio", DispatchRatio(), "x", "goal: at most 1.5"});
    const RoutineFigures routines = RoutineRun();
    figures.push_back({"routines_ratio", routines.ratio, "x", "goal: at most 2"});
    figures.push_back({"routine_overhead_ns", routines.overheadNs, "ns", ""});
    return figures;
}

}  // namespace bench
