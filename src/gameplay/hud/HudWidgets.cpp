/*
 * Builds the HUD's basic parts as small trees of game objects under a given parent. Child makes
 * and parents each object, Rect and Stretch place it, and Fill and Label add what is drawn;
 * buttons, sliders, backdrops and cards are put together from these. The helpers keep no state
 * beyond the shared palette, and return the new object or component so the caller can adjust it
 * further.
 */
#include "gameplay/hud/HudWidgets.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "gameplay/hud/HudButtonTint.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color HudWidgets::kBackdrop(0.02f, 0.03f, 0.05f, 0.62f);
const Color HudWidgets::kCard(0.09f, 0.10f, 0.14f, 0.94f);
const Color HudWidgets::kBacking(0.05f, 0.06f, 0.09f, 0.62f);
const Color HudWidgets::kButton(0.22f, 0.25f, 0.33f, 1.0f);
const Color HudWidgets::kAccent(0.96f, 0.72f, 0.16f, 1.0f);
const Color HudWidgets::kDanger(0.80f, 0.20f, 0.18f, 1.0f);
const Color HudWidgets::kText(0.96f, 0.96f, 0.94f, 1.0f);
const Color HudWidgets::kSubtle(0.70f, 0.73f, 0.78f, 1.0f);
const Color HudWidgets::kPhoneButton(1.0f, 1.0f, 1.0f, 0.28f);

namespace {
// Switches a hidden object off before Rect or Stretch adds a component, so the rest of its setup
// happens while it is inactive. The layer is copied from the parent once, at creation.
GameObject* Child(GameObject& parent, const std::string& name, bool active) {
    engine::Scene* scene = parent.scene();
    GameObject* object = scene ? scene->CreateGameObject(name) : GameObject::Create(name);
    object->layer = parent.layer;
    object->transform().SetParent(&parent.transform(), false);
    if (!active) object->SetActive(false);
    return object;
}
}  // namespace

// One point serves as both anchor and pivot, so position is the gap between matching points of
// parent and widget. With anchor (1, 1) and position (-20, -20), the widget's top right corner
// sits 20 units in from the parent's.
GameObject* HudWidgets::Rect(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                             Vector2 size, bool active) {
    GameObject* object = Child(parent, name, active);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// Anchors at opposite corners make the size follow the parent: an inset of 10 in a parent 400 wide
// leaves 380.
GameObject* HudWidgets::Stretch(GameObject& parent, const std::string& name, float inset, bool active) {
    GameObject* object = Child(parent, name, active);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({inset, inset});
    rect->SetOffsetMax({-inset, -inset});
    return object;
}

engine::Image* HudWidgets::Fill(GameObject& object, const Color& color, bool catchesPointer) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = catchesPointer;
    return image;
}

engine::Text* HudWidgets::Label(GameObject& object, const std::string& text, int fontSize,
                                engine::TextAnchor alignment, bool bold, const Color& color) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    label->color = color;
    // Text takes no pointer, so a press on a caption reaches the button's Image behind it.
    label->raycastTarget = false;
    return label;
}

engine::Text* HudWidgets::Caption(GameObject& object, const std::string& text, int fontSize,
                                  engine::TextAnchor alignment, bool bold, const Color& color) {
    return Label(*Stretch(object, "Label", 0.0f), text, fontSize, alignment, bold, color);
}

engine::Button* HudWidgets::TextButton(GameObject& parent, const std::string& name, Vector2 anchor,
                                       Vector2 position, Vector2 size, const std::string& text, int fontSize,
                                       const Color& color, std::function<void()> click) {
    GameObject* object = Rect(parent, name, anchor, position, size);
    // The Image gets its colour before the tint is added, because HudButtonTint::Awake takes the
    // Image's current colour as its base.
    Fill(*object, color);
    auto* button = object->AddComponent<engine::Button>();
    object->AddComponent<HudButtonTint>();
    Caption(*object, text, fontSize, engine::TextAnchor::MiddleCenter, true);
    // An empty click is skipped, since calling an empty std::function throws.
    if (click) button->onClick.AddListener(std::move(click));
    return button;
}

engine::Slider* HudWidgets::HorizontalSlider(GameObject& parent, const std::string& name, Vector2 anchor,
                                             Vector2 position, Vector2 size, float min, float max) {
    GameObject* object = Rect(parent, name, anchor, position, size);
    Fill(*object, Color(0.0f, 0.0f, 0.0f, 0.0f));  // the whole rectangle takes the pointer
    GameObject* track = Stretch(*object, "Track", 0.0f);
    // The bar keeps the middle 40 percent of the height: with size.y 30, 9 is cut from the bottom
    // and 9 from the top, leaving 12.
    track->GetComponent<engine::RectTransform>()->SetOffsetMin({0.0f, size.y * 0.3f});
    track->GetComponent<engine::RectTransform>()->SetOffsetMax({0.0f, -size.y * 0.3f});
    Fill(*track, Color(0.25f, 0.27f, 0.33f, 1.0f), false);
    GameObject* fillArea = Stretch(*track, "Fill Area", 0.0f);
    GameObject* fill = Stretch(*fillArea, "Fill", 0.0f);
    Fill(*fill, kAccent, false);
    GameObject* handleArea = Stretch(*object, "Handle Slide Area", 0.0f);
    GameObject* handle =
        Rect(*handleArea, "Handle", {0.5f, 0.5f}, {0.0f, 0.0f}, {size.y * 0.9f, size.y * 0.9f});
    // Replaces the square set by Rect: the anchors now span the area's full height, so a height
    // delta of 0 means as tall as the area, and the width becomes 21 for size.y 30.
    handle->GetComponent<engine::RectTransform>()->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    handle->GetComponent<engine::RectTransform>()->SetSizeDelta({size.y * 0.7f, 0.0f});
    Fill(*handle, kText, false);
    auto* slider = object->AddComponent<engine::Slider>();
    slider->fillRect = fill->GetComponent<engine::RectTransform>();
    slider->handleRect = handle->GetComponent<engine::RectTransform>();
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    return slider;
}

// Starts inactive, so the caller has to switch it on to show it and whatever is placed in it.
GameObject* HudWidgets::Backdrop(GameObject& parent, const std::string& name, const Color& color) {
    GameObject* backdrop = Stretch(parent, name, 0.0f, false);
    Fill(*backdrop, color);
    return backdrop;
}

GameObject* HudWidgets::Card(GameObject& parent, const std::string& name, Vector2 size,
                             const std::string& title, int titleSize) {
    GameObject* card = Rect(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    Fill(*card, kCard);
    GameObject* band = Rect(*card, "Accent", {0.5f, 1.0f}, {0.0f, 0.0f}, {size.x, 6.0f});
    Fill(*band, kAccent, false);
    // An empty title adds no heading object. With titleSize 30 the heading is 46 high and starts
    // 18 below the card's top edge, so it ends at 64; its width leaves 20 on each side.
    if (!title.empty()) {
        GameObject* heading =
            Rect(*card, "Title", {0.5f, 1.0f}, {0.0f, -18.0f}, {size.x - 40.0f, titleSize + 16.0f});
        Label(*heading, title, titleSize, engine::TextAnchor::MiddleCenter, true, kText);
    }
    return card;
}

}  // namespace MetroSandbox
