// SDK benchmarks (`ruzo bench sdk`):
//   startup_cpu_ms    CPU time of a headless start-up, from an empty data directory to the hand-over to the
//   ad
//                     start-up with the main menu loaded and held, with every simulated service answering at
//                     once (goal: under 50 ms).
//   dispatcher_ratio  time to pass 80,000 actions from 8 threads through MainThreadDispatcher, drained ten a
//                     frame, against a plain mutex-and-deque queue drained the same way in the same run
//                     (goal: at most 1.2).

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/Bench.h"
#include "bench/Suites.h"
#include "content/RegisterScenes.h"
#include "content/SimulatedServices.h"
#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "platform/Scenario.h"
#include "platform/ServiceSettings.h"
#include "platform/SimulatedPlatform.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"

namespace bench {
namespace {

constexpr int kProducers = 8;
constexpr int kActionsPerProducer = 10000;
constexpr long kTotalActions = static_cast<long>(kProducers) * kActionsPerProducer;
constexpr std::size_t kPerFrame = 10;

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Runs `produce(p)` on kProducers threads while `drain()` runs on this thread until `done()`.
void RunProducers(const std::function<void(int)>& produce, const std::function<void()>& drain,
                  const std::function<bool()>& done) {
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int p = 0; p < kProducers; ++p) {
        threads.emplace_back([&, p] {
            while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
            produce(p);
        });
    }
    go.store(true, std::memory_order_release);
    while (!done()) drain();
    for (std::thread& t : threads) t.join();
}

// The baseline: producers push under a mutex, the consumer pops one action at a time under the same mutex and
// runs it outside, at most ten per frame.
double BaselineSeconds() {
    std::mutex mutex;
    std::deque<std::function<void()>> queue;
    long ran = 0;
    return TimeSeconds([&] {
        ran = 0;
        RunProducers(
            [&](int) {
                for (int i = 0; i < kActionsPerProducer; ++i) {
                    std::lock_guard<std::mutex> lock(mutex);
                    queue.emplace_back([&ran] { ++ran; });
                }
            },
            [&] {
                for (std::size_t n = 0; n < kPerFrame; ++n) {
                    std::function<void()> action;
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        if (queue.empty()) break;
                        action = std::move(queue.front());
                        queue.pop_front();
                    }
                    action();
                }
            },
            [&] { return ran == kTotalActions; });
    });
}

double DispatcherSeconds(MainThreadDispatcher& dispatcher) {
    long ran = 0;
    return TimeSeconds([&] {
        ran = 0;
        RunProducers(
            [&](int) {
                for (int i = 0; i < kActionsPerProducer; ++i)
                    MainThreadDispatcher::Execute([&ran] { ++ran; });
            },
            [&] { dispatcher.RunQueued(); }, [&] { return ran == kTotalActions; });
    });
}

// A scenario in which every service answers at the next frame.
platform::Scenario ZeroDelayScenario() {
    platform::Scenario scenario;
    scenario.ageSignals.delay = 0.0;
    scenario.consent.updateDelay = 0.0;
    scenario.consent.formDelay = 0.0;
    scenario.firebase.dependencyDelay = 0.0;
    scenario.firebase.remoteConfig.fetchDelay = 0.0;
    scenario.firebase.remoteConfig.activateDelay = 0.0;
    scenario.firebase.messagingTokenDelay = 0.0;
    scenario.byteBrew.initDelay = 0.0;
    scenario.solarEngine.initDelay = 0.0;
    return scenario;
}

// One start-up from an empty data directory; returns the CPU seconds it took, or a negative value when the
// hand-over never came.
double StartupCpuSeconds(const platform::Scenario& scenario, const platform::ServiceSettings& settings) {
    namespace fs = std::filesystem;
    const fs::path dataDir = fs::temp_directory_path() / ("ruzo-bench-sdk-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);

    const double start = ProcessCpuSeconds();
    engine::Engine engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
    engine::PlayerPrefs::OpenDataDir(dataDir);
    PlaceholderReader::ResetInstance();
    FirebaseManager::ResetInstance();
    bool handedOver = false;
    {
        platform::SimulatedPlatform sim(
            scenario, settings, [] { return engine::Time::Realtime(); },
            platform::SimulatedPlatform::Options{true, false});
        content::SimulatedServices::Install(sim, &settings);
        sim.Start(content::SimulatedServices::EngineHooks());
        content::RegisterScenes();
        engine::SceneManager::LoadScene("Splash");
        // Bounded: the slowest path (the 5-second back-up) takes about 330 frames.
        for (int frame = 0; frame < 2000 && !handedOver; ++frame) {
            sim.Pump();
            engine.RunFrame();
            handedOver = !FirebaseManager::Instance().canCallStartUpScene;
        }
        SdkServices::Clear();
    }
    engine::PlayerPrefs::Close();
    const double elapsed = ProcessCpuSeconds() - start;
    engine::SceneManager::Reset();
    PlaceholderReader::ResetInstance();
    FirebaseManager::ResetInstance();
    fs::remove_all(dataDir, ignored);
    return handedOver ? elapsed : -1.0;
}

}  // namespace

std::vector<Figure> SdkFigures() {
    std::vector<Figure> figures;

    platform::ServiceSettings settings;
    std::string error;
    platform::LoadServiceSettings(platform::kDefaultServiceSettingsPath, settings, error);
    const platform::Scenario scenario = ZeroDelayScenario();
    // The start-up logs a few dozen lines; keep them off the console while timing.
    const engine::LogLevel level = engine::Debug::GetLevel();
    engine::Debug::SetLevel(engine::LogLevel::Error);
    StartupCpuSeconds(scenario, settings);  // warm-up: first-touch allocations, file system caches
    double best = 1e300;
    for (int i = 0; i < 5; ++i) {
        double t = StartupCpuSeconds(scenario, settings);
        if (t >= 0 && t < best) best = t;
    }
    engine::Debug::SetLevel(level);
    figures.push_back({"startup_cpu_ms", best < 1e300 ? best * 1000.0 : -1.0, "ms", "goal: under 50"});

    // Paired rounds, alternating which side goes first; the figure is the median of the rounds' ratios, so a
    // round disturbed by other work on the machine does not decide it.
    std::vector<double> ratios;
    {
        engine::Engine engine(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
        auto* dispatcher =
            engine::GameObject::Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        for (int round = 0; round < 15; ++round) {
            double baseline = 0;
            double dispatched = 0;
            if (round % 2 == 0) {
                baseline = BaselineSeconds();
                dispatched = DispatcherSeconds(*dispatcher);
            } else {
                dispatched = DispatcherSeconds(*dispatcher);
                baseline = BaselineSeconds();
            }
            ratios.push_back(dispatched / baseline);
        }
    }
    std::sort(ratios.begin(), ratios.end());
    figures.push_back({"dispatcher_ratio", ratios[ratios.size() / 2], "x", "goal: at most 1.2"});
    return figures;
}

}  // namespace bench
