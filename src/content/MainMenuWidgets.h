#pragma once
// MainMenuWidgets: the small builders the main-menu scene is made of: rectangles placed by anchors in their
// parent, panels, labels, buttons (with their hover and disabled tint), sliders and a text field, in the
// menu's colours. Every size and position is in the menu canvas's units (a 1024 x 576 reference that the
// canvas scales to the screen), so a widget anchored to a corner or an edge stays there on any screen.
// Main thread only.

#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class Scene;
class Slider;
class Text;
}  // namespace engine

namespace content {

class MainMenuWidgets {
public:
    // The menu's colours.
    static const engine::Color kBackdrop;  // the dim layer behind a window
    static const engine::Color kWindow;
    static const engine::Color kWindowEdge;
    static const engine::Color kPlay;   // the main call to action
    static const engine::Color kGood;   // select, save, claim
    static const engine::Color kVideo;  // anything behind a rewarded video
    static const engine::Color kPlain;  // secondary buttons
    static const engine::Color kText;
    static const engine::Color kDimText;
    static const engine::Color kGold;

    // An object with a RectTransform under `parent`, pinned to the point `anchor` of the parent (0..1 each
    // way) with its pivot at the same point, `position` from there, `size` big.
    static engine::GameObject* Rect(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                    engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                    bool active = true);
    // An object stretched over its parent, inset by `inset` units on every side.
    static engine::GameObject* Stretch(engine::Scene& scene, engine::GameObject& parent,
                                       const std::string& name, float inset = 0.0f, bool active = true);
    static engine::Image* Fill(engine::GameObject& object, const engine::Color& color, bool raycast = true);
    // A label filling `object`.
    static engine::Text* Label(engine::GameObject& object, const std::string& text, int fontSize,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                               const engine::Color& color = kText);
    // A label of its own (not a raycast target).
    static engine::Text* Caption(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                 engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                 const std::string& text, int fontSize,
                                 engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                                 const engine::Color& color = kText);
    // A window: a full-screen dim backdrop that takes every pointer event, with a framed box of `size` at
    // `position` from the centre (returned through `box`). The backdrop is the panel object; it starts
    // hidden.
    static engine::GameObject* Window(engine::Scene& scene, engine::GameObject& parent,
                                      const std::string& name, engine::Vector2 position, engine::Vector2 size,
                                      engine::GameObject** box, const std::string& title = {});
    // A button with a caption, tinted on hover and while it cannot be pressed; `onClick` may be empty.
    static engine::Button* MakeButton(engine::Scene& scene, engine::GameObject& parent,
                                      const std::string& name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size,
                                      const std::string& caption, const engine::Color& color, int fontSize,
                                      std::function<void()> onClick);
    // A horizontal slider 0..1 with a track and a fill.
    static engine::Slider* MakeSlider(engine::Scene& scene, engine::GameObject& parent,
                                      const std::string& name, engine::Vector2 anchor,
                                      engine::Vector2 position, engine::Vector2 size,
                                      const engine::Color& fill);
    // A filled bar (an image of type Filled over a dark track); returns the fill.
    static engine::Image* MakeBar(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size,
                                  const engine::Color& fill);
    // A one-line text field with a placeholder.
    static engine::InputField* MakeInput(engine::Scene& scene, engine::GameObject& parent,
                                         const std::string& name, engine::Vector2 anchor,
                                         engine::Vector2 position, engine::Vector2 size,
                                         const std::string& placeholder, int fontSize);
    // A frame of four thin bars around its parent (the keyboard focus); starts hidden.
    static engine::GameObject* FocusFrame(engine::Scene& scene, engine::GameObject& parent);
};

}  // namespace content
