// The HUD's interstitials go through the SDK facade: the pause asks for GamePlay / "Game_Pause" and the game
// over for GamePlay / "Died", once per game over, and the network shows them. The SDK runs on recording fakes
// of the ad networks with the facade open; the show requests wait in its ad-event buffer (no analytics back
// end is up), which is where their placement is read.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "HudFixture.h"
#include "common/platform/FakeAdmob.h"
#include "common/platform/FakeDeviceServices.h"
#include "common/platform/FakeMaxSdk.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "gameplay/hud/GameCanvas_Controller.h"
#include "gameplay/player/HeroController.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace ruzo::test {
namespace {

using platform::MaxFullScreenFormat;
using platform::testing::FakeMaxSdk;

constexpr const char* kDocument = R"({
  "GamePlay": {"Inter": {"Enabled": true, "Network": 1, "StartFromSession": 1}},
  "Configs": {"Config": {"SDK_adTimerInter": 30}}
})";

class HudAds : public HudTest {
protected:
    HudAds() {
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        SdkServices services;
        services.max = &max;
        services.admob = &admob;
        services.device = &device;
        SdkServices::Install(services);
        gw.world.Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        auto* openAds = gw.world.Create("OpenAdsManager")->AddComponent<OpenAdsManager>();
        openAds->MaxSDKInitted = true;
        openAds->AdmobSDKInitted = true;
        sdk = gw.world.Create("Yieldra")->AddComponent<Yieldra>();
        sdk->SetEnabled(false);  // no start-up of its own: the facade is opened below
        sdk->MaxInterestitialUnitID = "max-inter";
        sdk->AdmobInterID = "admob-inter";
        gw.world.Create("InterestitialsManager")->AddComponent<InterestitialsManager>();
        PlaceholderReader::Instance().setRemoteJson(kDocument + std::string(60, ' '));
        sdk->adTimerInter = 30;
        sdk->SDKsessionNumber = 1;
        sdk->AdsSDKInitialized = true;
        gw.world.Step();
        Ready();
    }
    ~HudAds() override { SdkServices::Clear(); }

    // MAX has an interstitial loaded and the gap since the last ad is over.
    void Ready() {
        max.SetReady(MaxFullScreenFormat::Interstitial, "max-inter", true);
        max.events(MaxFullScreenFormat::Interstitial)
            .loaded.Invoke("max-inter", FakeMaxSdk::Info("max-inter"));
        sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - 100.0;
        gw.world.Step();
    }
    // The network shows the interstitial and the user closes it.
    void ShowAndClose() {
        max.SetReady(MaxFullScreenFormat::Interstitial, "max-inter", false);
        auto& events = max.events(MaxFullScreenFormat::Interstitial);
        events.displayed.Invoke("max-inter", FakeMaxSdk::Info("max-inter"));
        gw.world.Step();
        events.hidden.Invoke("max-inter", FakeMaxSdk::Info("max-inter"));
        gw.world.Step(3);
    }
    // Interstitial show requests the facade took, as (placement, sub-placement).
    std::vector<std::pair<Placeholders, std::string>> Requests() const {
        std::vector<std::pair<Placeholders, std::string>> out;
        for (const AdData& data : sdk->adDataList)
            if (data.AdStatus == AdStatus::ShowAdRequested && data.AdFormat == AdFormats::Interestitial)
                out.emplace_back(data.PlaceholderName, data.SubPlaceholder);
        return out;
    }

    FakeMaxSdk max;
    platform::testing::FakeAdmob admob;
    platform::testing::FakeAndroidDevice device;
    Yieldra* sdk = nullptr;
};

using Request = std::pair<Placeholders, std::string>;

TEST_F(HudAds, PauseAndDeathEachAskForTheirInterstitialOnce) {
    MetroSandbox::GameCanvas_Controller& hud = *rig.hud;
    hud.Click_Pause();
    gw.world.Step(2);
    EXPECT_EQ(Requests(), (std::vector<Request>{{Placeholders::GamePlay, "Game_Pause"}}));
    EXPECT_EQ(max.Count("ShowAd"), 1u);
    ShowAndClose();
    EXPECT_TRUE(hud.isPaused) << "the game stays paused behind the ad and after it";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.0f);
    hud.Click_Continue();

    Ready();
    rig.hero->GetDamagePlayer(1000);
    hud.Show_GameOver();  // a fall-out trigger as well
    gw.world.StepSeconds(2.5);
    hud.Show_GameOver();
    gw.world.StepSeconds(1.0);
    EXPECT_EQ(Requests(), (std::vector<Request>{{Placeholders::GamePlay, "Game_Pause"},
                                                {Placeholders::GamePlay, "Died"}}));
    EXPECT_EQ(max.Count("ShowAd"), 2u);
    EXPECT_EQ(gw.world.log().Count("Trying to Show Interestitial."), 2u)
        << "one request to the facade for the pause and one for the game over";
    ShowAndClose();
    EXPECT_TRUE(hud.Panel_GameOver->activeSelf()) << "the game-over panel waits behind the ad";
}

}  // namespace
}  // namespace ruzo::test
