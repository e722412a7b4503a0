/*
 * Builds the menu's user interface out of a few nested pieces. Rect and Stretch create a child
 * object with its RectTransform, at a fixed size or following the parent; Fill and Label then put
 * an image or a text on such an object. The larger widgets, from windows and buttons to the focus
 * frame, are combinations of these. Nothing is kept between calls: each function adds objects to
 * the given scene under the given parent and returns a raw pointer for the caller to wire up.
 */
#include "content/MainMenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "frontend/MenuButtonTint.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Alpha is below 1 so that what lies behind an open window stays visible but darkened.
const Color MainMenuWidgets::kBackdrop(0.02f, 0.03f, 0.05f, 0.72f);
const Color MainMenuWidgets::kWindow(0.12f, 0.15f, 0.21f, 0.98f);
const Color MainMenuWidgets::kWindowEdge(0.32f, 0.40f, 0.55f, 1.0f);
const Color MainMenuWidgets::kPlay(0.95f, 0.55f, 0.15f, 1.0f);
const Color MainMenuWidgets::kGood(0.22f, 0.62f, 0.32f, 1.0f);
const Color MainMenuWidgets::kVideo(0.52f, 0.33f, 0.82f, 1.0f);
const Color MainMenuWidgets::kPlain(0.24f, 0.31f, 0.45f, 1.0f);
const Color MainMenuWidgets::kText(0.96f, 0.97f, 1.0f, 1.0f);
const Color MainMenuWidgets::kDimText(0.70f, 0.75f, 0.84f, 1.0f);
const Color MainMenuWidgets::kGold(1.0f, 0.82f, 0.25f, 1.0f);

// One point serves as both anchors and as the pivot, so position is the distance between the same
// point of the parent and of the child. For example, anchor {1, 1}, position {-10, -10} and size
// 48 by 48 put the right edge 10 units inside the parent's right edge and the left edge 58 units
// inside. Offsets from a top or right anchor are therefore negative when they point inwards.
GameObject* MainMenuWidgets::Rect(engine::Scene& scene, GameObject& parent, const std::string& name,
                                  Vector2 anchor, Vector2 position, Vector2 size, bool active) {
    GameObject* object = scene.CreateGameObject(name);
    object->transform().SetParent(&parent.transform(), false);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    if (!active) object->SetActive(false);
    return object;
}

// The anchors span the parent, so the child follows its size, less inset on each side: 3 inside a
// 626 by 366 parent gives 620 by 360. A negative inset makes the child larger than its parent,
// which FocusFrame uses.
GameObject* MainMenuWidgets::Stretch(engine::Scene& scene, GameObject& parent, const std::string& name,
                                     float inset, bool active) {
    GameObject* object = scene.CreateGameObject(name);
    object->transform().SetParent(&parent.transform(), false);
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetOffsetMin({inset, inset});
    rect->SetOffsetMax({-inset, -inset});
    if (!active) object->SetActive(false);
    return object;
}

