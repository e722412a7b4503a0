// The Playground scene end to end: the autoplay script walks, jumps, fights the dummy, swims and opens the
// door.

#include <gtest/gtest.h>

#include <string>

#include "common/gameplay/GameplayWorld.h"
#include "content/PlaygroundScene.h"
#include "engine/core/SceneManager.h"
#include "engine/log/Debug.h"
#include "gameplay/player/HeroController.h"
#include "gameplay/player/PlayerAutopilot.h"
#include "gameplay/player/PlayerReport.h"
#include "gameplay/player/ThirdPersonController.h"

namespace ruzo::test {
namespace {

using MetroSandbox::HeroController;
using MetroSandbox::PlayerAutopilot;

TEST(Playground, TheAutoplayScriptWalksJumpsFightsAndSwims) {
    GameplayWorld gw;
    engine::SceneManager::Register(std::string(content::PlaygroundScene::kName),
                                   content::PlaygroundScene::kBuildIndex, &content::PlaygroundScene::Build);
    engine::SceneManager::LoadScene(content::PlaygroundScene::kName);
    std::string error;
    PlayerAutopilot* pilot =
        PlayerAutopilot::Spawn(std::string(RUZO_SOURCE_DIR) + "/assets/autoplay/playground.json", &error);
    ASSERT_NE(pilot, nullptr) << error;
    engine::Ref<PlayerAutopilot> ref(pilot);

    bool swam = false, airborne = false;
    double maxY = -10;
    for (int frame = 0; frame < 60 * 90 && !(ref && ref->finished()); ++frame) {
        gw.world.Step();
        if (HeroController* hero = HeroController::instance.get()) {
            swam = swam || (hero->thirdPersonController && hero->thirdPersonController->isSwimming);
            airborne = airborne || hero->isFalling;
            maxY = std::max<double>(maxY, hero->transform().position().y);
        }
    }
    const auto state = MetroSandbox::PlayerReport::EndState();
    SCOPED_TRACE(state.dump(2));
    ASSERT_TRUE(ref && ref->finished());
    for (const auto& step : state["autopilot"]["timeline"])
        EXPECT_EQ(step["outcome"], "done") << step["step"];
    EXPECT_TRUE(swam);
    EXPECT_TRUE(airborne);
    EXPECT_GT(maxY, 1.9) << "climbed the ramp onto the platform";
    EXPECT_EQ(state["state"], "on foot");
    EXPECT_EQ(state["health"], 100);
    EXPECT_EQ(state["swingsLanded"], 4);
    bool dummyHit = false;
    for (const auto& c : state["characters"])
        if (c["name"] == "TrainingDummy") {
            EXPECT_EQ(c["health"], 100 - 10 - 12 - 12 - 10);
            dummyHit = true;
        }
    EXPECT_TRUE(dummyHit);
    EXPECT_EQ(state["keys"], nlohmann::ordered_json::array({7}));
    EXPECT_TRUE(gw.world.log().Messages(engine::LogLevel::Error).empty());
    for (const auto& line : gw.world.log().Messages(engine::LogLevel::Warning)) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace ruzo::test
