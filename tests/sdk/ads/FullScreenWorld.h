#pragma once
// FullScreenWorld: the interstitial and rewarded managers on recording fakes of MAX and AdMob, with the SDK
// object, the dispatcher and the app-open manager as the splash scene holds them, the facade open, both
// networks marked initialised and a placement document given by the test. The SDK object's own start-up is
// switched off (its component is disabled); its timers still run. Frames are 1/60 s of the virtual clock.

#include <memory>
#include <string>

#include "common/TestWorld.h"
#include "common/platform/FakeAdmob.h"
#include "common/platform/FakeDeviceServices.h"
#include "common/platform/FakeMaxSdk.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/ads/AdmobRVInter.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace adstest {

using platform::MaxFullScreenFormat;
using platform::testing::FakeAdmob;
using platform::testing::FakeAdmobAd;
using platform::testing::FakeMaxSdk;

// The placements the tests use: GamePlay on MAX, Revive on AdMob (interstitial: app-open ads may follow),
// Menu from session 2; interstitials 30 s apart; rewarded interstitials on AdMob.
inline constexpr const char* kDocument = R"({
  "GamePlay": {"Inter": {"Enabled": true, "Network": 1, "StartFromSession": 1},
               "RV": {"Enabled": true, "Network": 1}},
  "Revive": {"Inter": {"Enabled": true, "Network": 2, "StartFromSession": 1, "ShowOpenAdOnClose": true},
             "RV": {"Enabled": true, "Network": 2}},
  "Menu": {"Inter": {"Enabled": true, "Network": 1, "StartFromSession": 2},
           "RV": {"Enabled": false, "Network": 1}},
  "RVInters": {"RVInter": {"Enabled": true, "Network": 2}},
  "Configs": {"Config": {"SDK_adTimerInter": 30}}
})";

class FullScreenWorld {
public:
    explicit FullScreenWorld(const std::string& document = kDocument) {
        SdkServices::Clear();
        engine::PlayerPrefs::UseMemory();
        engine::PlayerPrefs::DeleteAll();
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        SdkServices services;
        services.max = &max;
        services.admob = &admob;
        services.device = &device;
        SdkServices::Install(services);
        world.scene().name = "Splash";
        world.Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        openAds = world.Create("OpenAdsManager")->AddComponent<OpenAdsManager>();
        openAds->MaxSDKInitted = true;
        openAds->AdmobSDKInitted = true;
        engine::GameObject* sdkObject = world.Create("Yieldra");
        sdk = sdkObject->AddComponent<Yieldra>();
        sdk->SetEnabled(false);
        sdk->SplashSceneName = "Splash";
        sdk->MaxInterestitialUnitID = "max-inter";
        sdk->MaxRewardedVideoUnitID = "max-rv";
        sdk->AdmobInterID = "admob-inter";
        sdk->AdmobRVideoID = "admob-rv";
        sdk->AdmobRVInterID = "admob-rvinter";
        inters = world.Create("InterestitialsManager")->AddComponent<InterestitialsManager>();
        rewarded = world.Create("RVManager")->AddComponent<RVManager>();
        engine::GameObject* rvInterObj = world.Create("RVInter");
        rvInterObj->SetActive(false);
        rvInterObj->AddComponent<AdmobRVInter>();
        sdk->RVInterObj = rvInterObj;
        PlaceholderReader::Instance().setRemoteJson(document + std::string(60, ' '));
        sdk->adTimerInter = 30;
        sdk->SDKsessionNumber = 1;
        sdk->AdsSDKInitialized = true;
        sdk->lastAdShownTime = Yieldra::UtcNowSeconds() - 100.0;  // the gap is long over
        world.Step();
    }
    ~FullScreenWorld() { SdkServices::Clear(); }

    std::size_t Count(const std::string& text) { return world.log().Count(text); }
    void SetOnline(bool online) {
        engine::Application::internetReachability =
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable;
    }
    // MAX of a format has an ad ready (as after a load answer).
    void MaxReady(MaxFullScreenFormat format, bool ready = true) {
        const std::string unit = format == MaxFullScreenFormat::Rewarded ? "max-rv" : "max-inter";
        max.SetReady(format, unit, ready);
        if (ready) {
            auto& e = max.events(format);
            e.loaded.Invoke(unit, FakeMaxSdk::Info(unit));
        }
        world.Step();
    }
    // The AdMob ad of a format answered its load (the pending load of that format).
    std::shared_ptr<FakeAdmobAd> AdmobLoaded(platform::AdmobFullScreenFormat format) {
        for (std::size_t i = 0; i < admob.loads.size(); ++i) {
            if (admob.loads[i].format != format) continue;
            std::swap(admob.loads[0], admob.loads[i]);
            auto ad = admob.CompleteLoad();
            world.Step();
            return ad;
        }
        return nullptr;
    }
    // Events of a shown MAX ad of `format`, as the network raises them, one frame apart.
    void MaxShowsAndCloses(MaxFullScreenFormat format, bool reward = true) {
        const std::string unit = format == MaxFullScreenFormat::Rewarded ? "max-rv" : "max-inter";
        max.SetReady(format, unit, false);
        auto& e = max.events(format);
        e.displayed.Invoke(unit, FakeMaxSdk::Info(unit));
        e.revenuePaid.Invoke(unit, FakeMaxSdk::Info(unit));
        if (reward && format == MaxFullScreenFormat::Rewarded)
            e.receivedReward.Invoke(unit, platform::MaxReward{}, FakeMaxSdk::Info(unit));
        world.Step();
        e.hidden.Invoke(unit, FakeMaxSdk::Info(unit));
        world.Step(3);
    }

    FakeMaxSdk max;
    FakeAdmob admob;
    platform::testing::FakeAndroidDevice device;
    ruzo::test::TestWorld world;
    Yieldra* sdk = nullptr;
    OpenAdsManager* openAds = nullptr;
    InterestitialsManager* inters = nullptr;
    RVManager* rewarded = nullptr;
};

// Counts what a request's caller hears.
struct Outcomes {
    int completed = 0;
    int failed = 0;
    std::function<void()> Completed() {
        return [this] { ++completed; };
    }
    std::function<void()> Failed() {
        return [this] { ++failed; };
    }
};

}  // namespace adstest