// Adds a new Image on each call, so use it once per object. Pass false for raycast when the image
// is decoration lying over something clickable.
engine::Image* MainMenuWidgets::Fill(GameObject& object, const Color& color, bool raycast) {
    auto* image = object.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

engine::Text* MainMenuWidgets::Label(GameObject& object, const std::string& text, int fontSize,
                                     engine::TextAnchor alignment, const Color& color) {
    auto* label = object.AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = alignment;
    label->color = color;
    // Text often lies on top of a button or field; as a raycast target it would take the pointer
    // from the widget beneath.
    label->raycastTarget = false;
    return label;
}

engine::Text* MainMenuWidgets::Caption(engine::Scene& scene, GameObject& parent, const std::string& name,
                                       Vector2 anchor, Vector2 position, Vector2 size,
                                       const std::string& text, int fontSize, engine::TextAnchor alignment,
                                       const Color& color) {
    return Label(*Rect(scene, parent, name, anchor, position, size), text, fontSize, alignment, color);
}

// Nests three objects: the backdrop over the parent, the edge, and the inner face. The edge is
// made 6 units larger than size and the face is inset by 3, so the face ends up exactly size and a
// 3-unit border shows. Contents belong in box, while the returned backdrop is the one to switch on
// and off. It comes back inactive.
GameObject* MainMenuWidgets::Window(engine::Scene& scene, GameObject& parent, const std::string& name,
                                    Vector2 position, Vector2 size, GameObject** box,
                                    const std::string& title) {
    GameObject* backdrop = Stretch(scene, parent, name);
    Fill(*backdrop, kBackdrop);
    GameObject* edge =
        Rect(scene, *backdrop, name + "_Box", {0.5f, 0.5f}, position, size + Vector2(6.0f, 6.0f));
    Fill(*edge, kWindowEdge);
    GameObject* inner = Stretch(scene, *edge, name + "_Inner", 3.0f);
    Fill(*inner, kWindow);
    // The title is centred and 120 narrower than the window, leaving 60 units at each side. That
    // clears a 48-unit corner button placed 10 units in, which reaches 58.
    if (!title.empty())
        Caption(scene, *inner, name + "_Title", {0.5f, 1.0f}, {0.0f, -14.0f}, {size.x - 120.0f, 44.0f}, title,
                30, engine::TextAnchor::MiddleCenter, kGold);
    if (box != nullptr) *box = inner;
    backdrop->SetActive(false);
    return backdrop;
}

engine::Button* MainMenuWidgets::MakeButton(engine::Scene& scene, GameObject& parent, const std::string& name,
                                            Vector2 anchor, Vector2 position, Vector2 size,
                                            const std::string& caption, const Color& color, int fontSize,
                                            std::function<void()> onClick) {
    GameObject* object = Rect(scene, parent, name, anchor, position, size);
    engine::Image* image = Fill(*object, color);
    auto* button = object->AddComponent<engine::Button>();
    // An empty function is allowed and attaches nothing, leaving the caller to add a listener to
    // the returned button.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    auto* tint = object->AddComponent<MenuButtonTint>();
    tint->target = image;
    tint->widget = button;
    tint->normal = color;
    // Without a caption no label object is made, so callers can fill the button with children of
    // their own.
    if (!caption.empty()) {
        GameObject* text = Stretch(scene, *object, name + "_Label", 4.0f);
        Label(*text, caption, fontSize);
    }
    return button;
}

// The track carries the Slider and takes the pointer, while the coloured fill lets it through. The
// fill sits in an inset area, so a 3-unit rim of the track remains visible even at full value.
// There is no handle.
engine::Slider* MainMenuWidgets::MakeSlider(engine::Scene& scene, GameObject& parent, const std::string& name,
                                            Vector2 anchor, Vector2 position, Vector2 size,
                                            const Color& fill) {
    GameObject* object = Rect(scene, parent, name, anchor, position, size);
    Fill(*object, Color(0.05f, 0.06f, 0.09f, 1.0f));
    auto* slider = object->AddComponent<engine::Slider>();
    GameObject* area = Stretch(scene, *object, name + "_Area", 3.0f);
    GameObject* bar = Stretch(scene, *area, name + "_Fill");
    Fill(*bar, fill, false);
    slider->fillRect = bar->GetComponent<engine::RectTransform>();
    return slider;
}

// A display-only counterpart of MakeSlider: no Slider component and no raycast targets. The bar
// keeps its full rectangle and is drawn partly through the horizontal Filled type, so the caller
// shows progress by setting the fill on the returned image.
engine::Image* MainMenuWidgets::MakeBar(engine::Scene& scene, GameObject& parent, const std::string& name,
                                        Vector2 anchor, Vector2 position, Vector2 size, const Color& fill) {
    GameObject* track = Rect(scene, parent, name, anchor, position, size);
    Fill(*track, Color(0.05f, 0.06f, 0.09f, 1.0f), false);
    GameObject* bar = Stretch(scene, *track, name + "_Fill", 2.0f);
    engine::Image* image = Fill(*bar, fill, false);
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Horizontal;
    return image;
}

engine::InputField* MainMenuWidgets::MakeInput(engine::Scene& scene, GameObject& parent,
                                               const std::string& name, Vector2 anchor, Vector2 position,
                                               Vector2 size, const std::string& placeholder, int fontSize) {
    GameObject* object = Rect(scene, parent, name, anchor, position, size);
    engine::Image* image = Fill(*object, Color(0.05f, 0.06f, 0.09f, 1.0f));
    auto* field = object->AddComponent<engine::InputField>();
    auto* tint = object->AddComponent<MenuButtonTint>();
    tint->target = image;
    tint->widget = field;
    // Read back from the image, so the field's base colour is written in one place.
    tint->normal = image->color;
    tint->hoverFactor = 2.0f;
    // The typed text and the placeholder share the inset, font size and alignment, so the hint
    // stands exactly where typing will appear.
    GameObject* text = Stretch(scene, *object, name + "_Text", 10.0f);
    field->textComponent = Label(*text, "", fontSize, engine::TextAnchor::MiddleLeft);
    GameObject* hint = Stretch(scene, *object, name + "_Placeholder", 10.0f);
    field->placeholder = Label(*hint, placeholder, fontSize, engine::TextAnchor::MiddleLeft, kDimText);
    return field;
}

// Draws an outline from four bars rather than one image, leaving the middle open. The frame
// reaches 5 units beyond its parent and each 4-unit bar is centred on that edge, so the gold
// covers 3 to 7 units outside the widget. It takes no pointer input and starts hidden.
GameObject* MainMenuWidgets::FocusFrame(engine::Scene& scene, GameObject& parent) {
    GameObject* frame = Stretch(scene, parent, "FocusFrame", -5.0f);
    const Color gold = kGold;
    const float t = 4.0f;
    struct Bar {
        const char* name;
        Vector2 min, max;
    };
    const Bar bars[] = {{"Top", {0, 1}, {1, 1}},
                        {"Bottom", {0, 0}, {1, 0}},
                        {"Left", {0, 0}, {0, 1}},
                        {"Right", {1, 0}, {1, 1}}};
    for (const Bar& b : bars) {
        GameObject* bar = scene.CreateGameObject(std::string("FocusFrame_") + b.name);
        bar->transform().SetParent(&frame->transform(), false);
        auto* rect = bar->AddComponent<engine::RectTransform>();
        rect->SetAnchors(b.min, b.max);
        rect->SetPivot({0.5f, 0.5f});
        // Equal y anchors mean that the bar stretches along x. Its size delta is then 0 on that
        // axis, adding nothing to the frame's width, and t across it: Top gets (0, 4) and Left
        // gets (4, 0).
        const bool horizontal = b.min.y == b.max.y;
        rect->SetSizeDelta(horizontal ? Vector2(0.0f, t) : Vector2(t, 0.0f));
        rect->SetAnchoredPosition({0.0f, 0.0f});
        Fill(*bar, gold, false);
    }
    frame->SetActive(false);
    return frame;
}

}  // namespace content
