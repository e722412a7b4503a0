/*
 * Builds the rating dialog's whole object tree in code and returns its root switched off. Build
 * makes the root with its canvas, backdrop and orientation manager, and the Builder class adds
 * four layouts: two dialog types, each made from a landscape and a portrait table of measurements.
 * TypeOne and TypeTwo share the same small helpers for panels, labels and buttons, and hand the
 * finished widgets to the manager component on their layout. Objects that carry a manager are
 * switched off before it is added, so its references are complete by the time the object is first
 * shown.
 */
#include "sdk/store/RateUsDialogBuilder.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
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
#include "sdk/store/EmptyStarModel.h"
#include "sdk/store/RateUSManager.h"
#include "sdk/store/RateUSManagerType2.h"
#include "sdk/store/RateUsOrientationManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// Black and white stars (U+2605, U+2606).
constexpr const char* kFilledStar = "\xE2\x98\x85";
constexpr const char* kEmptyStar = "\xE2\x98\x86";

const Color kPanel(0.12f, 0.14f, 0.19f, 1.0f);
const Color kGold(1.0f, 0.78f, 0.12f, 1.0f);
// Almost transparent: a star button needs a face, but only a hint of it should show behind the
// star.
const Color kStarSlot(1.0f, 1.0f, 1.0f, 0.06f);
const Color kPrimary(0.2f, 0.45f, 0.85f, 1.0f);
const Color kGood(0.18f, 0.62f, 0.32f, 1.0f);
const Color kQuiet(0.32f, 0.34f, 0.4f, 1.0f);
const Color kText(0.95f, 0.95f, 0.97f, 1.0f);
const Color kDimText(0.72f, 0.74f, 0.8f, 1.0f);

// Measurements of one layout in canvas units. Positions count from the panel's centre with y
// upwards, so negative values lie in the lower half.
struct Layout {
    Vector2 panel;      // panel size
    float starsY;       // centre of the star row
    float starSize;     // side of one star button
    float starSpacing;  // centre to centre
    float titleY;
    float textY;
    float buttonsY;     // centre of the lower buttons
    bool stackButtons;  // type 2: buttons one above the other
};

// The five-star row is four spacings plus one star wide: 4 * 116 + 96 = 560 of the 760 here, and 4
// * 116 + 100 = 564 of the 640 in portrait. A larger spacing has to be checked against the
// narrower portrait panel.
const Layout kLandscape{{760.0f, 440.0f}, 20.0f, 96.0f, 116.0f, 160.0f, 100.0f, -150.0f, false};
const Layout kPortrait{{640.0f, 820.0f}, 80.0f, 100.0f, 116.0f, 320.0f, 220.0f, -200.0f, true};

// Widget helpers bound to one scene. The pointers they return are used for wiring only; the
// Builder keeps none of them.
class Builder {
public:
    explicit Builder(engine::Scene& scene) : scene_(scene) {}

    // A child of `parent` with a rectangle centred on the parent's centre.
    GameObject* Node(GameObject& parent, std::string name, Vector2 position, Vector2 size) {
        GameObject* go = scene_.CreateGameObject(std::move(name));
        go->transform().SetParent(&parent.transform(), false);
        auto* rect = go->AddComponent<engine::RectTransform>();
        // With both anchors on the parent's centre, the size delta is the rectangle's size and the
        // anchored position its offset from that centre.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return go;
    }

    // A child covering the whole parent.
    GameObject* Stretch(GameObject& parent, std::string name) {
        GameObject* go = Node(parent, std::move(name), {0.0f, 0.0f}, {0.0f, 0.0f});
        auto* rect = go->GetComponent<engine::RectTransform>();
        // Replaces the centred anchors Node has set. With the anchors on opposite corners the size
        // delta counts relative to the parent's size, so zero means exactly as large as the
        // parent.
        rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
        return go;
    }

    // Adds a new Image at each call, so call it once per object.
    engine::Image* Fill(GameObject& go, const Color& color) {
        auto* image = go.AddComponent<engine::Image>();
        image->color = color;
        return image;
    }

    // The text gets a child object of its own, which lets a button carry its face Image and its
    // caption separately, and lets two labels share one place, as the empty and filled stars do.
    engine::Text* Label(GameObject& parent, std::string name, std::string text, int size, const Color& color,
                        Vector2 position, Vector2 box, engine::FontStyle style = engine::FontStyle::Normal) {
        GameObject* go = Node(parent, std::move(name), position, box);
        auto* label = go->AddComponent<engine::Text>();
        label->text = std::move(text);
        label->fontSize = size;
        label->fontStyle = style;
        label->color = color;
        label->alignment = engine::TextAnchor::MiddleCenter;
        // Labels lie over button faces; the pointer has to pass through them to reach the button.
        label->raycastTarget = false;
        return label;
    }

