// The main menu in a real `ruzo autoplay` run from the splash, played by its autopilot through the input
// devices: the daily reward claimed, a character unlocked by a rewarded video of the simulated network, the
// game started, and the gameplay scene loaded behind a bar that moves; the report lists the menu's steps.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RuzoRun.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class MenuRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ruzo-menu-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

bool HasStep(const json& menu, const std::string& what) {
    for (const json& step : menu["steps"])
        if (step["what"] == what) return true;
    return false;
}

TEST_F(MenuRun, TheMenuTourClaimsUnlocksAndStartsTheGameBehindAMovingBar) {
    const fs::path report = dir / "report.json";
    const ruzotest::RunResult r = ruzotest::RunRuzo(
        "--data-dir " + (dir / "data").string() +
        " --log-level warning autoplay --scene MainMenu --seconds 30 --report " + report.string());
    ASSERT_EQ(r.status, 0) << r.output;
    const json j = ruzotest::ReadJson(report.string());
    ASSERT_TRUE(j.contains("menu")) << r.output;
    const json& menu = j["menu"];
    EXPECT_TRUE(menu["autopilot"]["finished"].get<bool>()) << menu.dump(1);
    for (const json& step : menu["autopilot"]["timeline"])
        EXPECT_NE(step["outcome"], "timeout") << step.dump();
    EXPECT_TRUE(HasStep(menu, "claimed day 1: 100 cash")) << menu["steps"].dump(1);
    EXPECT_TRUE(HasStep(menu, "unlocked character 1 by video")) << menu["steps"].dump(1);
    EXPECT_TRUE(HasStep(menu, "selected character 1")) << menu["steps"].dump(1);

    std::vector<std::string> scenes;
    for (const json& s : j["scenes"]) scenes.push_back(s["name"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenu", "RuzoGameplay"}));
    const json& load = menu["gameplayLoad"];
    ASSERT_TRUE(load.is_object());
    EXPECT_EQ(load["scene"], "RuzoGameplay");
    const json& bar = load["bar"];
    ASSERT_GE(bar.size(), 3u) << "the bar follows the load's steps";
    EXPECT_EQ(bar.front()["value"], 0.0);
    EXPECT_EQ(bar.back()["value"], 1.0);
    for (std::size_t i = 1; i < bar.size(); ++i) EXPECT_GT(bar[i]["value"], bar[i - 1]["value"]);
    EXPECT_EQ(j["player"]["character"], "Body_Raptor") << "the character unlocked plays";

    // The simulated network showed the video the unlock asked for, and the link went to the phone's browser.
    bool video = false, link = false;
    for (const json& line : ruzotest::ReadJsonLines((dir / "data" / "services.jsonl").string())) {
        if (line["service"] == "max" && line["call"] == "showAd" &&
            line["args"].value("format", "") == "rewarded")
            video = true;
        if (line["service"] == "device" && line["call"] == "openURL") link = true;
    }
    EXPECT_TRUE(video);
    EXPECT_TRUE(link);
}

}  // namespace
