#pragma once
// MenuKeyboard: operates the menu with the keyboard, beside the mouse and touch. The menu's panels are
// `layers`, later ones drawn on top; the topmost layer whose root is active takes the keys:
//   arrows        move the focus to the nearest interactable widget of the layer in that direction (on a
//                 slider, left and right change its value by `sliderStep` of its range instead);
//   Enter         presses the focused widget: a button clicks, a toggle flips, a text field starts editing
//                 (typing then goes to the field; Enter or Escape ends the edit);
//   Escape        the layer's way out (`onEscape`: close the panel, or go back a panel), when it has one.
// When the layer changes, the focus goes to its `pick` or `first` widget (or the top-left-most one); a mouse
// press on a widget of the layer moves the focus there too. `focusFrame` (optional) is a frame re-parented
// onto the focused widget so the focus is seen. Keys are read from the engine's input (Input::GetKeyDown), so
// the autopilot's scripted keyboard drives it like a player's. The widgets are looked up only when a key or
// the mouse is pressed or the layer changes. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
class Selectable;
}  // namespace engine

class MenuKeyboard : public engine::Component {
public:
    struct Layer {
        engine::Ref<engine::GameObject> root;
        std::function<void()> onEscape;         // may be empty: Escape does nothing on this layer
        engine::Ref<engine::Selectable> first;  // may be empty
        // Asked before `first` when set: the widget to focus now (say, the card that can be claimed).
        std::function<engine::Selectable*()> pick;
    };

    std::vector<Layer> layers;
    engine::Ref<engine::GameObject> focusFrame;
    float sliderStep = 0.05f;

    void Update() override;

    engine::Selectable* focused() const { return focused_.get(); }
    // The topmost active layer, or -1.
    int activeLayer() const;
    void Focus(engine::Selectable* widget);
    // The interactable widgets of layer `index`, active ones only.
    std::vector<engine::Selectable*> Candidates(int index) const;

private:
    void PickDefault(int layer);
    void Move(const engine::Vector2& direction);
    void Submit();
    bool Editing() const;
    void FocusUnderMouse(int layer);

    engine::Ref<engine::Selectable> focused_;
    int layer_ = -2;
    bool wasEditing_ = false;
};
