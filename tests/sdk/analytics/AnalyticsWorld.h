#pragma once
// AnalyticsWorld: a TestWorld with the SDK objects FirebaseManager reaches (the SDK object, the dispatcher,
// the app-open manager, the banner and review managers), a memory preference store and a FakeFirebase
// installed as the SDK's Firebase. Every static the SDK keeps is reset on both ends.
//
// Two ways to run it:
//  - Manual (default): the SDK object is switched off before its first frame, so its start-up never runs;
//    the local placement document is read, and a test calls FirebaseManager itself. The SDK object's
//    routines (the hand-over timers) still run as frames are stepped.
//  - StartUp: the SDK object runs its real start-up; with no age-signal and no consent service it reaches
//    the Firebase start request within the first second.

#include <cstdint>
#include <string>

#include "AnalyticsFakes.h"
#include "common/TestWorld.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/PlaceholderReader.h"
#include "sdk/core/SdkServices.h"
#include "sdk/core/Yieldra.h"
#include "sdk/store/GooglePlayReviewManager.h"

namespace analyticstest {

inline void ResetSdkStatics() {
    SdkServices::Clear();
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::DeleteAll();
}

// A placement document whose settings record carries `config` (the members of "Config", without braces),
// padded with trailing spaces to at least `length` characters.
inline std::string ConfigDocument(const std::string& config, std::size_t length = 0) {
    std::string text = "{\"Configs\":{\"Config\":{" + config + "}}}";
    if (text.size() < length) text.append(length - text.size(), ' ');
    return text;
}

// Monday 2024-01-15 10:00 UTC plus whole days and hours.
inline std::int64_t MondayPlus(int days, int hours = 0) {
    return ruzo::test::TestWorld::kDefaultUnixSeconds + days * 86400LL + (hours - 10) * 3600LL;
}

class AnalyticsWorld {
public:
    enum class Mode { Manual, StartUp };

    explicit AnalyticsWorld(Mode mode = Mode::Manual, bool online = true) {
        ResetSdkStatics();
        SetOnline(online);
        SdkServices services;
        services.firebase = &firebase;
        SdkServices::Install(services);
        engine::SceneManager::Register("MainMenu", 1,
                                       [](engine::Scene& scene) { scene.CreateGameObject("Menu"); });
        world.scene().name = "Splash";
        world.Create("MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
        openAds = world.Create("OpenAdsManager")->AddComponent<OpenAdsManager>();
        banners = world.Create("AdmobBanners")->AddComponent<AdmobBanners>();
        review = world.Create("GooglePlayReviewManager")->AddComponent<GooglePlayReviewManager>();
        sdk = world.Create("Yieldra")->AddComponent<Yieldra>();
        sdk->SplashSceneName = "Splash";
        sdk->MainMenuSceneName = "MainMenu";
        if (mode == Mode::Manual) {
            sdk->SetEnabled(false);
            PlaceholderReader::Instance().getfromFile();
            sdk->lastAdShownTime = Yieldra::UtcNowSeconds();
        }
    }
    ~AnalyticsWorld() { ResetSdkStatics(); }

    static void SetOnline(bool online) {
        engine::Application::internetReachability =
            online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                   : engine::NetworkReachability::NotReachable;
    }

    FirebaseManager& manager() { return FirebaseManager::Instance(); }
    // Initialises Firebase and lets the hand-over timers run out.
    void InitAndSettle(bool wasInternetOff = false) {
        manager().InitializeFirebase(wasInternetOff);
        world.StepSeconds(1.0);
    }
    std::size_t Count(const std::string& text) { return world.log().Count(text); }
    // Index of the first log line containing `text`, or -1.
    long IndexOf(const std::string& text) {
        const auto records = world.log().Records();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].message.find(text) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    // The one-time hand-over to the ad start-up has happened (the app-open manager consumes its request flag
    // on its next frame, so the SDK's side of the hand-over is what is read).
    bool HandedOver() { return !manager().canCallStartUpScene && Count("CanCallStartupScene from") == 1; }

    FakeFirebase firebase;
    ruzo::test::TestWorld world;
    Yieldra* sdk = nullptr;
    OpenAdsManager* openAds = nullptr;
    AdmobBanners* banners = nullptr;
    GooglePlayReviewManager* review = nullptr;
};

}  // namespace analyticstest
