// ByteBrew's remote-configs-updated notice comes on the simulation's worker thread while frames run; the
// bridge only queues it for the main thread, where the game's hook runs. ThreadSanitizer checks that.

#include <thread>

#include <gtest/gtest.h>

#include "sdk/ads/StartupWorld.h"
#include "sdk/analytics/ByteBrewHelper.h"

namespace {

using adstest::StartupWorld;

TEST(ByteBrewThreads, TheRemoteValuesNoticeFromTheWorkerRunsTheGameHookOnTheMainThread) {
    StartupWorld run({R"({"byteBrew": {"initDelay": 0.2, "remoteConfigDelay": 0.3}})", 1, false,
                      /*awaitWorker=*/false, /*realMicrosPerFrame=*/300});
    ASSERT_TRUE(run.RunUntil([&] { return ByteBrewHelper::Instance() != nullptr; }, 40.0));
    const std::thread::id mainThread = std::this_thread::get_id();
    int runs = 0;
    int offMain = 0;
    ByteBrewHelper::Instance()->setRemoteConfigOnSuccess([&] {
        ++runs;
        if (std::this_thread::get_id() != mainThread) ++offMain;
    });
    ASSERT_TRUE(run.RunUntil([&] { return runs > 0; }, 20.0));
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(run.Calls("bytebrew", "subscribeRemoteConfigsUpdated").size(), 1u);
    EXPECT_EQ(run.LogCount("Byte Brew Update End"), 1u);
}

}  // namespace
