// The SDK inspector: its rows tell which gate holds a format back at a placement, the load state per
// network, the last event and the revenue; the overlay draws them.

#include <string>

#include <gtest/gtest.h>

#include "DesktopFixture.h"
#include "app/desktop/InspectorOverlay.h"
#include "app/desktop/SdkInspector.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/MaxBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/AdEventReporter.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace ruzo::test {
namespace {

// Builds the SDK's objects in the world but drives their state by hand: the tests write session
// number, consent, timers and reachability directly, then read the result through
// SdkInspector::Take(). SdkServices and the reachability are static, so each test starts by
// setting them again.
class Inspector : public DesktopFixture {
protected:
    Inspector() {
        SdkServices::Clear();
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        world.Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        world.Create("OpenAdsManager")->AddComponent<OpenAdsManager>();
        world.Create("AdmobBanners")->AddComponent<AdmobBanners>();
        world.Create("MaxBanners")->AddComponent<MaxBanners>();
        sdk = world.Create("Yieldra")->AddComponent<Yieldra>();
        // Disabled before any frame is stepped, so the values assigned below are the ones the
        // inspector sees.
        sdk->SetEnabled(false);  // no start-up
        PlaceholderReader::Instance().getfromFile();
        sdk->SDKsessionNumber = 1;
        sdk->AdsSDKInitialized = true;
        sdk->adTimerInter = 30;
        // Ten seconds into a 30 s interval leaves the time gate closed, which the rows show as
        // "time 10/30".
        sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - 10.0;
    }
    // This body runs before the base fixture is destroyed, so the services are cleared while the
    // world still exists.
    ~Inspector() override { SdkServices::Clear(); }

    // Returns a reference into the snapshot's own rows, so the snapshot must be a named object
    // that outlives the result.
    static const desktop::SdkInspector::Row& RowOf(const desktop::SdkInspector::Snapshot& s,
                                                   const std::string& format, const std::string& placement) {
        for (const auto& row : s.rows)
            if (row.format == format && row.placement == placement) return row;
        // ADD_FAILURE does not leave the function, so a row must still be returned; the static one
        // keeps the reference valid after the return.
        ADD_FAILURE() << "no row " << format << " " << placement;
        static desktop::SdkInspector::Row none;
        return none;
    }
    // "name detail" of the gates that hold requests back, joined.
    static std::string Closed(const desktop::SdkInspector::Row& row) {
        // A closed session gate and a closed time gate give "session 1/2,time 10/30"; an empty
        // result means that no gate is closed. The order is that of row.gates, and the tests
        // compare it exactly.
        std::string out;
        for (const auto& g : row.gates)
            if (!g.open) out += (out.empty() ? "" : ",") + g.name + (g.detail.empty() ? "" : " " + g.detail);
        return out;
    }