    // A button with a coloured face and a caption; `caption` receives the caption's Text.
    engine::Button* Button(GameObject& parent, std::string name, const std::string& text, const Color& face,
                           Vector2 position, Vector2 size, int fontSize, engine::Text** caption = nullptr) {
        GameObject* go = Node(parent, std::move(name), position, size);
        Fill(*go, face);
        auto* button = go->AddComponent<engine::Button>();
        // The caption's box is as large as the button and centred on it, so the text stays in the
        // middle whatever the button's size.
        engine::Text* label =
            Label(*go, "Text", text, fontSize, kText, {0.0f, 0.0f}, size, engine::FontStyle::Bold);
        if (caption != nullptr) *caption = label;
        return button;
    }

    // Sits 40 units in from the panel's top right corner. In landscape that is (380 - 40, 220 -
    // 40) = (340, 180), and half of 52 leaves a margin of 14 to both edges.
    engine::Button* CloseButton(GameObject& panel, const Layout& layout) {
        const Vector2 at{layout.panel.x / 2.0f - 40.0f, layout.panel.y / 2.0f - 40.0f};
        return Button(panel, "CloseBtn", "X", kQuiet, at, {52.0f, 52.0f}, 26);
    }

    GameObject* Panel(GameObject& layoutObject, const Layout& layout) {
        GameObject* panel = Node(layoutObject, "Panel", {0.0f, 0.0f}, layout.panel);
        Fill(*panel, kPanel);
        return panel;
    }

    // Read once while the dialog is built: a later change of the product name does not reach a
    // title already made.
    std::string Title() const {
        return engine::Application::productName.empty()
                   ? std::string("Enjoying the game?")
                   : "Enjoying " + engine::Application::productName + "?";
    }

    // The five-star dialog in one layout.
    GameObject* TypeOne(GameObject& root, std::string name, const Layout& layout) {
        GameObject* go = Stretch(root, std::move(name));
        go->SetActive(false);
        auto* manager = go->AddComponent<RateUSManager>();
        GameObject* panel = Panel(*go, layout);
        Label(*panel, "Title", Title(), 38, kText, {0.0f, layout.titleY}, {layout.panel.x - 120.0f, 60.0f},
              engine::FontStyle::Bold);
        Label(*panel, "Message", "How many stars would you give it?", 24, kDimText, {0.0f, layout.textY},
              {layout.panel.x - 80.0f, 40.0f});
        for (int i = 0; i < 5; ++i) {
            // Star 2 (counted from 0) is the middle one, so a spacing of 116 gives x = -232, -116,
            // 0, 116 and 232.
            const float x = (static_cast<float>(i) - 2.0f) * layout.starSpacing;
            GameObject* star = Node(*panel, "Star" + std::to_string(i + 1), {x, layout.starsY},
                                    {layout.starSize, layout.starSize});
            Fill(*star, kStarSlot);
            star->AddComponent<engine::Button>();
            const Vector2 box{layout.starSize, layout.starSize};
            Label(*star, "Empty", kEmptyStar, 72, kDimText, {0.0f, 0.0f}, box);
            engine::Text* filled = Label(*star, "Filled", kFilledStar, 72, kGold, {0.0f, 0.0f}, box);
            // The filled star covers the same box as the empty one and starts hidden; showing it
            // is enough to make the star look chosen.
            filled->gameObject().SetActive(false);
            // Appended in star order, so entry i belongs to the button whose currentIndex is i +
            // 1: star 4 is filledStars[3].
            manager->filledStars.emplace_back(&filled->gameObject());
            auto* model = star->AddComponent<EmptyStarModel>();
            model->manager = manager;
            model->currentIndex = i + 1;
        }
        engine::Text* caption = nullptr;
        // The caption is kept as well as the button, because this button's text changes between
        // "Not Now" and "Submit".
        manager->NotNowBtn = Button(*panel, "NotNowBtn", RateUSManager::kNotNow, kPrimary,
                                    {0.0f, layout.buttonsY}, {260.0f, 68.0f}, 28, &caption);
        manager->NotNowButtonTxt = caption;
        manager->CloseBtn = CloseButton(*panel, layout);
        // The dialog's root, not this layout: the backdrop and canvas belong to it too.
        manager->parentObj = &root;
        return go;
    }

