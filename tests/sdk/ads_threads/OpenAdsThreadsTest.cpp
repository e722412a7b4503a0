// Network callbacks on worker threads: MAX answers and events on the simulation's worker thread while the
// frames run (no waiting for the worker), and MAX events raised from several threads at once. The manager
// touches its state only on the main thread; ThreadSanitizer checks that.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/ads/OpenAdBG.h"
#include "sdk/ads/StartupWorld.h"

namespace {

using adstest::StartupWorld;

std::string MaxLaunchAdPatch() {
    nlohmann::json document = nlohmann::json::parse(
        adstest::ReadFile(std::string(RUZO_SOURCE_DIR) + "/assets/resources/AdsConfig.json"));
    document["OpenAds"]["OpenAd"]["Network"] = kNetworkMax;
    nlohmann::json patch = {{"max", {{"units", {{"*", {{"duration", 2.0}}}}}}}};
    patch["firebase"]["remoteConfig"]["values"]["AdsConfig"] = document;
    return patch.dump();
}

// Worker answers may land late in virtual time (the frames do not wait for them): whatever the order, the
// main menu comes once, from the launch ad or from the longest wait, and the cover ends down.
TEST(OpenAdsThreads, MaxLaunchAdAnsweredOnTheWorkerWhileFramesRun) {
    StartupWorld run({MaxLaunchAdPatch(), 1, false, /*awaitWorker=*/false, /*realMicrosPerFrame=*/300});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 40.0));
    ASSERT_TRUE(
        run.RunUntil([&] { return run.ads().MaxSDKInitted && run.AppOpenCalls("max", "showAd") > 0; }, 20.0));
    ASSERT_TRUE(run.RunUntil([&] { return !run.ads().IsOpenAdInProgress(); }, 20.0));
    run.RunFor(OpenAdBG::kIdleSeconds + 0.5);
    EXPECT_EQ(StartupWorld::StepCount("main menu set"), 1u);
    EXPECT_EQ(run.LogCount("Call sent to Show MainMenu from HandleAdDidDismissFullScreenContent") +
                  run.LogCount("Call sent to Show MainMenu from MaxWaitToSwitchScenes"),
              1u);
    EXPECT_FALSE(run.sdk().OpenAdBG->activeSelf());
}

TEST(OpenAdsThreads, MaxEventsFromManyThreadsAtOnce) {
    StartupWorld run({MaxLaunchAdPatch(), 1, false, /*awaitWorker=*/false, /*realMicrosPerFrame=*/300});
    ASSERT_TRUE(run.RunUntil([&] { return run.ActiveScene() == "MainMenu"; }, 40.0));
    run.RunFor(2.0);

    platform::MaxFullScreenEvents& events = run.sim().max().appOpen;
    const std::string unit = run.sdk().MaxOpenAdID;
    const platform::MaxAdInfo info{unit, "APPOPEN", "AppLovin", 0.001};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < 25; ++i) {
                switch ((t + i) % 4) {
                    case 0:
                        events.clicked.Invoke(unit, info);
                        break;
                    case 1:
                        events.revenuePaid.Invoke(unit, info);
                        break;
                    case 2:
                        events.hidden.Invoke(unit, info);
                        break;
                    default:
                        events.loadFailed.Invoke(unit, platform::MaxErrorInfo{204, "No Fill", ""});
                        break;
                }
            }
        });
    }
    go = true;
    for (int frame = 0; frame < 30; ++frame) run.Step();
    for (std::thread& thread : threads) thread.join();
    run.RunFor(OpenAdBG::kIdleSeconds + 1.0);

    EXPECT_FALSE(run.ads().OpenAdsClosed);
    EXPECT_FALSE(run.ads().isShowingOpenAd);
    EXPECT_FALSE(run.sdk().OpenAdBG->activeSelf());
    EXPECT_EQ(StartupWorld::StepCount("main menu set"), 1u);
}

}  // namespace
