#pragma once
// MissionWidgets: the building blocks of the objective, speech and radar parts of the HUD: anchored
// rectangles, flat panels, labels and text buttons, in the HUD's look (dark cards, a warm accent, light
// text). Sizes and positions are canvas units. Every function builds under `parent`, in its scene and layer,
// and returns the new object or component. Main thread only.

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace MetroSandbox {

class MissionWidgets {
public:
    static const engine::Color kCard;     // a panel's body
    static const engine::Color kBacking;  // behind texts over the game
    static const engine::Color kButton;
    static const engine::Color kAccent;
    static const engine::Color kText;
    static const engine::Color kSubtle;

    // A rectangle pinned at `anchor` of the parent (normalised; also its pivot), offset by `position`.
    static engine::GameObject* Rect(engine::GameObject& parent, const std::string& name,
                                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                    bool active = true);
    // A rectangle covering the parent, inset by `inset` on every side.
    static engine::GameObject* Stretch(engine::GameObject& parent, const std::string& name,
                                       float inset = 0.0f);
    static engine::Image* Fill(engine::GameObject& object, const engine::Color& color,
                               bool catchesPointer = false, const std::string& sprite = {});
    static engine::Text* Label(engine::GameObject& object, const std::string& text, int fontSize,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               bool bold = false, const engine::Color& color = kText);
    // A flat button with a caption; `click` runs on a click.
    static engine::Button* TextButton(engine::GameObject& parent, const std::string& name,
                                      engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                      const std::string& text, int fontSize, const engine::Color& color,
                                      std::function<void()> click);
};

}  // namespace MetroSandbox
