/*
 * Assembles HUD elements from a rectangle plus an image, a text or a button. Rect and Stretch
 * create a child object and place it, while Fill and Label add one visible component to an object
 * that already exists. TextButton combines all of these, with the filled background as the part
 * that receives clicks.
 */
#include "gameplay/missions/MissionWidgets.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace MetroSandbox {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

const Color MissionWidgets::kCard(0.09f, 0.10f, 0.14f, 0.94f);
// The last number is the opacity: at 0.62 the game shows through, while kCard at 0.94 covers
// nearly everything behind it.
const Color MissionWidgets::kBacking(0.05f, 0.06f, 0.09f, 0.62f);
const Color MissionWidgets::kButton(0.22f, 0.25f, 0.33f, 1.0f);
const Color MissionWidgets::kAccent(0.96f, 0.72f, 0.16f, 1.0f);
const Color MissionWidgets::kText(0.96f, 0.96f, 0.94f, 1.0f);
const Color MissionWidgets::kSubtle(0.70f, 0.73f, 0.78f, 1.0f);

namespace {
GameObject* Child(GameObject& parent, const std::string& name, bool active) {
    // A parent that belongs to no scene still gets its child, created outside any scene.
    engine::Scene* scene = parent.scene();
    GameObject* object = scene ? scene->CreateGameObject(name) : GameObject::Create(name);
    object->layer = parent.layer;
    object->transform().SetParent(&parent.transform(), false);
    // The object is switched off before the caller adds components to it.
    if (!active) object->SetActive(false);
    return object;
}
}  // namespace

GameObject* MissionWidgets::Rect(GameObject& parent, const std::string& name, Vector2 anchor,
                                 Vector2 position, Vector2 size, bool active) {
    GameObject* object = Child(parent, name, active);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    // Sharing the anchor makes position the gap between matching points: with anchor (0, 1) and
    // position (16, -124), the top-left corner sits 16 right of and 124 below the parent's. As
    // both anchors coincide, the size delta is the full size.
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

GameObject* MissionWidgets::Stretch(GameObject& parent, const std::string& name, float inset) {
    GameObject* object = Child(parent, name, true);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({inset, inset});
    // The upper offset is measured from the parent's top-right corner, so it is negative to go
    // inwards. An inset of 10 in a 280 x 42 parent leaves 260 x 22.
    rect->SetOffsetMax({-inset, -inset});
    return object;
}

engine::Image* MissionWidgets::Fill(GameObject& object, const Color& color, bool catchesPointer,
                                    const std::string& sprite) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = catchesPointer;
    image->sprite = sprite;
    return image;
}

engine::Text* MissionWidgets::Label(GameObject& object, const std::string& text, int fontSize,
                                    engine::TextAnchor alignment, bool bold, const Color& color) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->fontStyle = bold ? engine::FontStyle::Bold : engine::FontStyle::Normal;
    label->color = color;
    // A label takes no pointer hits, so a click on a caption reaches the button beneath it.
    label->raycastTarget = false;
    return label;
}

engine::Button* MissionWidgets::TextButton(GameObject& parent, const std::string& name, Vector2 anchor,
                                           Vector2 position, Vector2 size, const std::string& text,
                                           int fontSize, const Color& color, std::function<void()> click) {
    GameObject* object = Rect(parent, name, anchor, position, size);
    Fill(*object, color, true);
    auto* button = object->AddComponent<engine::Button>();
    Label(*Stretch(*object, "Label"), text, fontSize, engine::TextAnchor::MiddleCenter, true);
    // An empty function is not subscribed, since calling an empty std::function throws.
    if (click) button->onClick.AddListener(std::move(click));
    return button;
}

}  // namespace MetroSandbox
