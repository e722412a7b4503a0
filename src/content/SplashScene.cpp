/*
 * Builds the first scene in code: a loading canvas that belongs to the scene, and a set of root
 * objects marked to outlive it. The helpers at the top create children, give them rectangles and
 * turn them into labels and buttons, and the dialog's two panels are put together from these.
 * Build makes the SDK object first, hangs the dialogs, the cover and the bridge objects under it,
 * and stores them in the SDK's fields. The managers that follow get root objects of their own.
 */
#include "content/SplashScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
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
#include "sdk/analytics/Yieldra_SolarEngine.h"
#include "sdk/core/MainThreadDispatcher.h"
#include "sdk/core/NoInternetDialog.h"
#include "sdk/core/Yieldra.h"
#include "sdk/core/YieldraSettings.h"
#include "sdk/store/DailyNotification.h"
#include "sdk/store/GooglePlayReviewManager.h"
#include "sdk/store/RateUsDialogBuilder.h"

namespace content {

namespace {

// The false passed to SetParent keeps the local pose, so the child sits relative to its parent.
// With active false the object is switched off before it is returned, so whatever the caller adds
// goes onto an object that is already inactive.
engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name, bool active) {
    engine::GameObject* child = scene.CreateGameObject(std::move(name));
    child->transform().SetParent(&parent.transform(), false);
    if (!active) child->SetActive(false);
    return child;
}

// Sets text, size and alignment but no rectangle, unlike CentredText, which also places its label.
void AddLabel(engine::Scene& scene, engine::GameObject& parent, std::string name, std::string text,
              int size) {
    engine::GameObject* label = Child(scene, parent, std::move(name), true);
    auto* widget = label->AddComponent<engine::Text>();
    widget->text = std::move(text);
    widget->fontSize = size;
    widget->alignment = engine::TextAnchor::MiddleCenter;
}

// Pins the object to one point of its parent: both anchors are equal, so size is the real width
// and height and does not stretch with the parent. The pivot is the middle, so position says where
// the rectangle's centre lies, measured from the anchor.
engine::RectTransform* Place(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 position,
                             engine::Vector2 size) {
    // The object may already have a RectTransform, so one is added only when none is found.
    engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A rectangle that fills its parent.
void Fill(engine::GameObject& object) {
    engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = object.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with a zero size delta make the rectangle follow the parent's
    // size.
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetSizeDelta({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
}

engine::Text* CentredText(engine::Scene& scene, engine::GameObject& parent, std::string name,
                          std::string text, int size, engine::Vector2 position, engine::Vector2 box) {
    engine::GameObject* label = Child(scene, parent, std::move(name), true);
    auto* widget = label->AddComponent<engine::Text>();
    widget->text = std::move(text);
    widget->fontSize = size;
    widget->alignment = engine::TextAnchor::MiddleCenter;
    // The label takes no raycasts, so it cannot catch a click meant for something beneath it.
    widget->raycastTarget = false;
    Place(*label, {0.5f, 0.5f}, position, box);
    return widget;
}

// The coloured image and the Button share one object, and the caption is a child that fills it.
// The Button is returned so that the caller can attach its click handler. The positions in
// NoInternetPanel rely on the fixed size of 220 x 64.
engine::Button* DialogButton(engine::Scene& scene, engine::GameObject& parent, std::string name,
                             std::string caption, engine::Color color, engine::Vector2 position) {
    engine::GameObject* object = Child(scene, parent, std::move(name), true);
    object->AddComponent<engine::Image>()->color = color;
    Place(*object, {0.5f, 0.5f}, position, {220.0f, 64.0f});
    auto* button = object->AddComponent<engine::Button>();
    engine::GameObject* text = Child(scene, *object, "Text", true);
    auto* label = text->AddComponent<engine::Text>();
    label->text = std::move(caption);
    label->fontSize = 26;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    Fill(*text);
    return button;
}

// One orientation's panel of the no-internet dialog: a box with the message and its two controls.
engine::GameObject* NoInternetPanel(engine::Scene& scene, engine::GameObject& dialogObject,
                                    NoInternetDialog& dialog, std::string name, bool landscape) {
    // The panel starts inactive, so switching on the dialog object alone shows the backdrop
    // without a message.
    engine::GameObject* panel = Child(scene, dialogObject, std::move(name), false);
    Fill(*panel);
    const engine::Vector2 box = landscape ? engine::Vector2(640.0f, 260.0f) : engine::Vector2(440.0f, 380.0f);
    engine::GameObject* frame = Child(scene, *panel, "Box", true);
    frame->AddComponent<engine::Image>()->color = engine::Color(0.12f, 0.13f, 0.16f, 1.0f);
    Place(*frame, {0.5f, 0.5f}, {0.0f, 0.0f}, box);
    // The text is 40 narrower than the box, a margin of 20 on each side: 600 of 640 in landscape,
    // 400 of 440 in portrait.
    CentredText(scene, *panel, "Message", std::string(SplashScene::kNoInternetText), landscape ? 28 : 22,
                {0.0f, landscape ? 60.0f : 110.0f}, {box.x - 40.0f, 90.0f});
    // The handlers hold a Ref and not a bare pointer, and test it at each click, so a click does
    // nothing once the dialog is gone.
    engine::Ref<NoInternetDialog> target(&dialog);
    // Landscape puts the buttons side by side: Retry spans x -235 to -15 and Quit 15 to 235, a gap
    // of 30. Portrait stacks them: Retry spans y -42 to 22 and Quit -132 to -68, a gap of 26.
    const engine::Vector2 retryAt =
        landscape ? engine::Vector2(-125.0f, -60.0f) : engine::Vector2(0.0f, -10.0f);
    const engine::Vector2 quitAt =
        landscape ? engine::Vector2(125.0f, -60.0f) : engine::Vector2(0.0f, -100.0f);
    DialogButton(scene, *panel, "RetryButton", "Retry", engine::Color(0.2f, 0.45f, 0.85f, 1.0f), retryAt)
        ->onClick.AddListener([target] {
            if (NoInternetDialog* d = target.get()) d->retry();
        });
    DialogButton(scene, *panel, "QuitButton", "Quit", engine::Color(0.55f, 0.2f, 0.2f, 1.0f), quitAt)
        ->onClick.AddListener([target] {
            if (NoInternetDialog* d = target.get()) d->quite();
        });
    return panel;
}

// A root object that lives for the whole process.
engine::GameObject* Persistent(engine::Scene& scene, std::string name) {
    engine::GameObject* object = scene.CreateGameObject(std::move(name));
    engine::Object::DontDestroyOnLoad(object);
    return object;
}

}  // namespace

// Meant to run once per process: the objects made through Persistent survive later loads, so
// building this scene again would create a second set.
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

    // The no-internet dialog: over everything, with its own event system so that its Retry and Quit
    // controls answer in every scene (the splash scene has none of its own); the dimmed backdrop takes
    // every click while it is up.
    engine::GameObject* dialogObject = Child(scene, *sdkObject, "NoInternetDialog", false);
    dialogObject->AddComponent<engine::Canvas>()->sortingOrder = kNoInternetSortingOrder;
    dialogObject->AddComponent<engine::EventSystem>();
    auto* dialog = dialogObject->AddComponent<NoInternetDialog>();
    engine::GameObject* backdrop = Child(scene, *dialogObject, "Backdrop", true);
    backdrop->AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 0.75f);
    Fill(*backdrop);
    // The panels' click handlers refer to the dialog component, so it has to be added before the
    // panels are built.
    dialog->landscape = NoInternetPanel(scene, *dialogObject, *dialog, "Landscape", true);
    dialog->portrait = NoInternetPanel(scene, *dialogObject, *dialog, "Portrait", false);
    sdk->NoInternetDialog = dialogObject;

    // An opaque black cover that starts inactive; unlike the dialog's canvas, it is given no
    // sorting order here.
    engine::GameObject* cover = Child(scene, *sdkObject, "OpenAdBG", false);
    cover->AddComponent<engine::Canvas>();
    engine::GameObject* coverImage = Child(scene, *cover, "Cover", true);
    coverImage->AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    sdk->OpenAdBG = cover;

    sdk->RateUsDialog = RateUsDialogBuilder::Build(scene, *sdkObject);
    // The ByteBrew, Solar Engine and RVInter objects are inactive before their components are
    // added, and nothing in Build switches them on.
    engine::GameObject* byteBrew = Child(scene, *sdkObject, "ByteBrewHelper", false);
    byteBrew->AddComponent<ByteBrewHelper>();
    sdk->ByteBrewHelperObj = byteBrew;
    sdk->SolarEngineObj = Child(scene, *sdkObject, "Yieldra_SolarEngine", false);
    sdk->SolarEngineObj.get()->AddComponent<Yieldra_SolarEngine>();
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
