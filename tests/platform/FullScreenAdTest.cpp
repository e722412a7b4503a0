// A shown full-screen ad plays its scripted timeline: the events in order, the reward, the revenue, the close
// after its duration (headless) or at the front end's close button, and the focus the game loses meanwhile.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/platform/SimulationHarness.h"

namespace platform {
namespace {

using testing::AnswerRecorder;
using testing::SimulationHarness;

// Without a front end an ad closes by itself when its duration is over; with one it stays up until
// Close is called on the presenter.
SimulatedPlatform::Options Repeatable(bool frontEnd = false) {
    SimulatedPlatform::Options o;
    o.awaitWorker = true;
    o.frontEndDrawsAds = frontEnd;
    return o;
}

// Loads and, once loaded, shows one AdMob ad of `format`, recording its events.
std::shared_ptr<IAdmobFullScreenAd> LoadAdmob(SimulationHarness& h, AdmobFullScreenFormat format,
                                              AnswerRecorder& r) {
    std::shared_ptr<IAdmobFullScreenAd> loaded;
    // The callback writes to a local variable by reference, so the load has to answer within the
    // RunFor below, while this function is still running.
    h.platform().admob().Load(format, "unit", {}, [&](auto ad, const auto&) { loaded = ad; });
    h.RunFor(1.5);
    // Null tells the caller that no ad arrived within 1.5 seconds.
    if (!loaded) return nullptr;
    loaded->opened.Add([&r] { r.Add("opened"); });
    loaded->impression.Add([&r] { r.Add("impression"); });
    // The amount is in millionths of the currency unit, so "paid 1500 USD" stands for 0.0015
    // dollars.
    loaded->paid.Add([&r](const AdmobAdValue& v) {
        r.Add("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    });
    loaded->clicked.Add([&r] { r.Add("clicked"); });
    loaded->closed.Add([&r] { r.Add("closed"); });
    loaded->failedToShow.Add([&r](const AdmobAdError& e) { r.Add("failed " + e.message); });
    // The ad is returned loaded but not yet shown. The caller calls Show itself, after the
    // handlers are attached, so the first events are recorded too. The handlers hold the recorder
    // by reference, and it must outlive them.
    return loaded;
}

// The handlers belong to a format, not to one ad unit, so events from every unit of that format
// land in the recorder. The reward arrives here as an event, while an AdMob ad hands it to the
// callback given to Show. Payments are recorded by network name rather than by amount.
void RecordMax(IMaxSdk& max, MaxFullScreenFormat format, AnswerRecorder& r) {
    auto& e = max.events(format);
    e.displayed.Add([&r](const std::string&, const MaxAdInfo&) { r.Add("displayed"); });
    e.revenuePaid.Add([&r](const std::string&, const MaxAdInfo& i) { r.Add("paid " + i.networkName); });
    e.clicked.Add([&r](const std::string&, const MaxAdInfo&) { r.Add("clicked"); });
    e.receivedReward.Add([&r](const std::string&, const MaxReward&, const MaxAdInfo&) { r.Add("reward"); });
    e.hidden.Add([&r](const std::string&, const MaxAdInfo&) { r.Add("hidden"); });
    e.displayFailed.Add([&r](const std::string&, const MaxErrorInfo& err, const MaxAdInfo&) {
        r.Add("failed " + err.message);
    });
}

// A script for one network and format, with the exact list of events it should produce. A list of
// one entry marks a show that fails.
struct OrderCase {
    const char* name;
    const char* scenario;
    bool admob;
    bool rewarded;
    std::vector<std::string> events;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

// Values not scripted show the defaults: revenue of 1500 USD micros paid before the close, a
// reward for rewarded formats, no click, and AppLovin as the MAX network. Moving the payment after
// the close leaves the reward where it was, ahead of "closed".
const OrderCase kOrder[] = {
    {"AdmobInterstitialPaidBeforeClose",
     "{}",
     true,
     false,
     {"opened", "impression", "paid 1500 USD", "closed"}},
    {"AdmobRewardedPaidAfterClose",
     R"({"admob": {"units": {"*": {"paidBeforeClose": false, "revenueMicros": 2500, "currency": "EUR"}}}})",
     true,
     true,
     {"opened", "impression", "reward", "closed", "paid 2500 EUR"}},
    {"AdmobRewardedWithoutReward",
     R"({"admob": {"units": {"*": {"reward": false}}}})",
     true,
     true,
     {"opened", "impression", "paid 1500 USD", "closed"}},
    {"AdmobClick",
     R"({"admob": {"units": {"*": {"click": true}}}})",
     true,
     false,
     {"opened", "impression", "paid 1500 USD", "clicked", "closed"}},
    {"AdmobShowFails",
     R"({"admob": {"units": {"*": {"show": "fail", "showError": "Ad expired"}}}})",
     true,
     false,
     {"failed Ad expired"}},
    {"MaxRewarded",
     R"({"max": {"units": {"*": {"network": "Vungle"}}}})",
     false,
     true,
     {"displayed", "paid Vungle", "reward", "hidden"}},
    {"MaxInterstitialPaidAfterClose",
     R"({"max": {"units": {"*": {"paidBeforeClose": false}}}})",
     false,
     false,
     {"displayed", "hidden", "paid AppLovin"}},
    {"MaxShowFails",
     R"({"max": {"units": {"*": {"show": "fail", "showError": "Renderer crashed"}}}})",
     false,
     false,
     {"failed Renderer crashed"}},
};

class FullScreenOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FullScreenOrder, EventsComeInTheScriptedOrderAndTheAdClosesAfterItsDuration) {
    const OrderCase& c = GetParam();
    SimulationHarness h(c.scenario, Repeatable());
    AnswerRecorder r(h.runtime());
    std::shared_ptr<IAdmobFullScreenAd> ad;
    if (c.admob) {
        ad = LoadAdmob(h, c.rewarded ? AdmobFullScreenFormat::Rewarded : AdmobFullScreenFormat::Interstitial,
                       r);
        ASSERT_TRUE(ad);
        ASSERT_TRUE(ad->CanShowAd());
        if (c.rewarded) {
            ad->Show([&r](const AdmobReward&) { r.Add("reward"); });
        } else {
            ad->Show();
        }
        // Checked before any time passes, and in the failing case as well: calling Show uses the
        // ad up whether or not it gets on screen.
        EXPECT_FALSE(ad->CanShowAd()) << "an ad serves one show";
    } else {
        auto format = c.rewarded ? MaxFullScreenFormat::Rewarded : MaxFullScreenFormat::Interstitial;
        RecordMax(h.platform().max(), format, r);
        h.platform().max().LoadAd(format, "unit");
        h.RunFor(1.5);
        ASSERT_TRUE(h.platform().max().IsAdReady(format, "unit"));
        h.platform().max().ShowAd(format, "unit");
        EXPECT_FALSE(h.platform().max().IsAdReady(format, "unit"));
    }
    const double shownAt = h.now();
    // A failed show records its failure and nothing else, so the length of the list tells the
    // cases apart. A new successful case therefore needs at least two events.
    const bool fails = c.events.size() == 1;
    h.RunFor(1.0);
    // One second in, a running ad has the focus; after a failed show the game never lost it.
    EXPECT_EQ(h.runtime().app().focused(), fails) << "the game loses focus while the ad covers it";
    // This brings the total to 7 seconds, past the 5-second duration, with room for a payment that
    // follows the close.
    h.RunFor(6.0);
    EXPECT_EQ(r.values(), c.events);
    EXPECT_TRUE(h.runtime().app().focused());
    EXPECT_FALSE(h.platform().presenter().Current().has_value());
    if (!fails) {
        for (const auto& a : r.answers()) {
            if (a.value == "closed" || a.value == "hidden") {
                // Events are raised on frames, so the close may fall slightly off the 5-second
                // mark; two frames of slack allow for that.
                EXPECT_NEAR(a.t - shownAt, 5.0, 2 * SimulationHarness::kFrame);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Platform, FullScreenOrder, ::testing::ValuesIn(kOrder),
                         [](const ::testing::TestParamInfo<OrderCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(FullScreenAd, WithAFrontEndItWaitsForTheCloseButtonAfterEarningTheReward) {
    SimulationHarness h(R"({"admob": {"units": {"*": {"duration": 2.0}}}})", Repeatable(true));
    AnswerRecorder r(h.runtime());
    auto ad = LoadAdmob(h, AdmobFullScreenFormat::Rewarded, r);
    ASSERT_TRUE(ad);
    ad->Show([&r](const AdmobReward&) { r.Add("reward"); });
    // Far beyond the scripted 2 seconds: the reward has been earned, but there is no "closed"
    // because nobody has pressed the button.
    h.RunFor(10.0);
    EXPECT_EQ(r.values(), (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "reward"}));
    auto current = h.platform().presenter().Current();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->network, "admob");
    EXPECT_TRUE(current->rewarded);
    // The presenter keeps the ad as current after its time is up and reports the elapsed duration
    // separately.
    EXPECT_TRUE(h.platform().presenter().CurrentElapsed());
    EXPECT_FALSE(h.runtime().app().focused());

    EXPECT_TRUE(h.platform().presenter().Close());
    // Close only asks for the end; the closed event and the returning focus are looked for after
    // the next frame.
    h.Step();
    EXPECT_EQ(r.values().back(), "closed");
    EXPECT_TRUE(h.runtime().app().focused());
    EXPECT_FALSE(h.platform().presenter().Close()) << "nothing left to close";
}

TEST(FullScreenAd, ClosingBeforeTheEndForfeitsTheReward) {
    SimulationHarness h(R"({"max": {"units": {"*": {"duration": 5.0}}}})", Repeatable(true));
    AnswerRecorder r(h.runtime());
    RecordMax(h.platform().max(), MaxFullScreenFormat::Rewarded, r);
    h.platform().max().LoadAd(MaxFullScreenFormat::Rewarded, "rv");
    h.RunFor(1.5);
    h.platform().max().ShowAd(MaxFullScreenFormat::Rewarded, "rv");
    // Only 2 of the 5 seconds have played when the ad is closed, so the reward has not been earned
    // yet.
    h.RunFor(2.0);
    EXPECT_FALSE(h.platform().presenter().CurrentElapsed());
    ASSERT_TRUE(h.platform().presenter().Close());
    // Runs past the point where the full duration would have ended, so a reward still given late
    // would show up in the list.
    h.RunFor(6.0);
    EXPECT_EQ(r.values(), (std::vector<std::string>{"displayed", "paid AppLovin", "hidden"}));
}

TEST(FullScreenAd, OneAdOnScreenAtATimeAndAnUnreadyUnitFailsToDisplay) {
    SimulationHarness h("{}", Repeatable());
    AnswerRecorder r(h.runtime());
    RecordMax(h.platform().max(), MaxFullScreenFormat::Interstitial, r);
    // Both networks write to one recorder, which lets the final list show MAX failures falling
    // between the events of the AdMob ad.
    auto ad = LoadAdmob(h, AdmobFullScreenFormat::Interstitial, r);
    h.platform().max().LoadAd(MaxFullScreenFormat::Interstitial, "inter");
    h.RunFor(1.5);
    ad->Show();
    h.platform().max().ShowAd(MaxFullScreenFormat::Interstitial, "inter");
    // An AdMob ad is on screen at this point too, yet the expected message is about readiness: an
    // ad that isn't loaded is refused for that reason, whatever else is showing.
    h.platform().max().ShowAd(MaxFullScreenFormat::Interstitial, "never-loaded");
    // Long enough for the AdMob ad to run its default 5 seconds and close. Neither refused show
    // cuts it short or adds a "displayed" event.
    h.RunFor(7.0);
    EXPECT_EQ(r.values(), (std::vector<std::string>{"opened", "impression", "paid 1500 USD",
                                                    "failed Another full-screen ad is already showing.",
                                                    "failed The ad is not ready to be shown.", "closed"}));
}

}  // namespace
}  // namespace platform
