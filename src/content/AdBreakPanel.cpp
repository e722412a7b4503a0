/*
 * Builds the ad-break objects in code: a canvas carrying the handler, a countdown badge and a
 * full-screen panel below it. Build creates each object through Child, adds its graphic and places
 * it with Rect, while Label does all three for texts. The handler is wired to the badge, its
 * number text and the panel, and the button calls back into the handler. Both parts are switched
 * off last, once everything is in place.
 */
#include "content/AdBreakPanel.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdBreakHandler.h"

namespace content {

namespace {

engine::GameObject* Child(engine::Scene& scene, engine::GameObject& parent, std::string name) {
    engine::GameObject* child = scene.CreateGameObject(std::move(name));
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

engine::RectTransform* Rect(engine::GameObject& object, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                            engine::Vector2 position, engine::Vector2 size) {
    // Reuses a RectTransform that the object already has, so Rect can be called after other
    // components were added. The pivot is the centre, so position gives the middle of the
    // rectangle.
    engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) rect = object.AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Text* Label(engine::Scene& scene, engine::GameObject& parent, std::string name, std::string text,
                    int size, engine::Vector2 position, engine::Vector2 box) {
    engine::GameObject* object = Child(scene, parent, std::move(name));
    auto* label = object->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    // The button's caption covers the whole button, so the text must leave the pointer to the
    // control beneath it.
    label->raycastTarget = false;
    Rect(*object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, box);
    return label;
}

}  // namespace

AdBreakHandler* AdBreakPanel::Build(engine::Scene& scene) {
    engine::GameObject* canvas = scene.CreateGameObject("AdBreakCanvas");
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kSortingOrder;
    // Sits on the canvas object, which stays active while the badge and the panel are hidden.
    auto* handler = canvas->AddComponent<AdBreakHandler>();

    // The countdown: a badge near the top of the screen.
    engine::GameObject* timer = Child(scene, *canvas, "AdBreakTimer");
    timer->AddComponent<engine::Image>()->color = engine::Color(0.1f, 0.1f, 0.12f, 0.85f);
    // Hangs from the middle of the top edge: with the centre 80 units down and a height of 96, the
    // badge starts 32 units below the edge.
    Rect(*timer, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {360.0f, 96.0f});
    Label(scene, *timer, "Caption", "Ad break in", 24, {-50.0f, 0.0f}, {220.0f, 40.0f});
    handler->countdownText = Label(scene, *timer, "Countdown", "5", 48, {110.0f, 0.0f}, {80.0f, 80.0f});
    handler->adBreakTimer = timer;

    // The panel: over the game, with its one control.
    engine::GameObject* panel = Child(scene, *canvas, "AdBreakPanel");
    panel->AddComponent<engine::Image>()->color = engine::Color(0.0f, 0.0f, 0.0f, 0.7f);
    // Anchors at opposite corners with a zero size delta stretch the panel over the whole canvas.
    Rect(*panel, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The title and the button are siblings of this box, not children; it is created first so that
    // they come after it in the hierarchy.
    engine::GameObject* box = Child(scene, *panel, "Box");
    box->AddComponent<engine::Image>()->color = engine::Color(0.12f, 0.13f, 0.16f, 1.0f);
    Rect(*box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {520.0f, 240.0f});
    Label(scene, *panel, "Title", "Ad Break", 36, {0.0f, 60.0f}, {480.0f, 60.0f});
    engine::GameObject* button = Child(scene, *panel, "ContinueButton");
    button->AddComponent<engine::Image>()->color = engine::Color(0.2f, 0.45f, 0.85f, 1.0f);
    Rect(*button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -40.0f}, {240.0f, 64.0f});
    // The listener holds a Ref instead of the raw pointer and checks it on each click, so a click
    // after the handler is gone does nothing.
    engine::Ref<AdBreakHandler> target(handler);
    button->AddComponent<engine::Button>()->onClick.AddListener([target] {
        if (AdBreakHandler* h = target.get()) h->AdBreakClose();
    });
    Label(scene, *button, "Text", "Continue", 26, {0.0f, 0.0f}, {240.0f, 64.0f});
    handler->adBreakPanel = panel;

    timer->SetActive(false);
    panel->SetActive(false);
    return handler;
}

}  // namespace content
