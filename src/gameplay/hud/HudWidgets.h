#pragma once
// HudWidgets: the building blocks of the gameplay HUD's layout, for scene builders: anchored rectangles,
// flat panels, labels, text buttons with press feedback, sliders and full-screen backdrops, in one look
// (dark cards, a warm accent, light text). Sizes and positions are canvas units (the HUD's canvas scales a
// 1280 x 720 layout to the screen). Every function builds under `parent` in the parent's scene and layer and
// returns the new object or component. Main thread only.

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace MetroSandbox {

class HudWidgets {
public:
    static const engine::Color kBackdrop;  // dims the game behind a panel
    static const engine::Color kCard;      // a panel's body
    static const engine::Color kBacking;   // behind texts over the game
    static const engine::Color kButton;
    static const engine::Color kAccent;
    static const engine::Color kDanger;
    static const engine::Color kText;
    static const engine::Color kSubtle;
    static const engine::Color kPhoneButton;

    // A rectangle pinned at `anchor` of the parent (normalised; also its pivot), offset by `position`.
    static engine::GameObject* Rect(engine::GameObject& parent, const std::string& name,
                                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                    bool active = true);
    // A rectangle covering the parent, inset by `inset` on every side.
    static engine::GameObject* Stretch(engine::GameObject& parent, const std::string& name,
                                       float inset = 0.0f, bool active = true);
    static engine::Image* Fill(engine::GameObject& object, const engine::Color& color,
                               bool catchesPointer = true);
    static engine::Text* Label(engine::GameObject& object, const std::string& text, int fontSize,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               bool bold = false, const engine::Color& color = kText);
    // A child label covering `object`'s rectangle.
    static engine::Text* Caption(engine::GameObject& object, const std::string& text, int fontSize,
                                 engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                                 bool bold = false, const engine::Color& color = kText);
    // A flat button with a caption, lighter under the pointer and darker while pressed; `click` runs on a
    // click (when set).
    static engine::Button* TextButton(engine::GameObject& parent, const std::string& name,
                                      engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                      const std::string& text, int fontSize, const engine::Color& color,
                                      std::function<void()> click);
    // A horizontal slider from `min` to `max` with a fill and a handle.
    static engine::Slider* HorizontalSlider(engine::GameObject& parent, const std::string& name,
                                            engine::Vector2 anchor, engine::Vector2 position,
                                            engine::Vector2 size, float min, float max);
    // A full-screen panel under `parent` (the canvas) that dims the game and takes every pointer, hidden.
    static engine::GameObject* Backdrop(engine::GameObject& parent, const std::string& name,
                                        const engine::Color& color = kBackdrop);
    // A card centred in `parent` with a title along its top.
    static engine::GameObject* Card(engine::GameObject& parent, const std::string& name, engine::Vector2 size,
                                    const std::string& title, int titleSize = 40);
};

}  // namespace MetroSandbox