    // The plain review request in one layout.
    GameObject* TypeTwo(GameObject& root, std::string name, const Layout& layout) {
        GameObject* go = Stretch(root, std::move(name));
        go->SetActive(false);
        auto* manager = go->AddComponent<RateUSManagerType2>();
        GameObject* panel = Panel(*go, layout);
        Label(*panel, "Title", Title(), 38, kText, {0.0f, layout.titleY}, {layout.panel.x - 120.0f, 60.0f},
              engine::FontStyle::Bold);
        Label(*panel, "Message", "Would you leave us a review on the store? It helps a lot.", 24, kDimText,
              {0.0f, layout.textY}, {layout.panel.x - 80.0f, 70.0f});
        for (int i = 0; i < 5; ++i) {
            // Decoration only, with no Button or EmptyStarModel, so the row can be tighter: 116 *
            // 0.7 = 81.2 apart. The boxes overlap, which does not matter for labels that take no
            // pointer.
            const float x = (static_cast<float>(i) - 2.0f) * layout.starSpacing * 0.7f;
            engine::Text* star = Label(*panel, "Star" + std::to_string(i + 1), kFilledStar, 60, kGold,
                                       {x, layout.starsY}, {layout.starSize, layout.starSize});
            manager->filledStars.emplace_back(&star->gameObject());
        }
        const Vector2 size{260.0f, 68.0f};
        // Stacked, the centres are 90 apart, which leaves 22 between buttons 68 high; side by side
        // they are 300 apart, which leaves 40 between buttons 260 wide.
        const Vector2 reviewAt =
            layout.stackButtons ? Vector2{0.0f, layout.buttonsY + 45.0f} : Vector2{150.0f, layout.buttonsY};
        const Vector2 notNowAt =
            layout.stackButtons ? Vector2{0.0f, layout.buttonsY - 45.0f} : Vector2{-150.0f, layout.buttonsY};
        manager->ReviewButton = Button(*panel, "ReviewButton", "Rate Now", kGood, reviewAt, size, 28);
        manager->NotNowBtn = Button(*panel, "NotNowBtn", RateUSManager::kNotNow, kQuiet, notNowAt, size, 28);
        manager->CloseBtn = CloseButton(*panel, layout);
        manager->parentObj = &root;
        return go;
    }

private:
    engine::Scene& scene_;
};

}  // namespace

GameObject* RateUsDialogBuilder::Build(engine::Scene& scene, GameObject& parent) {
    Builder b(scene);

    // The pointer's router for the SDK's own panels, always on.
    bool haveEvents = false;
    // Looks at the parent's direct children only; an event system deeper down or elsewhere in the
    // scene does not count.
    for (std::size_t i = 0; i < parent.transform().childCount(); ++i) {
        engine::Transform* child = parent.transform().GetChild(i);
        if (child != nullptr && child->gameObject().GetComponent<engine::EventSystem>() != nullptr)
            haveEvents = true;
    }
    if (!haveEvents) {
        GameObject* events = scene.CreateGameObject("SdkEventSystem");
        events->transform().SetParent(&parent.transform(), false);
        events->AddComponent<engine::EventSystem>();
    }

    GameObject* root = scene.CreateGameObject(std::string(kRootName));
    root->transform().SetParent(&parent.transform(), false);
    // Must come before the orientation manager is added: its OnEnable picks among the four
    // layouts, which are not set until the end of this method.
    root->SetActive(false);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    // The layout tables are written for this resolution; the 0.5 below weighs width and height
    // equally, for both screen orientations.
    canvas->referenceResolution = {1280.0f, 720.0f};
    canvas->matchWidthOrHeight = 0.5f;
    // Made before the layouts, so that they come after it among the root's children and are drawn
    // over it.
    b.Fill(*b.Stretch(*root, "Backdrop"), Color(0.0f, 0.0f, 0.0f, 0.6f));

    auto* orientation = root->AddComponent<RateUsOrientationManager>();
    // All four are built up front, so showing the dialog only has to switch one on.
    orientation->LandscapeDialogType1 = b.TypeOne(*root, "LandscapeDialogType1", kLandscape);
    orientation->PortraitDialogType1 = b.TypeOne(*root, "PortraitDialogType1", kPortrait);
    orientation->LandscapeDialogType2 = b.TypeTwo(*root, "LandscapeDialogType2", kLandscape);
    orientation->PortraitDialogType2 = b.TypeTwo(*root, "PortraitDialogType2", kPortrait);
    return root;
}