    Yieldra* sdk = nullptr;
};

TEST_F(Inspector, RowsNameTheGatesThatHoldEachFormatBack) {
    struct Case {
        const char* what;
        std::function<void(Yieldra&)> set;
        const char* format;
        const char* placement;
        const char* closed;
    };
    // Each case changes the baseline set in the loop below: session 1, online, consent given,
    // facade open, last ad 10 s ago. The expected text lists every closed gate, so a case also
    // proves that the gates it leaves out are open.
    const Case cases[] = {
        {"first session, 10 s after an ad", [](Yieldra&) {}, "Interstitial", "GamePlay", "time 10/30"},
        {"second session, 40 s after an ad",
         [](Yieldra& s) {
             // Session 2 meets the menu's 1/2 requirement, and moving the last ad from 10 s to 40
             // s ago passes the 30 s interval, so nothing is left closed.
             s.SDKsessionNumber = 2;
             s.lastAdShownTime -= 30.0;
         },
         "Interstitial", "Menu", ""},
        {"the menu's interstitial before its session", [](Yieldra&) {}, "Interstitial", "Menu",
         "session 1/2,time 10/30"},
        {"offline",
         [](Yieldra&) {
             engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
         },
         "Rewarded", "GamePlay", "offline"},
        {"facade closed", [](Yieldra& s) { s.AdsSDKInitialized = false; }, "Rewarded", "Revive",
         "facade closed"},
        {"refused consent", [](Yieldra& s) { s.consentValue = false; }, "Banner", "Default", "no consent"},
        {"the second banner, off in the document", [](Yieldra&) {}, "Second banner", "-",
         "disabled,session 1/3"},
        {"open ads paused", [](Yieldra& s) { s.pauseOpenAds = true; }, "App open", "Default",
         "launch 1/2,resume 1/2,paused,delay 10/30"},
    };
    // Restores every value that a case may change, so that cases do not depend on their order. A
    // new case that touches another field needs its reset here too.
    for (const Case& c : cases) {
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        sdk->SDKsessionNumber = 1;
        sdk->AdsSDKInitialized = true;
        sdk->consentValue = true;
        sdk->pauseOpenAds = false;
        // Read afresh for each case, because the expected "10/30" holds only while the elapsed
        // time still counts as ten whole seconds.
        sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - 10.0;
        c.set(*sdk);
        const desktop::SdkInspector::Snapshot snapshot = desktop::SdkInspector::Take();
        ASSERT_TRUE(snapshot.sdkPresent);
        EXPECT_EQ(Closed(RowOf(snapshot, c.format, c.placement)), c.closed) << c.what;
    }
}

TEST_F(Inspector, RowsShowTheLoadStateLastEventAndRevenue) {
    // The reporter's state is static; starting from nothing makes the payment, revenue and waiting
    // counts below exact.
    AdEventReporter::Reset();
    AdEventReporter::Max(AdStatus::AdRequest, AdFormats::Interestitial, Placeholders::GamePlay, "Died");
    // The later AdPaid moves MAX on from this state, which is why the row is expected to say "MAX
    // shown" and not loaded.
    AdEventReporter::NoteLoadState(AdFormats::Interestitial, "Max", AdEventReporter::LoadState::Loaded);
    AdEventReporter::Max(AdStatus::AdPaid, AdFormats::Interestitial, Placeholders::GamePlay, "Died",
                         platform::MaxAdInfo{"max-inter", "INTER", "AppLovin", 0.0025});
    // AdMob values are in millionths of the currency unit, MAX revenue in whole units: 1500 is
    // 0.0015, and with MAX's 0.0025 the row adds up to 0.004.
    AdEventReporter::Admob(AdStatus::AdPaid, AdFormats::Interestitial, Placeholders::GamePlay, "Died",
                           platform::AdmobAdValue{1500, "USD"});
    const desktop::SdkInspector::Snapshot snapshot = desktop::SdkInspector::Take();
    const desktop::SdkInspector::Row& row = RowOf(snapshot, "Interstitial", "GamePlay");
    EXPECT_EQ(row.load, "AdMob shown  MAX shown");
    // rfind with position 0 is a prefix test, so text after the age is ignored. The AdMob payment
    // was reported last and therefore replaces the MAX one.
    EXPECT_EQ(row.lastEvent.rfind("AdPaid (AdMob) 0 s ago", 0), 0u) << row.lastEvent;
    EXPECT_EQ(row.payments, 2);
    EXPECT_NEAR(row.revenue, 0.004, 1e-9);
    EXPECT_EQ(RowOf(snapshot, "Rewarded", "GamePlay").lastEvent, "-");
    // The request and the two payments make three; the load state noted between them is not an
    // event. Searching all header lines keeps the test independent of their order.
    bool waiting = false;
    for (const std::string& line : snapshot.header)
        waiting |= line.find("ad events waiting: 3") != std::string::npos;
    EXPECT_TRUE(waiting) << "Firebase has not started: the three events wait in the buffer";
}

TEST_F(Inspector, TheOverlayDrawsItsPanelOnlyWhenShown) {
    RUZO_NEED_RENDERER();
    desktop::InspectorOverlay overlay;
    renderer->frame().SetInspector(&overlay);
    renderer->RenderFrame();
    // Taken with the overlay attached but not yet toggled, so it is the baseline for both the
    // visible and the hidden check.
    const int before = renderer->Capture().At(kWidth / 2, kHeight / 2).b;
    overlay.Toggle();
    renderer->RenderFrame();
    EXPECT_GT(renderer->Capture().At(kWidth / 2, kHeight / 2).b, before) << "the panel's dark blue";
    overlay.Toggle();
    renderer->RenderFrame();
    EXPECT_EQ(renderer->Capture().At(kWidth / 2, kHeight / 2).b, before);
    // The overlay is a local, so the frame must let go of its address before the test returns.
    renderer->frame().SetInspector(nullptr);
}

}  // namespace
}  // namespace ruzo::test
