#pragma once
// SdkTestWorld: a TestWorld with the SDK's objects as the splash scene holds them (the SDK object, the
// dispatcher, the app-open manager), a memory preference store, the platform's recording fakes installed as
// the SDK's services (the consent fake reports consent obtained and ads requestable unless a test says else)
// and a registered "MainMenu" scene to load. The SDK's own statics are reset by the test world (each
// registers its reset with engine::ResetHooks); the services are uninstalled on both ends.

#include <memory>
#include <string>

#include "common/TestWorld.h"
#include "common/platform/FakeDeviceServices.h"
#include "common/platform/FakeUmpConsent.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"

namespace sdktest {

inline void ResetSdkStatics() {
    SdkServices::Clear();
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::DeleteAll();
}

class SdkTestWorld {
public:
    // `online`: the reachability the start-up sees. The SDK object is created but has not run a frame.
    explicit SdkTestWorld(bool online = true) {
        ResetSdkStatics();
        engine::Application::internetReachability =
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable;
        consent.status = platform::UmpConsentStatus::Obtained;
        consent.canRequestAds = true;
        SdkServices services;
        services.nativeHelper = &native;
        services.consent = &consent;
        services.device = &device;
        SdkServices::Install(services);
        engine::SceneManager::Register("MainMenu", 1,
                                       [](engine::Scene& scene) { scene.CreateGameObject("Menu"); });
        world.scene().name = "Splash";
        world.Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        world.Create("OpenAdsManager")->AddComponent<OpenAdsManager>();
        sdk = world.Create("Yieldra")->AddComponent<Yieldra>();
        sdk->SplashSceneName = "Splash";
        sdk->MainMenuSceneName = "MainMenu";
    }
    ~SdkTestWorld() { ResetSdkStatics(); }

    void SetOnline(bool online) {
        engine::Application::internetReachability =
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable;
    }
    std::size_t Count(const std::string& text) { return world.log().Count(text); }
    // Calls the SDK made on the fakes.
    std::size_t AgeCalls() const { return native.Count("CheckAgeSignals"); }
    std::size_t ConsentUpdates() const { return consent.Count("Update"); }
    std::size_t ConsentForms() const { return consent.Count("LoadAndShowConsentFormIfRequired"); }
    // The one-time hand-over to the ad start-up has happened (what the ad start-up then does is its own).
    bool HandedOver() { return !FirebaseManager::Instance().canCallStartUpScene; }
    // Runs frames until the hand-over or `seconds`; false when it never came.
    bool StepUntilHandOver(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0) && !HandedOver(); ++frame) world.Step();
        return HandedOver();
    }

    ruzo::test::TestWorld world;
    platform::testing::FakeNativeHelper native;
    platform::testing::FakeUmpConsent consent;
    platform::testing::FakeAndroidDevice device;
    Yieldra* sdk = nullptr;
};

}  // namespace sdktest
