// The simulated networks' banners on the banner board: on screen only while loaded and shown, at their place
// and size, and a user's click there is a click: the events, and the game away for a second.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/platform/SimulationHarness.h"

namespace platform {
namespace {

using testing::AnswerRecorder;
using testing::SimulationHarness;

SimulatedPlatform::Options Repeatable() {
    SimulatedPlatform::Options o;
    o.awaitWorker = true;
    return o;
}

TEST(BannerBoard, AnAdmobViewIsOnScreenWhileLoadedAndShownAndAClickTakesTheFocusForASecond) {
    SimulationHarness h(R"({"device": {"screenWidthDp": 800}})", Repeatable());
    AnswerRecorder r(h.runtime());
    // Focus changes go into the same recorder as the view's events, so one list proves the order
    // between the two kinds.
    h.platform().runtime().app().SetFocusHandler([&r](bool focused) { r.Add(focused ? "focus" : "away"); });
    // The full-width constant is resolved against the scenario's 800 dp screen, which is where the
    // width expected below comes from.
    AdmobAdSize adaptive = h.platform().admob().GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
        AdmobAdSize::kFullWidth);
    auto view = h.platform().admob().CreateBannerView("unit", adaptive, AdmobAdPosition::TopRight);
    view->clicked.Add([&r] { r.Add("clicked"); });
    view->opened.Add([&r] { r.Add("opened"); });
    view->closed.Add([&r] { r.Add("closed"); });
    BannerBoard& board = h.platform().banners();
    EXPECT_TRUE(board.OnScreen().empty()) << "not loaded yet";

    view->LoadAd({});
    h.RunFor(1.5);
    std::vector<OnScreenBanner> shown = board.OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].network, "admob");
    EXPECT_EQ(shown[0].widthDp, 800) << "an adaptive banner spans the device's width";
    // TopRight splits into two anchors: right is End horizontally, top is Start vertically.
    EXPECT_EQ(shown[0].horizontal, BannerAnchor::End);
    EXPECT_EQ(shown[0].vertical, BannerAnchor::Start);

    EXPECT_TRUE(board.Click(shown[0].id));
    // Both calls return true, yet the list below holds a single "clicked": the return value tells
    // that the banner was there to click, not that an event was raised.
    EXPECT_TRUE(board.Click(shown[0].id)) << "a second click while away is not another click";
    h.RunFor(0.5);
    EXPECT_EQ(r.values(), (std::vector<std::string>{"clicked", "opened", "away"}));
    // Half a second after the click the game is still away; at 1.5 seconds it is back. The focus
    // returns before the view reports closed.
    h.RunFor(1.0);
    EXPECT_EQ(r.values(), (std::vector<std::string>{"clicked", "opened", "away", "focus", "closed"}));

    view->Hide();
    EXPECT_TRUE(board.OnScreen().empty());
    EXPECT_FALSE(board.Click(shown[0].id)) << "a hidden banner takes no click";
    // Hiding keeps the loaded ad, so the banner is back at once, with no new load and no time
    // passing.
    view->Show();
    EXPECT_EQ(board.OnScreen().size(), 1u);
    view->Destroy();
    EXPECT_TRUE(board.OnScreen().empty());
}

TEST(BannerBoard, MaxBannersAndMrecsAreOnScreenWhileLoadedAndShown) {
    SimulationHarness h(R"({"device": {"screenWidthDp": 640}})", Repeatable());
    AnswerRecorder r(h.runtime());
    h.platform().runtime().app().SetFocusHandler([&r](bool focused) { r.Add(focused ? "focus" : "away"); });
    MaxSdkSimulation& max = h.platform().max();
    max.banner.clicked.Add([&r](const std::string& unit, const MaxAdInfo&) { r.Add("clicked " + unit); });
    BannerBoard& board = h.platform().banners();

    // The last argument decides the width: with false the banner is 320 dp wide on this 640 dp
    // screen, and with true, further down, it spans all 640.
    max.CreateBanner("max-banner", MaxBannerPosition::BottomCenter, false);
    max.CreateMRec("max-mrec", MaxBannerPosition::CenterLeft);
    h.RunFor(1.5);
    EXPECT_TRUE(board.OnScreen().empty()) << "created, loaded, but not shown";
    // Loading finished while both were hidden, so showing them puts them on the board without
    // another frame.
    max.ShowBanner("max-banner");
    max.ShowMRec("max-mrec");
    std::vector<OnScreenBanner> shown = board.OnScreen();
    // The indexes below rely on the board listing the banner before the MREC, the order in which
    // they were created and shown.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].kind, "banner");
    EXPECT_EQ(shown[0].widthDp, 320);
    EXPECT_EQ(shown[0].vertical, BannerAnchor::End);
    EXPECT_EQ(shown[1].kind, "mrec");
    EXPECT_EQ(shown[1].heightDp, 250);
    EXPECT_EQ(shown[1].horizontal, BannerAnchor::Start);
    EXPECT_EQ(shown[1].vertical, BannerAnchor::Center);

    EXPECT_TRUE(board.Click(shown[0].id));
    h.RunFor(1.5);
    EXPECT_EQ(r.values(), (std::vector<std::string>{"clicked max-banner", "away", "focus"}));

    // Creating the same unit again also drops its shown state. With the MREC destroyed too, the
    // board is empty until ShowBanner is called and the new load has had time to finish.
    max.CreateBanner("max-banner", MaxBannerPosition::TopLeft,
                     true);  // made again elsewhere: the old one goes
    max.DestroyMRec("max-mrec");
    EXPECT_TRUE(board.OnScreen().empty());
    max.ShowBanner("max-banner");
    h.RunFor(1.5);
    shown = board.OnScreen();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].widthDp, 640);
    EXPECT_EQ(shown[0].vertical, BannerAnchor::Start);
}

}  // namespace
}  // namespace platform
