#include "content/SplashScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "performance/FPSDisplay.h"
#include "performance/QualityAdjuster.h"
#include "sdk/ads/AdmobBanners.h"
#include "sdk/ads/AdmobRVInter.h"
#include "sdk/ads/InterestitialsManager.h"
#include "sdk/ads/MaxBanners.h"
#include "sdk/ads/OpenAdsManager.h"
#include "sdk/ads/RVManager.h"
#include "sdk/analytics/ByteBrewHelper.h"
#include "sdk/analytics/RemoteValues.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/NoInternetDialog.h"
#include "sdk/core/Yieldra.h"
#include "sdk/core/YieldraSettings.h"
#include "sdk/store/DailyNotification.h"
#include "sdk/store/GooglePlayReviewManager.h"
#include "sdk/store/RateUsDialogBuilder.h"

namespace content {

namespace {

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name, bool active) {
    engine::GameObject* child = scene.CreateGameObject(std::move(name));
    child->transform().SetParent(&parent.transform(), false);
    if (!active) child->SetActive(false);
    return child;
}

void AddLabel(engine::Scene& scene, engine::GameObject& parent, std::string name, std::string text,
              int size) {
    engine::GameObject* label = Child(scene, parent, std::move(name), true);
    auto* widget = label->AddComponent<engine::Text>();
    widget->text = std::move(text);
    widget->fontSize = size;
    widget->alignment = engine::TextAnchor::MiddleCenter;
}

// A root object that lives for the whole process.
engine::GameObject* Persistent(engine::Scene& scene, std::string name) {
    engine::GameObject* object = scene.CreateGameObject(std::move(name));
    engine::Object::DontDestroyOnLoad(object);
    return object;
}

}  // namespace

void SplashScene::Build(engine::Scene& scene) {
    // Loading screen: goes away with the splash scene.
    engine::GameObject* loading = scene.CreateGameObject("SplashCanvas");
    loading->AddComponent<engine::Canvas>();
    AddLabel(scene, *loading, "Title", "Ruzo", 64);
    AddLabel(scene, *loading, "Loading", "Loading...", 24);

    // The SDK object and the scene objects it refers to.
    engine::GameObject* sdkObject = Persistent(scene, "Yieldra");
    auto* sdk = sdkObject->AddComponent<Yieldra>();
    YieldraSettings::Load().ApplyTo(*sdk);

    engine::GameObject* dialogObject = Child(scene, *sdkObject, "NoInternetDialog", false);
    dialogObject->AddComponent<engine::Canvas>();
    auto* dialog = dialogObject->AddComponent<NoInternetDialog>();
    const char* kOffline = "No Internet Connection. Connect and press Retry.";
    engine::GameObject* landscape = Child(scene, *dialogObject, "Landscape", false);
    AddLabel(scene, *landscape, "Message", kOffline, 28);
    engine::GameObject* portrait = Child(scene, *dialogObject, "Portrait", false);
    AddLabel(scene, *portrait, "Message", kOffline, 22);
    dialog->landscape = landscape;
    dialog->portrait = portrait;
    sdk->NoInternetDialog = dialogObject;

    engine::GameObject* cover = Child(scene, *sdkObject, "OpenAdBG", false);
    cover->AddComponent<engine::Canvas>();
    engine::GameObject* coverImage = Child(scene, *cover, "Cover", true);
    coverImage->AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    sdk->OpenAdBG = cover;

    sdk->RateUsDialog = RateUsDialogBuilder::Build(scene, *sdkObject);
    engine::GameObject* byteBrew = Child(scene, *sdkObject, "ByteBrewHelper", false);
    byteBrew->AddComponent<ByteBrewHelper>();
    sdk->ByteBrewHelperObj = byteBrew;
    sdk->SolarEngineObj = Child(scene, *sdkObject, "Yieldra_SolarEngine", false);
    engine::GameObject* rvInter = Child(scene, *sdkObject, "RVInter", false);
    rvInter->AddComponent<AdmobRVInter>();
    sdk->RVInterObj = rvInter;

    // The SDK's other long-lived objects.
    Persistent(scene, "MainThreadDispatcher")->AddComponent<MainThreadDispatcher>();
    Persistent(scene, "OpenAdsManager")->AddComponent<OpenAdsManager>();
    Persistent(scene, "InterestitialsManager")->AddComponent<InterestitialsManager>();
    Persistent(scene, "RVManager")->AddComponent<RVManager>();
    Persistent(scene, "AdmobBanners")->AddComponent<AdmobBanners>();
    Persistent(scene, "MaxBanners")->AddComponent<MaxBanners>();
    Persistent(scene, "GooglePlayReviewManager")->AddComponent<GooglePlayReviewManager>();
    auto* reminders = Persistent(scene, "DailyNotification")->AddComponent<DailyNotification>();
    reminders->D1NotificationText = "The city misses you! Jump back in and take on your next mission.";
    reminders->D3NotificationText = "New missions are waiting in the city. Come back and play!";
    reminders->D7NotificationText = "It has been a week! Your cars and your cash are waiting for you.";

    // Device performance: the adaptive quality controller (remote configuration switches it on) and the
    // FPS read-out (F12 shows or hides it).
    Persistent(scene, "QualityAdjuster")->AddComponent<QualityAdjuster>();
    Persistent(scene, "FPSDisplay")->AddComponent<FPSDisplay>();
    // The game's remote value ("DirectGameplay"): its hooks are in place before the first Firebase start.
    Persistent(scene, "RemoteValues")->AddComponent<RemoteValues>();
}

}  // namespace content
