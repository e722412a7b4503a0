// The menu's panel sequence: forward and back with and without the loading bar, the interstitial between
// panels with the placement of the panel left, the remote switch straight to the last panel, presses during a
// transition, and the gameplay load (its bar following the scene operation, one load however often START is
// pressed, the stand-in scene while the gameplay scene is not built).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FakeMenuSdk.h"
#include "common/TestWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "frontend/PanelManager.h"
#include "sdk/analytics/RemoteValues.h"

namespace ruzo::test {
namespace {

struct PanelSetup {
    bool useLoading;
    bool showAd;
    Placeholders placement;
    const char* sub;
};

class Sequence {
public:
    explicit Sequence(const std::vector<PanelSetup>& panelList, bool directGameplay = false) {
        RemoteValues::DirectGameplay = directGameplay;  // as remote configuration left it
        engine::GameObject* root = world.Create("Menu");
        panels = root->AddComponent<PanelManager>();
        for (std::size_t i = 0; i < panelList.size(); ++i) {
            PanelData data;
            data.panelName = "P" + std::to_string(i);
            data.panelObject = world.Create(data.panelName);
            data.useLoading = panelList[i].useLoading;
            data.showAdAfterThisPanel = panelList[i].showAd;
            data.InterPlaceHolders = panelList[i].placement;
            data.PlaceHolder = panelList[i].sub;
            panels->panels.push_back(data);
        }
        loading = world.Create("Loading");
        panels->loadingPanel = loading;
        bar = world.Create("Bar")->AddComponent<engine::Slider>();
        panels->loadingBar = bar;
        world.Step(2);
    }
    // The panels shown, by index.
    std::vector<int> Shown() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < panels->panels.size(); ++i)
            if (panels->panels[i].panelObject->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    FakeMenuSdk sdk;
    TestWorld world;
    PanelManager* panels = nullptr;
    engine::GameObject* loading = nullptr;
    engine::Slider* bar = nullptr;
};

TEST(PanelSequence, StartsOnTheFirstPanel) {
    Sequence s({{true, false, Placeholders::Menu, ""}, {true, false, Placeholders::Menu, ""}});
    EXPECT_EQ(s.Shown(), std::vector<int>{0});
    EXPECT_FALSE(s.loading->activeSelf());
    EXPECT_EQ(s.panels->currentIndex, 0);
}

// Leaving a panel: the bar shows for about a second when it asks for it; the interstitial, when it asks for
// one, goes out with the panel's own placement and sub-placement whether or not the bar showed.
TEST(PanelSequence, ForwardRequestsTheInterstitialOfThePanelLeft) {
    const struct {
        const char* label;
        bool useLoading;
        bool showAd;
    } cases[] = {{"no bar, ad", false, true},
                 {"bar, ad", true, true},
                 {"bar, no ad", true, false},
                 {"no bar, no ad", false, false}};
    for (const auto& c : cases) {
        Sequence s({{c.useLoading, c.showAd, Placeholders::Menu, "Home_Play"},
                    {true, false, Placeholders::Selection, "Characters"},
                    {true, false, Placeholders::Selection1, ""}});
        s.panels->NextPanel();
        EXPECT_EQ(s.panels->currentIndex, 1) << c.label;
        if (c.useLoading) {
            EXPECT_TRUE(s.panels->isLoading) << c.label;
            EXPECT_TRUE(s.loading->activeSelf()) << c.label;
            EXPECT_EQ(s.Shown(), std::vector<int>{0}) << c.label << ": the panel stays until the bar is full";
            EXPECT_TRUE(s.sdk.interstitials.empty()) << c.label << ": the ad comes after the bar";
            s.world.StepSeconds(0.8);
            EXPECT_GT(s.bar->value(), 0.3f) << c.label;
            EXPECT_LT(s.bar->value(), 1.0f) << c.label;
            s.world.StepSeconds(1.2);
        }
        EXPECT_FALSE(s.panels->isLoading) << c.label;
        EXPECT_FALSE(s.loading->activeSelf()) << c.label;
        EXPECT_EQ(s.Shown(), std::vector<int>{1}) << c.label;
        ASSERT_EQ(s.sdk.interstitials.size(), c.showAd ? 1u : 0u) << c.label;
        if (c.showAd) {
            EXPECT_EQ(s.sdk.interstitials[0].placement, Placeholders::Menu) << c.label;
            EXPECT_EQ(s.sdk.interstitials[0].subPlacement, "Home_Play") << c.label;
        }
    }
}

TEST(PanelSequence, BackAndForwardStopAtTheEndsAndIgnorePressesDuringATransition) {
    Sequence s({{false, false, Placeholders::Menu, ""},
                {true, false, Placeholders::Menu, ""},
                {false, false, Placeholders::Menu, ""}});
    s.panels->BackPanel();  // at the first panel: nothing
    EXPECT_EQ(s.Shown(), std::vector<int>{0});
    s.panels->NextPanel();  // no bar: done within the press
    EXPECT_EQ(s.Shown(), std::vector<int>{1});
    s.panels->NextPanel();  // with the bar: presses meanwhile are ignored
    s.panels->NextPanel();
    s.panels->BackPanel();
    EXPECT_EQ(s.panels->currentIndex, 2);
    s.world.StepSeconds(2.0);
    EXPECT_EQ(s.Shown(), std::vector<int>{2});
    s.panels->NextPanel();  // the last panel: nothing
    EXPECT_EQ(s.Shown(), std::vector<int>{2});
    s.panels->BackPanel();  // back never shows the bar of the panel it goes to
    EXPECT_EQ(s.Shown(), std::vector<int>{1});
}

TEST(PanelSequence, DirectGameplayGoesFromTheFirstPanelToTheLast) {
    Sequence s({{false, false, Placeholders::Menu, ""},
                {false, false, Placeholders::Menu, ""},
                {false, false, Placeholders::Menu, ""},
                {false, false, Placeholders::Menu, ""}},
               true);
    EXPECT_TRUE(s.panels->panels[0].directToGameplay);
    s.panels->NextPanel();
    EXPECT_EQ(s.Shown(), std::vector<int>{3});
    EXPECT_EQ(s.world.log().Count("Direct gameplay enabled → Going straight to last panel!"), 1u);
    s.panels->BackPanel();
    EXPECT_EQ(s.Shown(), std::vector<int>{2}) << "back never consults the switch";
}

// START loads the gameplay scene with activation held, the bar following the load; a second press while
// it runs starts nothing; a build without the gameplay scene loads the stand-in.
TEST(PanelSequence, LoadGameplayLoadsOnceBehindTheBar) {
    for (const bool gameplayBuilt : {true, false}) {
        Sequence s({{false, false, Placeholders::Menu, ""}});
        int built = 0;
        int standIn = 0;
        if (gameplayBuilt)
            engine::SceneManager::RegisterStaged("RuzoGameplay", 2, [&built](engine::SceneLoading& loading) {
                for (int i = 0; i < 4; ++i)
                    loading.AddStep(
                        "part", [] {}, 1.0f);
                loading.SetBuild([&built](engine::Scene&) { ++built; });
            });
        engine::SceneManager::Register("Playground", 3, [&standIn](engine::Scene&) { ++standIn; });
        s.panels->fallbackScene = "Playground";
        s.panels->LoadGameplay();
        s.panels->LoadGameplay();
        EXPECT_TRUE(s.loading->activeSelf());
        std::vector<float> values;
        for (int frame = 0; frame < 120 && engine::SceneManager::GetActiveScene().name == "Untitled";
             ++frame) {
            values.push_back(s.bar->value());
            s.world.Step();
        }
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, gameplayBuilt ? "RuzoGameplay" : "Playground");
        EXPECT_EQ(built, gameplayBuilt ? 1 : 0);
        EXPECT_EQ(standIn, gameplayBuilt ? 0 : 1);
        ASSERT_FALSE(values.empty());
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_FLOAT_EQ(values.back(), 1.0f);
        if (gameplayBuilt) {
            // The bar moved through the load's steps before it was full.
            const auto between =
                std::count_if(values.begin(), values.end(), [](float v) { return v > 0.0f && v < 1.0f; });
            EXPECT_GE(between, 2);
        }
        // Half a second at the full bar before the scene activates.
        const auto full = std::count_if(values.begin(), values.end(), [](float v) { return v == 1.0f; });
        EXPECT_GE(full, 28);
    }
}

}  // namespace
}  // namespace ruzo::test
