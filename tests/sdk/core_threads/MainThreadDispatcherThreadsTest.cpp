#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "sdk/core/MainThreadDispatcher.h"

namespace {

// Eight producer threads queue tagged actions while the main thread runs frames: every action runs exactly
// once, on the main thread, each producer's actions in the order it queued them, never more than ten a frame.
TEST(MainThreadDispatcherThreads, ProducersNeverLoseReorderOrRepeatActions) {
    constexpr int kProducers = 8;
    constexpr int kPerProducer = 10000;
    constexpr long kTotal = static_cast<long>(kProducers) * kPerProducer;

    ruzo::test::TestWorld world;
    world.Create("Dispatcher")->AddComponent<MainThreadDispatcher>();
    world.Step();

    // Written by the actions, so by the main thread only.
    std::vector<int> nextExpected(kProducers, 0);
    long ran = 0;
    long outOfOrder = 0;
    long offMainThread = 0;
    const std::thread::id mainThread = std::this_thread::get_id();

    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            while (!go.load(std::memory_order_acquire)) std::this_thread::yield();
            for (int i = 0; i < kPerProducer; ++i) {
                MainThreadDispatcher::Execute([&, p, i] {
                    if (std::this_thread::get_id() != mainThread) ++offMainThread;
                    if (nextExpected[p] != i) ++outOfOrder;
                    nextExpected[p] = i + 1;
                    ++ran;
                });
            }
        });
    }
    go.store(true, std::memory_order_release);

    std::size_t mostInOneFrame = 0;
    long frames = 0;
    // Bounded: at ten a frame the whole run needs 8,000 busy frames; idle frames while producers start are
    // few.
    while (ran < kTotal && frames < 4'000'000) {
        const long before = ran;
        world.Step();
        mostInOneFrame = std::max<std::size_t>(mostInOneFrame, static_cast<std::size_t>(ran - before));
        ++frames;
    }
    for (std::thread& t : producers) t.join();
    world.Step(2);  // nothing may be left over or run twice

    EXPECT_EQ(ran, kTotal);
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(offMainThread, 0);
    EXPECT_LE(mostInOneFrame, MainThreadDispatcher::kMaxActionsPerFrame);
    EXPECT_EQ(mostInOneFrame, MainThreadDispatcher::kMaxActionsPerFrame);
    for (int p = 0; p < kProducers; ++p) EXPECT_EQ(nextExpected[p], kPerProducer) << "producer " << p;
    EXPECT_EQ(MainThreadDispatcher::PendingCount(), 0u);
}

}  // namespace
